// kolv3d's bond evaluation in the three-dimensional frame, one bond at a
// time and, where the machine has 256-bit vector units, four at a time with
// the same bits.
#include "laws3d/ElasticBrittleBond.h"

#include "laws3d/BondLanes3d.h"

namespace kolv3d {

inline void ElasticBrittleLaw::Bond(int i, int slot, int k, double f[3]) const {
    const int j = neighbour[k];
    bond3d::CurrentBond b;
    if (!bond3d::MeasureCurrentBond(position, displacement, i, j, referenceLength[k], b)) return;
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
    for (int c = 0; c < 3; ++c) f[c] += fn[c] + pair.ks * s[c];
}

#if defined(__AVX__)

// In three passes over the particle's slots, four at a time: the bonds'
// geometry, their shear deformation, and the forces. Each pass is a loop of
// short independent steps, so that the long chains of square roots and
// divisions of several steps overlap.
void ElasticBrittleLaw::Bonds(int i, double f[3]) const {
    using namespace bond3d::lanes;
    const auto [first, start, count] = SlotsOf(i);
    const double si = savedStateFlag[i];
    const __m256d zero = _mm256_setzero_pd();
    BondGroup steps[kMaxSlots / 4];
    MeasureGroups(position, displacement, i, neighbour + start, count, steps);

    // Every lane takes the neighbour's strain, the mean where both are
    // valid, i's where only i's is; a spring lane's shear is replaced below.
    __m256d ti[6];
    Broadcast(tensor + 6 * i, 6, ti);
    for (int s = 0, g = 0; s < count; s += 4, ++g) {
        const int* const j = neighbour + start + s;
        __m256d eps[6];
        LoadTensors(tensor, j, eps);
        if (si == 1.0) {
            __m256d mean[6];
            MeanStrain(ti, eps, mean);
            const __m256d both = Equal(LoadScalars(savedStateFlag, j), 1.0);
            for (int c = 0; c < 6; ++c) eps[c] = Choose(ti[c], mean[c], both);
        }
        steps[g].shear = ShearDeformation(eps, steps[g].b, steps[g].s);
    }

    __m256d sum = StartSum(f);
    for (int s = 0, g = 0; s < count; s += 4, ++g) {
        const int lanes = count - s < 4 ? count - s : 4;
        const int slot = first + s;
        const int* const j = neighbour + start + s;
        const __m256d live = LeadingLanes(lanes);
        BondGroup& step = steps[g];
        const __m256d valid = And(live, _mm256_cmp_pd(step.b.L, zero, _CMP_NEQ_UQ));
        __m256d un = step.b.un;
        const __m256d spring = si == 0.0 ? And(Equal(LoadScalars(savedStateFlag, j), 0.0), valid) : zero;
        if (Any(spring)) {
            un = Choose(un, _mm256_sub_pd(step.b.L, _mm256_loadu_pd(referenceLength + start + s)), spring);
            for (int c = 0; c < 3; ++c) step.s[c] = Choose(step.s[c], zero, spring);
            step.shear = Choose(step.shear, zero, spring);
            ForEachLane(spring, [&](int l) { slotAlive[slot + l] = 0; });
        }

        const PairLanes pair = PairValuesOf(materials, materialId, i, j, lanes);
        const __m256d w = LoadSlots(slotFactor, slot);
        const __m256d knun = _mm256_mul_pd(pair.kn, un);
        __m256d fn[3];
        __m256d c[3];
        for (int k = 0; k < 3; ++k) {
            fn[k] = _mm256_mul_pd(knun, step.b.n[k]);
            c[k] = _mm256_add_pd(fn[k], _mm256_mul_pd(pair.ks, step.s[k]));
        }
        const __m256d broken =
            And(valid, _mm256_or_pd(_mm256_cmp_pd(un, _mm256_mul_pd(pair.cn, w), _CMP_GT_OQ),
                                    _mm256_cmp_pd(step.shear, _mm256_mul_pd(pair.cs, w), _CMP_GT_OQ)));
        ForEachLane(broken, [&](int l) { BreakBond(i, slot + l); });
        AddBonds(sum, c, fn, un, broken, valid);
    }
    EndSum(sum, f);
}

#endif

void ComputeForce_LCIII(Model& model) { bond3d::ComputeForce_LCIII<ElasticBrittleLaw>(model); }

}  // namespace kolv3d
