// The tests' stand-in for the user at a real dialog: one that cannot go on gives up after its
// bound with a failure that says what was on top, and closes it, so that a case fails instead of
// hanging.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>
#include <functional>
#include <string>

#include "platform/gui/message_box.h"
#include "support/dialog_user.h"

namespace {

using kv::MsgButtons;
using kv::MsgResult;
using testing::HasSubstr;

TEST(DialogUser, AUserThatCannotGoOnGivesUpAndSaysWhatWasOnTop) {
    struct Case {
        const char* name;
        std::function<bool(QWidget*)> act;
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {"never takes the box",
         [](QWidget*) { return false; },
         {"never took the window on top",
          "modal QMessageBox titled \"Remove file from Message "
          "List\"",
          "\"ARE YOU SURE ?\"", "\"Yes\"", "\"No\""}},
        {"takes it and leaves it open",
         [](QWidget*) { return true; },
         {"acted on the window, which stayed open", "\"Remove file from Message List\""}},
        // The press brings up a further box that nobody answers: the act does not return.
        {"its press brings up a further box",
         [](QWidget* box) {
             kv::messageBox(box, "File not found.", "Load configuration", MsgButtons::Ok);
             return true;
         },
         {"its act has not returned", "modal QMessageBox titled \"Load configuration\"",
          "\"File not found.\"", "\"OK\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestPartResultArray failures;
        MsgResult result = MsgResult::Yes;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            kv::test::onNextModal(c.act, std::chrono::milliseconds(300));
            result = kv::messageBox(nullptr, "ARE YOU SURE ?", "Remove file from Message List",
                                    MsgButtons::YesNo, kv::MsgIcon::Warning);
        }
        EXPECT_EQ(result, MsgResult::No) << "the box was closed as with Esc";
        ASSERT_EQ(failures.size(), 1);
        const std::string said = failures.GetTestPartResult(0).message();
        EXPECT_THAT(said, HasSubstr("gave up after 300 ms"));
        for (const char* part : c.said)
            EXPECT_THAT(said, HasSubstr(part));
    }
}

}  // namespace
