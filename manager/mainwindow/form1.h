// The main window: the live panels of a master or of a message player, the menus of every command
// and the link's state in the status bar. Its members are split over form1_*.cpp by concern.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "data/config_origin_display.h"
#include "data/name_lists.h"
#include "data/settings.h"
#include "data/status_images.h"
#include "link/link_host.h"
#include "mainwindow/edit_flags.h"
#include "reportwindow/report_style.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QSlider;
class QTimer;
class QPainter;
class QRect;
class TStatusBar;
class THelpButton;
class TDblClickLabel;
class TDropDownCombo;
struct MasterPanelReading;

namespace kv {
class SpeedButton;
class StaticText;
class VclPanel;
}  // namespace kv

class TForm1 : public QMainWindow,
               public LinkHost,
               public NameListView,
               public HelpLanguageView,
               public ConfigOriginDisplay {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* Owner = nullptr);
    ~TForm1() override;

    // LinkHost: run on the main thread by the link (formEnabled and playerPanelVisible from any
    // thread).
    void repaintStatusBar() override;
    void showOperation(const QString& text, int progress) override;
    void showConfigOrigin() override;
    void refreshMasterPanel() override;
    void refreshPlayerPanel() override;
    void enableForm() override;
    void setPlayerLayout() override;
    void setMasterLayout() override;
    void downloadInterrupted() override;
    bool formEnabled() const override { return formEnabled_.load(); }
    bool playerPanelVisible() const override { return playerPanelVisible_.load(); }

    // NameListView: the loaders put the names into the controls.
    void setUnitCaption(int index, const QString& caption) override;
    void setZoneHint(int index, const QString& name) override;
    void setOutputHint(int index, const QString& name) override;
    void setInputHint(int index, const QString& name) override;
    void setMusicNames(const std::array<QString, kMusicNameCount>& names) override;

    // HelpLanguageView.
    void setHelpFile(const QString& path) override;
    void setHelpLanguageChecks(bool italianoChecked, bool englishChecked) override;

    // The window's help: the file of the help language and the context of the current layout
    // (3000 master, 5000 player).
    QString HelpFile() const { return helpFile_; }
    int HelpContext() const { return helpContext_; }
    void setHelpContext(int context) { helpContext_ = context; }
    // Shows the help file at `context` (a missing file is named in a message box).
    void showHelp(int context);

    // Closes the window on a termination signal: unlike the user's close, also while the window
    // is blocked (the signal's handling has waited for the transfer's end, or a second signal
    // came).
    void closeForTermination();

    // Blocks (false) or lets through (true) the user's input to the window and its menus, and
    // keeps formEnabled() in step (the link reads it). The window is drawn as before.
    void setFormEnabled(bool enabled);

    // Status bar panel 0: the connection picture of ConnectionState, master controls in step.
    void StatusBar1DrawPanel(QPainter& painter, int panel, const QRect& rect);
    void enableMasterControls(bool enable);

    // The status bar panel texts (panel 2 operation, panel 3 configuration origin).
    QString statusPanelText(int panel) const;

    // Menu tree (MainMenu1).
    QMenu* Message1 = nullptr;
    QAction* Open2 = nullptr;
    QMenu* Config1 = nullptr;
    QAction* Edit2 = nullptr;
    QAction* Edit1 = nullptr;
    QAction* Download1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Open1 = nullptr;
    QMenu* LoadDefault1 = nullptr;
    std::array<QAction*, 6> MasterItems{};  // Master01 .. Master51, Tag (data) 0..5
    QMenu* Report1 = nullptr;
    QAction* Status1 = nullptr;
    QMenu* Unitsconfiguration1 = nullptr;
    QAction* Connectedunits1 = nullptr;
    QAction* ConnectedIOcard1 = nullptr;
    QAction* imers1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* Info1 = nullptr;
    QMenu* HelpLanguage1 = nullptr;
    QAction* italiano1 = nullptr;
    QAction* english1 = nullptr;
    QAction* Exit1 = nullptr;

    // Status bar.
    TStatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    std::array<QPixmap, 3> ILconn;  // 0 identifying, 1 connected, 2 no device
    std::array<QPixmap, 2> ILunit;  // 0 I/O card, 1 desk microphone
    QPixmap helpGlyph;              // the 17 x 17 picture of Image12, shared with the editor

    // Panels and their pictures (Image1 .. Image11 at index 1 .. 11).
    std::array<QLabel*, 12> Images{};
    QWidget* Panel1 = nullptr;
    kv::VclPanel* PanelMusic = nullptr;
    kv::VclPanel* PanelSpeech = nullptr;
    kv::VclPanel* PanelVox = nullptr;
    kv::VclPanel* PanelMuSel = nullptr;
    kv::VclPanel* PanelUnit = nullptr;
    kv::VclPanel* PanelIn = nullptr;
    kv::VclPanel* PanelSlave = nullptr;
    kv::VclPanel* PanelOut = nullptr;
    kv::VclPanel* PanelGroup = nullptr;
    kv::VclPanel* PanelAtt = nullptr;
    kv::VclPanel* PanelAddr = nullptr;
    kv::VclPanel* PanelAX = nullptr;

    // Help buttons.
    THelpButton* BbMusic = nullptr;
    THelpButton* BbSpeech = nullptr;
    THelpButton* BbVox = nullptr;
    THelpButton* BbIn = nullptr;
    THelpButton* BbUnit = nullptr;
    THelpButton* BbMuSel = nullptr;
    THelpButton* BbSlave = nullptr;
    THelpButton* BbOut = nullptr;
    THelpButton* BbGroup = nullptr;
    THelpButton* BbAtt = nullptr;
    THelpButton* BbAddr = nullptr;
    THelpButton* BbLegal = nullptr;

    // Level panels.
    std::array<QLabel*, 14> LabelVol{};  // entries 0..6, 12, 13 exist
    QLabel* LabelVox1Lev = nullptr;
    QLabel* LabelVox2Lev = nullptr;
    QProgressBar* prBar1 = nullptr;
    QProgressBar* prBar2 = nullptr;

    // Active source, groups, master address and clock, music selection.
    kv::StaticText* STUnitAtt = nullptr;
    kv::StaticText* STPtyAtt = nullptr;
    kv::StaticText* STMsgAtt = nullptr;
    kv::StaticText* STAddr = nullptr;
    kv::StaticText* STMDate = nullptr;
    kv::StaticText* STMTime = nullptr;
    kv::SpeedButton* SPTime = nullptr;
    kv::SpeedButton* SPLegalTime = nullptr;
    kv::SpeedButton* SPChime = nullptr;
    QLabel* LabelAddr = nullptr;
    QLabel* LabelMDate = nullptr;
    QLabel* LabelMTime = nullptr;
    QLabel* LabelChime = nullptr;
    TDropDownCombo* CbMusicAtt = nullptr;
    kv::SpeedButton* SPMoR = nullptr;

    // The message player's panel.
    kv::StaticText* STMsgDate = nullptr;
    kv::StaticText* STMsgTime = nullptr;
    kv::SpeedButton* SPAlign = nullptr;
    kv::StaticText* STMsgSD = nullptr;
    kv::StaticText* STMsgTelk = nullptr;
    kv::StaticText* STMsgNum = nullptr;
    QComboBox* CBMsgList = nullptr;
    kv::SpeedButton* SPstartHP = nullptr;
    kv::SpeedButton* SPstartCh = nullptr;
    kv::SpeedButton* SPMsgLegal = nullptr;
    kv::StaticText* STMsgLegalRel = nullptr;
    QLabel* LabelLegalW = nullptr;
    kv::SpeedButton* SPLegalUpdate = nullptr;
    QLabel* Label1 = nullptr;

    // Timers of the form.
    QTimer* Timer1 = nullptr;      // 500 ms, does nothing
    QTimer* TBox = nullptr;        // hides the value box 2000 ms after the last level change
    QTimer* togliFocus = nullptr;  // moves the focus away from a level bar after 3000 ms

    // Run-time controls.
    std::array<QLabel*, 16> UnitIcons{};
    QLabel* ValueImage = nullptr;
    std::array<QSlider*, kLevelCount> LevelBars{};
    std::array<kv::StaticText*, 16> UnitPtyLabels{};
    std::array<kv::StaticText*, 6> ZoneRowLabels{};
    std::array<kv::StaticText*, 6> OutRowLabels{};
    std::array<kv::StaticText*, 6> InRowLabels{};
    std::array<kv::StaticText*, 6> GroupLabels{};
    std::uint8_t MusicSource = 0;
    std::array<TDblClickLabel*, 5> MusicSourceLabels{};
    std::array<kv::StaticText*, 16> UnitNameLabels{};
    std::array<kv::StaticText*, 36> ZoneCells{};
    std::array<kv::StaticText*, 36> OutCells{};
    std::array<kv::StaticText*, 36> InCells{};

    // Handlers of the panels' controls; their work belongs to the master and player panel edits.
    void VolChange(QObject* Sender);
    void MusicChange(QObject* Sender);
    void changeNameUnit(QObject* Sender);
    void changeNameZO(QObject* Sender);
    void changeMusica(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                      int Y);
    void STAddrDblClick(QObject* Sender);
    void SPMoRClick(QObject* Sender);
    void SPChimeClick(QObject* Sender);
    void SPLegalTimeClick(QObject* Sender);
    void SPTimeClick(QObject* Sender);
    void CbMusicAttDropDown(QObject* Sender);
    void CbMusicAttCloseUp(QObject* Sender);
    void CbMusicAttChange(QObject* Sender);
    void SPAlignClick(QObject* Sender);
    void SPMsgLegalClick(QObject* Sender);
    void SPstartHPClick(QObject* Sender);
    void SPstartChClick(QObject* Sender);
    void SPLegalUpdateClick(QObject* Sender);
    void TBoxTimer(QObject* Sender);
    void togliFocusTimer(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void BbMusicMouseLeave(QObject* Sender);

    // Menu handlers.
    void Open2Click(QObject* Sender);
    void Edit2Click(QObject* Sender);
    void Edit1Click(QObject* Sender);
    void Download1Click(QObject* Sender);
    void Save1Click(QObject* Sender);
    void Open1Click(QObject* Sender);
    void Master01Click(QObject* Sender);
    void Status1Click(QObject* Sender);
    void Connectedunits1Click(QObject* Sender);
    void ConnectedIOcard1Click(QObject* Sender);
    void imers1Click(QObject* Sender);
    void Help2Click(QObject* Sender);
    void Info1Click(QObject* Sender);
    void italiano1Click(QObject* Sender);
    void english1Click(QObject* Sender);
    void Exit1Click(QObject* Sender);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool isPartOfWindow(const QObject* object) const;
    // The user's input while a transfer runs (formEnabled() false).
    bool blocksInput(QObject* watched, QEvent* event) const;
    void setMasterSize();
    void detachViews();
    void createMenu();
    void createStatusBar();
    void createTimers();

    // The panel builder.
    void buildPanels();
    void buildVolumePanels();
    void buildUnitPanel();
    void buildSlavePanel();
    void buildOutPanel();
    void buildInPanel();
    void placeStatusPanels();
    void placePlayerPanel();
    void createValueImage();
    void prepareHelpButtons();

    // The panels with their pictures and help buttons, as the form holds them before the
    // builder places them.
    void createPanels();
    void placePanel(kv::VclPanel* panel, int left, int top, int width, int height,
                    std::uint32_t colour, THelpButton* button, int buttonLeft);
    QLabel* createLabel(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height);
    kv::StaticText* createValueText(QWidget* parent, const char* name, int left, int top, int width,
                                    int height, std::uint32_t colour);
    kv::SpeedButton* createSpeedButton(QWidget* parent, const char* name, const QString& caption,
                                       int left, int top, int width, int height, int group);
    // The three 6 x 6 matrices differ only in these.
    struct MatrixLayout;
    void buildMatrix(const MatrixLayout& matrix);

    // ---- master panel refresh and edits (master_refresh.cpp, master_edits.cpp) ----
    // The master clock as last shown, so that an unchanged clock is not formatted again.
    struct MasterClockTexts {
        bool valid = false;  // the fields below hold a formatted clock
        std::array<std::uint8_t, 7> bytes{};
        bool dateFormats = false;
        QString date;
        QString time;  // "-" when the time does not format
    };
    MasterClockTexts masterClockTexts_;
    void showMasterClock();
    // ---- end master panel ----

    // ---- message-player panel and about box (player_panel.cpp, form1_info.cpp) ----
  public:
    // The messageMap the message list was last built from; zeroed while the card or its folder
    // is missing, so that the list is built again when they come back.
    std::array<std::uint8_t, kMessageMapSize> shownMessageMap{};
    // 1 from setPlayerLayout to the end of the next player refresh.
    int playerPanelFresh = 0;
    // The playback button (SPstartHP or SPstartCh) of the playback started or found under way,
    // null when none; playbackSeen once the player has reported it playing.
    kv::SpeedButton* playbackButton = nullptr;
    bool playbackSeen = false;

  private:
    // ---- end player panel ----

    // ---- Report menu (report_menu.cpp) ----
  public:
    // The pre-check of every report (kind 0 status, else a configuration report): 0 when the
    // report may be written, non-zero after the box that says why not.
    int checkReport(int ReportKind);
    // Appends one line with its style to the report window (Form3); nothing else of this
    // window is used.
    void writeReportLine(const QString& line, ReportStyle style);

  private:
    std::array<QString, kUnitNameCount> unitCaptions() const;
    MasterPanelReading readMasterPanel() const;
    // Pre-check, one copy of the master status for `body`, then showReport.
    void runReport(int kind, const std::function<ReportLines(const TMasterStatus&)>& body);
    // The steps after the pre-check: caption, clear, width, the framed lines, show.
    void showReport(int kind, int masterAddress, ReportLines body);
    // ---- end Report menu ----

    // The settings or a name list written after a change of the user's: the first failure of
    // the run is shown in a box that names the file and the reason, later ones are not.
    void userFileWritten(const char* fileName, const kv::FileResult& result);
    // Main thread, queued: the box that an interrupted download left the master incomplete.
    void showDownloadInterrupted();

    QString helpFile_;
    int helpContext_ = 0;
    bool userFileFailureShown_ = false;
    bool masterControlsEnabled_ = true;
    std::atomic<bool> formEnabled_{true};
    bool terminating_ = false;
    std::atomic<bool> playerPanelVisible_{false};
};

extern TForm1* Form1;

// The text of the box that `path` could not be written for `reason` (the system's text).
QString userFileNotWrittenText(const QString& path, const QString& reason);
// The text of the box that a download did not end.
QString downloadInterruptedText();
// The current directory when the main window was constructed (empty before).
extern QString StartDir;

// Puts the windows' globals back to what the program starts with, while no window is there:
// Form1, AboutBoxMain, StartDir and EditFlags, and the editor's, the report window's and the
// message folder compiler's (resetEditorState, resetMsgFolderState).
void resetMainWindowState();
