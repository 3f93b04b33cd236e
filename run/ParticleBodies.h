// The per-particle bodies of the step's kernels. Each reads and writes only
// particle p's entries, so one loop may run several of them on each particle
// in turn. FourD = true in the four-dimensional programs, where the bodies
// also carry the fourth coordinate.
#pragma once

#include <cmath>

#include "model/ParticleArrays.h"

// Runs the bodies on each particle in turn, in one worksharing loop with a
// static schedule. It ends without a barrier: the end of the enclosing
// parallel region is one. Called outside a region, it runs on one thread.
template <class... Bodies>
void ForEachParticle(int n, const Bodies&... bodies) {
#pragma omp for schedule(static) nowait
    for (int p = 0; p < n; ++p) (bodies(p), ...);
}

// +1, -1 or 0 by the sign of a velocity component; 0 leaves its force undamped.
// Formed as the difference of two choices between constants (1 - 0, 0 - 1
// or 0 - 0, all exact), which runs in vector lanes.
inline double MotionSign(double v) { return (v > 0.0 ? 1.0 : 0.0) - (v < 0.0 ? 1.0 : 0.0); }

// force := mass * gravity (and wForce := 0).
template <bool FourD>
struct ParticleGravity {
    ParticleGravity(ParticleArrays& a, double gx_, double gy_, double gz_)
        : mass(a.mass.data()), force(a.force.data()), wForce(a.wForce.data()), gx(gx_), gy(gy_), gz(gz_) {}
    void operator()(int p) const {
        force[3 * p] = mass[p] * gx;
        force[3 * p + 1] = mass[p] * gy;
        force[3 * p + 2] = mass[p] * gz;
        if constexpr (FourD) wForce[p] = 0.0;
    }
    const double* mass;
    double* force;
    double* wForce;
    double gx, gy, gz;
};

// Takes alpha * |force| off every moving component, against its velocity.
// SaveUndamped keeps the complete force in undampedForce first; only the
// outputs read it. The fourth-coordinate force has no saved copy.
template <bool FourD, bool SaveUndamped>
struct ParticleDamping {
    ParticleDamping(ParticleArrays& a, double alpha_)
        : velocity(a.velocity.data()), wVelocity(a.wVelocity.data()), force(a.force.data()),
          undamped(a.undampedForce.data()), wForce(a.wForce.data()), alpha(alpha_) {}
    void operator()(int p) const {
        for (int k = 3 * p; k < 3 * p + 3; ++k) {
            if constexpr (SaveUndamped) undamped[k] = force[k];
            force[k] = force[k] - (MotionSign(velocity[k]) * alpha) * std::fabs(force[k]);
        }
        if constexpr (FourD) wForce[p] = wForce[p] - (MotionSign(wVelocity[p]) * alpha) * std::fabs(wForce[p]);
    }
    const double* velocity;
    const double* wVelocity;
    double* force;
    double* undamped;
    double* wForce;
    double alpha;
};

// acceleration := force / mass.
template <bool FourD>
struct ParticleAcceleration {
    explicit ParticleAcceleration(ParticleArrays& a)
        : force(a.force.data()), wForce(a.wForce.data()), mass(a.mass.data()),
          acceleration(a.acceleration.data()), wAcceleration(a.wAcceleration.data()) {}
    void operator()(int p) const {
        const double m = mass[p];
        acceleration[3 * p] = force[3 * p] / m;
        acceleration[3 * p + 1] = force[3 * p + 1] / m;
        acceleration[3 * p + 2] = force[3 * p + 2] / m;
        if constexpr (FourD) wAcceleration[p] = wForce[p] / m;
    }
    const double* force;
    const double* wForce;
    const double* mass;
    double* acceleration;
    double* wAcceleration;
};

// to := from * dt + to on the three axes, and on the fourth coordinate in
// FourD: the velocity and the displacement updates of symplectic Euler.
template <bool FourD>
struct ParticleEulerUpdate {
    void operator()(int p) const {
        for (int k = 3 * p; k < 3 * p + 3; ++k) to[k] = from[k] * dt + to[k];
        if constexpr (FourD) wTo[p] = wFrom[p] * dt + wTo[p];
    }
    const double* from;
    const double* wFrom;
    double* to;
    double* wTo;
    double dt;
};

// velocity := acceleration * dt + velocity.
template <bool FourD>
ParticleEulerUpdate<FourD> ParticleVelocity(ParticleArrays& a, double dt) {
    return {a.acceleration.data(), a.wAcceleration.data(), a.velocity.data(), a.wVelocity.data(), dt};
}

// displacement := velocity * dt + displacement.
template <bool FourD>
ParticleEulerUpdate<FourD> ParticleDisplacement(ParticleArrays& a, double dt) {
    return {a.velocity.data(), a.wVelocity.data(), a.displacement.data(), a.wDisplacement.data(), dt};
}
