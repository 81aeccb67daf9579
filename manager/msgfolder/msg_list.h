// The message list: its title and rows, the index file's text form, and the rules of the numbers
// and texts it holds. Pure logic: no file and no window.
//
// The index MSGLIST.TXT is read the way the player's tools have always read it: in pieces of at
// most 199 characters, each ending after a newline or where the 199 characters run out; a piece
// that starts with ";" is the title (the first one) or a comment, every other one a row
// "number|description|size".
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace msgfolder {

inline constexpr int kFirstMessage = 1;
inline constexpr int kLastMessage = 127;
inline constexpr int kPieceLength = 199;

// The longest title and description the list keeps. Longer ones, from a hand-edited index or a
// long WAV file name, are cut there, so that every line the saver writes is read back as one
// piece: ";" + 197 characters + newline, and a row of 3 + 1 + 119 + 1 + 10 characters.
inline constexpr int kMaxTitleLength = 197;
inline constexpr int kMaxDescriptionLength = 119;

inline constexpr char kUnknownDescription[] = "Unknown description";

// The length in bytes of every message file as last measured, by message number 0..127.
using MsgFileSizes = std::array<std::uint32_t, kLastMessage + 1>;

// The longest message file: the table and the index's size field hold 32 bits. A longer file is
// no message: the loader discards it and Add refuses it.
inline constexpr qint64 kMaxMsgFileSize = 0xFFFFFFFF;

// A file's length as the table holds it; a length past kMaxMsgFileSize (which no message has)
// stops there.
std::uint32_t msgFileSizeEntry(qint64 length);

struct MsgRow {
    QString key;  // three digits, "001" to "127"
    QString description;
    bool operator==(const MsgRow&) const = default;
};

struct MsgList {
    QString title;
    std::vector<MsgRow> rows;
};

// One piece of the index text (CRs already dropped) and whether a newline ended it; the newline
// itself is not in `text`.
struct ListPiece {
    QString text;
    bool endsLine = false;
};
std::vector<ListPiece> listPieces(QStringView text);

// Splits a row at its first two "|": name before the first, description between them, size after
// the second (further "|" stay in it). Missing parts are empty; blanks are kept.
void splitListLine(QStringView piece, QString& name, QString& description, QString& size);

// The size text as a decimal number: leading blanks skipped, an optional sign, the digits up to the
// first other character; no digits read as 0. Values past the 64-bit range stop at its ends.
qint64 readListSize(QStringView text);

// The message number a name or key stands for: exactly three decimal digits making 1 to 127.
// Anything else (other lengths, "000", "999", "../", "-12", blanks) gives 0.
int messageNumber(QStringView name);

// The key of message n: three digits with leading zeros.
QString messageKey(int number);

// A text as the index can hold it: characters that Windows-1252 has no byte for, control
// characters and, in a description, "|" (which would split the row) become "?"; cut to the
// list's length.
QString titleText(QStringView text);
QString descriptionText(QStringView text);

// The lines of the index: ";" + title, then "key|description|size" for every row with a key, in
// list order, with the description of the first row of that key and the size measured for its
// number.
QStringList msgListLines(const MsgList& list, const MsgFileSizes& sizes);

// The first row whose key is `key`, or -1.
int findKey(const MsgList& list, QStringView key);

// Inserts a row before the first row whose number is greater (appends when none is); gives its
// index. A sorted list stays sorted.
int insertSorted(MsgList& list, const QString& key, const QString& description);

// A typed number as an integer: leading blanks, an optional sign and decimal digits up to the end
// of the text, within 32 bits. Anything else is no integer.
std::optional<int> parseIntegerText(QStringView text);

}  // namespace msgfolder
