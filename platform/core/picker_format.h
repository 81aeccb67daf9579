// The display pictures of the date and time pickers in a locale. They need no widget: the
// pickers (platform/gui/date_time_picker.h) show their values with them.
#pragma once

#include <QLocale>
#include <QString>

namespace kv {

// The display pictures for a locale: its short date format with the year in four digits, and
// its long time format without the time zone; a format lacking a field falls back to
// "dd/MM/yyyy" or "HH:mm:ss".
QString pickerDateFormat(const QLocale& locale);
QString pickerTimeFormat(const QLocale& locale);

}  // namespace kv
