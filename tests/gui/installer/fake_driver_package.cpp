// Stands in for the driver package in the installer's tests. It records how it was started
// (FAKE_DRIVER_LOG) and then, as FAKE_DRIVER_MODE says:
//   plain   ends at once with code 0
//   fail    says why on its standard error, what to do on the next line, and ends with code 3
//   unloaded ends at once with the code of a rule written but not reloaded by udev
//   killed  is ended at once by SIGKILL
//   noisy   writes a line and then 256 KiB to its standard error, and ends with code 0
//   dpinst  starts a child named "DPInstFake" and ends; the child runs until released
//   lower   the same with a child named "dpinstfake"
//   hang    runs itself until released
//   hangfail runs until released, then fails as "fail" does
// Released means: the file FAKE_DRIVER_RELEASE exists, or its folder has gone with the test's
// temporary folder. Nothing runs longer than a minute.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "installer/driver/driver_package_codes.h"

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Written whole, then renamed into place, so a reader never sees half of it.
void writeFile(const std::string& path, const std::string& text) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << text;
    }
    std::rename(part.c_str(), path.c_str());
}

void waitForRelease() {
    const std::string release = env("FAKE_DRIVER_RELEASE");
    const std::string folder = release.substr(0, release.rfind('/') + 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (release.empty() || access(release.c_str(), F_OK) == 0 ||
            access(folder.c_str(), F_OK) != 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string log = env("FAKE_DRIVER_LOG");
    const std::string mode = env("FAKE_DRIVER_MODE");
    char cwd[4096] = "";
    if (getcwd(cwd, sizeof cwd) == nullptr)
        cwd[0] = '\0';
    writeFile(log, "argv0=" + std::string(argv[0]) + "\nargc=" + std::to_string(argc) +
                       "\ncwd=" + cwd + "\npid=" + std::to_string(getpid()) + "\n");
    if (mode == "fail") {
        std::fputs("kv4720-udev-rule: the reason it failed\nwhat to do instead\n", stderr);
        return 3;
    }
    if (mode == "noisy") {
        std::fputs("kv4720-udev-rule: a lot to say\n", stderr);
        const std::string more(256 * 1024, 'n');
        std::fwrite(more.data(), 1, more.size(), stderr);
        return 0;
    }
    if (mode == "unloaded")
        return kDriverRuleNotReloaded;
    if (mode == "killed")
        raise(SIGKILL);
    if (mode == "hang" || mode == "hangfail") {
        waitForRelease();
        if (mode == "hangfail") {
            std::fputs("kv4720-udev-rule: the reason it failed\n", stderr);
            return 3;
        }
        return 0;
    }
    if (mode == "dpinst" || mode == "lower") {
        int ready[2];
        if (pipe(ready) != 0)
            return 4;
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            prctl(PR_SET_NAME, mode == "dpinst" ? "DPInstFake" : "dpinstfake", 0, 0, 0);
            writeFile(log + ".child", std::to_string(getpid()) + "\n");
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1)
                _exit(5);
            close(ready[1]);
            waitForRelease();
            _exit(0);
        }
        close(ready[1]);
        // Ends only once the child carries its name, as a real package's installer would.
        char byte = 0;
        if (child < 0 || read(ready[0], &byte, 1) != 1)
            return 4;
    }
    return 0;
}
