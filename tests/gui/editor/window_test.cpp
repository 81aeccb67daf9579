// The editor's window: its pages and lists, opening with a fresh copy, the close question and
// what each answer does, the selections kept between openings, the help buttons.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "data/config_origin_display.h"
#include "editor/cell_colors.h"
#include "editor_fixture.h"
#include "platform/gui/dialog_seam.h"
#include "platform/gui/help_button.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/vcl_panel.h"
#include "support/event_pump.h"

namespace {

using kv::DialogAnswer;
using kv::MsgResult;
using kv::test::pumpUntil;

// Counts the main window's configuration text rewrites.
class OriginDisplay : public ConfigOriginDisplay {
  public:
    // Registers itself on construction and unregisters on destruction, so each test's instance
    // must live across the saves it counts. shown counts the calls to showConfigOrigin.
    OriginDisplay() { setConfigOriginDisplay(this); }
    ~OriginDisplay() override { setConfigOriginDisplay(nullptr); }
    void showConfigOrigin() override { ++shown; }
    int shown = 0;
};

// The text with this caption that lies on the sheet itself.
kv::StaticText* sheetText(QWidget* sheet, const char* caption) {
    // Looks only at the sheet's direct children, so a text with the same caption inside a panel is
    // not matched. Returns the first match, or nullptr, which the caller asserts against.
    for (auto* text : sheet->findChildren<kv::StaticText*>(Qt::FindDirectChildrenOnly)) {
        if (text->text() == QLatin1String(caption)) {
            return text;
        }
    }
    return nullptr;
}

// Copies a combo box's texts in order, so comparing with a QStringList checks order and count
// together.
QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->itemText(i));
    }
    return texts;
}

}  // namespace

