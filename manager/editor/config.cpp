// TForm2: construction, opening, the page change, the selection lists and the close question.
#include "editor/config.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include "data/config_origin_display.h"
#include "data/dati.h"
#include "data/name_lists.h"
#include "data/settings.h"
#include "platform/gui/fonts.h"
#include "platform/gui/help_button.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/message_box.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"
#include "platform/gui/window_frame.h"
#include "reportwindow/listForm.h"

// Cleared by the destructor, and by resetEditorState, so that it never outlives the window it
// points at.
TForm2* Form2 = nullptr;

void resetEditorState() {
    Form2 = nullptr;
    resetReportWindowState();
}

namespace {

// Milliseconds between the refreshes of status panel 0 by Timer1Timer.
constexpr int kTimerInterval = 500;
// The selection lists' place, shared by every sheet's list; see step 6 of the constructor.
constexpr int kSelectionLeft = 10;
constexpr int kSelectionWidth = 120;
constexpr int kSelectionHeight = 21;

const char kModifiedText[] = "Configuration modified";
const char kOriginalText[] = "Original configuration";
const char kSaveCaption[] = "Configuration is modified, save changes ?";
const char kSaveText[] = "Yes = save & quit\nNo = quit\nCancel = continue";

}  // namespace

// The steps must run in this order. The lists can only be filled once createComponents has made
// them. The run-time builders in step 7 come last, and the page is set with signals blocked so
// that PageChange does not reach controls they have not yet made.
TForm2::TForm2(const QPixmap& helpGlyph, QWidget* Owner) : QDialog(Owner) {
    setObjectName("Form2");
    createComponents();
    createHelpButtons(helpGlyph);

    // 1. Panel1 fills the client area; Page at 10, 10 inside it.
    Panel1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Page->move(10, 10);
    // 2. The current items start at 0 (members' initial values).
    // 3. The unit list with the main window's unit captions; the key list of CurUnit.
    for (int u = 0; u < kUnitNameCount; ++u) {
        CBUnit->addItem(unitCaption(u));
    }
    CBUnit->setCurrentIndex(CurUnit);
    // Uses CurUnit and CurKey, both 0 at this point, so the key list starts with the first unit's
    // keys.
    fillKeyCombo(CurUnit, CurKey);
    // 4. The other lists (the timer page's ListBox1 is filled by createTimerPage).
    CBVox->addItems({QStringLiteral("VOX1"), QStringLiteral("VOX2")});
    CBVox->setCurrentIndex(CurVox);
    for (int n = 1; n <= kMsgEventCount; ++n) {
        CBMsg1->addItem(QStringLiteral("Message event ") + QString::number(n));
    }
    CBMsg1->setCurrentIndex(CurMsgEvent);
    for (int n = 1; n <= kOutEventCount; ++n) {
        CBOut->addItem(QStringLiteral("Out event ") + QString::number(n));
    }
    // "RESET" comes after every out event; its index is the one kResetItem names.
    CBOut->addItem(QStringLiteral("RESET"));
    CBOut->setCurrentIndex(CurOutEvent);
    for (int n = 1; n <= kTimerEventCount; ++n) {
        CBTimer->addItem(QStringLiteral("Timer event ") + QString::number(n));
    }
    CBTimer->setCurrentIndex(CurTimer);
    // 5. Page 0 active (no event: PageChange runs when the window is shown).
    {
        // Blocks currentChanged, so the connection made in createComponents does not call
        // PageChange before step 7.
        const QSignalBlocker quiet(Page);
        Page->setCurrentIndex(pgUnits);
    }
    // 6. The lists' places.
    CBUnit->setGeometry(kSelectionLeft, 10, kSelectionWidth, kSelectionHeight);
    CBKey->setGeometry(kSelectionLeft, 33, kSelectionWidth, kSelectionHeight);
    // These four lists share one spot because each sits on its own sheet, and only one sheet is
    // visible at a time.
    for (QComboBox* list : {CBVox, CBMsg1, CBOut, CBTimer}) {
        list->setGeometry(kSelectionLeft, 10, kSelectionWidth, kSelectionHeight);
    }
    // 7. The run-time controls.
    buildMaskGrid();
    buildMsgCell();
    buildOutEventCell();
    buildInOutPage();
    finishBuild();
    // The status text follows EditorModified for the whole life of the program.
    Timer1->start();
}

