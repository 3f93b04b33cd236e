// The bond law of prx4d: a bond acts elastically with its normal and mirror
// springs until its elongation once exceeds its critical elongation; from
// then on it is broken and acts only while it is not elongated.
#pragma once

#include "laws4d/BondFrame4d.h"

namespace prx4d {

struct ElasticBrittleLaw {
    explicit ElasticBrittleLaw(Model& model);
    [[gnu::always_inline]] inline void Bond(int i, int slot, int j, double f[3], double& fw) const;

    const double* position;
    const double* referencePosition;
    const double* radius;
    const double* w;
    const double* w0;
    const int* materialId;
    const Material* materials;
    double* stateFlag;
    double* slotFactor;
    int* slotIntact;
};

// The bond and contact forces of one step.
void ComputeForce_LCIII(Model& model);

}  // namespace prx4d