TEST_F(EditorTest, WindowPagesAndListsAsDesigned) {
    TForm2& form = *form_;
    EXPECT_EQ(form.windowTitle(), "Edit configuration");
    // Equal minimum and maximum sizes fix the window at 844 × 418.
    EXPECT_EQ(form.minimumSize(), QSize(844, 418));
    EXPECT_EQ(form.maximumSize(), QSize(844, 418));
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 0, 844, 418));
    EXPECT_EQ(form.Page->geometry(), QRect(10, 10, 830, 300));
    const char* const tabs[] = {"Units",      "VOX",          "Message events",
                                "Out events", "Timer events", "IN/OUT logic"};
    ASSERT_EQ(form.Page->count(), 6);
    // Each tab's widget is the matching entry of Sheets, in the tab order listed.
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(form.Page->tabText(p), tabs[p]);
        EXPECT_EQ(form.Page->widget(p), form.Sheets[std::size_t(p)]);
    }
    EXPECT_EQ(form.Page->currentIndex(), 0);

    EXPECT_EQ(items(form.CBUnit).size(), 16);
    EXPECT_EQ(form.CBUnit->itemText(0), "Unit (1)");
    EXPECT_EQ(form.CBUnit->itemText(15), "Unit (16)");
    EXPECT_EQ(items(form.CBKey).size(), 39);
    EXPECT_EQ(items(form.CBVox), QStringList({"VOX1", "VOX2"}));
    EXPECT_EQ(form.CBMsg1->count(), 127);
    EXPECT_EQ(form.CBMsg1->itemText(126), "Message event 127");
    // Out events 1 to 63 take indexes 0 to 62, and index 63 is "RESET".
    EXPECT_EQ(form.CBOut->count(), 64);
    EXPECT_EQ(form.CBOut->itemText(62), "Out event 63");
    EXPECT_EQ(form.CBOut->itemText(63), "RESET");
    EXPECT_EQ(form.CBTimer->count(), 127);
    EXPECT_EQ(form.CBTimer->itemText(0), "Timer event 1");
    const struct {
        QComboBox* list;
        QWidget* sheet;
        QRect place;
    } lists[] = {
        {form.CBUnit, form.TSunits, {10, 10, 120, 21}},
        {form.CBKey, form.TSunits, {10, 33, 120, 21}},
        {form.CBVox, form.TSvox, {10, 10, 120, 21}},
        {form.CBMsg1, form.TSmsg, {10, 10, 120, 21}},
        {form.CBOut, form.TSout, {10, 10, 120, 21}},
        {form.CBTimer, form.TStimer, {10, 10, 120, 21}},
    };
    // Every item list sits on its own sheet, cannot be edited and starts on its first item.
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list->objectName().toStdString());
        EXPECT_EQ(l.list->parentWidget(), l.sheet);
        EXPECT_EQ(l.list->geometry(), l.place);
        EXPECT_FALSE(l.list->isEditable());
        EXPECT_EQ(l.list->currentIndex(), 0);
    }

    // A help button per page at the same place, and the report row's at the end of its row.
    const struct {
        THelpButton* button;
        QWidget* parent;
        QPoint at;
        int context;
    } help[] = {
        {form.BbKey, form.TSunits, {795, 245}, 2001},
        {form.BbVox, form.TSvox, {795, 245}, 2002},
        {form.BbMsg, form.TSmsg, {795, 245}, 2003},
        {form.BbOut, form.TSout, {795, 245}, 2004},
        {form.BbTimer, form.TStimer, {795, 245}, 2005},
        {form.BbLogic, form.TSinout, {795, 245}, 2006},
        {form.BbReport, form.Panel1, {808, 320}, 2007},
    };
    // The six page buttons use contexts 2001 to 2006 in tab order, and the report row's button
    // uses 2007. All are 22 × 22, icon only.
    for (const auto& h : help) {
        SCOPED_TRACE(h.context);
        EXPECT_EQ(h.button->parentWidget(), h.parent);
        EXPECT_EQ(h.button->geometry(), QRect(h.at, QSize(22, 22)));
        EXPECT_EQ(h.button->HelpContext(), h.context);
        EXPECT_TRUE(h.button->text().isEmpty());
        EXPECT_FALSE(h.button->icon().isNull());
    }
    const struct {
        QPushButton* button;
        const char* caption;
    } reports[] = {
        {form.Button3, "List keys and inputs with message or output event"},
        {form.Button4, "List keys and inputs with no zones associated"},
        {form.Button5, "List message events with output event"},
        {form.Button6, "List message events with no messages or zones associated"},
        {form.Button7, "List programmed timer events "},
    };
    // left is the right edge (x + width − 1) of the previous report button. Each next button must
    // start past it, and the last must end before the report help button at x 808.
    int left = -1;
    for (const auto& r : reports) {
        EXPECT_EQ(r.button->text(), r.caption);
        EXPECT_EQ(r.button->size(), QSize(120, 50));
        EXPECT_EQ(r.button->parentWidget(), form.Panel1);
        EXPECT_GT(r.button->x(), left);  // left to right in this order
        EXPECT_GE(r.button->y(), 310);   // below the page control
        left = r.button->x() + r.button->width() - 1;
    }
    EXPECT_LT(left, 808);

    // Timer1 runs every 500 ms and refreshes the status text, as the later tests' waits for status
    // changes rely on.
    EXPECT_EQ(form.StatusPanels[0]->width(), 250);
    EXPECT_EQ(form.StatusPanels[1]->width(), 50);
    EXPECT_EQ(form.statusText(), "Original configuration");
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 500);
}

