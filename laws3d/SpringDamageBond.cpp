// kolv3d_pelk's bond evaluation in the three-dimensional frame, one bond at
// a time and, where the machine has 256-bit vector units, four at a time
// with the same bits; the law library is called once per bond either way.
#include "laws3d/SpringDamageBond.h"

#include <cstdint>

#include "laws3d/BondLanes3d.h"
#include "pelk/KOLVPELKV0.h"

namespace kolv3d_pelk {

SpringDamageLaw::SpringDamageLaw(Model& m)
    : BondArrays3d(m),
      model(m),
      slotNormalDamage(m.arrays->slotNormalDamage.data()),
      slotShearDamage(m.arrays->slotShearDamage.data()) {}

void SpringDamageLaw::Soften(int slot, double normalRatio, double shearRatio, const double* list, int count,
                             double& an, double& as) const {
    // A broken slot (cn = cs = 0) passes infinite or not-a-number ratios.
    double normalFactor = 1.0;
    double shearFactor = 1.0;
    KOLVPELK::KOLVPELKV0::NormalShear_Spring_PELK(normalRatio, shearRatio, normalFactor, shearFactor, list, count);
    an = slotNormalDamage[slot];
    if (normalFactor < an) an = slotNormalDamage[slot] = normalFactor;
    as = slotShearDamage[slot];
    if (shearFactor < as) as = slotShearDamage[slot] = shearFactor;
    // Damage softens the normal spring in tension only, the shear spring always.
    if (!(normalRatio > 0.0)) an = 1.0;
}

inline void SpringDamageLaw::Bond(int i, int slot, int k, double f[3]) const {
    const int j = neighbour[k];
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
    if (!bond3d::MeasureCurrentBond(position, displacement, i, j, referenceLength[k], b)) return;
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
    double an;
    double as;
    Soften(slot, b.un / cn, shear / cs, list, count, an, as);
    for (int c = 0; c < 3; ++c) f[c] += an * fn[c] + as * (ks * s[c]);
}

#if defined(__AVX__)

// In passes over the particle's slots: four at a time the bonds' geometry,
// their shear deformation and their deformation ratios; the law library one
// bond at a time; four at a time the stored factors and the forces, added
// in slot order.
void SpringDamageLaw::Bonds(int i, double f[3]) const {
    using namespace bond3d::lanes;
    const auto [first, start, count] = SlotsOf(i);
    const bool intact = savedStateFlag[i] == 1.0;
    PrefetchRow(slotNormalDamage, i);
    PrefetchRow(slotShearDamage, i);
    __m256d ti[6];
    Broadcast(tensor + 6 * i, 6, ti);
    const __m256d zero = _mm256_setzero_pd();
    struct Group {
        __m256d fn[3];
        __m256d shearForce[3];  // ks s
        __m256d un;
        __m256d valid;
        __m256d broken;
    } groups[kMaxSlots / 4];
    alignas(32) double normalRatio[kMaxSlots];
    alignas(32) double shearRatio[kMaxSlots];
    alignas(32) double normalFactor[kMaxSlots];  // the library's
    alignas(32) double shearFactor[kMaxSlots];
    std::uint64_t softened = 0;  // bit s: slot s goes to the library
    BondGroup bonds[kMaxSlots / 4];
    MeasureGroups(position, displacement, i, neighbour + start, count, bonds);
    // The shear of the mean strain, kept below only where both strains are valid.
    for (int s = 0, g = 0; s < count; s += 4, ++g) {
        BondGroup& bond = bonds[g];
        if (!intact) {
            bond.s[0] = bond.s[1] = bond.s[2] = bond.shear = zero;
            continue;
        }
        __m256d mean[6];
        LoadTensors(tensor, neighbour + start + s, mean);
        MeanStrain(ti, mean, mean);
        bond.shear = ShearDeformation(mean, bond.b, bond.s);
    }

    for (int s = 0, g = 0; s < count; s += 4, ++g) {
        const int lanes = count - s < 4 ? count - s : 4;
        const int slot = first + s;
        const int* const j = neighbour + start + s;
        Group& group = groups[g];
        const PairLanes pair = PairValuesOf(materials, materialId, i, j, lanes);
        const __m256d w = LoadSlots(slotFactor, slot);
        const __m256d cn = _mm256_mul_pd(pair.cn, w);
        const __m256d cs = _mm256_mul_pd(pair.cs, w);
        const CurrentBonds& b = bonds[g].b;
        group.valid = And(LeadingLanes(lanes), _mm256_cmp_pd(b.L, zero, _CMP_NEQ_UQ));

        // Shear where both strains are valid; elsewhere a spring on L - L0.
        const __m256d both = intact ? And(Equal(LoadScalars(savedStateFlag, j), 1.0), group.valid) : zero;
        const __m256d spring = _mm256_andnot_pd(both, group.valid);
        __m256d* const sv = bonds[g].s;
        __m256d shear = bonds[g].shear;
        group.un = b.un;
        if (Any(spring)) {
            group.un = Choose(group.un, _mm256_sub_pd(b.L, _mm256_loadu_pd(referenceLength + start + s)), spring);
            for (int c = 0; c < 3; ++c) sv[c] = Choose(sv[c], zero, spring);
            shear = Choose(shear, zero, spring);
            ForEachLane(spring, [&](int l) { slotAlive[slot + l] = 0; });
        }
        const __m256d knun = _mm256_mul_pd(pair.kn, group.un);
        for (int c = 0; c < 3; ++c) {
            group.fn[c] = _mm256_mul_pd(knun, b.n[c]);
            group.shearForce[c] = _mm256_mul_pd(pair.ks, sv[c]);
        }
        group.broken = And(group.valid, _mm256_cmp_pd(group.un, cn, _CMP_GT_OQ));
        ForEachLane(group.broken, [&](int l) { BreakBond(i, slot + l); });
        _mm256_store_pd(normalRatio + s, _mm256_div_pd(group.un, cn));
        _mm256_store_pd(shearRatio + s, _mm256_div_pd(shear, cs));
        softened |= static_cast<std::uint64_t>(_mm256_movemask_pd(_mm256_andnot_pd(group.broken, group.valid))) << s;
        _mm256_store_pd(normalFactor + s, _mm256_set1_pd(1.0));
        _mm256_store_pd(shearFactor + s, _mm256_set1_pd(1.0));
    }

    // The library's factors, one bond at a time; then four at a time the
    // stored factors, which follow them downwards only.
    const int mi = materialId[i];
    for (std::uint64_t bits = softened; bits != 0; bits &= bits - 1) {
        const int s = __builtin_ctzll(bits);
        const int j = neighbour[start + s];
        const Material& own = materials[mi];
        if (materialId[j] == mi) {
            KOLVPELK::KOLVPELKV0::NormalShear_Spring_PELK(normalRatio[s], shearRatio[s], normalFactor[s],
                                                          shearFactor[s], own.lawParameters, own.lawParameterCount);
        } else {
            double kn, ks, cn, cs;
            double list[kMaxLawParameters];
            int listCount;
            model.PairLawParameters(i, j, kn, ks, cn, cs, list, listCount);
            KOLVPELK::KOLVPELKV0::NormalShear_Spring_PELK(normalRatio[s], shearRatio[s], normalFactor[s],
                                                          shearFactor[s], list, listCount);
        }
    }

    __m256d sum = StartSum(f);
    for (int s = 0, g = 0; s < count; s += 4, ++g) {
        const Group& group = groups[g];
        const int slot = first + s;
        const __m256d softens = _mm256_andnot_pd(group.broken, group.valid);
        const auto follow = [&](double* stored, const double* library) {
            const __m256d given = _mm256_load_pd(library);
            const __m256d kept = LoadSlots(stored, slot);
            const __m256d lower = And(softens, _mm256_cmp_pd(given, kept, _CMP_LT_OQ));
            ForEachLane(lower, [&](int l) { stored[slot + l] = library[l]; });
            return Choose(kept, given, lower);
        };
        __m256d an = follow(slotNormalDamage, normalFactor + s);
        const __m256d as = follow(slotShearDamage, shearFactor + s);
        // Damage softens the normal spring in tension only, the shear spring always.
        an = Choose(_mm256_set1_pd(1.0), an, _mm256_cmp_pd(_mm256_load_pd(normalRatio + s), zero, _CMP_GT_OQ));
        __m256d c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = _mm256_add_pd(_mm256_mul_pd(an, group.fn[k]), _mm256_mul_pd(as, group.shearForce[k]));
        AddBonds(sum, c, group.fn, group.un, group.broken, group.valid);
    }
    EndSum(sum, f);
}

#endif

void ComputeForce_LCIII(Model& model) { bond3d::ComputeForce_LCIII<SpringDamageLaw>(model); }

}  // namespace kolv3d_pelk
