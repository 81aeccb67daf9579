// Open and save file dialogs and the folder browser. Each gives the chosen path, or an empty
// string when the user cancels.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kv {

struct FileDialogOptions {
    QString title;
    // Pairs of description and patterns separated by "|", patterns by ";":
    // "Configuration files (*.cfi)|*.cfi|All files (*.*)|*.*".
    QString filter;
    int filterIndex = 1;  // 1-based entry selected when the dialog opens
    QString defaultExt;   // without the dot; added to a chosen name that has no extension
    QString initialDir;
    QString fileName;  // the name the dialog proposes
    bool overwritePrompt = false;
    // Called while the dialog is open when the user picks another file type: the new 1-based
    // filter index and the file name the dialog holds at that moment.
    std::function<void(int filterIndex, const QString& currentName)> typeChanged;
};

QString openFileDialog(QWidget* owner, const FileDialogOptions& options);
QString saveFileDialog(QWidget* owner, const FileDialogOptions& options);

// Only folders of the file system can be chosen.
QString browseForFolder(QWidget* owner, const QString& title, const QString& initialDir = {});

// The filter in Qt's form, one entry per pair: "Text|*.txt" gives "Text (*.txt)". "*.*" stands
// for every file, as on the system the filters come from, and becomes "*".
QStringList toQtNameFilters(const QString& filter);

// name with "." + ext appended when its file part has no extension and ext is not empty.
QString withDefaultExt(const QString& name, const QString& ext);

}  // namespace kv
