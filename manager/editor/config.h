// The configuration editor: a modal window that edits editImage, a copy of ConfigImage taken at
// each opening, on six pages, and writes the copy back into ConfigImage only when the user says
// so on closing. It never talks to the device; while it is open its modal loop goes on serving
// the link's main-thread calls, so the main window stays live behind it.
//
// How a page is built and shown (a new page follows the same road):
// - The constructor first makes the window's own components (createComponents: Panel1, Page with
//   its six sheets, the report buttons, the help buttons, StatusBar1, Timer1, the six selection
//   lists and each sheet's fixed labels and legends). Every component is a child of its sheet
//   (TSunits .. TSinout), placed with setGeometry at the Left, Top, Width and Height it has in
//   the form, its handler connected where it is made. Then the constructor's steps fill the
//   lists and call the run-time builders (buildMaskGrid, buildMsgCell, buildOutEventCell,
//   buildInOutPage).
// - Events fire only for the user, as the class library's do: lists report `activated`, never a
//   change made by code; a speed button's setDown and a static text's setText/setColor are
//   silent. A radio button fires when it becomes the checked one, also when code checks it, and
//   never for a click on the checked one (kv::RadioButton::selected). A handler that changes
//   editImage for the user sets EditorModified to 1.
// - PageChange runs when the user picks a tab and from FormShow. For page p it sets CurPage and
//   calls that page's view (showKey, showVox, showMsgEvent, showOutEvent, showTimer,
//   showIoLogic): the view reads its list's selection into the current-item field and paints the
//   page from editImage, repairing out-of-range values as it goes.
// - The "Timer events" page (TStimer, index 4) has files of its own (timer_page*.cpp):
//   createTimerPage makes its components on TStimer (called by createComponents once the sheets
//   and CBTimer exist; it also fills ListBox1), and showTimer shows the timer CBTimer selects
//   (called by PageChange and CBTimerChange). Its fields go in the section marked below.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

#include "data/config_image.h"
#include "editor/mask_grid_logic.h"
#include "platform/core/date_format.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class THelpButton;

namespace editor {
enum class PeriodTest;
}

