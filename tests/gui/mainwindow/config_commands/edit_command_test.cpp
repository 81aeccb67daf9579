// Config > Edit shows the configuration editor modally over the main window; a change kept with
// Yes marks the configuration text. The report window that a check report opens meanwhile takes
// the user's input while the editor stays open.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "config_commands_fixture.h"
#include "editor/config.h"
#include "platform/gui/static_text.h"
#include "reportwindow/listForm.h"

TEST_F(ConfigCommandsTest, EditOpensTheEditorModallyAndYesMarksTheConfiguration) {
    TForm1& form = startWithData();
    form.show();
    const auto editor = std::make_unique<TForm2>(form.helpGlyph, &form);
    const auto reports = std::make_unique<TForm3>();
    Form2 = editor.get();
    Form3 = reports.get();
    EXPECT_EQ(form.statusPanelText(3), "DEFAULT Configuration of Master 0");
    const std::uint8_t zone = ConfigImage.keyRecord(0, 0)[0];

    bool shownModal = false;
    std::vector<kv::DialogRecord> reportDialogs;
    kv::ScriptedDialogs dialogs;
    dialogs.answer(kv::DialogAnswer::press(kv::MsgResult::Yes));
    // Runs inside the editor's modal loop, as the user would act there.
    QTimer::singleShot(0, editor.get(), [&] {
        shownModal = editor->isVisible() && QApplication::activeModalWidget() == editor.get();
        kv::StaticText* cell = editor->MaskCells[0][1];
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QTest::mouseClick(editor->Button4, Qt::LeftButton);
        {
            kv::ScriptedDialogs saveDialog;  // cancelled
            // Through the window system, which drops input to a window that a modal one blocks.
            QToolButton* save = reports->ToolButton1;
            QTest::mouseClick(reports->windowHandle(), Qt::LeftButton, {},
                              save->mapTo(reports.get(), save->rect().center()));
            reportDialogs = saveDialog.shown();
        }
        editor->close();
    });
    form.Edit2->trigger();  // returns when the editor has closed

    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(reportDialogs.size(), 1u);
    EXPECT_EQ(reportDialogs[0].kind, kv::DialogKind::SaveFile);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, kv::DialogKind::MessageBox);
    EXPECT_EQ(ConfigImage.keyRecord(0, 0)[0], zone ^ 0x02);
    EXPECT_EQ(ConfigModified.load(), 1);
    EXPECT_EQ(form.statusPanelText(3), "DEFAULT Configuration of Master 0 - MODIFIED");
    EXPECT_TRUE(reports->isVisible());  // the list stays after the editor has closed
}
