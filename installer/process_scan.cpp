#include "installer/process_scan.h"

#include <dirent.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>

#include "platform/core/regular_file.h"

namespace {

bool isProcessId(const char* name) {
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name)
        if (!std::isdigit(static_cast<unsigned char>(*name)))
            return false;
    return true;
}

// The process's name and state from "PID (NAME) STATE ...". The name may itself hold blanks
// and parentheses: it ends at the last ')'.
bool readStat(const std::string& file, std::string& name, char& state) {
    // A process that ends between the open and the read makes the read fail (ESRCH): it is
    // gone, which is no fault of the scan. No stat line comes near the cap.
    const kv::FileBytes stat =
        kv::readRegularFile(QString::fromStdString(file), 64 * 1024, kv::Overlong::Refuse);
    if (!stat.result)
        return false;  // the process ended meanwhile
    const std::string text = stat.bytes.toStdString();
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open ||
        close + 2 >= text.size())
        return false;
    name = text.substr(open + 1, close - open - 1);
    state = text[close + 2];
    return true;
}

// The real user id of the process from the "Uid:" line of its status file (real, effective,
// saved and file system ids).
std::optional<uid_t> readRealUser(const std::string& file) {
    const kv::FileBytes status =
        kv::readRegularFile(QString::fromStdString(file), 64 * 1024, kv::Overlong::Refuse);
    if (!status.result)
        return std::nullopt;  // the process ended meanwhile
    const std::string text = status.bytes.toStdString();
    // The name on the first line is written with its line breaks escaped.
    const std::size_t line = text.find("\nUid:");
    if (line == std::string::npos)
        return std::nullopt;
    const std::size_t digits = text.find_first_not_of(" \t", line + std::strlen("\nUid:"));
    if (digits == std::string::npos)
        return std::nullopt;
    uid_t uid = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + digits, end, uid);
    if (error != std::errc() || stop == end || (*stop != '\t' && *stop != ' '))
        return std::nullopt;
    return uid;
}

}  // namespace

std::optional<bool> processNamedRuns(std::string_view prefix, uid_t user,
                                     const std::string& processFolder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(processFolder.c_str()), ::closedir);
    if (!folder)
        return std::nullopt;
    while (const dirent* entry = ::readdir(folder.get())) {
        if (!isProcessId(entry->d_name))
            continue;
        std::string name;
        char state = 0;
        if (!readStat(processFolder + '/' + entry->d_name + "/stat", name, state))
            continue;
        // Z: ended, waiting for its parent; X: being removed.
        if (state == 'Z' || state == 'X')
            continue;
        if (!name.starts_with(prefix))
            continue;
        if (readRealUser(processFolder + '/' + entry->d_name + "/status") == user)
            return true;
    }
    return false;
}
