// The USB driver package (Driver/kv4720-udev-rule): installs the udev rule that lets the plugdev
// group use FTDI USB devices, the chip of the R4720 and VRAX4720 units, and has udev reload its
// rules. It must run as root; otherwise it says what to run instead and fails.
// KV4720_UDEV_RULES_DIR redirects the rules folder (/etc/udev/rules.d).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "installer/driver/driver_package_codes.h"
#include "platform/core/write_all.h"

extern char** environ;

namespace {

constexpr char kProgram[] = "kv4720-udev-rule";
constexpr char kRuleFile[] = "60-kv4720.rules";
constexpr char kRule[] =
    "# kv4720: members of plugdev may use FTDI USB devices (vendor 0403), the chip of the R4720\n"
    "# and VRAX4720 units.\n"
    "SUBSYSTEM==\"usb\", ATTRS{idVendor}==\"0403\", MODE=\"0660\", GROUP=\"plugdev\"\n";

std::string rulesFolder() {
    const char* redirected = std::getenv("KV4720_UDEV_RULES_DIR");
    return redirected != nullptr && *redirected != '\0' ? redirected : "/etc/udev/rules.d";
}

// This program's own path, for the command to run instead.
std::string ownPath(const char* argv0) {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return argv0;
    return std::string(path, std::size_t(n));
}

// Writes the rule beside its place and renames it there, so a rule file is never half written.
// 0, or the errno of the failed step.
int writeRule(const std::string& path) {
    std::string part = path + ".XXXXXX";
    const int fd = ::mkstemp(part.data());
    if (fd < 0)
        return errno;
    int error = 0;
    if (!kv::writeAll(fd, kRule, sizeof kRule - 1) || ::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(part.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(part.c_str());
    return error;
}

// Runs udevadm with `args`, found through PATH; true when it ends with code 0.
bool udevadm(std::vector<std::string> args) {
    args.insert(args.begin(), "udevadm");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, "udevadm", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int, char** argv) {
    // Its standard error is a pipe to the wizard, which may have ended by the time it writes (the
    // package goes on by itself): a closed pipe fails the write instead of ending the package.
    std::signal(SIGPIPE, SIG_IGN);
    if (::geteuid() != 0) {
        std::fprintf(stderr,
                     "%s: installing the udev rule for the USB chip of the R4720 needs root.\n"
                     "Run instead:\n    sudo \"%s\"\n",
                     kProgram, ownPath(argv[0]).c_str());
        return kDriverRuleNotInstalled;
    }
    const std::string path = rulesFolder() + "/" + kRuleFile;
    if (const int error = writeRule(path); error != 0) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", kProgram, path.c_str(),
                     std::strerror(error));
        return kDriverRuleNotInstalled;
    }
    if (!udevadm({"control", "--reload-rules"}) || !udevadm({"trigger", "--subsystem-match=usb"})) {
        std::fprintf(stderr,
                     "%s: %s is installed, but udev did not reload its rules. Run:\n"
                     "    udevadm control --reload-rules && udevadm trigger\n"
                     "or unplug and replug the unit.\n",
                     kProgram, path.c_str());
        return kDriverRuleNotReloaded;
    }
    std::printf(
        "%s: installed %s. Users of the R4720 Manager need to be in the plugdev group:\n"
        "    sudo adduser USER plugdev\n",
        kProgram, path.c_str());
    return kDriverRuleInstalled;
}
