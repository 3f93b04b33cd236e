// kolv3d_pelk's bond evaluation in the three-dimensional frame.
#include "laws3d/SpringDamageBond.h"

#include "pelk/KOLVPELKV0.h"

namespace kolv3d_pelk {

SpringDamageLaw::SpringDamageLaw(Model& m)
    : BondArrays3d(m),
      model(m),
      slotNormalDamage(m.arrays->slotNormalDamage.data()),
      slotShearDamage(m.arrays->slotShearDamage.data()) {}

inline void SpringDamageLaw::Bond(int i, int slot, int j, double f[3]) const {
    double kn;
    double ks;
    double cn;
    double cs;
    double list[kMaxLawParameters];
    int count;
    model.PairLawParameters(i, j, kn, ks, cn, cs, list, count);
    const double w = slotFactor[slot];
    cn *= w;
    cs *= w;

    bond3d::CurrentBond b;
    if (!bond3d::MeasureCurrentBond(position, referencePosition, displacement, i, j, b)) return;
    // Only a bond whose two ends both hold a valid strain has a shear
    // deformation; otherwise it is a plain spring on its change of length.
    double s[3] = {0.0, 0.0, 0.0};
    double shear = 0.0;
    if (savedStateFlag[i] == 1.0 && savedStateFlag[j] == 1.0) {
        double mean[6];
        bond3d::MeanStrain(tensor + 6 * i, tensor + 6 * j, mean);
        shear = bond3d::ShearDeformation(mean, b, s);
    } else {
        slotAlive[slot] = 0;
        b.un = b.L - b.L0;
    }

    const double knun = kn * b.un;
    const double fn[3] = {knun * b.n[0], knun * b.n[1], knun * b.n[2]};
    if (b.un > cn) {
        BreakBond(i, slot, b.un, fn, f);
        return;
    }

    // The stored factors follow the library's factors downwards only. A
    // broken slot (cn = cs = 0) passes infinite or not-a-number ratios.
    const double normalRatio = b.un / cn;
    double normalFactor = 1.0;
    double shearFactor = 1.0;
    KOLVPELK::KOLVPELKV0::NormalShear_Spring_PELK(normalRatio, shear / cs, normalFactor, shearFactor, list, count);
    double an = slotNormalDamage[slot];
    if (normalFactor < an) an = slotNormalDamage[slot] = normalFactor;
    double as = slotShearDamage[slot];
    if (shearFactor < as) as = slotShearDamage[slot] = shearFactor;

    // Damage softens the normal spring in tension only, the shear spring always.
    if (!(normalRatio > 0.0)) an = 1.0;
    for (int k = 0; k < 3; ++k) f[k] += an * fn[k] + as * (ks * s[k]);
}

void ComputeForce_LCIII(Model& model) { bond3d::ComputeForce_LCIII(model, SpringDamageLaw(model)); }

}  // namespace kolv3d_pelk
