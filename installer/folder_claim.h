// The folders of an installation by root, taken over before anyone looks at what they hold and
// given back when the installation does not go on.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "installer/install_fs.h"

// A folder of an installation by root: root's, writable by root alone.
inline constexpr mode_t kSystemFolderMode = 0755;

class FolderClaim {
  public:
    FolderClaim() = default;
    // Gives back what is still held: a claim that is not kept ends as a failure does, whatever
    // ended it (an exception included).
    ~FolderClaim() { giveBack(); }
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    // Makes `top` (open, at `topPath`) root's with kSystemFolderMode and no access or default
    // ACL, then, below it, each folder that stands where `source` holds a folder, each once its
    // parent is root's: so nothing can be added to, removed from or swapped in them from then on,
    // and nothing made in them later inherits another user's rights. Links and anything else are
    // left alone. Notes the owner, mode and ACLs each folder had. 0, or the errno of the step
    // that failed, with `failedPath` the folder it was about.
    int take(int source, int top, const std::string& topPath, std::string& failedPath);

    // Gives every folder taken its owner, group, ACLs and mode back, the deepest first; what was
    // put in them stays. Nothing more is given back after that.
    void giveBack();

    // The installation is complete: the folders stay as the claim made them.
    void keep() { taken_.clear(); }

  private:
    struct Taken {
        installfs::Fd folder;
        uid_t owner;
        gid_t group;
        mode_t mode;
        // The ACLs as the kernel stores them; none when the folder had none.
        std::optional<std::string> access;
        std::optional<std::string> defaults;
    };

    int takeOne(int folder, const std::string& path, std::string& failedPath);
    int takeBelow(int source, int target, const std::string& path, std::string& failedPath);

    std::vector<Taken> taken_;
};
