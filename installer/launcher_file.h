// The launcher's file, written into the launcher folder so that nothing planted there leads the
// write elsewhere: the folder is opened without following a link and refused when another user
// could plant one in it, and a link at the launcher's name is replaced, never written through.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `text` as the file `path`, readable by all (0644): the folders above the launcher folder
// are made when missing, the launcher folder too. The launcher folder is refused when it is a
// link (ELOOP) or not a folder (ENOTDIR), or when another user may write it (EPERM), unless it is
// root's with the sticky bit, where nobody may replace what another put there. 0, or the errno.
int writeLauncherFile(const QString& path, const QByteArray& text);
