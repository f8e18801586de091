/*
 * Checks how many CPUs the program may use. CpusOfQuota reads a "quota period" line, and
 * UsableCpuCount must follow the process's CPU affinity mask.
 */
#include "core/cpu_share.h"

#include <sched.h>

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(CpuShareTest, AQuotaIsReadAsWholeCpusRoundedUp) {
    const struct {
        const char* line;
        std::optional<int> cpus;
    } cases[] = {
        {"max 100000\n", std::nullopt}, {"100000 100000\n", 1},
        {"150000 100000", 2},           {"50000 100000", 1},
        {"6400000 100000", 64},         {"", std::nullopt},
        {"-1 100000", std::nullopt},    {"bogus", std::nullopt},
        {"100000 0", std::nullopt},
    };
    // The result is quota divided by period, rounded up: 150000/100000 gives 2 and 50000/100000
    // gives 1. "max", an empty line, a negative quota, a zero period or unreadable text give no
    // count.
    for (const auto& c : cases) {
        EXPECT_EQ(CpusOfQuota(c.line), c.cpus) << c.line;
    }
}

// A batch system gives a task a CPU set: the count is that set's, not the machine's.
TEST(CpuShareTest, TheCountFollowsTheCpuSetThisProcessMayUse) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    const int before = UsableCpuCount();
    EXPECT_GE(before, 1);
    EXPECT_LE(before, CPU_COUNT(&all));
    int first = 0;
    while (!CPU_ISSET(first, &all)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    // Pinning the process to its first allowed CPU must give a count of 1. Restoring the saved
    // mask must give back the earlier count, and it also leaves the rest of the run unpinned.
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(UsableCpuCount(), 1);
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(UsableCpuCount(), before);
}

}  // namespace
}  // namespace pv
