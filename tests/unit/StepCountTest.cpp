// The step count of a run: the time loop's running sum, counted exactly up
// to a limit, and a model beyond the limit or never reaching its end time
// known as such.
#include <gtest/gtest.h>

#include "model/StepCount.h"

namespace {

TEST(StepCount, CountsTheRunningSumUpToTheLimit) {
    const struct {
        double timeStep;
        double endTime;
        long long limit;
        long long steps;  // -1: more than the limit
    } cases[] = {
        {0.25, 1.0, kMaxStepCount, 4},   // 0.25 four times is exactly 1.0
        {0.1, 1.0, kMaxStepCount, 11},   // 0.1 ten times sums to 0.9999999999999999
        {0.25, 0.0, kMaxStepCount, 0},
        {0.25, -1.0, kMaxStepCount, 0},
        {1.0, 1000.0, 1000, 1000},       // exactly the limit
        {1.0, 1000.5, 1000, -1},         // one step more, found by counting
        {1.0, 1e6, 1000, -1},            // far beyond, found from the quotient
        {1.0, 2.2e9, kMaxStepCount, -1},
        {2e-8, 1e300, kMaxStepCount, -1},  // the sum stops growing at 2^28
        {1e-30, 3e-5, kMaxStepCount, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountSteps(c.timeStep, c.endTime, c.limit), c.steps) << c.timeStep << " " << c.endTime;
}

}  // namespace
