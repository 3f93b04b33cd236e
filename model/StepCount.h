// The number of steps of a run: the time loop advances the time from 0 by
// the running sum t += timeStep while t is below the end time.
#pragma once

#include <climits>

// The most steps a run takes: the time loop counts them in an int.
inline constexpr long long kMaxStepCount = INT_MAX;

// The steps the time loop runs from time 0 to endTime (timeStep > 0),
// counted with the loop's own sum; -1 when they are more than limit (at most
// kMaxStepCount), also when the sum stops growing before endTime.
long long CountSteps(double timeStep, double endTime, long long limit = kMaxStepCount);
