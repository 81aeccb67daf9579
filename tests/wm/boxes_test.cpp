// Message and input boxes under openbox: every caption the program asks a question or reports
// a refusal in shows whole in the title bar, an empty caption shows an empty title (not the
// program's name), input boxes cannot be resized or maximised; and the editor's close question,
// asked when the user closes a changed editor with the window's close button, pictured.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "manager_fixture.h"
#include "platform/gui/input_box.h"
#include "platform/gui/message_box.h"
#include "platform/gui/static_text.h"
#include "window_checks.h"

namespace {

using kv::test::clickButton;
using kv::test::expectFixedSize;
using kv::test::expectWholeTitle;
using kv::test::FramedWindow;
using kv::test::modalBox;

struct BoxCase {
    const char* name;
    const char* caption;
    const char* text;
    kv::MsgButtons buttons;
    kv::MsgIcon icon;
    const char* firstButton;
};

void PrintTo(const BoxCase& box, std::ostream* out) {
    *out << box.name;
}

// The captions the program asks or refuses in, with their texts, beside a short one.
const BoxCase kBoxes[] = {
    {"EditorCloseQuestion", "Configuration is modified, save changes ?",
     "Yes = save & quit\nNo = quit\nCancel = continue", kv::MsgButtons::YesNoCancel,
     kv::MsgIcon::None, "Yes"},
    {"ReportRefusal", "Configuration Report", "Configuration modified", kv::MsgButtons::Ok,
     kv::MsgIcon::Warning, "OK"},
    {"RemoveMessage", "Remove file from Message List", "ARE YOU SURE ?", kv::MsgButtons::OkCancel,
     kv::MsgIcon::Warning, "OK"},
    {"FolderLoadError", "Error loading message folder.", "Save the list with the corrections?",
     kv::MsgButtons::OkCancel, kv::MsgIcon::Warning, "OK"},
    {"SystemError", "Errore", "No such file or directory", kv::MsgButtons::Ok, kv::MsgIcon::None,
     "OK"},
};

class MessageBoxTitle : public testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTitle, ShowsTheWholeCaption) {
    const BoxCase& c = GetParam();
    const QString caption = QString::fromLatin1(c.caption);
    kv::MsgResult result = kv::MsgResult::Cancel;
    const bool shown = kv::test::whileShown(
        [&] {
            result =
                kv::messageBox(nullptr, QString::fromLatin1(c.text), caption, c.buttons, c.icon);
        },
        modalBox,
        [&](QWidget* box, const FramedWindow& framed) {
            kv::test::expectShownTitle(box, caption);
            expectWholeTitle(framed, caption);
            expectFixedSize(box);
            clickButton(box, QString::fromLatin1(c.firstButton));
        });
    ASSERT_TRUE(shown);
    EXPECT_EQ(result,
              c.buttons == kv::MsgButtons::YesNoCancel ? kv::MsgResult::Yes : kv::MsgResult::Ok);
}

INSTANTIATE_TEST_SUITE_P(Captions, MessageBoxTitle, testing::ValuesIn(kBoxes),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.name);
                         });

// A refusal of the timer page has no caption: the title bar stays empty, with an owner window
// (as the editor gives) or without one.
TEST(EmptyCaption, ShowsAnEmptyTitle) {
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Edit configuration"));
    owner.resize(400, 200);
    owner.show();
    ASSERT_TRUE(kv::test::waitUntilFramed(&owner));
    for (QWidget* boxOwner : {&owner, static_cast<QWidget*>(nullptr)}) {
        SCOPED_TRACE(boxOwner != nullptr ? "with an owner" : "without an owner");
        const bool shown = kv::test::whileShown(
            [&] {
                kv::messageBox(boxOwner, QStringLiteral("Start time must precede the stop time"),
                               QString());
            },
            modalBox,
            [&](QWidget* box, const FramedWindow& framed) {
                kv::test::expectShownTitle(box, QString());
                EXPECT_EQ(kv::test::titleInkWidth(framed), 0);
                clickButton(box, "OK");
            });
        EXPECT_TRUE(shown);
    }
}

struct InputCase {
    const char* caption;
    const char* prompt;
};

// The input boxes of the main window, the editor and the message folder compiler.
const InputCase kInputBoxes[] = {
    {"Edit box", "Max 20 Characters"},
    {"Edit text box", "Message description"},
    {"Change interval time", "Interval time in seconds (0 = no repeat)"},
};

TEST(InputBox, FixedSizeWholeTitleAndTheTypedTextTaken) {
    for (const InputCase& c : kInputBoxes) {
        const QString caption = QString::fromLatin1(c.caption);
        SCOPED_TRACE(c.caption);
        QString answer;
        const bool shown = kv::test::whileShown(
            [&] {
                answer =
                    kv::inputBox(caption, QString::fromLatin1(c.prompt), QStringLiteral("old"));
            },
            modalBox,
            [&](QWidget* box, const FramedWindow& framed) {
                kv::test::expectShownTitle(box, caption);
                expectWholeTitle(framed, caption);
                expectFixedSize(box);
                EXPECT_EQ(box->minimumSize(), box->maximumSize());
                auto* field = box->findChild<QLineEdit*>();
                ASSERT_NE(field, nullptr);
                field->selectAll();
                QTest::keyClicks(field, QStringLiteral("Hall 2"));
                QTest::keyClick(field, Qt::Key_Return);
            });
        EXPECT_TRUE(shown);
        EXPECT_EQ(answer, "Hall 2");
    }
}

// The user changes a zone, then closes the editor with the window's close button: the question
// shows its whole caption. Cancel keeps the editor open; No closes it.
TEST_F(ManagerWindowsTest, TheEditorsCloseQuestionShowsItsWholeCaption) {
    TForm1& form = startShown();
    const QString caption = QStringLiteral("Configuration is modified, save changes ?");
    int asked = 0;
    const auto closeEditor = [&](const char* answer) {
        const int before = asked;
        kv::test::whileShown(
            [&] {
                kv::test::closeAsTheUserDoes(Form2);
                kv::test::pumpUntil([&] { return asked > before; });
            },
            [] {
                QWidget* box = modalBox();
                return box != Form2 ? box : nullptr;
            },
            [&](QWidget* box, const FramedWindow& framed) {
                ++asked;
                kv::test::expectShownTitle(box, caption);
                expectWholeTitle(framed, caption);
                if (asked == 1)
                    screenshot(box, framed, QStringLiteral("wm_editor_close_question"));
                clickButton(box, QString::fromLatin1(answer));
            });
    };
    const bool shown = kv::test::whileShown(
        [&] { chooseFromMenu({form.Config1}, form.Edit2); },
        [] { return Form2->isVisible() ? static_cast<QWidget*>(Form2) : nullptr; },
        [&](QWidget*, const FramedWindow&) {
            kv::StaticText* cell = Form2->MaskCells[0][0];
            QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
            ASSERT_EQ(Form2->EditorModified, 1);
            closeEditor("Cancel");
            EXPECT_TRUE(Form2->isVisible());
            closeEditor("No");
            EXPECT_TRUE(kv::test::pumpUntil([] { return !Form2->isVisible(); }));
        });
    EXPECT_TRUE(shown);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ConfigModified, 0);
}

}  // namespace
