/*
 * Builds a Desktop Entry launcher's text and file name, and finds path characters that launchers
 * read differently. The program path is escaped twice, in order: first quoted as an Exec argument,
 * then escaped as a string value. A backslash in the path therefore ends up as four in the file.
 */
#include "installer/desktop_entry.h"

QString quotedExecArgument(const QString& argument) {
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        else if (c == u'%')
            out += u'%';  // a lone % would start a field code
        out += c;
    }
    return out + u'"';
}

QString desktopString(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            default:
                out += c;
        }
    }
    // A leading blank would be dropped by readers.
    if (out.startsWith(u' '))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

QString desktopEntryText(const DesktopLauncher& launcher) {
    // Built by concatenation: a value may hold "%1" and the like.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
           desktopString(launcher.name) + QStringLiteral("\nComment=") +
           desktopString(launcher.comment) + QStringLiteral("\nExec=") +
           desktopString(quotedExecArgument(launcher.program)) + QStringLiteral("\nPath=") +
           desktopString(launcher.workingDir) + u'\n';
}

QString launcherFileName(const QString& description) {
    QString name = description;
    // Every '/' is replaced, so "Tools/R4720" gives "Tools_R4720.desktop".
    name.replace(u'/', u'_');
    return name + QStringLiteral(".desktop");
}

std::optional<QChar> launcherUnsafeCharacter(const QString& path) {
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        const bool escaped = u == u'\t' || u == u'\n' || u == u'\r';
        // Tab, newline and return pass because desktopString escapes them. Any '%', other
        // character below 0x20 or DEL is returned.
        if (u == u'%' || ((u < 0x20 || u == 0x7F) && !escaped))
            return c;
    }
    return std::nullopt;
}
