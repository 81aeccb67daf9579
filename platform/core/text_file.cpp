/*
 * Converts between Qt strings and Windows-1252 bytes through iconv and builds the text-file reads
 * and writes on top. Converter wraps one iconv descriptor; toCp1252 and fromCp1252 each keep one
 * per thread and, whenever iconv stops at a sequence it cannot convert, handle that one character
 * themselves and resume. Writing encodes each line, appends CR LF and hands the bytes to
 * writeFileAtomic. Reading takes at most a byte limit through readRegularFile, cuts at Ctrl-Z,
 * drops every CR, decodes and splits at LF.
 */
#include "platform/core/text_file.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/regular_file.h"

namespace kv {

namespace {

constexpr char kCp1252[] = "WINDOWS-1252";
constexpr char kUtf8[] = "UTF-8";

bool isUnassignedCp1252(unsigned c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// One conversion descriptor per thread and direction; iconv descriptors are not shared.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts one run; returns false on a byte sequence it cannot convert, leaving `in` at it.
    bool run(const char*& in, size_t& inLeft, QByteArray& out) {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            char* inPtr = const_cast<char*>(in);
            const size_t r = ::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            in = inPtr;
            out.append(buffer, outPtr - buffer);
            // E2BIG only means the 1024-byte buffer filled; its bytes are already appended and the
            // loop goes on with the remaining input.
            if (r == static_cast<size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

  private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
int utf8Length(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

QByteArray toCp1252(QStringView text) {
    thread_local Converter conv(kCp1252, kUtf8);
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    const char* in = utf8.constData();
    size_t left = static_cast<size_t>(utf8.size());
    while (left > 0) {
        // A successful run has consumed everything; otherwise `in` points at the first sequence
        // iconv refused.
        if (conv.valid() && conv.run(in, left, out))
            break;
        // Not convertible: one character, one "?" (or its own byte for the unassigned ones).
        const int n = std::min<size_t>(utf8Length(static_cast<unsigned char>(*in)), left);
        const QString ch = QString::fromUtf8(in, n);
        // U+0081 arrives as the UTF-8 bytes C2 81, decodes to one QChar of value 0x81 and is
        // written back as the single byte 0x81.
        if (ch.size() == 1 && isUnassignedCp1252(ch.at(0).unicode()))
            out.append(static_cast<char>(ch.at(0).unicode()));
        else
            out.append('?');
        in += n;
        left -= n;
    }
    return out;
}

QString fromCp1252(QByteArrayView bytes) {
    thread_local Converter conv(kUtf8, kCp1252);
    QByteArray utf8;
    utf8.reserve(bytes.size());
    const char* in = bytes.data();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        if (conv.valid() && conv.run(in, left, utf8))
            break;
        // iconv refuses the five unassigned bytes; e.g. 0x8D is turned into U+008D here and
        // conversion resumes at the next byte.
        const auto c = static_cast<unsigned char>(*in);
        utf8.append(QString(QChar(c)).toUtf8());  // unassigned byte: the C1 control of its value
        ++in;
        --left;
    }
    return QString::fromUtf8(utf8);
}

QByteArray encodeTextLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out.append(toCp1252(line));
        out.append("\r\n", 2);
    }
    return out;
}

QString decodeText(QByteArrayView bytes) {
    // Everything from the first 0x1A on is dropped before CRs are removed.
    const qsizetype end = bytes.indexOf('\x1A');
    if (end >= 0)
        bytes = bytes.first(end);
    QByteArray kept;
    kept.reserve(bytes.size());
    for (const char c : bytes) {
        if (c != '\r')
            kept.append(c);
    }
    return fromCp1252(kept);
}

QStringList splitTextLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    // For "a\nb\n" split gives "a", "b", "" and the empty last entry goes; empty text gives one
    // empty entry, also removed, so no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

FileResult writeTextLines(const QString& path, const QStringList& lines, AtLink atLink) {
    return writeFileAtomic(path, encodeTextLines(lines), atLink);
}

std::optional<QString> readTextFile(const QString& path, qsizetype maxBytes, FileResult* result) {
    const FileBytes read = readRegularFile(path, maxBytes, Overlong::ReadStart);
    if (result)
        *result = read.result;
    if (!read.result)
        return std::nullopt;
    return decodeText(read.bytes);
}

std::optional<QStringList> readTextLines(const QString& path, qsizetype maxBytes,
                                         FileResult* result) {
    std::optional<QString> text = readTextFile(path, maxBytes, result);
    if (!text)
        return std::nullopt;
    return splitTextLines(*text);
}

}  // namespace kv
