/*
 * Derives the date and time pictures the pickers show from a locale's own formats. mapRuns walks a
 * format once, copying quoted text as it is and replacing each run of one field letter outside
 * quotes with whatever a callback returns for that run's length. hasField reuses the same walk
 * only to note whether any such run exists. The date picture widens every year run to four digits
 * and the time picture drops its time-zone runs and the punctuation they leave behind; each falls
 * back to a fixed picture when a needed field is missing.
 */
#include "platform/core/picker_format.h"

namespace kv {

namespace {

// Field letters are outside single quotes; inside them '' is one quote, which toggling twice
// handles.
template <class Fn>
QString mapRuns(const QString& format, QChar letter, Fn replace) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == letter) {
            qsizetype end = i;
            while (end < format.size() && format[end] == letter) {
                ++end;
            }
            // The callback gets the run's length, e.g. 2 for "yy" in "dd/MM/yy"; the whole run is
            // replaced at once and the scan resumes after it.
            out += replace(end - i);
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

bool hasField(const QString& format, QChar letter) {
    bool found = false;
    mapRuns(format, letter, [&](qsizetype) {
        found = true;
        return QString();
    });
    return found;
}

}  // namespace

QString pickerDateFormat(const QLocale& locale) {
    // A two-digit year would leave the century to guessing.
    const QString format = mapRuns(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('y'),
                                   [](qsizetype) { return QStringLiteral("yyyy"); });
    if (!hasField(format, QLatin1Char('d')) || !hasField(format, QLatin1Char('M')) ||
        !hasField(format, QLatin1Char('y'))) {
        return QStringLiteral("dd/MM/yyyy");
    }
    return format;
}

QString pickerTimeFormat(const QLocale& locale) {
    // A picker of a time of day has no time zone.
    QString format = mapRuns(locale.timeFormat(QLocale::LongFormat), QLatin1Char('t'),
                             [](qsizetype) { return QString(); });
    // Dropping the "t" run from a format such as "HH:mm:ss (t)" leaves "HH:mm:ss ()"; this removes
    // the empty brackets and the loops below trim the trailing space or comma.
    format.replace(QLatin1String("()"), QString());
    while (!format.isEmpty() && (format.back().isSpace() || format.back() == QLatin1Char(','))) {
        format.chop(1);
    }
    while (!format.isEmpty() && format.front().isSpace()) {
        format.remove(0, 1);
    }
    const bool hours = hasField(format, QLatin1Char('h')) || hasField(format, QLatin1Char('H'));
    if (!hours || !hasField(format, QLatin1Char('m')) || !hasField(format, QLatin1Char('s'))) {
        return QStringLiteral("HH:mm:ss");
    }
    return format;
}

}  // namespace kv
