#include "model/StepCount.h"

long long CountSteps(double timeStep, double endTime, long long limit) {
    // Each sum t + timeStep rounds up by at most a factor 1 + 2^-53, so the
    // first limit (< 2^31) sums stay at most limit timeStep (1 + 2^-21). A
    // quotient endTime / timeStep above 1.001 limit thus means more than
    // limit steps, known without counting; a sum that stops growing before
    // endTime (t + timeStep == t) needs a quotient above 2^52. Below that
    // bound the count is exact, and stops after limit + 1 steps.
    if (endTime / timeStep > 1.001 * static_cast<double>(limit)) return -1;
    long long count = 0;
    for (double t = 0.0; t < endTime; t += timeStep)
        if (++count > limit) return -1;
    return count;
}
