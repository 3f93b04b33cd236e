// The bond law of prx4d: a bond acts elastically with its normal and mirror
// springs until its elongation once exceeds its critical elongation; from
// then on it is broken and acts only while it is not elongated. prx4d_ecc
// runs the same law between the particles' eccentric points.
#pragma once

#include "laws4d/BondFrame4d.h"

namespace prx4d {

// Reads the reference geometry and pair values kept per slot (see
// PrepareBonds) and the packed positions, refreshed at the start of a step.
struct ElasticBrittleLaw : bond4d::BondArrays4d {
    explicit ElasticBrittleLaw(Model& model);
    // Refreshes the packed positions, in the force step's parallel region.
    void StartStep(Model& model) const;
    // All bonds of particle i in slot order.
    void Bonds(int i, double f[3], double& fw) const;
    // The bond in `slot` (compact index k) breaks at i's end.
    void Break(int i, int slot, int k) const;
    [[gnu::always_inline]] inline void Bond(int i, int slot, int k, double f[3], double& fw) const;

    const int* bondSlots;
    const int* slotStart;
    const int* neighbour;
    const double* referenceLength;
    const double* mirrorLength;
    const double* normalStiffness;
    const double* mirrorStiffness;
    double* threshold;
    double* packed;
    // Every slot has the normal stiffness normalStiffness[0].
    bool uniformStiffness;
    // prx4d_ecc: the bond points are the centres plus these vectors.
    const double* eccentricity;
};

// Keeps, per slot, the neighbour, the reference length L0 (between the
// eccentric reference points in prx4d_ecc), the mirror
// reference length L40, the normal stiffness kn (once, when all slots share
// it, as in a model of one material), the mirror stiffness after
// the long-bond reduction, none of which changes during a run, and the
// breaking threshold c times the slot's factor, which changes only when the
// bond breaks. prx4d_ecc's bonds longer than the eccentric threshold have
// both stiffnesses scaled; the long-bond reduction of the mirror stiffness
// is decided on the distance of the reference centres in both programs.
void PrepareBonds(Model& model);

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace prx4d
