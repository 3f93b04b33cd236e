// The check that stops a run whose particle state is no longer a number,
// made before a history line or result file is built from that state.
#pragma once

#include <cmath>

#include "model/ParticleArrays.h"
#include "run/ParticleKernels.h"

// Reads the quantities that every other value of a step is built from:
// position and velocity, and in the four-dimensional programs w and its
// velocity. Only a value that is not a number fails: a particle that a force
// beyond any material pushes to an infinite position leaves the rest of the
// model sound.
class StateCheck {
public:
    explicit StateCheck(const ParticleArrays& a)
        : position_(a.position.data()), velocity_(a.velocity.data()),
          w_(HasFourthCoordinate(a) ? a.w.data() : nullptr),
          wVelocity_(HasFourthCoordinate(a) ? a.wVelocity.data() : nullptr) {}

    bool IsNotANumber(int p) const {
        const double* const x = position_ + 3 * p;
        const double* const v = velocity_ + 3 * p;
        bool nan = std::isnan(x[0]) || std::isnan(x[1]) || std::isnan(x[2]) || std::isnan(v[0]) ||
                   std::isnan(v[1]) || std::isnan(v[2]);
        if (w_ != nullptr) nan = nan || std::isnan(w_[p]) || std::isnan(wVelocity_[p]);
        return nan;
    }

private:
    const double* position_;
    const double* velocity_;
    const double* w_;
    const double* wVelocity_;
};

// Stops the run with an UnstableRunError that names the step, its time t and
// the time step, and tells the usual remedy.
[[noreturn]] void StopUnstableRun(int step, double t, double timeStep);
