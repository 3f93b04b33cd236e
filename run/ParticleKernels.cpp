// The launchers of body force, damping and the symplectic Euler updates of
// both families, each one parallel region around its per-particle bodies;
// and the absorbing boundary.
#include "run/ParticleKernels.h"

#include "run/ParticleBodies.h"

namespace {

// Opens a kernel's parallel region and runs loop.operator()<FourD>() in it,
// FourD chosen by the layout; nothing without particles.
template <class Loop>
void RunKernel(const ParticleArrays& a, int n, const Loop& loop) {
    if (n < 1) return;
    // The layout is read once, before the region, and copied into every thread, so the whole team
    // takes the same branch below and meets the same worksharing loop, as a worksharing construct
    // requires.
    const bool fourD = HasFourthCoordinate(a);
#pragma omp parallel default(none) shared(loop) firstprivate(fourD)
    {
        if (fourD) loop.template operator()<true>();
        else loop.template operator()<false>();
    }
}

}  // namespace

void ApplyGravity(ParticleArrays& a, int n, double gx, double gy, double gz) {
    // ParticleGravity assigns the force rather than adding to it, so this launcher has to come
    // first in a step; the force loads, bond laws and dashpots that follow add to what it leaves.
    RunKernel(a, n, [&]<bool FourD>() { ForEachParticle(n, ParticleGravity<FourD>(a, gx, gy, gz)); });
}

void LocalDamping(ParticleArrays& a, int n, double alpha) {
    RunKernel(a, n, [&]<bool FourD>() { ForEachParticle(n, ParticleDamping<FourD, true>(a, alpha)); });
}

void ComputeAcclerate(ParticleArrays& a, int n) {
    RunKernel(a, n, [&]<bool FourD>() { ForEachParticle(n, ParticleAcceleration<FourD>(a)); });
}

void DampAndAccelerate(ParticleArrays& a, int n, double alpha, bool saveUndampedForce) {
    RunKernel(a, n, [&]<bool FourD>() {
        const ParticleAcceleration<FourD> accelerate(a);
        // The fold runs the bodies left to right on each particle, so the acceleration reads the
        // force that damping has just written for that same particle.
        if (saveUndampedForce) ForEachParticle(n, ParticleDamping<FourD, true>(a, alpha), accelerate);
        else ForEachParticle(n, ParticleDamping<FourD, false>(a, alpha), accelerate);
    });
}

void ComputeVelocity(ParticleArrays& a, int n, double dt) {
    RunKernel(a, n, [&]<bool FourD>() { ForEachParticle(n, ParticleVelocity<FourD>(a, dt)); });
}

void ComputeDisplacement(ParticleArrays& a, int n, double dt) {
    RunKernel(a, n, [&]<bool FourD>() { ForEachParticle(n, ParticleDisplacement<FourD>(a, dt)); });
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
            // Example: volume 4 and radius 1 give s = 2; with a P-wave impedance of 3, the dashpot
            // on the group's axis is 6.
            const double s = (volume[p] / radius[p]) * 0.5;
            const Material& m = materials[materialId[p]];
            const double normal = m.pImpedance * s;
            const double tangential = m.sImpedance * s;
            for (int k = 0; k < 3; ++k) {
                const double coefficient = k == c ? normal : tangential;
                // Each coefficient times the velocity is taken off the force, against the motion;
                // a particle in two absorbing groups receives both dashpots.
                force[3 * p + k] = force[3 * p + k] - coefficient * velocity[3 * p + k];
            }
        }
    }
}
