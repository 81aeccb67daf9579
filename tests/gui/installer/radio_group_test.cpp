// The radio group's click event: once for each change of the selected item, whether the user or
// code selects it, and never for a click or Space on the item already selected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "installer/radio_group.h"

namespace {

TEST(RadioGroup, ClickEventOnAChangeOfSelectionOnly) {
    TRadioGroup group({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, 2);
    group.resize(200, 60);
    group.setItemIndex(1);
    int clicks = 0;
    QObject::connect(&group, &TRadioGroup::clicked, [&clicks] { ++clicks; });
    group.show();
    QApplication::setActiveWindow(&group);

    const auto click = [&group](int i) {
        kv::RadioButton* item = group.item(i);
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    };
    const auto space = [&group](int i) {
        group.item(i)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(group.item(i), Qt::Key_Space);
    };
    const struct {
        const char* what;
        std::function<void()> act;
        int clicks;  // click events it fires
        int selected;
    } steps[] = {
        {"a click on the selected item", [&] { click(1); }, 0, 1},
        {"Space on the selected item", [&] { space(1); }, 0, 1},
        {"code selects the selected item", [&] { group.setItemIndex(1); }, 0, 1},
        {"a click on another item", [&] { click(2); }, 1, 2},
        {"a second click on it", [&] { click(2); }, 0, 2},
        {"code selects another item", [&] { group.setItemIndex(0); }, 1, 0},
        {"Space on another item", [&] { space(1); }, 1, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        clicks = 0;
        step.act();
        EXPECT_EQ(clicks, step.clicks);
        EXPECT_EQ(group.ItemIndex(), step.selected);
    }
}

}  // namespace
