/*
 * Implements the index's text rules without touching files. It cuts MSGLIST.TXT text into
 * 199-character pieces, splits rows at "|", reads sizes and keys, and cleans titles and
 * descriptions so Windows-1252 can hold them. It also turns a MsgList and the size table back into
 * lines. messageNumber is the gate that the other routines rely on: a key that gives 0 is not a
 * message, and sorted insertion and row order follow that number.
 */
#include "msgfolder/msg_list.h"

#include <algorithm>
#include <limits>

#include "platform/core/text_file.h"

namespace msgfolder {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The blanks that a C number conversion skips.
bool isCBlank(QChar c) {
    // Space plus '\t' through '\r' (tab, newline, vertical tab, form feed, carriage return), the
    // set isspace gives in the C locale.
    return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

// A character the index cannot hold as it stands.
bool unsafeInIndex(QChar c, bool description) {
    const char16_t u = c.unicode();
    // Control characters and DEL always become '?'; '|' does so only in descriptions, because the
    // title line has no field separator.
    if (u < 0x20 || u == 0x7F || (description && u == u'|'))
        return true;
    // A character cp1252 cannot encode comes back as "?" from toCp1252; a real '?' is excluded so
    // it stays as itself.
    return kv::toCp1252(QStringView(&c, 1)) == "?" && u != u'?';
}

QString indexText(QStringView text, int maxLength, bool description) {
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), maxLength));
    // The limit counts output characters, so a character outside the Basic Plane uses one of the
    // 119 description places, not two.
    for (qsizetype i = 0; i < text.size() && out.size() < maxLength; ++i) {
        QChar c = text[i];
        // A character outside the Basic Plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // A lone surrogate, or the high half of a pair whose low half was skipped above, becomes
        // '?'.
        out.append(c.isSurrogate() || unsafeInIndex(c, description) ? QChar(u'?') : c);
    }
    return out;
}

}  // namespace

std::vector<ListPiece> listPieces(QStringView text) {
    std::vector<ListPiece> pieces;
    qsizetype at = 0;
    while (at < text.size()) {
        // Example: a 250-character line gives a 199-character piece with endsLine false, then the
        // remaining 51 characters up to the newline with endsLine true.
        const QStringView window = text.mid(at, kPieceLength);
        // A newline at index 0 of the window yields an empty piece, so blank lines become empty
        // pieces instead of being dropped.
        const qsizetype newline = window.indexOf(QLatin1Char('\n'));
        if (newline >= 0) {
            pieces.push_back({window.first(newline).toString(), true});
            at += newline + 1;
        } else {
            pieces.push_back({window.toString(), false});
            at += window.size();
        }
    }
    return pieces;
}

void splitListLine(QStringView piece, QString& name, QString& description, QString& size) {
    const qsizetype first = piece.indexOf(QLatin1Char('|'));
    if (first < 0) {
        name = piece.toString();
        description.clear();
        size.clear();
        return;
    }
    name = piece.first(first).toString();
    // For "005|Hello|1234", name is "005", description "Hello" and size "1234"; "005|Hi" leaves
    // size empty.
    const QStringView rest = piece.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('|'));
    if (second < 0) {
        description = rest.toString();
        size.clear();
        return;
    }
    description = rest.first(second).toString();
    size = rest.mid(second + 1).toString();
}

qint64 readListSize(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && isCBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
        const int digit = text[i].unicode() - u'0';
        // Saturates instead of overflowing: once value*10+digit would pass the qint64 maximum it
        // stays there, so "99999999999999999999" reads as 9223372036854775807.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    // The sign is kept, so "-5" can never equal a file length and is reported as a size that
    // differs.
    return negative ? -value : value;
}

int messageNumber(QStringView name) {
    if (name.size() != 3)
        return 0;
    int number = 0;
    for (const QChar c : name) {
        if (!isAsciiDigit(c))
            return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    // "000" adds up to 0 and "200" is past 127; both give 0, as a non-digit does.
    return number >= kFirstMessage && number <= kLastMessage ? number : 0;
}

QString messageKey(int number) {
    // Example: 5 gives "005"; 127 stays "127".
    return QString::number(number).rightJustified(3, QLatin1Char('0'));
}

QString titleText(QStringView text) {
    return indexText(text, kMaxTitleLength, false);
}

QString descriptionText(QStringView text) {
    return indexText(text, kMaxDescriptionLength, true);
}

std::uint32_t msgFileSizeEntry(qint64 length) {
    // Lengths above 0xFFFFFFFF are capped, so the cast never wraps to a small number.
    return static_cast<std::uint32_t>(std::min(length, kMaxMsgFileSize));
}

QStringList msgListLines(const MsgList& list, const MsgFileSizes& sizes) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(list.rows.size()) + 1);
    lines.append(QLatin1Char(';') + list.title);
    for (const MsgRow& row : list.rows) {
        // Rows without a key are left out of the file.
        if (row.key.isEmpty())
            continue;
        const int number = messageNumber(row.key);
        // sizes is indexed only for numbers 1 to 127; a key that is not a message number is
        // written with size 0.
        const std::uint32_t size = number > 0 ? sizes[number] : 0;
        // findKey returns the first row with this key, so a duplicated key repeats the first row's
        // description.
        lines.append(row.key + QLatin1Char('|') + list.rows[findKey(list, row.key)].description +
                     QLatin1Char('|') + QString::number(size));
    }
    return lines;
}

int findKey(const MsgList& list, QStringView key) {
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].key == key)
            return static_cast<int>(i);
    }
    return -1;
}

int insertSorted(MsgList& list, const QString& key, const QString& description) {
    const int number = messageNumber(key);
    std::size_t at = 0;
    // With <=, a new row goes after rows of the same number, and rows whose key gives 0 are passed
    // over as smaller. Example: inserting "010" into 001, 005, 020 gives index 2.
    while (at < list.rows.size() && messageNumber(list.rows[at].key) <= number)
        ++at;
    list.rows.insert(list.rows.begin() + static_cast<std::ptrdiff_t>(at), {key, description});
    return static_cast<int>(at);
}

std::optional<int> parseIntegerText(QStringView text) {
    qsizetype i = 0;
    // Only spaces are skipped here, unlike readListSize, which skips every C blank.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Empty text, spaces only or a bare sign is not an integer.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        // Allows one past INT_MAX so "-2147483648" can be read, and stops early so value never
        // overflows on a long run of digits.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // "2147483648" without a sign is refused here.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace msgfolder