// Visiting every page but the timer page repairs silently: closing asks nothing and keeps both
// images and the modified state.
TEST_F(EditorTest, OpeningAndClosingWithoutAChangeAsksNothing) {
    // These bytes are out of range or need repair. Pages 1, 2, 3, 5 and 0, everything but the
    // timer page, repair them in the editor's copy without marking a change, so ConfigImage keeps
    // them.
    ConfigImage.keyRecord(0, 0)[KeyField::msgNumber] = 200;
    ConfigImage.keyRecord(0, 0)[KeyField::outEvent] = 70;
    ConfigImage.voxRecord(0)[VoxField::priority] = 0;
    ConfigImage.outEvent(1)[30] = 0x11;
    ConfigImage.ioLogic(4) = 0x00;
    const auto before = ConfigImage.bytes;
    OriginDisplay origin;
    kv::ScriptedDialogs dialogs;
    // The first pass opens and closes without visiting any page, and the second visits pages
    // before closing.
    for (const std::vector<int>& pages : {std::vector<int>{}, {1, 2, 3, 5, 0}}) {
        TForm2& form = open();
        for (const int p : pages) {
            pickPage(p);
        }
        EXPECT_EQ(form.EditorModified, 0);
        form.close();
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(ConfigImage.bytes, before);
    // Nothing was saved, so ConfigModified stays 0 and the origin text is never rewritten.
    EXPECT_EQ(ConfigModified.load(), 0);
    EXPECT_EQ(origin.shown, 0);
}

TEST_F(EditorTest, NoDropsTheEditsAndTheNextOpeningShowsTheOldValues) {
    OriginDisplay origin;
    TForm2& form = open();
    // One click toggles a zone in the grid and marks the editor modified.
    click(cell(0, 4));
    EXPECT_EQ(form.EditorModified, 1);
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::press(MsgResult::No));
        form.close();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        // The question is a Yes/No/Cancel box without an owner or icon, and its caption and text
        // are fixed.
        const kv::DialogRecord& question = dialogs.shown()[0];
        EXPECT_EQ(question.kind, kv::DialogKind::MessageBox);
        EXPECT_EQ(question.owner, nullptr);
        EXPECT_EQ(question.caption, "Configuration is modified, save changes ?");
        EXPECT_EQ(question.text, "Yes = save & quit\nNo = quit\nCancel = continue");
        EXPECT_EQ(question.buttons, kv::MsgButtons::YesNoCancel);
        EXPECT_EQ(question.icon, kv::MsgIcon::None);
    }
    EXPECT_FALSE(form.isVisible());
    // No discards the edit, so ConfigImage's record is unchanged.
    EXPECT_EQ(ConfigImage.keyRecord(0, 0)[0], 0);
    EXPECT_EQ(ConfigModified.load(), 0);
    EXPECT_EQ(origin.shown, 0);

    // Each opening copies ConfigImage afresh, so the dropped edit is gone. The status reverts only
    // at the next tick, hence the pump.
    open();
    EXPECT_EQ(cell(0, 4)->color(), kv::clWhite);
    EXPECT_EQ(form.EditorModified, 0);
    EXPECT_TRUE(pumpUntil([&] { return form.statusText() == "Original configuration"; }));
}

TEST_F(EditorTest, CancelKeepsTheWindowWithItsEditsAndALaterYesSavesThem) {
    OriginDisplay origin;
    TForm2& form = open();
    click(cell(2, 10));
    EXPECT_TRUE(pumpUntil([&] { return form.statusText() == "Configuration modified"; }));
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::press(MsgResult::Cancel));
        form.close();
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }
    // Cancel keeps the window open with the edit in place. ConfigImage is untouched until Yes.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(cell(2, 10)->color(), 0x40FF40u);
    EXPECT_EQ(form.statusText(), "Configuration modified");
    EXPECT_EQ(ConfigImage.keyRecord(0, 0)[11], 0);

    // Esc closes as the close button does: the same question.
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::press(MsgResult::Cancel));
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(form.isVisible());
    }
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::press(MsgResult::Yes));
        form.close();
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ConfigImage.keyRecord(0, 0)[10 + 1], 0x04);  // mask 2, zone 11
    // Yes copies the editor's whole image into ConfigImage, sets ConfigModified and rewrites the
    // origin text once.
    EXPECT_EQ(ConfigImage.bytes, editImage.bytes);
    EXPECT_EQ(ConfigModified.load(), 1);
    EXPECT_EQ(origin.shown, 1);
}

TEST_F(EditorTest, YesMarksTheConfigurationModifiedEvenWhenAChangeWasUndone) {
    reqConfigUpload = 1;  // an upload kept across a link failure: the changes kept are newer
    ConfigImage.msgEvent(1)[0] = 0x01;
    const auto before = ConfigImage.bytes;
    OriginDisplay origin;
    TForm2& form = open();
    pickPage(TForm2::pgMsgEvents);
    // Two clicks on one cell toggle it and toggle it back, so the bytes end as they began.
    click(cell(0, 0));
    click(cell(0, 0));
    kv::ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::press(MsgResult::Yes));
    form.close();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(ConfigImage.bytes, before);
    EXPECT_EQ(ConfigModified.load(), 1);
    EXPECT_EQ(origin.shown, 1);
    // Saving clears the pending upload request.
    EXPECT_EQ(reqConfigUpload.load(), 0);
}

