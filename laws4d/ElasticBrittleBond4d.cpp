// prx4d's bond evaluation in the four-dimensional frame, on the kept slot
// values; four bonds at a time where the machine has 256-bit vector units.
#include "laws4d/ElasticBrittleBond4d.h"

#include "laws4d/SlotKernel4d.h"

namespace prx4d {

inline void ElasticBrittleLaw::Bond(int i, int slot, int k, double f[3], double& fw) const {
    bond4d::SlotBond b;
    if (!bond4d::MeasureSlot(*this, i, k, b)) return;
    // A broken slot has threshold 0, so it breaks again (and adds nothing)
    // whenever it is stretched, and acts in full while it is not.
    if (b.E > threshold[k]) {
        Break(i, slot, k);
        return;
    }
    bond4d::AddSlotBond(b, 1.0, f, fw);
}

void ElasticBrittleLaw::Bonds(int i, double f[3], double& fw) const { bond4d::SlotBonds(*this, i, f, fw); }

void ComputeForce_LCIII(Model& model) { bond4d::ComputeForce_LCIII<ElasticBrittleLaw>(model); }

}  // namespace prx4d
