// prx4d_cohesive_pelk's bond evaluation in the four-dimensional frame.
#include "laws4d/CohesiveBond.h"

#include "pelk/KOLVPELKV0.h"

namespace prx4d_cohesive_pelk {

CohesiveLaw::CohesiveLaw(Model& m) : BondArrays4d(m), model(m), slotDamage(m.arrays->slotDamage.data()) {}

inline void CohesiveLaw::Bond(int i, int slot, int j, double f[3], double& fw) const {
    bond4d::Bond b;
    if (!MeasureCentres(i, j, b)) return;
    double kn;
    double k4;
    double c;
    double softening;  // not used by this law
    double list[kMaxLawParameters];
    int count;
    model.PairLawParameters(i, j, kn, k4, c, softening, list, count);
    c *= slotFactor[slot];

    const double fn = bond4d::NormalFactor(b, kn);
    const double f4 = bond4d::MirrorFactor(b, bond4d::MirrorStiffness(k4, b.L0, radius[i], radius[j]));
    if (b.E > c) {
        BreakBond(i, slot);
        // Only a negative threshold lets a shortened bond break; it still pushes.
        if (b.E < 0.0) bond4d::AddBondContribution(b, fn, f4, f, fw);
        return;
    }
    if (b.E > 0.0) {
        // 0 < E <= c: the ratio lies in (0, 1], so a broken slot (c = 0)
        // never reaches the library.
        double factor = 1.0;
        KOLVPELK::KOLVPELKV0::Normal_Spring_PELK(b.E / c, factor, list, count);
        if (factor < slotDamage[slot]) slotDamage[slot] = factor;
        bond4d::AddScaledBondContribution(b, slotDamage[slot], fn, f4, f, fw);
        return;
    }
    bond4d::AddBondContribution(b, fn, f4, f, fw);
}

void ComputeForce_LCIII(Model& model) { bond4d::ComputeForce_LCIII(model, CohesiveLaw(model)); }

}  // namespace prx4d_cohesive_pelk
