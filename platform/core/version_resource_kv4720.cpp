// The manager's version values, carried in the kv4720 executable's version section. The about
// box and the installer read them back from the file.
#include "platform/core/version_block_builder.h"

namespace {

using namespace kv::version_block;

constexpr TranslationDef kItalianWindows1252{0x0410, 0x04E4};

constexpr TranslationDef kTranslations[] = {kItalianWindows1252};

constexpr StringDef kStrings[] = {
    {kItalianWindows1252, "CompanyName", "Telk"},
    {kItalianWindows1252, "FileDescription", "R4720 Manager"},
    {kItalianWindows1252, "FileVersion", "1.0.0.0"},
    {kItalianWindows1252, "ProductName", "R4720 Manager"},
    {kItalianWindows1252, "ProductVersion", "1.0.0.0"},
};

constexpr BlockDef kManagerVersion{{1, 0, 0, 0}, {1, 0, 0, 0}, kTranslations, kStrings};

KV4720_VERSION_BLOCK(kManagerVersionBlock, kManagerVersion);

}  // namespace
