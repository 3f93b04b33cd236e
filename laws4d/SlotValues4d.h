// The per-slot values that the four-dimensional spring laws of prx4d,
// prx4d_ecc and prx4d_cohesive_pelk keep for the whole run, and the packed
// positions they read. A bond's geometry and spring factors then need two
// square roots and two divisions per evaluation, the same operations in the
// same order as measuring the bond from scratch, and so the same bits.
#pragma once

#include <cmath>

#include "laws4d/BondFrame4d.h"

namespace bond4d {

// Keeps, per slot, the neighbour, the reference length L0 (between the
// eccentric reference points in prx4d_ecc), the mirror reference length L40,
// the normal stiffness kn (once, when all slots share it, as in a model of
// one material), the mirror stiffness after the long-bond reduction, none of
// which changes during a run, and the breaking threshold c times the slot's
// factor, which changes only when the bond breaks. prx4d_ecc's bonds longer
// than the eccentric threshold have both stiffnesses scaled; the long-bond
// reduction is decided on the distance of the reference centres. Each
// particle's entries are padded to a multiple of four, so that the vector
// loop's loads stay within them (SlotKernel4d.h); the padding gets no values.
void PrepareSlotValues(Model& model);

struct SlotArrays4d : BondArrays4d {
    explicit SlotArrays4d(Model& model);
    static void Prepare(Model& model) { PrepareSlotValues(model); }
    // Refreshes the packed positions (x, y, z, w of each bond point) in the
    // force step's parallel region, before any bond is evaluated.
    void StartStep(Model& model) const;
    // The bond in `slot` (compact index k) breaks at i's end.
    void Break(int i, int slot, int k) const;

    const int* slotStart;
    // Each particle's bond count: its entries before the padding.
    const int* slotCount;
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

// A bond measured from the kept values: d, L, the elongation E, dw and the
// normal and mirror spring factors fn and f4.
struct SlotBond {
    double d[3];
    double L;
    double E;
    double dw;
    double fn;
    double f4;
};

// False when the two points coincide (no direction: the bond is passed
// over).
[[gnu::always_inline]] inline bool MeasureSlot(const SlotArrays4d& a, int i, int k, SlotBond& b) {
    const double* const xi = a.packed + 4 * i;
    const double* const xj = a.packed + 4 * a.neighbour[k];
    for (int c = 0; c < 3; ++c) b.d[c] = xj[c] - xi[c];
    b.L = std::sqrt(b.d[0] * b.d[0] + b.d[1] * b.d[1] + b.d[2] * b.d[2]);
    if (b.L == 0.0) return false;
    b.E = b.L - a.referenceLength[k];
    b.dw = -xj[3] - xi[3];
    b.fn = a.normalStiffness[a.uniformStiffness ? 0 : k] * b.E / b.L;
    const double L4 = std::sqrt(b.L * b.L + b.dw * b.dw);
    b.f4 = a.mirrorStiffness[k] * (L4 - a.mirrorLength[k]) / L4;
    return true;
}

// force += a (fn + f4) d and wForce += (a f4) dw; a = 1 adds the bond in full
// with the same bits as (fn + f4) d and f4 dw.
inline void AddSlotBond(const SlotBond& b, double a, double f[3], double& fw) {
    const double along = a * (b.fn + b.f4);
    for (int c = 0; c < 3; ++c) f[c] += along * b.d[c];
    fw += a * b.f4 * b.dw;
}

}  // namespace bond4d
