/*
 * Registers the class library's font files found in one folder with the running application, and
 * builds regular fonts at a given size, each with a fallback family; the fixed-pitch font is
 * checked after Qt resolves it and is swapped for the system's fixed font when the resolved face
 * is proportional.
 */
#include "platform/fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>

namespace kv {

QString classLibraryFontFolder() {
    return QStringLiteral("/usr/share/wine/fonts");
}

int registerClassLibraryFonts(const QString& folder) {
    // Shared by every call, so a path already registered is skipped later; a path whose
    // registration failed is not stored and is tried again next time.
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
    // QFontInfo reports the face Qt actually resolved, so a missing first family that fell back to
    // a proportional face is caught here.
    if (!QFontInfo(font).fixedPitch()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(points);
        fixed.setBold(false);
        fixed.setItalic(false);
        return fixed;
    }
    return font;
}

}  // namespace kv