namespace kv {
class Bevel;
class DatePicker;
class RadioButton;
class SpeedButton;
class StaticText;
class TimePicker;
class VclPanel;
}  // namespace kv

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    // `helpGlyph` is the main window's help picture (Image12), shown on the help buttons; `Owner`
    // is the main window, the one window the editor's modal loop blocks.
    explicit TForm2(const QPixmap& helpGlyph, QWidget* Owner = nullptr);
    ~TForm2() override;

    static constexpr int kClientWidth = 844;
    static constexpr int kClientHeight = 418;
    static constexpr int kHelpContext = 2000;

    // Page indexes, the values of CurPage.
    enum : int {
        pgUnits = 0,
        pgVox = 1,
        pgMsgEvents = 2,
        pgOutEvents = 3,
        pgTimer = 4,
        pgInOut = 5,
        kPageCount = 6
    };
    static constexpr int kResetItem = 63;  // the "RESET" item of CBOut

    // ---- window, pages and closing (config.cpp) ----
    void FormShow(QObject* Sender);
    // The close question; true when the window may close.
    bool FormClose(QObject* Sender);
    void PageChange(QObject* Sender);
    void CBUnitChange(QObject* Sender);
    void CBKeyChange(QObject* Sender);
    void CBVoxChange(QObject* Sender);
    void CBMsg1Change(QObject* Sender);
    void CBOutChange(QObject* Sender);
    void CBTimerChange(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void BbKeyMouseLeave(QObject* Sender);
    // The help file of the help language, set at each opening.
    const QString& HelpFile() const { return helpFile_; }
    // The text of status panel 0.
    QString statusText() const;

    // ---- record views (configView.cpp) ----
    void showKey();
    void showVox();
    void showMsgEvent();
    void showOutEvent();
    // The grid and the value cells of a key record, or of a message event (the same fields).
    void showKeyFields(std::span<std::uint8_t, kKeyRecordSize> record);
    void fillKeyCombo(int unit, int key);

    // ---- mask grid and value cells (config_mask_grid.cpp) ----
    void buildMaskGrid();
    void buildMsgCell();
    void buildOutEventCell();
    void finishBuild();
    void showZoneMask(std::span<const std::uint8_t> record);
    void showOutMask(std::span<const std::uint8_t> record);
    void cellClick(QObject* Sender);
    void masterRowClick(QObject* Sender);
    void changeNumOut(QObject* Sender);
    void changeMsgPty(QObject* Sender);

    // ---- IN/OUT logic page (config_io_logic.cpp) ----
    void buildInOutPage();
    void showIoLogic();
    void contactRowClick(QObject* Sender);
    void logicCellClick(QObject* Sender);
    void risingEdgeClick(QObject* Sender);
    void fallingEdgeClick(QObject* Sender);
    void inPtyClick(QObject* Sender);

    // ---- check reports (config_check_reports.cpp) ----
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);

    // ---- timer page (timer_page*.cpp) ----
    void createTimerPage();
    void showTimer();
    void listaToConf();
    void showStopTime();
    // Whether the shown timer's period (or duration) is valid for the start time of day that
    // DTPtime shows.
    bool checkPeriod(editor::PeriodTest test) const;
    // The shown timer's start against the pickers and the PC clock, by mode: validate (1 when
    // valid, else 0), from the PC clock (localNow), into the pickers, from the pickers.
    enum : int { tdtValidate = 0, tdtFromClock = 1, tdtIntoPickers = 2, tdtFromPickers = 3 };
    int timerDateTime(std::span<std::uint8_t, kBcdDateTimeSize> start, int mode);
    void CBptyChange(QObject* Sender);
    void SpeedButton9Click(QObject* Sender);
    void RBoneTimeClick(QObject* Sender);
    void RBdailyClick(QObject* Sender);
    void RBweeklyClick(QObject* Sender);
    void SBClick(QObject* Sender);
    void DTPdayChange(QObject* Sender);
    void DTPtimeChange(QObject* Sender);
    void SBrepeatClick(QObject* Sender);
    void STintClick(QObject* Sender);
    void DTPstopChange(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void changeSuTimer(QObject* Sender);
    void changeGiuTimer(QObject* Sender);
    QComboBox* CBpty = nullptr;
    kv::SpeedButton* SpeedButton9 = nullptr;
    kv::RadioButton* RBoneTime = nullptr;
    kv::RadioButton* RBdaily = nullptr;
    kv::RadioButton* RBweekly = nullptr;
    kv::VclPanel* Panel2 = nullptr;
    std::array<kv::SpeedButton*, 7> DayButtons{};  // SpeedButton1 "Mon" .. SpeedButton7 "Sun"
    kv::StaticText* STdateT = nullptr;
    kv::DatePicker* DTPday = nullptr;
    kv::StaticText* STtimeT = nullptr;
    kv::TimePicker* DTPtime = nullptr;
    kv::SpeedButton* SBrepeat = nullptr;
    kv::StaticText* STint = nullptr;
    kv::TimePicker* DTPstop = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QPushButton* Button1 = nullptr;  // "<<"
    QPushButton* Button2 = nullptr;  // ">>"
    kv::SpeedButton* SBsuT = nullptr;
    kv::SpeedButton* SBgiuT = nullptr;
    // The timer page's output-event cell; changeNumOut edits it on page 4.
    kv::StaticText* SToe = nullptr;
    kv::SystemTime localNow;  // the PC clock, read for the repair of an invalid start
    // ---- end timer page ----

    // Components of the form.
    kv::VclPanel* Panel1 = nullptr;
    QTabWidget* Page = nullptr;
    QWidget* TSunits = nullptr;
    QWidget* TSvox = nullptr;
    QWidget* TSmsg = nullptr;
    QWidget* TSout = nullptr;
    QWidget* TStimer = nullptr;
    QWidget* TSinout = nullptr;
    std::array<QWidget*, kPageCount> Sheets{};
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    THelpButton* BbKey = nullptr;
    THelpButton* BbVox = nullptr;
    THelpButton* BbMsg = nullptr;
    THelpButton* BbOut = nullptr;
    THelpButton* BbTimer = nullptr;
    THelpButton* BbLogic = nullptr;
    THelpButton* BbReport = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 2> StatusPanels{};  // widths 250 and 50
    QTimer* Timer1 = nullptr;
    QComboBox* CBUnit = nullptr;
    QComboBox* CBKey = nullptr;
    QComboBox* CBVox = nullptr;
    QComboBox* CBMsg1 = nullptr;
    QComboBox* CBOut = nullptr;
    QComboBox* CBTimer = nullptr;
    // "Unaffected out" of the "Out events" page, hidden while "RESET" is shown.
    kv::StaticText* UnaffectedLegend = nullptr;
    // The edge pictures of the IN/OUT page (ImgSu rising, ImgGiu falling).
    QPixmap ImgSu;
    QPixmap ImgGiu;

    // Run-time fields.
    std::array<kv::StaticText*, kMasterCount> MasterRowHeaders{};
    kv::StaticText* InContactHeader = nullptr;
    kv::StaticText* OutContactHeader = nullptr;
    std::array<kv::StaticText*, kIoLineCount> InLevelCells{};
    std::array<kv::StaticText*, kIoLineCount> OutLogicCells{};
    std::array<kv::SpeedButton*, kIoLineCount> RisingButtons{};
    std::array<kv::SpeedButton*, kIoLineCount> FallingButtons{};
    std::array<kv::StaticText*, kIoLineCount> InPtyCells{};
    kv::StaticText* ValueCell = nullptr;
    kv::StaticText* OutEventCell = nullptr;
    kv::StaticText* ValueCaption = nullptr;
    kv::StaticText* OutEventCaption = nullptr;
    int CurUnit = 0;
    int CurKey = 0;
    int CurVox = 0;
    int CurMsgEvent = 0;
    int CurOutEvent = 0;
    int CurTimer = 0;
    int CurPage = 0;
    int EditorModified = 0;
    std::array<std::array<kv::StaticText*, kMaskBits>, kMasterCount> MaskCells{};
    // The grid, its row headers and the value cells with their captions sit on this one host,
    // which PageChange moves between the first four sheets: one parent change, not 226.
    QWidget* SharedControls = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc closes the window the same way as its close button, through the close question.
    void reject() override;

  private:
    void createComponents();
    void createSheets();
    void createReportRow();
    void createHelpButtons(const QPixmap& helpGlyph);
    void createStatusBar();
    void createSelectionLists();
    void createZoneLegends(QWidget* sheet);
    void createOutLegends();
    void createIoLabels();

    // The record the grid shows on pages 0..3 (a key, VOX or message-event record, an out event
    // or the reset record) and how the grid edits it.
    std::span<std::uint8_t> shownRecord();
    editor::GridKind gridKind() const;
    // A selection list's index, 0 when it holds none.
    static int selectedIndex(const QComboBox* list);

    QString helpFile_;
};

// The one editor, created at start-up after the data module (nullptr before).
extern TForm2* Form2;

// Puts Form2 and the report window's state (resetReportWindowState), which the editor writes
// its check reports into, back to what the program starts with, while neither window is there.
void resetEditorState();