TForm2::~TForm2() {
    // Clears the global only when it points at this window, so a different editor's pointer is
    // never lost.
    if (Form2 == this) {
        Form2 = nullptr;
    }
}

// createSheets must come first because the lists, legends, labels and timer page are all parented
// on the sheets. createTimerPage follows createSelectionLists because it needs CBTimer.
void TForm2::createComponents() {
    setWindowTitle(QStringLiteral("Edit configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    // Modal over the main window only: the report window that the check reports open stays
    // usable while the editor is open.
    setWindowModality(Qt::WindowModal);
    QFont font = kv::tahomaFont(8);
    // The pages are laid out for Tahoma's narrow letters; a wider stand-in is condensed.
    if (QFontInfo(font).family() != QLatin1String("Tahoma")) {
        // Changes only the stretch; the point size stays 8.
        font.setStretch(QFont::SemiCondensed);
    }
    setFont(font);

    Panel1 = new kv::VclPanel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFocusPolicy(Qt::ClickFocus);
    Page = new QTabWidget(Panel1);
    Page->setObjectName("Page");
    Page->resize(830, 300);
    Page->setFocusPolicy(Qt::TabFocus);
    createSheets();
    createSelectionLists();
    createZoneLegends(TSunits);
    createZoneLegends(TSvox);
    createZoneLegends(TSmsg);
    createOutLegends();
    createIoLabels();
    createTimerPage();
    createReportRow();
    createStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kTimerInterval);
    // The lambdas pass the component as Sender, matching the handlers' QObject* parameter.
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
    connect(Page, &QTabWidget::currentChanged, this, [this] { PageChange(Page); });

    // The window's own help (the help buttons open theirs).
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    // The platform's help key opens the window's own context, kHelpContext.
    connect(help, &QShortcut::activated, this,
            [this] { kv::showHelpContext(helpFile_, kHelpContext); });
}

// The table's order is the pgXxx order, so Sheets[p] and the tab at index p are the same page.
void TForm2::createSheets() {
    struct SheetDef {
        QWidget* TForm2::*sheet;
        const char* name;
        const char* caption;
    };
    static const SheetDef kSheets[kPageCount] = {
        {&TForm2::TSunits, "TSunits", "Units"},
        {&TForm2::TSvox, "TSvox", "VOX"},
        {&TForm2::TSmsg, "TSmsg", "Message events"},
        {&TForm2::TSout, "TSout", "Out events"},
        {&TForm2::TStimer, "TStimer", "Timer events"},
        {&TForm2::TSinout, "TSinout", "IN/OUT logic"},
    };
    for (int p = 0; p < kPageCount; ++p) {
        // A sheet is button face, as the class library's, so that its labels blend into it
        // (the style's own tab page is lighter).
        auto* sheet = new kv::VclPanel;
        sheet->setBevelOuter(kv::BevelCut::None);
        sheet->setObjectName(kSheets[p].name);
        Page->addTab(sheet, QString::fromLatin1(kSheets[p].caption));
        // Each sheet is stored twice: in its named field for the builders and in Sheets for index
        // lookups in PageChange and createHelpButtons.
        this->*kSheets[p].sheet = sheet;
        Sheets[std::size_t(p)] = sheet;
    }
}

// Reads TSunits..TStimer when the table is built, so this must run after createSheets or every
// list would get a null parent.
void TForm2::createSelectionLists() {
    struct ListDef {
        QComboBox* TForm2::*list;
        QWidget* sheet;
        const char* name;
        void (TForm2::*handler)(QObject*);
    };
    const ListDef lists[] = {
        {&TForm2::CBUnit, TSunits, "CBUnit", &TForm2::CBUnitChange},
        {&TForm2::CBKey, TSunits, "CBKey", &TForm2::CBKeyChange},
        {&TForm2::CBVox, TSvox, "CBVox", &TForm2::CBVoxChange},
        {&TForm2::CBMsg1, TSmsg, "CBMsg1", &TForm2::CBMsg1Change},
        {&TForm2::CBOut, TSout, "CBOut", &TForm2::CBOutChange},
        {&TForm2::CBTimer, TStimer, "CBTimer", &TForm2::CBTimerChange},
    };
    for (const ListDef& def : lists) {
        auto* list = new QComboBox(def.sheet);
        list->setObjectName(def.name);
        list->setEditable(false);
        this->*def.list = list;
        // The user's choice only: a selection made by code fires nothing.
        connect(list, &QComboBox::activated, this,
                [this, list, handler = def.handler] { (this->*handler)(list); });
    }
}

// The bar is placed by hand along the bottom of the fixed-size client area, because a QDialog has
// no status bar slot. Panel 0 starts on the unmodified text, which Timer1Timer keeps current
// afterwards.
void TForm2::createStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    constexpr int kHeight = 19;
    StatusBar1->setGeometry(0, kClientHeight - kHeight, kClientWidth, kHeight);
    // One width per entry of StatusPanels, by index.
    const int widths[] = {250, 50};
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(panel);
        StatusPanels[i] = panel;
    }
    StatusPanels[0]->setText(QString::fromLatin1(kOriginalText));
}

