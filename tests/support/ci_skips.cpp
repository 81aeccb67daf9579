// In CI (CI=true in the environment) nothing is to be skipped: a case that skips (GTEST_SKIP:
// not root, a program not found at configure time) fails there, with the reason it gave. A
// developer's run still skips. Linked into every test program (kv4720_gtest).
//
// CTest counts a case whose output shows GoogleTest's "[  SKIPPED ]" as skipped, whatever else
// it shows, so the failure is added as the case ends, before GoogleTest's printer reports it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace {

class SkipFailsInCi : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override {
        // Still the current case here: the failure is its own.
        if (test.result()->Skipped())
            ADD_FAILURE() << "a case skipped in CI, where nothing is to be skipped";
    }
};

bool inCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

// GoogleTest tells the end of a case to its listeners last to first: one added after the
// printer sees it ahead of the printer.
[[maybe_unused]] const bool installed = [] {
    if (inCi())
        testing::UnitTest::GetInstance()->listeners().Append(new SkipFailsInCi);
    return true;
}();

}  // namespace
