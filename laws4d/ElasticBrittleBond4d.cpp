// prx4d's bond evaluation in the four-dimensional frame.
#include "laws4d/ElasticBrittleBond4d.h"

namespace prx4d {

ElasticBrittleLaw::ElasticBrittleLaw(Model& model)
    : position(model.arrays->position.data()),
      referencePosition(model.arrays->referencePosition.data()),
      radius(model.arrays->radius.data()),
      w(model.arrays->w.data()),
      w0(model.arrays->w0.data()),
      materialId(model.arrays->materialId.data()),
      materials(model.materials.data()),
      stateFlag(model.arrays->stateFlag.data()),
      slotFactor(model.arrays->slotFactor.data()),
      slotIntact(model.arrays->slotIntact.data()) {}

inline void ElasticBrittleLaw::Bond(int i, int slot, int j, double f[3], double& fw) const {
    bond4d::Bond b;
    const double* const xi = position + 3 * i;
    const double* const xj = position + 3 * j;
    const double* const Xi = referencePosition + 3 * i;
    const double* const Xj = referencePosition + 3 * j;
    if (!bond4d::MeasureBond(xi, xj, Xi, Xj, w[i], w[j], w0[i], w0[j], b)) return;
    const bond4d::PairValues pair = bond4d::PairValuesOf(materials, materialId[i], materialId[j]);
    // A broken slot has factor 0, so it breaks again (and adds nothing)
    // whenever it is stretched, and acts in full while it is not.
    if (b.E > pair.c * slotFactor[slot]) {
        stateFlag[i] = 0.0;
        slotFactor[slot] = 0.0;
        slotIntact[slot] = 0;
        return;
    }
    const double fn = bond4d::NormalFactor(b, pair.kn);
    const double f4 = bond4d::MirrorFactor(b, bond4d::MirrorStiffness(pair.k4, b.L0, radius[i], radius[j]));
    bond4d::AddBondContribution(b, fn, f4, f, fw);
}

void ComputeForce_LCIII(Model& model) { bond4d::ComputeForce_LCIII(model, ElasticBrittleLaw(model)); }

}  // namespace prx4d