// The editor reopens on "Units" with the unit and key last shown; each other page shows the item
// last chosen there. Each record holds a zone of its own, so the grid tells which one is shown.
TEST_F(EditorTest, ReopensWithTheItemsLastShown) {
    ConfigImage.keyRecord(3, 36)[5] = 0x02;  // mask 1, zone 2
    ConfigImage.voxRecord(1)[10] = 0x04;     // mask 2, zone 3
    ConfigImage.msgEvent(10)[15] = 0x08;     // mask 3, zone 4
    ConfigImage.resetEvent()[20] = 0x10;     // mask 4, output 5
    TForm2& form = open();
    // Chooses unit 3, key 36 and items on other pages, then leaves the window on the IN/OUT logic
    // page.
    choose(form.CBUnit, 3);
    choose(form.CBKey, 36);
    pickPage(TForm2::pgVox);
    choose(form.CBVox, 1);
    pickPage(TForm2::pgMsgEvents);
    choose(form.CBMsg1, 9);
    pickPage(TForm2::pgOutEvents);
    choose(form.CBOut, 63);
    pickPage(TForm2::pgInOut);
    form.close();

    open();
    // The page left open is not kept: the editor always returns to "Units".
    EXPECT_EQ(form.Page->currentIndex(), TForm2::pgUnits);
    EXPECT_EQ(form.CurPage, TForm2::pgUnits);
    EXPECT_EQ(form.CBUnit->currentIndex(), 3);
    EXPECT_EQ(form.CBKey->currentText(), "PTT/Lock");
    EXPECT_EQ(form.CurUnit, 3);
    EXPECT_EQ(form.CurKey, 36);
    EXPECT_EQ(cell(1, 1)->color(), 0x40FF40u);
    const struct {
        int page;
        // A pointer to the TForm2 member that holds the page's chosen index, read as form.*field.
        int TForm2::*field;
        int value;
        int r, c;
        std::uint32_t color;
    } pages[] = {
        {TForm2::pgVox, &TForm2::CurVox, 1, 2, 2, 0x40FF40},
        {TForm2::pgMsgEvents, &TForm2::CurMsgEvent, 9, 3, 3, 0x40FF40},
        {TForm2::pgOutEvents, &TForm2::CurOutEvent, 63, 4, 4, 0x40FF40},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        pickPage(p.page);
        EXPECT_EQ(form.*p.field, p.value);
        EXPECT_EQ(cell(p.r, p.c)->color(), p.color);
        // On the out events page, cell (0, 0) of record 63 shows red; on the other pages it shows
        // white.
        EXPECT_EQ(cell(0, 0)->color(), p.page == TForm2::pgOutEvents ? kv::clRed : kv::clWhite);
    }
}

TEST_F(EditorTest, ARenamedUnitShowsAtTheNextOpeningWhileTheKeyListStays) {
    TForm2& form = open();
    choose(form.CBKey, 2);
    form.close();
    // Set between openings, so only the next open() can show the new name.
    UnitNames[0] = QStringLiteral("Desk");  // renamed on the main window meanwhile
    open();
    EXPECT_EQ(form.CBUnit->itemText(0), "Desk (1)");
    EXPECT_EQ(form.CBUnit->itemText(1), "Unit (2)");
    EXPECT_EQ(form.CBUnit->currentIndex(), 0);
    EXPECT_EQ(form.CBKey->count(), 39);
    // The key list is rebuilt for the unit shown, but the key index carries over.
    EXPECT_EQ(form.CBKey->currentIndex(), 2);
    EXPECT_EQ(form.CBKey->itemText(0), "Key/input 1");
}

TEST_F(EditorTest, AnotherUnitKeepsTheKeyIndexWithItsOwnKeyList) {
    ConfigImage.keyRecord(6, 36)[0] = 0x01;
    TForm2& form = open();
    choose(form.CBKey, 36);
    // Moving to unit 6 keeps index 36, named "PTT/Lock" in this unit too, while unit 6's other
    // keys are named "Key n" rather than "Key/input n". That is why unit 5 must bring the other
    // list back.
    choose(form.CBUnit, 6);
    EXPECT_EQ(form.CurUnit, 6);
    EXPECT_EQ(form.CBKey->currentIndex(), 36);
    EXPECT_EQ(form.CBKey->currentText(), "PTT/Lock");
    EXPECT_EQ(form.CBKey->itemText(0), "Key 1");
    EXPECT_EQ(cell(0, 0)->color(), 0x40FF40u);  // the key of the new unit is shown
    choose(form.CBUnit, 5);
    EXPECT_EQ(form.CBKey->itemText(0), "Key/input 1");
    EXPECT_EQ(form.CBKey->currentIndex(), 36);
    EXPECT_EQ(cell(0, 0)->color(), kv::clWhite);
}

