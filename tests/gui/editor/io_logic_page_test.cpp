// The IN/OUT logic page: the 36 line bytes as shown, and every click written into the line's byte.
#include "editor_fixture.h"
#include "platform/gui/dialog_seam.h"
#include "platform/gui/speed_button.h"

namespace {

// The colour a cell shows for positive logic, compared with a cell's colour as a raw value because
// it has no named constant beside kv::clRed and kv::clWhite.
constexpr std::uint32_t kGreen = 0x40FF40;

// Opens the editor straight on the IN/OUT page and reads line bytes from the working copy,
// editImage, not from ConfigImage, so each click can be checked as soon as it is written.
class IoLogicPageTest : public EditorTest {
  protected:
    TForm2& openOnPage() {
        TForm2& form = open();
        pickPage(TForm2::pgInOut);
        return form;
    }
    static std::uint8_t line(int i) { return editImage.ioLogic(i); }
};

}  // namespace

TEST_F(IoLogicPageTest, BytesAsShown) {
    ConfigImage.ioLogic(0) = 0x00;
    ConfigImage.ioLogic(1) = 0x8B;
    ConfigImage.ioLogic(2) = 0x3A;
    ConfigImage.ioLogic(35) = 0x27;
    TForm2& form = openOnPage();
    // The layout the cases read: bits 0-2 are the priority (0 is shown and stored as 1), bit 3
    // makes the input level negative (red), bits 4 and 5 are the rising and falling edges, and
    // either edge turns the level cell white; bit 7 makes the output negative (red). For example,
    // 0x8B = 0x80|0x08|0x03 gives a red output, a red level and priority 3.
    const struct {
        int i;
        std::uint32_t level;
        bool rising, falling;
        const char* priority;
        std::uint32_t output;
        std::uint8_t stored;
    } cases[] = {
        {0, kGreen, false, false, "1", kGreen, 0x01},
        {1, kv::clRed, false, false, "3", kv::clRed, 0x8B},
        {2, kv::clWhite, true, true, "2", kGreen, 0x3A},
        {35, kv::clWhite, false, true, "7", kGreen, 0x27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.i);
        const auto i = std::size_t(c.i);
        EXPECT_EQ(form.InLevelCells[i]->color(), c.level);
        EXPECT_EQ(form.RisingButtons[i]->down(), c.rising);
        EXPECT_EQ(form.FallingButtons[i]->down(), c.falling);
        EXPECT_EQ(form.InPtyCells[i]->text(), c.priority);
        EXPECT_EQ(form.OutLogicCells[i]->color(), c.output);
        EXPECT_EQ(line(c.i), c.stored);
    }
    EXPECT_EQ(form.EditorModified, 0);  // the priority repair of line 0 is silent
}

TEST_F(IoLogicPageTest, ContactHeadersClearAnyAndSetAll) {
    for (int i = 0; i < 36; ++i) {
        ConfigImage.ioLogic(i) = 0x11;
    }
    ConfigImage.ioLogic(2) = 0x19;  // inputs 3 and 7 in negative logic
    ConfigImage.ioLogic(6) = 0x09;
    TForm2& form = openOnPage();
    click(form.InContactHeader);
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(line(i) & 0x08, 0) << i;
    }
    EXPECT_EQ(form.InLevelCells[6]->color(), kGreen);
    EXPECT_EQ(form.InLevelCells[2]->color(), kv::clWhite);  // still in edge mode
    EXPECT_EQ(form.EditorModified, 1);
    // Now no line has bit 3, so this click sets it on all 36 lines and leaves bit 7 and the edge
    // bits as they were.
    click(form.InContactHeader);
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(line(i) & 0x08, 0x08) << i;
        EXPECT_EQ(line(i) & 0x80, 0) << i;
    }
    EXPECT_EQ(line(0), 0x19);  // the edge bits untouched
    EXPECT_EQ(form.InLevelCells[6]->color(), kv::clRed);

    // No line has bit 7, so the output header sets it everywhere; the next click finds it set and
    // clears it again.
    click(form.OutContactHeader);
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(line(i) & 0x80, 0x80) << i;
        EXPECT_EQ(form.OutLogicCells[std::size_t(i)]->color(), kv::clRed);
    }
    click(form.OutContactHeader);
    EXPECT_EQ(line(35) & 0x80, 0);
}

