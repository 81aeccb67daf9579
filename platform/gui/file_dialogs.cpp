/*
 * Turns the class library's filter strings and options into Qt's own file dialog, after first
 * offering each dialog to the responder seam. fileDialog fills a DialogRecord and, when a
 * responder answers, replays that answer's file-type changes and adds the default extension
 * itself. Otherwise it builds an owner-centred QFileDialog, sets its filters, suffix and proposed
 * name, hooks the type-change callbacks and runs it modally. browseForFolder takes the same two
 * paths for folders.
 */
#include "platform/gui/file_dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <memory>

#include "platform/gui/dialog_seam.h"
#include "platform/gui/window_frame.h"

namespace kv {

namespace {

// Splits on ';', drops empty parts and trims each one, then joins them with spaces as Qt expects:
// "*.cfi; *.*" gives "*.cfi *".
QString toQtPatterns(const QString& patterns) {
    QStringList out;
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = p.trimmed();
        out << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    return out.join(QLatin1Char(' '));
}

// Always Qt's own dialog, never one of the desktop's (GTK's or KDE's, through the platform
// theme): it is the one whose file-type changes are seen and whose boxes, labels and tool tips
// show plain text (installPlainTextFilter), on every desktop as in the tests.
void useQtsOwnDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}

// Qt's own save dialog gives the name in its field the extension of a file type the user picks;
// the name the user typed stays, as the class library's dialog keeps it.
void keepNameOnTypeChange(QFileDialog& dialog) {
    // Finds the dialog's inner widgets by object name; if either is missing, the name is left to
    // Qt's rewriting.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (types == nullptr || field == nullptr) {
        return;
    }
    auto typed = std::make_shared<QString>();
    // The list changes its index before it reports the choice, on which the dialog rewrites.
    QObject::connect(types, &QComboBox::currentIndexChanged, field,
                     [field, typed] { *typed = field->text(); });
    QObject::connect(types, &QComboBox::activated, field, [field, typed] {
        if (field->text() != *typed) {
            field->setText(*typed);
        }
    });
}

QString fileDialog(QWidget* owner, const FileDialogOptions& options, DialogKind kind) {
    DialogRecord record;
    record.kind = kind;
    record.owner = owner;
    record.caption = options.title;
    record.defaultText = options.fileName;
    record.filter = options.filter;
    record.defaultExt = options.defaultExt;
    record.initialDir = options.initialDir;
    // A scripted answer skips the real dialog. Its type changes are replayed before the result is
    // judged, so typeChanged sees them even when the answer is a cancel; only this path appends
    // the extension, while the real dialog relies on setDefaultSuffix.
    if (auto answer = respondToDialog(record)) {
        if (options.typeChanged) {
            for (const auto& [index, name] : answer->typeChanges) {
                options.typeChanged(index, name);
            }
        }
        if (!answer->accepted || answer->text.isEmpty()) {
            return {};
        }
        return withDefaultExt(answer->text, options.defaultExt);
    }

    OwnerCentred<QFileDialog> dialog(owner, options.title, options.initialDir);
    useQtsOwnDialog(dialog);
    const bool save = kind == DialogKind::SaveFile;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The inverse of overwritePrompt, so with the default of false no overwrite question is asked.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.overwritePrompt);
    const QStringList filters = toQtNameFilters(options.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index out of range falls back to the first entry: filterIndex 3 with two filters
        // selects entry 1.
        const int index = options.filterIndex >= 1 && options.filterIndex <= filters.size()
                              ? options.filterIndex
                              : 1;
        dialog.selectNameFilter(filters.at(index - 1));
    }
    if (!options.defaultExt.isEmpty()) {
        dialog.setDefaultSuffix(options.defaultExt);
    }
    if (!options.fileName.isEmpty()) {
        dialog.selectFile(options.fileName);
    }
    if (save) {
        keepNameOnTypeChange(dialog);
    }
    if (options.typeChanged) {
        // dialog and options are captured by reference, which holds because exec() returns before
        // this function does; filters is copied. indexOf gives -1 for an unknown filter text, so
        // typeChanged then gets 0.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &options, filters](const QString& filter) {
                             const QStringList names = dialog.selectedFiles();
                             options.typeChanged(int(filters.indexOf(filter)) + 1,
                                                 names.isEmpty() ? QString() : names.first());
                         });
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList names = dialog.selectedFiles();
    // An accepted dialog with no selection gives an empty string, the same as a cancel.
    return names.isEmpty() ? QString() : names.first();
}

}  // namespace

QStringList toQtNameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps over description and pattern pairs; a trailing description without patterns is
    // ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString original = QStringLiteral("(%1)").arg(parts.at(i + 1).trimmed());
        const QString patterns = toQtPatterns(parts.at(i + 1));
        if (patterns.isEmpty()) {
            continue;
        }
        // Qt reads the patterns from the last parentheses: rewrite a description that already
        // shows them, append them otherwise.
        if (description.endsWith(original)) {
            // "All files (*.*)|*.*" loses its "(*.*)" here and becomes "All files (*)".
            description.chop(original.size());
            description = description.trimmed();
        }
        out << (description.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                                      : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return out;
}

QString withDefaultExt(const QString& name, const QString& ext) {
    if (ext.isEmpty() || name.isEmpty()) {
        return name;
    }
    // Without a slash, lastIndexOf gives -1 and mid(0) takes the whole name. A name ending in '/'
    // has an empty file part and comes back unchanged; "dir/report" with "cfi" gives
    // "dir/report.cfi".
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString filePart = name.mid(slash + 1);
    if (filePart.isEmpty() || filePart.contains(QLatin1Char('.'))) {
        return name;
    }
    return name + QLatin1Char('.') + ext;
}

QString openFileDialog(QWidget* owner, const FileDialogOptions& options) {
    return fileDialog(owner, options, DialogKind::OpenFile);
}

QString saveFileDialog(QWidget* owner, const FileDialogOptions& options) {
    return fileDialog(owner, options, DialogKind::SaveFile);
}

QString browseForFolder(QWidget* owner, const QString& title, const QString& initialDir) {
    DialogRecord record;
    record.kind = DialogKind::Folder;
    record.owner = owner;
    record.caption = title;
    record.initialDir = initialDir;
    if (auto answer = respondToDialog(record)) {
        // A folder answer's text is returned as given, with no default extension.
        return answer->accepted ? answer->text : QString();
    }
    OwnerCentred<QFileDialog> dialog(owner, title, initialDir);
    useQtsOwnDialog(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList names = dialog.selectedFiles();
    return names.isEmpty() ? QString() : names.first();
}

}  // namespace kv
