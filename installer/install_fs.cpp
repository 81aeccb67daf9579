/*
 * Folder and file helpers that work through open folder descriptors. Folders are opened without
 * following a link in their last part, and a link found where a folder belongs is removed when
 * creation is asked for. New files and links are first made under a random hidden name inside
 * their target folder. createPartFile or createPartLink makes such a part and the caller writes
 * it. commitPart then closes it and renames it over its final name, or unlinks it on any error.
 * listFolder names a folder's entries without "." and "..".
 */
#include "installer/install_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace installfs {

namespace {

namespace fs = std::filesystem;

// How often a fresh name is tried before giving up.
constexpr int kNameAttempts = 100;

// Six characters drawn from a 62-letter set: sizeof kLetters - 1 drops the terminating NUL. For
// example, byte 200 gives 200 % 62 = 14, which is "O".
std::string freshName() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
        // No random bytes: the time and a counter still make each try differ.
        static std::atomic<std::uint64_t> counter{0};
        std::uint64_t value =
            std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ std::uint64_t(::getpid());
        // The six lowest bytes of value fill the name bytes, low byte first.
        for (unsigned char& byte : random) {
            byte = static_cast<unsigned char>(value);
            value >>= 8;
        }
    }
    std::string name = ".kv4720-copy.";
    for (const unsigned char byte : random)
        name += kLetters[byte % (sizeof kLetters - 1)];
    return name;
}

}  // namespace

// Drops any close error; close() below returns it instead.
void Fd::reset() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

int Fd::close() {
    if (fd_ < 0)
        return 0;
    // fd_ becomes -1 before the close, so a failing close never leads to a second one.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

// Failure gives an invalid Fd with the errno in `error`. `created` turns true only when mkdirat
// made the folder here.
Fd openSubfolder(int parent, const std::string& name, const FolderCreation& how, int& error) {
    if (how.created != nullptr)
        *how.created = false;
    // Twice at most: once more after a link in the folder's place has been removed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (how.create) {
            if (::mkdirat(parent, name.c_str(), how.mode) == 0) {
                if (how.created != nullptr)
                    *how.created = true;
            } else if (errno != EEXIST) {
                error = errno;
                return {};
            }
        }
        const int fd =
            ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            return Fd(fd);
        error = errno;
        // O_NOFOLLOW gives ELOOP on a link and ENOTDIR on a non-folder; anything else is a real
        // failure.
        if (error != ELOOP && error != ENOTDIR)
            return {};
        struct stat info {};
        if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            error = errno;
            return {};
        }
        if (!S_ISLNK(info.st_mode)) {
            error = ENOTDIR;
            return {};
        }
        // Without creation, a link is reported as ELOOP and left in place.
        if (!how.create) {
            error = ELOOP;
            return {};
        }
        // A link where a folder belongs: the link itself goes, never what it points to.
        if (::unlinkat(parent, name.c_str(), 0) != 0) {
            error = errno;
            return {};
        }
    }
    // Reached when a link stood in the folder's place again after it was removed.
    error = ELOOP;
    return {};
}

Fd openFolderPath(const std::string& path, const FolderCreation& how, int& error) {
    if (how.created != nullptr)
        *how.created = false;
    // Trailing slashes go, but "/" stays. "/opt/x//" becomes "/opt/x" with the name "x".
    std::string whole = path;
    while (whole.size() > 1 && whole.back() == '/')
        whole.pop_back();
    const fs::path folder(whole);
    const std::string name = folder.filename().string();
    if (name.empty() || name == "." || name == "..") {
        // No last part of its own ("/", ".."): the folder is opened as it is named.
        const int fd = ::open(whole.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            error = errno;
        return Fd(fd);
    }
    fs::path parent = folder.parent_path();
    if (parent.empty())
        parent = ".";
    std::error_code ignored;
    // Only the parents are made here, and create_directories follows links. The error from exists
    // is ignored because create_directories reports its own.
    if (how.create && !fs::exists(parent, ignored)) {
        std::error_code made;
        fs::create_directories(parent, made);
        if (made) {
            error = made.value();
            return {};
        }
    }
    const Fd above(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!above.valid()) {
        error = errno;
        return {};
    }
    return openSubfolder(above.get(), name, how, error);
}

int listFolder(int folder, std::vector<std::string>& names) {
    // Reopens "." so that fdopendir owns a descriptor of its own and the caller's `folder` stays
    // open.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        const int error = errno != 0 ? errno : EIO;
        ::close(fd);
        return error;
    }
    // readdir returns null both at the end and on an error, so only errno tells the two apart.
    // Names read before an error stay appended to `names`.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(listing);
    return error;
}

// O_EXCL with O_NOFOLLOW never reuses an existing entry, a link included. `name` keeps the last
// name tried, and 100 collisions give EEXIST.
Fd createPartFile(int folder, std::string& name, int& error) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = freshName();
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return Fd(fd);
        if (errno != EEXIST) {
            error = errno;
            return {};
        }
    }
    error = EEXIST;
    return {};
}

// symlinkat fails with EEXIST on any existing entry, so a fresh name is drawn.
int createPartLink(int folder, const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = freshName();
        if (::symlinkat(target.c_str(), folder, name.c_str()) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// `out` comes by value, so it is closed here in every case. An error passed in wins over a close
// error. On any error the part is unlinked; otherwise renameat replaces `name`.
int commitPart(int folder, Fd out, const std::string& part, const std::string& name, int error) {
    if (const int closed = out.close(); error == 0)
        error = closed;
    if (error == 0 && ::renameat(folder, part.c_str(), folder, name.c_str()) != 0)
        error = errno != 0 ? errno : EIO;
    if (error != 0)
        ::unlinkat(folder, part.c_str(), 0);
    return error;
}

}  // namespace installfs
