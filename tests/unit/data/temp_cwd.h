// A fresh temporary folder made the current directory for one test; the old current directory
// comes back and the folder is removed at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

class TempCwd {
  public:
    TempCwd() : old_(std::filesystem::current_path()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kv4720-data-XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) {
            dir_ = tmpl;
            std::filesystem::current_path(dir_);
        }
    }
    ~TempCwd() {
        std::filesystem::current_path(old_);
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    TempCwd(const TempCwd&) = delete;
    TempCwd& operator=(const TempCwd&) = delete;

    bool ok() const { return !dir_.empty(); }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path old_;
    std::filesystem::path dir_;
};