// Runs after createComponents, so Sheets is filled. The first six buttons go one to each sheet in
// page order, and the seventh, BbReport, sits on Panel1 outside the pages. Each button opens its
// own help context.
void TForm2::createHelpButtons(const QPixmap& helpGlyph) {
    struct ButtonDef {
        THelpButton* TForm2::*button;
        const char* name;
        int context;
    };
    const ButtonDef buttons[] = {
        {&TForm2::BbKey, "BbKey", 2001},       {&TForm2::BbVox, "BbVox", 2002},
        {&TForm2::BbMsg, "BbMsg", 2003},       {&TForm2::BbOut, "BbOut", 2004},
        {&TForm2::BbTimer, "BbTimer", 2005},   {&TForm2::BbLogic, "BbLogic", 2006},
        {&TForm2::BbReport, "BbReport", 2007},
    };
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const ButtonDef& def = buttons[i];
        const bool onSheet = i < Sheets.size();
        auto* button = new THelpButton(onSheet ? Sheets[i] : static_cast<QWidget*>(Panel1),
                                       def.name, def.context);
        button->move(onSheet ? QPoint(795, 245) : QPoint(808, 320));
        // 8. A help-kind button: no caption, the main window's help glyph.
        button->setText(QString());
        button->setIcon(QIcon(helpGlyph));
        button->setIconSize(helpGlyph.size());
        connect(button, &QToolButton::clicked, this,
                [this, button] { kv::showHelpContext(helpFile_, button->HelpContext()); });
        // Moving focus to Panel1 leaves no help button holding focus after the pointer leaves it.
        connect(button, &THelpButton::mouseLeft, this, [this, button] { BbKeyMouseLeave(button); });
        this->*def.button = button;
    }
}

void TForm2::showEvent(QShowEvent* event) {
    // Only a show asked for by the program centres the window and takes a fresh copy. A
    // spontaneous show from the window system, such as a restore, keeps the edits in progress.
    if (!event->spontaneous()) {
        kv::centreFrameOver(this, parentWidget());
        FormShow(this);
    }
    QDialog::showEvent(event);
}

// Runs at each opening. Any unsaved edits from the previous opening are overwritten by the copy in
// step 1.
void TForm2::FormShow(QObject*) {
    // 1. A fresh copy of the configuration.
    editImage.bytes = ConfigImage.bytes;
    // 2. The unit names may have changed since the last opening; the key list stays.
    {
        const QSignalBlocker quiet(CBUnit);
        CBUnit->clear();
        for (int u = 0; u < kUnitNameCount; ++u) {
            CBUnit->addItem(unitCaption(u));
        }
        // The blocker keeps clear and refill silent, and the old CurUnit is reselected by index.
        CBUnit->setCurrentIndex(CurUnit);
    }
    // 3.
    EditorModified = 0;
    // 4. Page "Units" with the key last shown.
    {
        const QSignalBlocker quiet(Page);
        Page->setCurrentIndex(pgUnits);
    }
    // Called directly because the blocked setCurrentIndex sends no signal. The tab may also
    // already be current, and then Qt would send none anyway.
    PageChange(Page);
    // 5.
    helpFile_ = currentHelpFile();
}

