// The message folder compiler: the window in which the user opens or creates the MSGTELK folder
// for the message player's SD card, adds, deletes, describes and finds its numbered WAV messages
// and keeps its index MSGLIST.TXT. The folder and index logic is in msg_list_load.h and
// message_files.h; this window holds the list on screen and runs the commands.
#pragma once

#include <QDialog>
#include <QString>

#include "msgfolder/msg_list.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTableWidget;
class QToolBar;

// The message folder, its index, and the measured length of every message: program-wide, from
// start to exit; closing a folder leaves them as they are.
extern QString msgFolderPath;
extern QString msgListPath;
extern msgfolder::MsgFileSizes msgFileSize;
// Puts the three and SDIAppForm back to what the program starts with, while no compiler window
// is there.
void resetMsgFolderState();

class TSDIAppForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSDIAppForm(QWidget* Owner = nullptr);
    ~TSDIAppForm() override;

    static constexpr int kHelpContext = 4000;
    static constexpr int kClientWidth = 600;
    static constexpr int kClientHeight = 400;
    static constexpr int kListHeight = 300;

    // The handlers of the actions and of OnShow.
    void FormShow(QObject* Sender);
    void MsgFolderExecute(QObject* Sender);
    void CloseFolderExecute(QObject* Sender);
    void AddMsgExecute(QObject* Sender);
    void DeleteMsgExecute(QObject* Sender);
    void ChgTitleExecute(QObject* Sender);
    void FileFndExecute(QObject* Sender);
    void ChgFileExecute(QObject* Sender);
    void HelpActExecute(QObject* Sender);
    void ExitActExecute(QObject* Sender);

    // Loads the index of the open folder into the list: 1 when the index had problems, 0 when
    // not, -1 when it could not be read (the error has been shown).
    int loadMsgList();
    // Writes the index from the list; false after showing why it failed.
    bool saveMsgList();

    // The title (mode 0) or description (mode 1) editor: 1 with `text` set to the typed value,
    // 0 on Cancel with `text` as it was.
    int editText(QString& text, int mode);
    // The number box: 1 with `number` set to the three digits; 0 on Cancel, or after showing the
    // conversion error of a text that is no integer.
    int askMsgNumber(QString& number, const QString& caption);
    // Inserts a row in number order and makes it the current row.
    void insertSorted(const QString& number, const QString& description);

    // The list as the grid shows it.
    const msgfolder::MsgList& messageList() const { return list_; }
    QString HelpFile() const { return helpFile_; }
    bool folderOpen() const { return folderOpen_; }

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* Exit1 = nullptr;  // File > E&xit: no command is bound to it
    QToolBar* ToolBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QTableWidget* Lista = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;

    QAction* MsgFolder = nullptr;
    QAction* CloseFolder = nullptr;
    QAction* AddMsg = nullptr;
    QAction* DeleteMsg = nullptr;
    QAction* ChgTitle = nullptr;
    QAction* FileFnd = nullptr;
    QAction* ChgFile = nullptr;
    QAction* HelpAct = nullptr;
    QAction* ExitAct = nullptr;

    QString sdiStartDir;

  protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void createActions();
    void createMenu();
    void createToolBar();
    void createControls();

    void setFolderOpen(bool open);
    void setTitle(const QString& title);
    void showList();
    int currentRow() const;
    void selectRow(int row);
    bool listEmpty() const { return list_.rows.empty(); }
    void openErrorLog();
    // The box that says why the index is not read.
    void refuseIndex(const QString& why);
    // Shows "LIST IS EMPTY" when the list is empty; true then.
    bool refuseEmptyList();

    msgfolder::MsgList list_;
    bool folderOpen_ = false;
    bool errorLogWritten_ = false;
    QString helpFile_;
};

// The one compiler window, created at start-up (nullptr before); it clears the pointer as it goes.
extern TSDIAppForm* SDIAppForm;
