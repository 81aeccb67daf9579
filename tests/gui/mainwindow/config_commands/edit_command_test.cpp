// Config > Edit shows the configuration editor modally over the main window; a change kept with
// Yes marks the configuration text.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "config_commands_fixture.h"
#include "editor/config.h"
#include "platform/static_text.h"

TEST_F(ConfigCommandsTest, EditOpensTheEditorModallyAndYesMarksTheConfiguration) {
    TForm1& form = startWithData();
    form.show();
    const std::unique_ptr<TForm2> editor = std::make_unique<TForm2>(form.helpGlyph);
    Form2 = editor.get();
    EXPECT_EQ(form.statusPanelText(3), "DEFAULT Configuration of Master 0");
    const std::uint8_t zone = ConfigImage.keyRecord(0, 0)[0];

    bool shownModal = false;
    kv::ScriptedDialogs dialogs;
    dialogs.answer(kv::DialogAnswer::press(kv::MsgResult::Yes));
    // Runs inside the editor's modal loop, as the user would act there.
    QTimer::singleShot(0, editor.get(), [&] {
        shownModal = editor->isVisible() && QApplication::activeModalWidget() == editor.get();
        kv::StaticText* cell = editor->MaskCells[0][1];
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        editor->close();
    });
    form.Edit2->trigger();  // returns when the editor has closed

    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(ConfigImage.keyRecord(0, 0)[0], zone ^ 0x02);
    EXPECT_EQ(ConfigModified.load(), 1);
    EXPECT_EQ(form.statusPanelText(3), "DEFAULT Configuration of Master 0 - MODIFIED");
    Form2 = nullptr;
}
