// What the fuzz targets share: a check that stops the run, and a private folder for the readers
// that take their files by name.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

inline void check(bool ok) {
    if (!ok)
        std::abort();
}

// A new folder of this process, removed at exit. Memory-backed where there is such a place: the
// readers under test write their files at every run.
inline const std::filesystem::path& privateFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "kv4720-fuzz-XXXXXX").string();
        check(::mkdtemp(tmpl.data()) != nullptr);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(privateFolder(), ignored);
        });
        return std::filesystem::path(tmpl);
    }();
    return folder;
}

// The private folder as the current directory while it lives, for the readers that take names
// relative to it; then the directory it replaced again (libFuzzer's own paths may be relative).
class InPrivateFolder {
  public:
    InPrivateFolder() : old_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        check(old_ >= 0 && ::chdir(privateFolder().c_str()) == 0);
    }
    ~InPrivateFolder() {
        check(::fchdir(old_) == 0);
        ::close(old_);
    }
    InPrivateFolder(const InPrivateFolder&) = delete;
    InPrivateFolder& operator=(const InPrivateFolder&) = delete;

  private:
    int old_;
};

inline void writeFile(const std::filesystem::path& path, const std::uint8_t* data,
                      std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0);
    check(size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size));
    check(::close(fd) == 0);
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    check(fd >= 0);
    std::uint8_t buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        check(n > 0);
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace fuzz
