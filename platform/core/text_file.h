// User text files: Windows-1252 text with CR LF line ends, as the program's files have always
// been on the PC and on the SD card. Reading takes them the way a text-mode read does.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/atomic_file.h"

namespace kv {

// Windows-1252 text. Characters without a Windows-1252 byte become "?" (one per character).
// The five bytes that Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// U+0081 and so on in both directions, so such bytes survive a read and a write.
QByteArray toCp1252(QStringView text);
QString fromCp1252(QByteArrayView bytes);

// Every line followed by CR LF, encoded as Windows-1252.
QByteArray encodeTextLines(const QStringList& lines);

// Text-mode decoding: every CR is dropped and a byte 0x1A (Ctrl-Z) ends the text.
QString decodeText(QByteArrayView bytes);

// Splits decoded text into lines at LF. A last line without LF keeps its characters; a final
// LF does not start another (empty) line.
QStringList splitTextLines(const QString& text);

// Writes the file anew as a whole (through writeFileAtomic).
FileResult writeTextLines(const QString& path, const QStringList& lines,
                          AtLink atLink = AtLink::WriteTarget);

// Reads a text file, at most its first `maxBytes` bytes: what lies beyond is not read, as if the
// file ended there. Only a regular file is read, without blocking (regular_file.h); empty with
// `result` holding the cause when the file cannot be read.
std::optional<QString> readTextFile(const QString& path, qsizetype maxBytes,
                                    FileResult* result = nullptr);
std::optional<QStringList> readTextLines(const QString& path, qsizetype maxBytes,
                                         FileResult* result = nullptr);

}  // namespace kv
