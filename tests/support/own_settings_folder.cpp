// Every test program keeps its settings, and those of the programs it starts, in a folder of its
// own: HOME, and XDG_CONFIG_HOME inside it, point into a temporary folder made before main and
// removed at the program's end. Qt's file dialogs keep their history, last folder and sidebar in
// XDG_CONFIG_HOME/QtProject.conf and read them at every dialog; with the account's own file the
// tests running beside rewrite what a dialog reads, and a developer's desktop changes what a test
// sees. Linked into every test program (kv4720_gtest), as tests/support/ci_skips.cpp is.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class OwnSettingsFolder {
  public:
    OwnSettingsFolder() : owner_(getpid()) {
        // A test program that a test runs (a death test's own run of it) stays in the folder of
        // the program that runs it, which removes it.
        const char* made = std::getenv(kMarker);
        const char* home = std::getenv("HOME");
        if (made != nullptr && home != nullptr && made[0] != '\0' && std::strcmp(made, home) == 0)
            return;
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") +
                           "/kv4720-test-home-XXXXXX";
        if (mkdtemp(name.data()) == nullptr)
            fail("cannot make a settings folder in the temporary folder", name);
        folder_ = name;
        const std::string ownHome = folder_ + "/home";
        const std::string config = ownHome + "/.config";
        for (const std::string& folder : {ownHome, config})
            if (mkdir(folder.c_str(), 0700) != 0)
                fail("cannot make", folder);
        setenv("HOME", ownHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv(kMarker, ownHome.c_str(), 1);
    }

    ~OwnSettingsFolder() {
        // A child that ends without exec (a fork of a test) leaves the folder to its parent.
        if (getpid() != owner_ || folder_.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    OwnSettingsFolder(const OwnSettingsFolder&) = delete;
    OwnSettingsFolder& operator=(const OwnSettingsFolder&) = delete;

  private:
    static constexpr char kMarker[] = "KV4720_TEST_HOME";

    // Without a folder of its own a program would run on the account's settings: it does not run.
    [[noreturn]] static void fail(const char* what, const std::string& path) {
        std::fprintf(stderr, "test settings folder: %s %s: %s\n", what, path.c_str(),
                     std::strerror(errno));
        std::_Exit(EXIT_FAILURE);
    }

    pid_t owner_;
    std::string folder_;
};

const OwnSettingsFolder settingsFolder;

}  // namespace
