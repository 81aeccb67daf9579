// The record of its link that kv4720 writes when a test asks for one through its environment
// (manager/link/link_record_file.h), read back as the records that a test keeps of a link in
// its own process, for the same judge (recovery_judge.h).
#pragma once

#include <optional>
#include <string>

#include "recovery_judge.h"

namespace kv::e2e {

// The variable that names the record's file in the program's environment.
inline constexpr char kLinkRecordVariable[] = "KV4720_LINK_RECORD";

// The complete lines of the record at `path` (a line still being written is left out). None
// when the file cannot be read or holds a line that is not one of the record's.
std::optional<LinkRecords> readProgramLinkRecord(const std::string& path);

}  // namespace kv::e2e
