#include "installer/foreign_entries.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "installer/install_fs.h"

namespace {

using installfs::Fd;

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

QString decoded(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

Fd openFolder(int parent, const std::string& name) {
    return Fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Adds the foreign entries of `target` (at `prefix` below the installation folder) against
// `source`, the distribution's folder at the same place (-1 where it holds none).
void collect(int source, int target, const std::string& prefix,
             const std::vector<std::string>& alsoHeld, QStringList& out) {
    std::vector<std::string> names;
    if (installfs::listFolder(target, names) != 0) {
        out << decoded(prefix.empty() ? std::string(".") : prefix);
        return;
    }
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        struct stat there {};
        if (::fstatat(target, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile
        const bool folder = S_ISDIR(there.st_mode);
        struct stat given {};
        const bool held =
            source >= 0 && ::fstatat(source, name.c_str(), &given, AT_SYMLINK_NOFOLLOW) == 0;
        if (!held) {
            if (folder || !contains(alsoHeld, name))
                out << decoded(folder ? path + "/" : path);
            continue;
        }
        if (S_ISDIR(given.st_mode)) {
            // A link where a folder goes is replaced by the folder; a file is in the way.
            if (folder) {
                const Fd from = openFolder(source, name);
                const Fd into = openFolder(target, name);
                if (into.valid())
                    collect(from.valid() ? from.get() : -1, into.get(), path + "/", {}, out);
            } else if (!S_ISLNK(there.st_mode)) {
                out << decoded(path);
            }
        } else if (folder) {
            out << decoded(path + "/");  // a file or link cannot replace a folder
        }
    }
}

}  // namespace

QStringList foreignEntries(const QString& source, const QString& folder,
                           const std::vector<std::string>& alsoHeld) {
    const Fd from(
        ::open(QFile::encodeName(source).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return foreignEntries(from.get(), folder, alsoHeld);
}

QStringList foreignEntries(int source, const QString& folder,
                           const std::vector<std::string>& alsoHeld) {
    if (source < 0)
        return {};  // no distribution to compare with: the copy reports it
    const QByteArray target = QFile::encodeName(folder);
    struct stat there {};
    if (::lstat(target.constData(), &there) != 0 || !S_ISDIR(there.st_mode))
        return {};
    const Fd into(::open(target.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!into.valid())
        return {};
    return foreignEntriesIn(source, into.get(), alsoHeld);
}

QStringList foreignEntriesIn(int source, int target, const std::vector<std::string>& alsoHeld) {
    QStringList out;
    collect(source, target, std::string(), alsoHeld, out);
    out.sort();
    return out;
}
