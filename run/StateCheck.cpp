#include "run/StateCheck.h"

#include <string>

#include "model/InputFile.h"
#include "model/RunError.h"

void StopUnstableRun(int step, double t, double timeStep) {
    // The time as the energy history writes it, the time step as the header gives it.
    throw UnstableRunError("the run has become unstable at step " + std::to_string(step) + " (time " + NumberText(t) +
                           "): a particle's position or velocity is not a number. The time step is " +
                           ExactNumberText(timeStep) +
                           "; a smaller one is the usual remedy: at most 0.2 sqrt(m / k), with m the smallest "
                           "particle mass and k the stiffest bond (see \"Choosing the time step\" in the README)");
}
