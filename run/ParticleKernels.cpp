// Body force, damping and the symplectic Euler updates of both families.
// The bodies take FourD = true in the four-dimensional programs, where they
// also carry the fourth coordinate.
#include "run/ParticleKernels.h"

#include <cmath>

namespace {

// +1, -1 or 0 by the sign of a velocity component; 0 leaves its force undamped.
// Formed as the difference of two choices between constants (1 - 0, 0 - 1
// or 0 - 0, all exact), which runs in vector lanes.
inline double MotionSign(double v) { return (v > 0.0 ? 1.0 : 0.0) - (v < 0.0 ? 1.0 : 0.0); }

template <bool FourD>
void ApplyGravityBody(ParticleArrays& a, int n, double gx, double gy, double gz) {
    const double* const mass = a.mass.data();
    double* const force = a.force.data();
    double* const wForce = a.wForce.data();
#pragma omp for schedule(static)
    for (int p = 0; p < n; ++p) {
        force[3 * p] = mass[p] * gx;
        force[3 * p + 1] = mass[p] * gy;
        force[3 * p + 2] = mass[p] * gz;
        if constexpr (FourD) wForce[p] = 0.0;
    }
}

template <bool FourD>
void LocalDampingBody(ParticleArrays& a, int n, double alpha) {
    const double* const velocity = a.velocity.data();
    const double* const wVelocity = a.wVelocity.data();
    double* const force = a.force.data();
    double* const undamped = a.undampedForce.data();
    double* const wForce = a.wForce.data();
#pragma omp for schedule(static)
    for (int p = 0; p < n; ++p) {
        for (int k = 3 * p; k < 3 * p + 3; ++k) {
            undamped[k] = force[k];
            force[k] = force[k] - (MotionSign(velocity[k]) * alpha) * std::fabs(force[k]);
        }
        if constexpr (FourD) wForce[p] = wForce[p] - (MotionSign(wVelocity[p]) * alpha) * std::fabs(wForce[p]);
    }
}

template <bool FourD>
void ComputeAcclerateBody(ParticleArrays& a, int n) {
    const double* const force = a.force.data();
    const double* const wForce = a.wForce.data();
    const double* const mass = a.mass.data();
    double* const acceleration = a.acceleration.data();
    double* const wAcceleration = a.wAcceleration.data();
#pragma omp for schedule(static)
    for (int p = 0; p < n; ++p) {
        const double m = mass[p];
        acceleration[3 * p] = force[3 * p] / m;
        acceleration[3 * p + 1] = force[3 * p + 1] / m;
        acceleration[3 * p + 2] = force[3 * p + 2] / m;
        if constexpr (FourD) wAcceleration[p] = wForce[p] / m;
    }
}

template <bool FourD>
void ComputeVelocityBody(ParticleArrays& a, int n, double dt) {
    const double* const acceleration = a.acceleration.data();
    const double* const wAcceleration = a.wAcceleration.data();
    double* const velocity = a.velocity.data();
    double* const wVelocity = a.wVelocity.data();
#pragma omp for schedule(static)
    for (int p = 0; p < n; ++p) {
        for (int k = 3 * p; k < 3 * p + 3; ++k) velocity[k] = acceleration[k] * dt + velocity[k];
        if constexpr (FourD) wVelocity[p] = wAcceleration[p] * dt + wVelocity[p];
    }
}

template <bool FourD>
void ComputeDisplacementBody(ParticleArrays& a, int n, double dt) {
    const double* const velocity = a.velocity.data();
    const double* const wVelocity = a.wVelocity.data();
    double* const displacement = a.displacement.data();
    double* const wDisplacement = a.wDisplacement.data();
#pragma omp for schedule(static)
    for (int p = 0; p < n; ++p) {
        for (int k = 3 * p; k < 3 * p + 3; ++k) displacement[k] = velocity[k] * dt + displacement[k];
        if constexpr (FourD) wDisplacement[p] = wVelocity[p] * dt + wDisplacement[p];
    }
}

}  // namespace

void ApplyGravity(ParticleArrays& a, int n, double gx, double gy, double gz) {
    if (n < 1) return;
    const bool fourD = HasFourthCoordinate(a);
#pragma omp parallel default(none) shared(a) firstprivate(n, gx, gy, gz, fourD)
    {
        if (fourD) ApplyGravityBody<true>(a, n, gx, gy, gz);
        else ApplyGravityBody<false>(a, n, gx, gy, gz);
    }
}

void LocalDamping(ParticleArrays& a, int n, double alpha) {
    if (n < 1) return;
    const bool fourD = HasFourthCoordinate(a);
#pragma omp parallel default(none) shared(a) firstprivate(n, alpha, fourD)
    {
        if (fourD) LocalDampingBody<true>(a, n, alpha);
        else LocalDampingBody<false>(a, n, alpha);
    }
}

void ComputeAcclerate(ParticleArrays& a, int n) {
    if (n < 1) return;
    const bool fourD = HasFourthCoordinate(a);
#pragma omp parallel default(none) shared(a) firstprivate(n, fourD)
    {
        if (fourD) ComputeAcclerateBody<true>(a, n);
        else ComputeAcclerateBody<false>(a, n);
    }
}

void ComputeVelocity(ParticleArrays& a, int n, double dt) {
    if (n < 1) return;
    const bool fourD = HasFourthCoordinate(a);
#pragma omp parallel default(none) shared(a) firstprivate(n, dt, fourD)
    {
        if (fourD) ComputeVelocityBody<true>(a, n, dt);
        else ComputeVelocityBody<false>(a, n, dt);
    }
}

void ComputeDisplacement(ParticleArrays& a, int n, double dt) {
    if (n < 1) return;
    const bool fourD = HasFourthCoordinate(a);
#pragma omp parallel default(none) shared(a) firstprivate(n, dt, fourD)
    {
        if (fourD) ComputeDisplacementBody<true>(a, n, dt);
        else ComputeDisplacementBody<false>(a, n, dt);
    }
}

void ApplyViscousBoundary(const LoadGroup* groups, ParticleArrays& a, int groupCount, const Material* materials) {
    const double* const volume = a.volume.data();
    const double* const radius = a.radius.data();
    const int* const materialId = a.materialId.data();
    const double* const velocity = a.velocity.data();
    double* const force = a.force.data();
    for (int g = 0; g < groupCount; ++g) {
        const LoadGroup& group = groups[g];
        if (group.type != kLoadAbsorbing) continue;
        const int c = group.component;
        if (c < 0 || c > 2) continue;
        for (const int p : group.members) {
            const double s = (volume[p] / radius[p]) * 0.5;
            const Material& m = materials[materialId[p]];
            const double normal = m.pImpedance * s;
            const double tangential = m.sImpedance * s;
            for (int k = 0; k < 3; ++k) {
                const double coefficient = k == c ? normal : tangential;
                force[3 * p + k] = force[3 * p + k] - coefficient * velocity[3 * p + k];
            }
        }
    }
}
