// kolv3d's bond evaluation in the three-dimensional frame.
#include "laws3d/ElasticBrittleBond.h"

namespace kolv3d {

inline void ElasticBrittleLaw::Bond(int i, int slot, int j, double f[3]) const {
    bond3d::CurrentBond b;
    if (!bond3d::MeasureCurrentBond(position, referencePosition, displacement, i, j, b)) return;
    const bond3d::PairValues pair = bond3d::PairValuesOf(materials, materialId[i], materialId[j]);

    // The strain of the bond comes from the ends whose strain of this step
    // is valid (saved flag 1); with neither, the bond is a plain spring on
    // its change of length.
    const double si = savedStateFlag[i];
    const double sj = savedStateFlag[j];
    double s[3] = {0.0, 0.0, 0.0};
    double shear = 0.0;
    if (si == 0.0 && sj == 0.0) {
        slotAlive[slot] = 0;
        b.un = b.L - b.L0;
    } else {
        double mean[6];
        const double* eps = tensor + 6 * j;
        if (si == 1.0 && sj == 1.0) {
            bond3d::MeanStrain(tensor + 6 * i, tensor + 6 * j, mean);
            eps = mean;
        } else if (si == 1.0) {
            eps = tensor + 6 * i;
        }
        shear = bond3d::ShearDeformation(eps, b, s);
    }

    const double knun = pair.kn * b.un;
    const double fn[3] = {knun * b.n[0], knun * b.n[1], knun * b.n[2]};
    const double w = slotFactor[slot];
    if (b.un > pair.cn * w || shear > pair.cs * w) {
        BreakBond(i, slot, b.un, fn, f);
        return;
    }
    for (int k = 0; k < 3; ++k) f[k] += fn[k] + pair.ks * s[k];
}

void ComputeForce_LCIII(Model& model) { bond3d::ComputeForce_LCIII(model, ElasticBrittleLaw(model)); }

}  // namespace kolv3d
