#include "installer/settings_home.h"

#include <pwd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

struct Place {
    const char* variable;
    const char* underHome;  // where it is when unset
};

constexpr Place kPlaces[] = {{"XDG_CONFIG_HOME", ".config"},
                             {"XDG_CACHE_HOME", ".cache"},
                             {"XDG_DATA_HOME", ".local/share"},
                             {"XDG_STATE_HOME", ".local/state"}};

// Whether the folder `path`, or the nearest folder above it while it is not there, is root's and
// no one else may write it (no one else could then put anything there first).
bool rootsAlone(std::string path) {
    for (;;) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            return S_ISDIR(info.st_mode) && info.st_uid == 0 &&
                   (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
        if ((errno != ENOENT && errno != ENOTDIR) || path.size() <= 1)
            return false;
        const std::size_t slash = path.rfind('/');
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
}

std::string absoluteValue(const char* variable) {
    const char* value = std::getenv(variable);
    // A relative value counts for nothing, as for the libraries that read it.
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

void keepOwnFilesInRootsHome(const std::string& rootHome) {
    const std::string home = absoluteValue("HOME");
    for (const Place& place : kPlaces) {
        std::string where = absoluteValue(place.variable);
        if (where.empty() && !home.empty())
            where = home + '/' + place.underHome;
        if (!where.empty() && rootsAlone(where))
            continue;
        ::setenv(place.variable, (rootHome + '/' + place.underHome).c_str(), 1);
    }
}

std::string rootsHome() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16 * 1024);
    if (::getpwuid_r(0, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return "/root";
}