// The grid, its row headers and the value cells move to the active page at the same places; the
// "Out events" page hides the value cells.
TEST_F(EditorTest, TheSharedControlsFollowThePage) {
    TForm2& form = open();
    // Visits page 3 twice and goes back to 0 between, so moving the shared controls both ways is
    // checked.
    for (const int p : {1, 2, 3, 0, 3, 4, 5}) {
        SCOPED_TRACE(p);
        pickPage(p);
        EXPECT_EQ(form.CurPage, p);
        QWidget* sheet = form.Sheets[std::size_t(p)];
        const bool grid = p <= TForm2::pgOutEvents;
        EXPECT_EQ(sheet->isAncestorOf(cell(5, 35)), grid);
        EXPECT_EQ(cell(5, 35)->isVisible(), grid);
        EXPECT_EQ(form.MasterRowHeaders[0]->isVisible(), grid);
        if (grid) {
            // The last column's cell lands at 220 + 15 × 35 + 50 = 795, y 145, on every grid page.
            EXPECT_EQ(cell(5, 35)->mapTo(sheet, QPoint()), QPoint(220 + 15 * 35 + 50, 145));
            EXPECT_EQ(form.MasterRowHeaders[3]->mapTo(sheet, QPoint()), QPoint(140, 91));
            EXPECT_EQ(form.OutEventCell->mapTo(sheet, QPoint()), QPoint(85, 56));
            EXPECT_EQ(form.ValueCell->mapTo(sheet, QPoint()), QPoint(85, 79));
        }
        const bool values = p < TForm2::pgOutEvents;
        for (QWidget* control :
             {static_cast<QWidget*>(form.ValueCell), static_cast<QWidget*>(form.OutEventCell),
              static_cast<QWidget*>(form.ValueCaption),
              static_cast<QWidget*>(form.OutEventCaption)}) {
            EXPECT_EQ(control->isVisible(), values);
        }
        if (values) {
            EXPECT_EQ(form.ValueCaption->text(), p == TForm2::pgVox ? "Priority" : "Message");
            EXPECT_EQ(form.OutEventCaption->text(), "Output event");
        }
    }
}

// Every sheet is button face, like the plain labels on it: no label stands out as a grey box on
// a lighter page.
TEST_F(EditorTest, PlainLabelsBlendIntoEverySheet) {
    TForm2& form = open();
    for (int p = 0; p < TForm2::kPageCount; ++p) {
        SCOPED_TRACE(p);
        pickPage(p);
        const QImage shot = form.grab().toImage();
        QWidget* sheet = form.Sheets[std::size_t(p)];
        // The sheet's bottom right corner holds no control on any page.
        const QPoint blank = sheet->mapTo(&form, QPoint(sheet->width() - 4, sheet->height() - 4));
        const QString page = shot.pixelColor(blank).name();
        EXPECT_EQ(page, kv::resolveColor(kv::clBtnFace, sheet->palette()).name());
        int labels = 0;
        // Only visible button-face labels without a border are checked. Their pixel at (1, 1) must
        // match the page.
        for (kv::StaticText* label : sheet->findChildren<kv::StaticText*>()) {
            if (label->color() != kv::clBtnFace || !label->isVisibleTo(&form) ||
                label->borderStyle() != kv::StaticText::Border::None) {
                continue;
            }
            ++labels;
            EXPECT_EQ(shot.pixelColor(label->mapTo(&form, QPoint(1, 1))).name(), page)
                << label->text().toStdString();
        }
        // At least one label per page must be checked, so the loop cannot pass without checking
        // anything.
        EXPECT_GT(labels, 0);
    }
}

namespace {

// One help request as the replaced opener received it.
struct Opened {
    QString path;
    int context;
};

}  // namespace

