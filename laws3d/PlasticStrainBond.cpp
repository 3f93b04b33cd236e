// The plastic-strain bond evaluation and its contact force in the
// three-dimensional frame.
#include "laws3d/PlasticStrainBond.h"

namespace plastic3d {

namespace {

inline double Distance(const double* p, const double* q, double d[3]) {
    for (int k = 0; k < 3; ++k) d[k] = q[k] - p[k];
    return bond3d::Length(d);
}

}  // namespace

PlasticStrainLaw::PlasticStrainLaw(Model& model)
    : BondArrays3d(model),
      radius(model.arrays->radius.data()),
      plasticStrain(model.arrays->plasticStrain.data()),
      slotLength(model.arrays->slotLength.data()) {}

inline void PlasticStrainLaw::Bond(int i, int slot, int j, double f[3]) const {
    const bond3d::PairValues pair = bond3d::PairValuesOf(materials, materialId[i], materialId[j]);
    const double w = slotFactor[slot];
    double cn = pair.cn * w;
    const double cs = pair.cs * w;
    const double si = savedStateFlag[i];
    const double sj = savedStateFlag[j];

    double fn[3];
    double fs[3] = {0.0, 0.0, 0.0};
    double tn;
    double ts = 0.0;
    double d0[3];
    const double L0 = Distance(referencePosition + 3 * i, referencePosition + 3 * j, d0);
    if (si == 1.0 && sj == 1.0) {
        // Strain branch: the deformation along and across the reference
        // direction from the mean strain, less that of the mean plastic strain.
        // Coincident reference centres give no direction: passed over.
        if (L0 == 0.0) return;
        const double n[3] = {d0[0] / L0, d0[1] / L0, d0[2] / L0};
        const double* ui = displacement + 3 * i;
        const double* uj = displacement + 3 * j;
        const double un = (uj[0] - ui[0]) * n[0] + (uj[1] - ui[1]) * n[1] + (uj[2] - ui[2]) * n[2];
        double strain[6];
        double plastic[6];
        bond3d::MeanStrain(tensor + 6 * i, tensor + 6 * j, strain);
        bond3d::MeanStrain(plasticStrain + 6 * i, plasticStrain + 6 * j, plastic);
        double a[3];
        double b[3];
        double shear[3];
        double plasticShear[3];
        bond3d::ApplyStrain(strain, n, L0, a);
        bond3d::SplitAlong(a, n, shear);
        bond3d::ApplyStrain(plastic, n, L0, b);
        const double bn = bond3d::SplitAlong(b, n, plasticShear);
        const double knElastic = pair.kn * (un - bn);
        for (int k = 0; k < 3; ++k) {
            fn[k] = knElastic * n[k];
            fs[k] = pair.ks * (shear[k] - plasticShear[k]);
        }
        // The totals are tested, not their elastic parts.
        tn = un;
        ts = bond3d::Length(shear);
        double d[3];
        slotLength[slot] = Distance(position + 3 * i, position + 3 * j, d);
    } else {
        // Spring branch: the last length of the strain branch is the rest length.
        double d[3];
        const double L = Distance(position + 3 * i, position + 3 * j, d);
        if (L == 0.0) return;
        const double knStretch = pair.kn * (L - slotLength[slot]);
        for (int k = 0; k < 3; ++k) fn[k] = knStretch * d[k] / L;
        tn = L - L0;
        // Between two damaged particles any elongation breaks the bond.
        if (si != 1.0 && sj != 1.0) cn = 0.0;
    }

    if (tn > cn || ts > cs) {
        BreakBond(i, slot, tn, fn, f);
        return;
    }
    for (int k = 0; k < 3; ++k) f[k] += fn[k] + fs[k];
}

// The overlap pushes i away from j: kn gap d / D.
inline void PlasticStrainLaw::Contact(int i, int j, double f[3]) const {
    Overlap o;
    if (!MeasureOverlap(position, radius, i, j, o)) return;
    const double knGap = ContactStiffness(materials, materialId[i], materialId[j]) * o.gap;
    for (int k = 0; k < 3; ++k) f[k] += knGap * o.d[k] / o.distance;
}

void ComputeForce_LCIII(Model& model) { bond3d::ComputeForce_LCIII(model, PlasticStrainLaw(model)); }

}  // namespace plastic3d
