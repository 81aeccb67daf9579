// Speed buttons: group exclusivity on one parent, all-up, push buttons, and that only a user
// click fires the click event (after the down state has flipped).
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/speed_button.h"

namespace {

using kv::SpeedButton;

// One action on one button; downAfter lists the down state of a, b, c, d, e and p in that order,
// the same order downStates() builds.
struct Step {
    std::string action;  // "click", "set", "unset" or "drag" (press inside, release outside)
    // Must be one of a, b, c, d, e or p, since the test looks it up with map::at, which throws for
    // any other key.
    char button;
    std::string downAfter;  // down state of buttons a..e and p after the step, as 0/1
};

// allowAllUp is applied to a, b and c only; d, e and p keep the true that SetUp gives every
// button.
struct Scenario {
    const char* name;
    bool allowAllUp;  // for group 1 (a, b, c)
    std::vector<Step> steps;
    // For example "a1 a0 " means a was clicked down and then clicked up again.
    std::string clicks;  // every click event seen: button and its down state at that moment
};

// gtest finds this overload by argument lookup and prints a failing parameter as its scenario
// name.
void PrintTo(const Scenario& sc, std::ostream* os) {
    *os << sc.name;
}

// a, b, c: group 1 on one parent; d: group 2 on it; e: group 1 on another parent; p: group 0.
class SpeedButtonGroups : public testing::TestWithParam<Scenario> {
  protected:
    void SetUp() override {
        panel_.resize(400, 100);
        other_.resize(400, 100);
        // Each button is a Qt child of its parent widget and is deleted with it, so buttons_ holds
        // pointers it does not own.
        const auto make = [this](char name, QWidget* parent, int group, int x) {
            auto* b = new SpeedButton(QString(QChar(name)), parent);
            b->setGeometry(x, 10, 40, 20);
            b->setGroupIndex(group);
            b->setAllowAllUp(true);
            // The handler reads down() while the signal fires, so "a1" shows that a click emits
            // only after the down state has already flipped.
            QObject::connect(b, &SpeedButton::clicked, [this, name, b] {
                clicks_ += name;
                clicks_ += b->down() ? '1' : '0';
                clicks_ += ' ';
            });
            buttons_[name] = b;
        };
        // a, b, c, d and p sit 50 px apart on panel_, the last ending at x 240 inside its width of
        // 400; e takes a's place on other_, so it differs from a only by parent.
        make('a', &panel_, 1, 0);
        make('b', &panel_, 1, 50);
        make('c', &panel_, 1, 100);
        make('d', &panel_, 2, 150);
        make('e', &other_, 1, 0);
        make('p', &panel_, 0, 200);
        // Both parents are shown so the simulated mouse input reaches visible buttons.
        panel_.show();
        other_.show();
    }

    // Builds one character per button in a..e, p order; for example, with only b and e down it
    // gives "010010".
    std::string downStates() const {
        std::string s;
        for (char name : std::string("abcdep")) {
            s += buttons_.at(name)->down() ? '1' : '0';
        }
        return s;
    }

    QWidget panel_;
    QWidget other_;
    std::map<char, SpeedButton*> buttons_;
    std::string clicks_;
};

TEST_P(SpeedButtonGroups, FollowsTheClassLibraryRules) {
    const Scenario& sc = GetParam();
    // Overrides the allow-all-up setting of group 1 only, after SetUp has set it true everywhere.
    for (char name : std::string("abc")) {
        buttons_[name]->setAllowAllUp(sc.allowAllUp);
    }
    int i = 0;
    for (const Step& step : sc.steps) {
        SpeedButton* b = buttons_.at(step.button);
        if (step.action == "click") {
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (step.action == "set") {
            b->setDown(true);
        } else if (step.action == "unset") {
            b->setDown(false);
        } else if (step.action == "drag") {
            QTest::mousePress(b, Qt::LeftButton);
            // The release at (-20, -20) is relative to the button and falls outside its 40 by 20
            // area, so the press does not end in a click.
            QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-20, -20));
        }
        // Comparing the whole string shows every button's state when a step fails, and the message
        // names the step index and action.
        EXPECT_EQ(downStates(), step.downAfter)
            << "after step " << i << ": " << step.action << ' ' << step.button;
        ++i;
    }
    // Checked after all steps, so set and unset steps must add nothing: the code-only scenario
    // expects just "a1 ".
    EXPECT_EQ(clicks_, sc.clicks);
}

// gtest uses each scenario's name as the test name suffix, so names must be unique and made only
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, SpeedButtonGroups,
    testing::Values(
        Scenario{"ClickPressesAndWithAllUpReleases",
                 true,
                 {{"click", 'a', "100000"}, {"click", 'a', "000000"}},
                 "a1 a0 "},
        Scenario{"AnotherClickReleasesTheFirst",
                 true,
                 {{"click", 'a', "100000"}, {"click", 'b', "010000"}, {"click", 'c', "001000"}},
                 "a1 b1 c1 "},
        Scenario{"SettingFromCodeFiresNothingAndStaysExclusive",
                 true,
                 {{"click", 'a', "100000"},
                  {"set", 'b', "010000"},
                  {"set", 'b', "010000"},
                  {"unset", 'b', "000000"},
                  {"set", 'c', "001000"}},
                 "a1 "},
        Scenario{"OtherGroupsAndOtherParentsAreSeparate",
                 true,
                 {{"click", 'a', "100000"},
                  {"click", 'd', "100100"},
                  {"click", 'e', "100110"},
                  {"set", 'b', "010110"}},
                 "a1 d1 e1 "},
        Scenario{"WithoutAllUpADownButtonStaysDown",
                 false,
                 {{"click", 'a', "100000"},
                  {"click", 'a', "100000"},
                  {"unset", 'a', "100000"},
                  {"click", 'b', "010000"},
                  {"set", 'c', "001000"}},
                 "a1 a1 b1 "},
        Scenario{"GroupZeroIsAPushButton",
                 true,
                 {{"click", 'p', "000000"}, {"set", 'p', "000000"}, {"click", 'p', "000000"}},
                 "p0 p0 "},
        Scenario{"ReleaseOutsideIsNoClick",
                 true,
                 {{"drag", 'a', "000000"}, {"click", 'a', "100000"}, {"drag", 'a', "100000"}},
                 "a1 "}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
