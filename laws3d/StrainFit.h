// The per-particle strain of the three-dimensional programs: a least-squares
// fit of a linear displacement field over the particle and its bonded
// neighbours at their reference positions, once per step.
#pragma once

#include <type_traits>

#include "model/Model.h"
#include "model/ParticleArrays.h"

// The particle itself and up to 36 bonded neighbours.
constexpr int kStrainFitCapacity = kMaxSlots + 1;

// Scratch of one thread's fits, created once per parallel region and reused
// for every particle of the thread. A point's basis row is (1, X, Y, Z), X
// the reference position of its particle.
struct StrainFitWorkspace {
    double normalMatrix[4][4];  // transpose(P) P; overwritten while inverted
    double inverseMatrix[4][4];
    int fitPointCount;
    int pointParticle[kStrainFitCapacity];  // the particle behind each point

    StrainFitWorkspace();

    // Gathers particle p and its neighbours: only intact bonds while the
    // particle's state flag is non-zero, every bond once it is damaged.
    void CollectPoints(const ParticleArrays& a, int p);
    // Builds transpose(P) P of the collected points and inverts it by
    // Gaussian elimination with partial pivoting. False when fewer than four
    // points were collected or a pivot is exactly 0.
    bool InvertNormalMatrix(const double* reference);
    // Keeps rows 1 to 3 of the inverse (the rows the strain needs) in inverse.
    void StoreInverse(double inverse[12]) const;
    // Fits the three displacement components with the inverse rows 1 to 3
    // of the collected points and writes the symmetric gradient (xx, yy, zz,
    // yz, xz, xy; tensor shear) into strain.
    void FitStrain(const double* reference, const double* displacement, const double inverse[12],
                   double strain[6]) const;
};

// The plain fit of kolv3d and kolv3d_pelk. The plasticity programs plug
// their stress update into the same fit: a type with
//   static constexpr bool kKeepsPreviousStrain = true;   // tensor -> plasticStrain first
//   void operator()(int p) const;                        // runs after tensor is written
// passed to ComputeStrain_LCIIWith.
struct NoStressUpdate {
    static constexpr bool kKeepsPreviousStrain = false;
    void operator()(int) const {}
};

// Loop body: the fits of the thread's block of particles, then their stress
// updates.
template <class StressUpdate>
void ComputeStrain_LCIIBody(Model& model, const StressUpdate& stressUpdate) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const double* const reference = a.referencePosition.data();
    const double* const displacement = a.displacement.data();
    double* const tensor = a.tensor.data();
    double* const plasticStrain = a.plasticStrain.data();
    double* const stateFlag = a.stateFlag.data();
    double* const savedStateFlag = a.savedStateFlag.data();
    double* const fitInverse = a.fitInverse.data();
    int* const fitPoints = a.fitPoints.data();
    StrainFitWorkspace workspace;
#pragma omp for schedule(static) nowait
    for (int p = 0; p < n; ++p) {
        workspace.CollectPoints(a, p);
        // The normal matrix depends on the reference positions of the points
        // alone: it is inverted again only when the point set has changed.
        double* const inverse = fitInverse + 12 * p;
        const int count = workspace.fitPointCount;
        if (fitPoints[p] != count && fitPoints[p] != -(count + 2)) {
            if (workspace.InvertNormalMatrix(reference)) {
                workspace.StoreInverse(inverse);
                fitPoints[p] = count;
            } else {
                fitPoints[p] = -(count + 2);
            }
        }
        if (fitPoints[p] != count) {
            // The alive-bond set could not be fitted: the particle counts as
            // damaged from now on, for the bond forces of this very step too.
            if (stateFlag[p] != 0.0) {
                stateFlag[p] = 0.0;
                savedStateFlag[p] = 0.0;
            }
            continue;
        }
        double* const strain = tensor + 6 * p;
        if constexpr (StressUpdate::kKeepsPreviousStrain)
            for (int k = 0; k < 6; ++k) plasticStrain[6 * p + k] = strain[k];
        workspace.FitStrain(reference, displacement, inverse, strain);
    }
    // A particle's update reads only its own fit; the same static schedule
    // gives every thread the particles it has just fitted, so no thread
    // waits for another. Apart from the fits, the long chains of several
    // updates overlap. A particle whose fit failed keeps its stress.
    if constexpr (!std::is_same_v<StressUpdate, NoStressUpdate>) {
#pragma omp for schedule(static)
        for (int p = 0; p < n; ++p)
            if (fitPoints[p] >= 0) stressUpdate(p);
    }
}

// Launcher: one parallel region over all particles.
template <class StressUpdate>
void ComputeStrain_LCIIWith(Model& model, const StressUpdate& stressUpdate) {
    if (model.particleCount < 1) return;
#pragma omp parallel default(none) shared(model, stressUpdate)
    ComputeStrain_LCIIBody(model, stressUpdate);
}

// The strain fit without a stress update.
void ComputeStrain_LCII(Model& model);