// Pages 0..3 share the grid host, which is moved to the current sheet. Pages 4 and 5 return before
// the visibility loop, so the host stays hidden on its last sheet. On page 3 the value cells and
// captions are hidden while the grid stays shown.
void TForm2::PageChange(QObject*) {
    const int p = Page->currentIndex();
    if (p >= pgUnits && p <= pgOutEvents) {
        QWidget* sheet = Sheets[std::size_t(p)];
        if (SharedControls->parentWidget() != sheet) {
            // Qt hides a widget when its parent changes, so show() below is needed after every
            // move.
            SharedControls->setParent(sheet);
        }
        // Below the sheet's own controls, so that it never takes their clicks.
        SharedControls->lower();
        SharedControls->show();
    }
    const bool valueCells = p != pgOutEvents;
    switch (p) {
        case pgUnits:
            CurPage = pgUnits;
            showKey();
            ValueCaption->setText(QStringLiteral("Message"));
            break;
        case pgVox:
            CurPage = pgVox;
            showVox();
            ValueCaption->setText(QStringLiteral("Priority"));
            break;
        case pgMsgEvents:
            CurPage = pgMsgEvents;
            showMsgEvent();
            ValueCaption->setText(QStringLiteral("Message"));
            break;
        case pgOutEvents:
            CurPage = pgOutEvents;
            showOutEvent();
            break;
        case pgTimer:
            CurPage = pgTimer;
            showTimer();
            return;
        case pgInOut:
            CurPage = pgInOut;
            showIoLogic();
            return;
        default:
            return;
    }
    for (kv::StaticText* control : {ValueCell, OutEventCell, ValueCaption, OutEventCaption}) {
        control->setVisible(valueCells);
    }
}

// showKey runs first so that it reads CBUnit into CurUnit. The key list is then refilled for the
// new unit, keeping the current key index.
void TForm2::CBUnitChange(QObject*) {
    showKey();
    fillKeyCombo(CurUnit, CurKey);
}

void TForm2::CBKeyChange(QObject*) {
    showKey();
}

void TForm2::CBVoxChange(QObject*) {
    showVox();
}

void TForm2::CBMsg1Change(QObject*) {
    showMsgEvent();
}

void TForm2::CBOutChange(QObject*) {
    showOutEvent();
}

void TForm2::CBTimerChange(QObject*) {
    showTimer();
}

void TForm2::Timer1Timer(QObject*) {
    const QString text = QString::fromLatin1(EditorModified != 0 ? kModifiedText : kOriginalText);
    // Sets the text only when it differs, so the label is not repainted every interval.
    if (StatusPanels[0]->text() != text) {
        StatusPanels[0]->setText(text);
    }
}

QString TForm2::statusText() const {
    return StatusPanels[0]->text();
}

void TForm2::BbKeyMouseLeave(QObject*) {
    Panel1->setFocus();
}

// The Yes answer is the only path that writes editImage back into ConfigImage and marks the
// configuration as changed on the PC. No leaves ConfigImage untouched, and the copy is replaced at
// the next opening.
bool TForm2::FormClose(QObject*) {
    if (EditorModified == 0) {
        return true;
    }
    const kv::MsgResult answer =
        kv::messageBox(nullptr, QString::fromLatin1(kSaveText), QString::fromLatin1(kSaveCaption),
                       kv::MsgButtons::YesNoCancel, kv::MsgIcon::None);
    switch (answer) {
        case kv::MsgResult::Yes:
            ConfigImage.bytes = editImage.bytes;
            ConfigModified = 1;
            configChangedOnPc();
            showConfigOrigin();
            return true;
        case kv::MsgResult::No:
            return true;
        default:
            return false;  // Cancel: the window stays open with its edits
    }
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open with its edits after Cancel.
    if (!FormClose(this)) {
        event->ignore();
        return;
    }
    setResult(QDialog::Rejected);
    event->accept();
}

void TForm2::reject() {
    // Calling close() routes Esc through closeEvent and FormClose, so it asks the same question as
    // the close button.
    close();
}

int TForm2::selectedIndex(const QComboBox* list) {
    // currentIndex is -1 for an empty list; it is mapped to 0 so callers can use it as an index.
    return list->currentIndex() < 0 ? 0 : list->currentIndex();
}
