// A suite whose set-up failed must fail in ctest. gtest reports the tests of such a suite as
// "[  SKIPPED ]", just like a deliberate GTEST_SKIP(), and ctest then lists them as "not run" and
// counts the whole run green. So the program stops with a failing code as soon as a test of a
// broken suite is about to start, after gtest has printed the set-up's failure and before it can
// print the skip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class SuiteQuebrada : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override {
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (!suite || !suite->ad_hoc_test_result().Failed())
            return;
        std::printf("[  FAILED  ] %s.%s: the set-up of its suite failed (see above)\n", info.test_suite_name(),
                    info.name());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
};

const bool registrado = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SuiteQuebrada);
    return true;
}();

} // namespace
