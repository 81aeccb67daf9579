// The desktop launcher of the installed manager: a freedesktop Desktop Entry file.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

struct DesktopLauncher {
    QString name;        // Name: what the desktop shows
    QString comment;     // Comment
    QString program;     // the executable Exec starts, without arguments
    QString workingDir;  // Path: the folder the program starts in
};

// The file's text: "[Desktop Entry]", then Type=Application, Name, Comment, Exec and Path, each
// value escaped as the Desktop Entry rules want, lines ended by LF.
QString desktopEntryText(const DesktopLauncher& launcher);

// One Exec argument: in double quotes, with '"', '`', '$' and '\' escaped by a backslash and '%'
// doubled. The result still needs the string escapes of desktopString before it is written.
QString quotedExecArgument(const QString& argument);

// A value of type string: '\' and the control characters newline, tab and return written as
// escapes.
QString desktopString(const QString& value);

// The launcher's file name for a program description: the description with ".desktop"; a '/'
// becomes '_', so that the file stays in the launcher folder.
QString launcherFileName(const QString& description);

// The first character of a folder or program path that desktop launchers do not read alike in
// Exec and Path: "%", which the Desktop Entry rules write "%%" but GLib's launcher refuses
// before it undoes that, and the control characters that no Desktop Entry value may hold (all
// but tab, newline and carriage return, which have escapes). None when every launcher reads the
// path as it is.
std::optional<QChar> launcherUnsafeCharacter(const QString& path);
