// File steps of the installation that follow no symbolic link inside the installation folder:
// every folder is opened relative to its parent and every new file is created exclusively under
// a fresh name and renamed into place, so a link planted there cannot lead a write outside.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace installfs {

// A file descriptor, closed when it goes.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset();
    // Closes it; the errno of a failed close, else 0.
    int close();

  private:
    int fd_ = -1;
};

// How openSubfolder and openFolderPath treat a folder that is not there.
struct FolderCreation {
    bool create = false;      // make a missing folder, and replace a link in its place by one
    mode_t mode = 0700;       // the mode a new folder is made with (less the umask)
    bool* created = nullptr;  // set to whether the folder is new
};

// The folder `name` inside `parent`, opened without following a link. With `how.create`, a
// missing folder is made and a symbolic link of that name is replaced by a new folder (the link
// goes, never what it points to). Anything else of that name fails (ENOTDIR), as does a link
// without `how.create` (ELOOP). On failure the Fd is empty and `error` holds the errno.
Fd openSubfolder(int parent, const std::string& name, const FolderCreation& how, int& error);

// The folder `path`: the folders above its last part as they are (links followed, made when
// missing and `how.create`), its last part as openSubfolder opens it.
Fd openFolderPath(const std::string& path, const FolderCreation& how, int& error);

// The names in `folder`, "." and ".." left out, appended to `names`. 0, or the errno.
int listFolder(int folder, std::vector<std::string>& names);

// A new file under a fresh name in `folder` (".kv4720-copy.XXXXXX"), created exclusively with
// mode 0600, open for writing; `name` receives its name.
Fd createPartFile(int folder, std::string& name, int& error);

// A new symbolic link to `target` under a fresh name in `folder`; `name` receives its name.
// 0, or the errno.
int createPartLink(int folder, const std::string& target, std::string& name);

// Ends the making of a part file or link: closes `out` (empty for a link), then renames `part`
// over `name` in `folder` unless `error` tells of a failure already. When anything failed, the
// part is removed and the entry at `name` stays as it was. 0, or the errno of the first failure.
int commitPart(int folder, Fd out, const std::string& part, const std::string& name, int error);

}  // namespace installfs
