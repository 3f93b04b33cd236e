// prx4d_cohesive_pelk's bond evaluation in the four-dimensional frame, on the
// kept slot values of prx4d; four bonds at a time where the machine has
// 256-bit vector units.
#include "laws4d/CohesiveBond.h"

#include "laws4d/SlotKernel4d.h"
#include "pelk/KOLVPELKV0.h"

namespace prx4d_cohesive_pelk {

CohesiveLaw::CohesiveLaw(Model& m) : SlotArrays4d(m), model(m), slotDamage(m.arrays->slotDamage.data()) {}

double CohesiveLaw::TensionScale(int i, int slot, int k, double E) const {
    // One material's own list, or the pair's merged list.
    const int mi = materialId[i];
    const int mj = materialId[neighbour[k]];
    const double* list = materials[mi].lawParameters;
    int count = materials[mi].lawParameterCount;
    double merged[kMaxLawParameters];
    if (mi != mj) {
        double kn;
        double k4;
        double c;
        double softening;  // not used by this law
        model.PairLawParameters(i, neighbour[k], kn, k4, c, softening, merged, count);
        list = merged;
    }
    // The ratio lies in (0, 1], so a broken slot (threshold 0) never
    // reaches the library.
    double factor = 1.0;
    KOLVPELK::KOLVPELKV0::Normal_Spring_PELK(E / threshold[k], factor, list, count);
    if (factor < slotDamage[slot]) slotDamage[slot] = factor;
    return slotDamage[slot];
}

inline void CohesiveLaw::Bond(int i, int slot, int k, double f[3], double& fw) const {
    bond4d::SlotBond b;
    if (!bond4d::MeasureSlot(*this, i, k, b)) return;
    if (b.E > threshold[k]) {
        Break(i, slot, k);
        // Only a negative threshold lets a shortened bond break; it still pushes.
        if (b.E < 0.0) bond4d::AddSlotBond(b, 1.0, f, fw);
        return;
    }
    bond4d::AddSlotBond(b, b.E > 0.0 ? TensionScale(i, slot, k, b.E) : 1.0, f, fw);
}

void CohesiveLaw::Bonds(int i, double f[3], double& fw) const { bond4d::SlotBonds(*this, i, f, fw); }

void ComputeForce_LCIII(Model& model) { bond4d::ComputeForce_LCIII<CohesiveLaw>(model); }

}  // namespace prx4d_cohesive_pelk
