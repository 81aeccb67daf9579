#include "platform/gui/fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QSet>
#include <cstdint>

namespace kv {

QString classLibraryFontFolder() {
    return QStringLiteral("/usr/share/wine/fonts");
}

int registerClassLibraryFonts(const QString& folder) {
    static QSet<QString> registered;
    int added = 0;
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "courier.ttf", "ms_sans_serif.ttf"}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(file));
        if (registered.contains(path) || !QFile::exists(path))
            continue;
        if (QFontDatabase::addApplicationFont(path) >= 0) {
            registered.insert(path);
            ++added;
        }
    }
    return added;
}

QFont tahomaFont(int points) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(points);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QFont courierFont(int points) {
    QFont font;
    font.setFamilies({QStringLiteral("Courier"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(points);
    font.setBold(false);
    font.setItalic(false);
    if (!QFontInfo(font).fixedPitch()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(points);
        fixed.setBold(false);
        fixed.setItalic(false);
        return fixed;
    }
    return font;
}

namespace {

// OS/2 fsType: a restricted licence, or embedding of bitmaps only. A PDF writer draws such a face
// as shapes in place of embedding it.
constexpr int kRestrictedLicence = 0x0002;
constexpr int kBitmapEmbeddingOnly = 0x0200;

bool embeddingAllowed(const QRawFont& raw) {
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() < 10)
        return true;  // no such table: nothing restricts it
    const int fsType = (std::uint8_t(os2[8]) << 8) | std::uint8_t(os2[9]);
    return (fsType & 0x000F) != kRestrictedLicence && (fsType & kBitmapEmbeddingOnly) == 0;
}

// Big-endian numbers of a font table; 0 past its end.
std::uint32_t tableU16(const QByteArray& table, qsizetype at) {
    if (at < 0 || at + 2 > table.size())
        return 0;
    return (std::uint32_t(std::uint8_t(table[at])) << 8) | std::uint8_t(table[at + 1]);
}

std::uint32_t tableU32(const QByteArray& table, qsizetype at) {
    return at < 0 || at + 4 > table.size() ? 0
                                           : (tableU16(table, at) << 16) | tableU16(table, at + 2);
}

// True when the face holds an outline of `glyph`: a TrueType face when the glyph's entry in its
// index of outlines ('loca') spans some bytes, a CFF face always. Read from the face's tables
// only: asked for a glyph's shape, the face's engine, which is the screen's, sizes the face to its
// design units, and a face of bitmaps only then loses the bitmaps it draws from for good, so that
// every character not drawn before comes out blank.
bool hasOutline(const QRawFont& raw, quint32 glyph) {
    const QByteArray index = raw.fontTable("loca");
    if (index.isEmpty())
        return !raw.fontTable("CFF ").isEmpty() || !raw.fontTable("CFF2").isEmpty();
    constexpr qsizetype kIndexFormat = 50;  // in 'head': 0 offsets / 2 in 16 bits, 1 in 32 bits
    const bool longOffsets = tableU16(raw.fontTable("head"), kIndexFormat) == 1;
    const qsizetype at = qsizetype(glyph);
    const std::uint32_t start = longOffsets ? tableU32(index, 4 * at) : 2 * tableU16(index, 2 * at);
    const std::uint32_t end =
        longOffsets ? tableU32(index, 4 * (at + 1)) : 2 * tableU16(index, 2 * (at + 1));
    return end > start;
}

bool ofKind(const QFont& font, bool fixedPitch) {
    return !fixedPitch || QFontInfo(font).fixedPitch();
}

QFont inFamily(const QString& family) {
    QFont font;
    font.setFamilies({family});
    font.setPointSize(8);
    return font;
}

bool printableOfKind(const QString& family, bool fixedPitch) {
    const QFont font = inFamily(family);
    return ofKind(font, fixedPitch) && printableFace(font);
}

}  // namespace

bool printableFace(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    // A face with outlines holds a letter's shape; a bitmap face holds none.
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("H"));
    if (glyphs.isEmpty() || glyphs.front() == 0 || !hasOutline(raw, glyphs.front()))
        return false;
    return embeddingAllowed(raw);
}

const QStringList& printFixedFamilies() {
    static const QStringList families{QStringLiteral("DejaVu Sans Mono"),
                                      QStringLiteral("Liberation Mono")};
    return families;
}

const QStringList& printProportionalFamilies() {
    static const QStringList families{QStringLiteral("DejaVu Sans"),
                                      QStringLiteral("Liberation Sans")};
    return families;
}

QString printableFamily(bool fixedPitch, const QStringList& preferred) {
    for (const QString& family : preferred) {
        // A family that is not there would resolve to another face.
        if (QFontDatabase::hasFamily(family) && printableOfKind(family, fixedPitch))
            return family;
    }
    const QFont system = QFontDatabase::systemFont(fixedPitch ? QFontDatabase::FixedFont
                                                              : QFontDatabase::GeneralFont);
    const QString systemFamily = QFontInfo(system).family();
    if (printableOfKind(systemFamily, fixedPitch))
        return systemFamily;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isSmoothlyScalable(family))
            continue;
        if (fixedPitch && !QFontDatabase::isFixedPitch(family))
            continue;
        if (printableOfKind(family, fixedPitch))
            return family;
    }
    return {};
}

QFont printableFont(const QFont& font) {
    if (printableFace(font))
        return font;
    const bool fixedPitch = QFontInfo(font).fixedPitch();
    QString family = printableFamily(
        fixedPitch, fixedPitch ? printFixedFamilies() : printProportionalFamilies());
    // Without any fixed face that prints, a proportional one still gives a sound page.
    if (family.isEmpty() && fixedPitch)
        family = printableFamily(false, printProportionalFamilies());
    if (family.isEmpty())
        return font;
    QFont paper = font;
    paper.setFamilies({family});
    return paper;
}

}  // namespace kv
