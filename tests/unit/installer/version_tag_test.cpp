// The installation folder's tag cut from the manager's FileVersion.
#include <gtest/gtest.h>

#include "installer/install_values.h"

namespace {

// Each pair is a version and its expected tag: "1..2" gives "1_", so an empty second part still
// gets its underscore, and " beta" in "4.2 beta.1" stays with its part.
TEST(VersionTag, KeepsTheFirstTwoPartsJoinedByAnUnderscore) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.0.0.0", "1_0"},
        {"2.15.3", "2_15"},
        {"3.1", "3_1"},
        {"7", "7"},
        {"", ""},
        {"1..2", "1_"},
        {".5.6", "_5"},
        {"10.20.", "10_20"},
        {"4.2 beta.1", "4_2 beta"},
    };
    for (const auto& [version, tag] : cases)
        EXPECT_EQ(cutVersionTag(version), tag) << version;
}

}  // namespace
