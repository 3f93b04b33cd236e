// prx4d's bond evaluation in the four-dimensional frame.
#include "laws4d/ElasticBrittleBond4d.h"

namespace prx4d {

inline void ElasticBrittleLaw::Bond(int i, int slot, int j, double f[3], double& fw) const {
    bond4d::Bond b;
    if (!MeasureCentres(i, j, b)) return;
    const bond4d::PairValues pair = bond4d::PairValuesOf(materials, materialId[i], materialId[j]);
    // A broken slot has factor 0, so it breaks again (and adds nothing)
    // whenever it is stretched, and acts in full while it is not.
    if (b.E > pair.c * slotFactor[slot]) {
        BreakBond(i, slot);
        return;
    }
    const double fn = bond4d::NormalFactor(b, pair.kn);
    const double f4 = bond4d::MirrorFactor(b, bond4d::MirrorStiffness(pair.k4, b.L0, radius[i], radius[j]));
    bond4d::AddBondContribution(b, fn, f4, f, fw);
}

void ComputeForce_LCIII(Model& model) { bond4d::ComputeForce_LCIII(model, ElasticBrittleLaw(model)); }

}  // namespace prx4d
