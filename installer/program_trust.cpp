#include "installer/program_trust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

QString userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16 * 1024);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return QStringLiteral("the user %1 (%2)")
            .arg(QString::fromLocal8Bit(found->pw_name))
            .arg(uid);
    return QStringLiteral("the user %1").arg(uid);
}

QString groupName(gid_t gid) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(16 * 1024);
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return QStringLiteral("the group %1 (%2)")
            .arg(QString::fromLocal8Bit(found->gr_name))
            .arg(gid);
    return QStringLiteral("the group %1").arg(gid);
}

bool stickyRootFolder(uid_t owner, mode_t mode) {
    return owner == 0 && S_ISDIR(mode) && (mode & S_ISVTX) != 0;
}

// Why root may not trust the entry of `info`; empty when it may.
QString distrust(const struct stat& info, bool last) {
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("was replaced by a link while it was looked at");
    if (last ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode))
        return last ? QStringLiteral("is not a regular file") : QStringLiteral("is not a folder");
    if (info.st_uid != 0)
        return QStringLiteral("belongs to ") + userName(info.st_uid);
    if (stickyRootFolder(info.st_uid, info.st_mode))
        return {};
    if ((info.st_mode & S_IWOTH) != 0)
        return QStringLiteral("may be written by every user");
    if ((info.st_mode & S_IWGRP) != 0)
        return QStringLiteral("may be written by ") + groupName(info.st_gid);
    return {};
}

}  // namespace

bool othersMayWrite(uid_t owner, mode_t mode, uid_t user) {
    if (owner != user && owner != 0)
        return true;
    return (mode & (S_IWGRP | S_IWOTH)) != 0 && !stickyRootFolder(owner, mode);
}

ProgramTrust checkRootMayRun(const std::string& path) {
    ProgramTrust trust;
    const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr),
                                                          std::free);
    if (!resolved) {
        trust.error = errno != 0 ? errno : EIO;
        trust.refused = path;
        trust.reason = QStringLiteral("cannot be found: ") +
                       QString::fromLocal8Bit(std::strerror(trust.error));
        return trust;
    }
    const std::string program = resolved.get();
    // "/", then each folder below it, then the program itself.
    std::size_t end = 0;
    for (;;) {
        const bool last = end == std::string::npos;
        const std::string part = last ? program : program.substr(0, end == 0 ? 1 : end);
        struct stat info {};
        QString why;
        if (::lstat(part.c_str(), &info) != 0)
            why = QStringLiteral("cannot be looked at: ") +
                  QString::fromLocal8Bit(std::strerror(errno));
        else
            why = distrust(info, last);
        if (!why.isEmpty()) {
            trust.refused = part;
            trust.reason = why;
            return trust;
        }
        if (last)
            break;
        end = program.find('/', end + 1);
    }
    trust.program = program;
    return trust;
}
