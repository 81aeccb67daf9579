// The report window (Form3): one report at a time in RichEdit1, which the user may edit, save as
// plain text or print. It lives from start-up to exit and closing it only hides it.
//
// How another window writes a report into it (main thread only):
//   Form3->setWindowTitle(title);   // the caption; also the title of the print job
//   Form3->beginUpdate();           // optional: for a long report, see below
//   Form3->clearReport();           // no line left
//   Form3->setParagraphAlignment(Qt::AlignHCenter);  // attributes of the insertion point: each
//   Form3->setUnderline(true);                       // call changes one of them and keeps the
//   Form3->setFontSize(12);                          // others; the face stays "Tahoma" until
//   Form3->setFontName("Courier");                   // someone sets another one
//   Form3->addLine(text);           // a new last line with the attributes set (text is plain)
//   Form3->lineCount();             // the lines it holds
//   Form3->showReport();            // visible and in front, not modal
// Between beginUpdate and endUpdate (or showReport) the lines go into a new text of their own
// that replaces the shown one at the end: thousands of lines are then laid out once, the
// visible part first, in place of once per line.
// The main window's reports set the attributes of every line at once with writeReportLine
// (report_style.h). A modal window that writes a report should not block Form3 (open it
// window-modal), so that the user can read the report while it stays open.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QWidget>
#include <array>

#include "platform/gui/file_dialogs.h"

class QAction;
class QTextDocument;
class QTextEdit;
class QToolBar;
class QToolButton;

class TForm3 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm3(QWidget* Owner = nullptr);
    ~TForm3() override;

    // Form settings as designed.
    static constexpr int kClientWidth = 541;
    static constexpr int kClientHeight = 241;
    static constexpr int kToolBarHeight = 25;
    static constexpr int kShowLeft = 10;
    static constexpr int kShowTop = 10;

    // ---- writing a report ----
    void beginUpdate();
    void endUpdate();
    void clearReport();
    void setParagraphAlignment(Qt::Alignment alignment);
    void setUnderline(bool on);
    void setFontSize(int points);
    void setFontName(const QString& name);
    Qt::Alignment paragraphAlignment() const { return alignment_; }
    bool underline() const { return underline_; }
    int fontSize() const { return fontSize_; }
    QString fontName() const { return fontName_; }
    void addLine(const QString& text);
    int lineCount() const;
    // The window's outer width (frame included), its height kept.
    void setOuterWidth(int width);
    // Visible (FormShow places a hidden window), not minimized, raised and active.
    void showReport();

    // The text of every line, as saved.
    QStringList reportLines() const;

    // ---- handlers ----
    void FormShow(QObject* Sender);
    void saveExecute(QObject* Sender);
    void printExecute(QObject* Sender);
    // The save dialog's file type changed while it holds `currentName`.
    void SaveDialog1TypeChange(const QString& currentName);

    // ---- components ----
    QToolBar* ToolBar1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QAction* save = nullptr;
    QAction* print = nullptr;
    QToolButton* ToolButton1 = nullptr;  // save
    QToolButton* ToolButton2 = nullptr;  // print
    std::array<QIcon, 2> ImageList1;     // 0 print, 1 save
    // The save dialog: its filter and the file name the next opening proposes.
    kv::FileDialogOptions SaveDialog1;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    const QTextCharFormat& charFormat();
    // The text the lines go to: the new one while an update runs, else the shown one.
    QTextDocument* target() const;
    // A new text for the lines of an update, held in one edit.
    void startPendingText();

    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool underline_ = false;
    int fontSize_ = 8;
    QString fontName_ = QStringLiteral("Tahoma");
    QTextCharFormat format_;
    bool formatValid_ = false;
    QTextDocument* pending_ = nullptr;  // the text an update writes, a child of RichEdit1
    QTextCursor pendingEdit_;           // holds the edit of pending_ open
    bool holdsLines_ = false;           // a line was added since the last clear
    int pendingOuterWidth_ = 0;         // the outer width asked for by the report being written
};

// The name the save dialog proposes after a change of file type: the file part of `name` with
// everything behind its last dot dropped, or a dot appended when it has none.
QString nameWithBareExtension(const QString& name);

// The one report window, created at start-up (nullptr before); it clears the pointer as it goes.
extern TForm3* Form3;

// Puts Form3 back to what the program starts with, while no report window is there.
void resetReportWindowState();
