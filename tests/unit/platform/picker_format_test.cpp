// The display pictures of the date and time pickers in the user's locale: a four-digit year, the
// seconds, no time zone.
#include <gtest/gtest.h>

#include "platform/core/picker_format.h"

namespace {

TEST(PickerFormat, DatesKeepTheLocaleOrderWithAFourDigitYear) {
    const struct {
        const char* locale;
        const char* format;
    } cases[] = {
        {"en_US", "M/d/yyyy"},   {"de_DE", "dd.MM.yyyy"},  {"it_IT", "dd/MM/yyyy"},
        {"ja_JP", "yyyy/MM/dd"}, {"ko_KR", "yyyy. M. d."}, {"bg_BG", "d.MM.yyyy 'г'."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::pickerDateFormat(QLocale(c.locale)).toStdString(), c.format) << c.locale;
    }
}

TEST(PickerFormat, TimesHaveSecondsAndNoZone) {
    const struct {
        const char* locale;
        const char* format;
    } cases[] = {
        {"en_US", "h:mm:ss AP"},
        {"de_DE", "HH:mm:ss"},
        {"fa_IR", "H:mm:ss"},
        {"zh_CN", "HH:mm:ss"},
        {"sq_AL", "h:mm:ss AP"},
        {"fi_FI", "H.mm.ss"},
        {"fr_CA", "HH 'h' mm 'min' ss 's'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::pickerTimeFormat(QLocale(c.locale)).toStdString(), c.format) << c.locale;
    }
}

}  // namespace