TEST_F(IoLogicPageTest, LevelAndOutputCellsToggleTheirBits) {
    ConfigImage.ioLogic(4) = 0x3A;  // edge mode, bit 3 set
    TForm2& form = openOnPage();
    // Clicking a white cell drops both edges and bit 3 together: 0x3A becomes 0x02 and priority 2
    // is kept.
    click(form.InLevelCells[4]);  // white: green, both edges released
    EXPECT_EQ(form.InLevelCells[4]->color(), kGreen);
    EXPECT_FALSE(form.RisingButtons[4]->down());
    EXPECT_FALSE(form.FallingButtons[4]->down());
    EXPECT_EQ(line(4), 0x02);
    click(form.InLevelCells[4]);
    EXPECT_EQ(form.InLevelCells[4]->color(), kv::clRed);
    EXPECT_EQ(line(4), 0x0A);
    click(form.OutLogicCells[4]);
    EXPECT_EQ(form.OutLogicCells[4]->color(), kv::clRed);
    EXPECT_EQ(line(4), 0x8A);
    EXPECT_EQ(form.EditorModified, 1);
    // A later display shows the line as stored.
    pickPage(TForm2::pgUnits);
    pickPage(TForm2::pgInOut);
    EXPECT_EQ(form.InLevelCells[4]->color(), kv::clRed);
    EXPECT_EQ(form.OutLogicCells[4]->color(), kv::clRed);
}

TEST_F(IoLogicPageTest, EdgeButtonsAndPriorityCycle) {
    ConfigImage.ioLogic(9) = 0x0F;  // negative level, priority 7
    TForm2& form = openOnPage();
    // Each step gives the byte after the click. Pressing an edge clears bit 3, so 0x0F becomes
    // 0x17. Releasing the last edge leaves 0x07, which is read as positive level again.
    const struct {
        kv::SpeedButton* button;
        std::uint8_t line;
        std::uint32_t level;
    } steps[] = {
        {form.RisingButtons[9], 0x17, kv::clWhite},
        {form.FallingButtons[9], 0x37, kv::clWhite},
        {form.RisingButtons[9], 0x27, kv::clWhite},  // released: the falling edge stays on
        {form.FallingButtons[9], 0x07, kGreen},      // both up: positive level logic
    };
    for (const auto& s : steps) {
        click(s.button);
        EXPECT_EQ(line(9), s.line);
        EXPECT_EQ(form.InLevelCells[9]->color(), s.level);
    }
    EXPECT_EQ(line(8), 0x01);  // the neighbours keep theirs

    // The priority cell counts 1 to 7 and wraps, and only the low three bits change.
    click(form.InPtyCells[9]);  // 7: 1
    EXPECT_EQ(form.InPtyCells[9]->text(), "1");
    EXPECT_EQ(line(9), 0x01);
    click(form.InPtyCells[9]);
    EXPECT_EQ(form.InPtyCells[9]->text(), "2");
    EXPECT_EQ(line(9), 0x02);
}

// An edge pressed and dropped with No: the next opening shows the stored byte, buttons up.
TEST_F(IoLogicPageTest, ADroppedEdgeIsGoneAtTheNextOpening) {
    TForm2& form = openOnPage();
    click(form.RisingButtons[20]);
    EXPECT_TRUE(form.RisingButtons[20]->down());
    {
        // Answers the question about unkept changes with No. It is scoped so that it is gone
        // before the editor opens again.
        kv::ScriptedDialogs dialogs;
        dialogs.answer(kv::DialogAnswer::press(kv::MsgResult::No));
        form.close();
    }
    open();
    pickPage(TForm2::pgInOut);
    EXPECT_FALSE(form.RisingButtons[20]->down());
    EXPECT_EQ(form.InLevelCells[20]->color(), kGreen);
    EXPECT_EQ(line(20), 0x01);
}
