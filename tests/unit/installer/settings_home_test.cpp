// Where the installer run as root lets the libraries keep their user's files: in root's own home
// wherever the environment names a folder that is not root's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "installer/settings_home.h"

namespace {

constexpr uid_t kUser = 65534;  // an ordinary account ("nobody")

const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                  "XDG_STATE_HOME"};

// The variables as they were, back when it goes.
class SavedEnvironment {
  public:
    SavedEnvironment() {
        for (const char* name : kVariables)
            if (const char* value = std::getenv(name))
                saved_[name] = value;
    }
    ~SavedEnvironment() {
        for (const char* name : kVariables) {
            if (saved_.count(name) != 0)
                ::setenv(name, saved_[name].c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

  private:
    std::map<std::string, std::string> saved_;
};

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

struct Case {
    const char* name;
    // The environment, below the test's folder TOP: HOME and XDG_CONFIG_HOME ("" unset; a value
    // not starting with "/" is taken as it is, else TOP is put before it).
    const char* home;
    const char* config;
    // What XDG_CONFIG_HOME and XDG_CACHE_HOME then are ("" unset, "root" root's home's).
    const char* configAfter;
    const char* cacheAfter;
};

std::string below(const std::string& top, const char* path) {
    return path[0] == '/' ? top + path : std::string(path);
}

// TOP/user (nobody's), TOP/roots (root's, 0755), TOP/open (root's, 0777), TOP/roothome.
TEST(SettingsHome, RootsOwnWhereverTheEnvironmentNamesAnotherUsersFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "plants folders of other users";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string top = QFile::encodeName(QDir(temp.path()).canonicalPath()).toStdString();
    ASSERT_EQ(::chmod(top.c_str(), 0755), 0);
    for (const char* name : {"/user", "/roots", "/open", "/roots/.config"})
        ASSERT_EQ(::mkdir((top + name).c_str(), 0755), 0) << name;
    ASSERT_EQ(::chown((top + "/user").c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chmod((top + "/open").c_str(), 0777), 0);
    const std::string rootHome = top + "/roothome";

    const Case cases[] = {
        // "sudo -E": the user's home, nothing of XDG's set.
        {"another user's home", "/user", "", "root", "root"},
        {"root's own home", "/roots", "", "", ""},
        {"a home that others may write", "/open", "", "root", "root"},
        // Not there yet: judged by the folder it would be made in.
        {"root's own home, still to be made", "/roots/new", "", "", ""},
        {"a home still to be made in another user's folder", "/user/new", "", "root", "root"},
        {"a folder of root's named, in another user's home", "/user", "/roots/.config",
         "/roots/.config", "root"},
        {"another user's folder named, in root's home", "/roots", "/user/.config", "root", ""},
        // A relative value counts for nothing: the folder under HOME counts.
        {"a relative folder named", "/user", "relative", "root", "root"},
        {"no home at all", "", "", "root", "root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedEnvironment saved;
        for (const char* name : kVariables)
            ::unsetenv(name);
        if (c.home[0] != '\0')
            ::setenv("HOME", below(top, c.home).c_str(), 1);
        if (c.config[0] != '\0')
            ::setenv("XDG_CONFIG_HOME", below(top, c.config).c_str(), 1);
        keepOwnFilesInRootsHome(rootHome);
        auto expected = [&](const char* after,
                            const char* underHome) -> std::optional<std::string> {
            if (after[0] == '\0')
                return std::nullopt;
            if (std::string(after) == "root")
                return rootHome + "/" + underHome;
            return below(top, after);
        };
        EXPECT_EQ(variable("XDG_CONFIG_HOME"), expected(c.configAfter, ".config"));
        EXPECT_EQ(variable("XDG_CACHE_HOME"), expected(c.cacheAfter, ".cache"));
        // The data and state folders go as the cache folder does: they are all under HOME here.
        EXPECT_EQ(variable("XDG_DATA_HOME"), expected(c.cacheAfter, ".local/share"));
        EXPECT_EQ(variable("XDG_STATE_HOME"), expected(c.cacheAfter, ".local/state"));
        EXPECT_EQ(variable("HOME"),
                  c.home[0] != '\0' ? std::optional<std::string>(below(top, c.home)) : std::nullopt)
            << "HOME stays: the X server's authority file may be found through it";
    }
}

}  // namespace
