// The case that tests/unit/ci/skip_rule_test.sh runs through CTest: it skips as a case that
// needs root does, but only when KV4720_SKIP_PROBE is set; otherwise it passes.
#include <gtest/gtest.h>

#include <cstdlib>

TEST(CiSkipProbe, SkipsOnlyWhenAsked) {
    if (std::getenv("KV4720_SKIP_PROBE") != nullptr)
        GTEST_SKIP() << "asked to skip";
}