TEST_F(EditorTest, HelpButtonsOpenTheHelpOfTheLanguageChosenAtOpening) {
    QDir().mkpath("help");
    // Empty files are enough, because the opener below never reads them.
    for (const char* name : {"help/kv4720_ita.chm", "help/kv4720_eng.chm"}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    kv::ScriptedDialogs dialogs;  // a missing file would be named in a box
    std::vector<Opened> opened;
    // Records each request instead of opening a viewer. Returning true reports success, so no box
    // is shown.
    kv::setHelpOpener([&](const QString& path, int context) {
        opened.push_back({path, context});
        return true;
    });
    HelpLanguage = QStringLiteral("english");
    TForm2& form = open();
    HelpLanguage = QStringLiteral("italiano");  // changed later: the editor keeps its file
    // HelpFile keeps a relative path, while the opener receives it resolved against the test
    // folder.
    EXPECT_EQ(form.HelpFile(), "./help/kv4720_eng.chm");
    for (THelpButton* button : {form.BbKey, form.BbVox, form.BbMsg, form.BbOut, form.BbTimer,
                                form.BbLogic, form.BbReport}) {
        button->click();
    }
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // F1 on the active window asks for the window's own context, 2000.
    QTest::keyClick(&form, Qt::Key_F1);
    // Cleared before the checks, so no assertion can return while the opener still holds a
    // reference to the local vector.
    kv::setHelpOpener({});
    EXPECT_TRUE(dialogs.shown().empty());
    ASSERT_EQ(opened.size(), 8u);
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i].path, folder_.filePath("help/kv4720_eng.chm"));
        // The seven buttons were clicked in context order, 2001 to 2007, and the eighth request,
        // from F1, is 2000.
        EXPECT_EQ(opened[i].context, i < 7 ? 2001 + int(i) : 2000);
    }

    // Leaving a help button leaves the focus on Panel1.
    form.CBUnit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form.CBUnit);
    // A Leave event sent straight to the button, with no mouse movement.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form.BbOut, &leave);
    EXPECT_EQ(QApplication::focusWidget(), form.Panel1);

    form.close();
    open();
    // The language is read again at the next opening, so the Italian file is used now.
    EXPECT_EQ(form.HelpFile(), "./help/kv4720_ita.chm");
}

TEST_F(EditorTest, FixedTextsHaveTheirPlaceAndLook) {
    TForm2& form = open();
    using Border = kv::StaticText::Border;
    // Found by object name, since sheetText only searches a sheet's direct children by caption.
    auto* priority = form.TStimer->findChild<kv::StaticText*>("StaticText45");
    const struct {
        kv::StaticText* text;
        QRect place;
        std::uint32_t color;
        bool centred;
        bool sunken;
    } texts[] = {
        // Legends and the labels centred under the six groups of grid columns.
        {sheetText(form.TSunits, "Unselected zone"), {10, 148, 120, 21}, kv::clWindow, 1, 1},
        {sheetText(form.TSvox, "Selected zone"), {10, 175, 120, 21}, editor::kCellGreen, 1, 1},
        {sheetText(form.TSmsg, "Slave 0"), {235, 175, 60, 21}, kv::clBtnFace, 1, 0},
        {sheetText(form.TSunits, "Slave 5"), {735, 175, 60, 21}, kv::clBtnFace, 1, 0},
        {sheetText(form.TSout, "Unaffected out"), {10, 148, 120, 21}, kv::clWindow, 1, 1},
        {sheetText(form.TSout, "Deactivated out"), {10, 202, 120, 21}, editor::kCellRed, 1, 1},
        {sheetText(form.TSout, "Card 1"), {235, 175, 60, 21}, kv::clBtnFace, 1, 0},
        {sheetText(form.TSinout, "Card 6"), {735, 120, 60, 21}, kv::clBtnFace, 1, 0},
        {sheetText(form.TSinout, "Rising edge"), {130, 35, 75, 21}, kv::clWhite, 1, 1},
        {sheetText(form.TSinout, "Negative logic"), {3, 200, 120, 21}, kv::clRed, 1, 1},
        // Row headers, and cells in the grid's columns.
        {form.MasterRowHeaders[5], {140, 145, 75, 21}, kv::clBtnFace, 1, 1},
        {form.InContactHeader, {30, 10, 75, 21}, kv::clBtnFace, 1, 1},
        {form.InPtyCells[7], {335, 85, 15, 21}, kv::clWhite, 1, 1},
        {form.InPtyCells[35], {795, 85, 15, 21}, kv::clWhite, 1, 1},
        // The timer page's captions are plain.
        {priority, {140, 10, 70, 21}, kv::clBtnFace, 0, 0},
    };
    for (const auto& t : texts) {
        // Traces by the caption when the text was found. A null pointer is caught by the assertion
        // just after.
        SCOPED_TRACE(t.text != nullptr ? t.text->text().toStdString() : "a text not found");
        ASSERT_NE(t.text, nullptr);
        EXPECT_EQ(t.text->geometry(), t.place);
        EXPECT_EQ(t.text->color(), t.color);
        // centred means horizontally centred, otherwise left aligned; sunken means a sunken
        // border, otherwise none.
        EXPECT_EQ(t.text->alignment(), t.centred ? Qt::AlignHCenter : Qt::AlignLeft);
        EXPECT_EQ(t.text->borderStyle(), t.sunken ? Border::Sunken : Border::None);
    }
}
