// Radio buttons: the click event fires when a button becomes the checked one, by the mouse, the
// keyboard or code, and never for a click or Space on the button that is already checked.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/radio_button.h"

namespace {

using kv::RadioButton;

struct Step {
    std::string action;  // "click", "space", "down" (arrow key), "set", "unset" or "drag"
    char button;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::string events;  // the buttons whose click event fired, in order
    char checkedAfter;
};

void PrintTo(const Scenario& sc, std::ostream* os) {
    *os << sc.name;
}

// a, b, c: one group on one parent, b checked at the start.
class RadioButtonEvents : public testing::TestWithParam<Scenario> {
  protected:
    void SetUp() override {
        panel_.resize(300, 100);
        int top = 5;
        for (char name : std::string("abc")) {
            auto* b = new RadioButton(QString(QChar(name)), &panel_);
            b->setGeometry(5, top, 100, 17);
            top += 23;
            QObject::connect(b, &RadioButton::selected, [this, name] { events_ += name; });
            buttons_[name] = b;
        }
        buttons_['b']->setChecked(true);
        events_.clear();
        panel_.show();
        QApplication::setActiveWindow(&panel_);
    }

    char checked() const {
        for (const auto& [name, b] : buttons_) {
            if (b->isChecked()) {
                return name;
            }
        }
        return '-';
    }

    QWidget panel_;
    std::map<char, RadioButton*> buttons_;
    std::string events_;
};

TEST_P(RadioButtonEvents, FireOnAChangeOfStateOnly) {
    const Scenario& sc = GetParam();
    for (const Step& step : sc.steps) {
        RadioButton* b = buttons_.at(step.button);
        // A radio button takes clicks on its mark and caption.
        const QPoint mark(6, b->height() / 2);
        if (step.action == "click") {
            QTest::mouseClick(b, Qt::LeftButton, {}, mark);
        } else if (step.action == "space" || step.action == "down") {
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, step.action == "space" ? Qt::Key_Space : Qt::Key_Down);
        } else if (step.action == "set") {
            b->setChecked(true);
        } else if (step.action == "unset") {
            b->setChecked(false);
        } else if (step.action == "drag") {
            QTest::mousePress(b, Qt::LeftButton, {}, mark);
            QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-20, -20));
        }
    }
    EXPECT_EQ(events_, sc.events);
    EXPECT_EQ(checked(), sc.checkedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, RadioButtonEvents,
    testing::Values(Scenario{"ClickOrSpaceOnTheCheckedOneFiresNothing",
                             {{"click", 'b'}, {"space", 'b'}, {"click", 'b'}},
                             "",
                             'b'},
                    Scenario{"AClickOnAnotherFiresItOnce",
                             {{"click", 'a'}, {"click", 'a'}, {"space", 'c'}, {"space", 'c'}},
                             "ac",
                             'c'},
                    Scenario{
                        "SelectingFromCodeFiresWhenTheStateChanges",
                        {{"set", 'b'}, {"set", 'c'}, {"set", 'c'}, {"unset", 'c'}, {"set", 'a'}},
                        "ca",
                        'a'},
                    Scenario{"TheArrowKeysSelectTheNextOne", {{"down", 'b'}}, "c", 'c'},
                    Scenario{"ReleaseOutsideIsNoClick", {{"drag", 'a'}, {"drag", 'b'}}, "", 'b'}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
