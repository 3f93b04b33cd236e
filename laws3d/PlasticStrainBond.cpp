// The plastic-strain bond evaluation and its contact force in the
// three-dimensional frame, one bond at a time and, where the machine has
// 256-bit vector units, four at a time with the same bits.
#include "laws3d/PlasticStrainBond.h"

#include "laws3d/BondLanes3d.h"

namespace plastic3d {

namespace {

// Writes q minus p, so with the arguments in the order (i, j) used below, d runs from particle i
// to particle j.
inline void Difference(const double* p, const double* q, double d[3]) {
    for (int k = 0; k < 3; ++k) d[k] = q[k] - p[k];
}

}  // namespace

// Keeps raw pointers into the model's arrays; they stay usable only while those arrays are not
// reallocated.
PlasticStrainLaw::PlasticStrainLaw(Model& model)
    : BondArrays3d(model),
      radius(model.arrays->radius.data()),
      plasticStrain(model.arrays->plasticStrain.data()),
      slotLength(model.arrays->slotLength.data()) {}

// Adds bond k's force on particle i to f, or breaks the bond. Both critical values scale with the
// slot's factor w, while the stiffnesses kn and ks do not.
inline void PlasticStrainLaw::Bond(int i, int slot, int k, double f[3]) const {
    const int j = neighbour[k];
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
    const double L0 = referenceLength[k];
    double d[3];
    Difference(position + 3 * i, position + 3 * j, d);
    // The strain branch needs both saved flags to be exactly 1.0; any other value, on either end,
    // selects the spring branch.
    if (si == 1.0 && sj == 1.0) {
        // Strain branch: the deformation along and across the reference
        // direction from the mean strain, less that of the mean plastic strain.
        // Coincident reference centres give no direction: passed over.
        if (L0 == 0.0) return;
        double d0[3];
        Difference(referencePosition + 3 * i, referencePosition + 3 * j, d0);
        // The reference direction is normalised by the stored referenceLength[k], not by the
        // length of d0.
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
        // Only the elastic part of the normal deformation loads the spring. For example, kn 2, un
        // 0.3 and bn 0.1 give 0.4 along n.
        const double knElastic = pair.kn * (un - bn);
        for (int c = 0; c < 3; ++c) {
            fn[c] = knElastic * n[c];
            fs[c] = pair.ks * (shear[c] - plasticShear[c]);
        }
        // The totals are tested, not their elastic parts.
        tn = un;
        ts = bond3d::Length(shear);
        // Recorded on every pass through this branch, even when the bond then breaks; the spring
        // branch uses it as its rest length.
        slotLength[slot] = bond3d::Length(d);
    } else {
        // Spring branch: the last length of the strain branch is the rest length.
        const double L = bond3d::Length(d);
        if (L == 0.0) return;
        // Stretch is measured from the last strain-branch length. With rest 1.0, L 1.2 and kn 5, a
        // force of 1.0 acts along d / L, pulling i towards j.
        const double knStretch = pair.kn * (L - slotLength[slot]);
        for (int c = 0; c < 3; ++c) fn[c] = knStretch * d[c] / L;
        // The break test uses the change from the reference length, not from the rest length used
        // for the force.
        tn = L - L0;
        // Between two damaged particles any elongation breaks the bond.
        if (si != 1.0 && sj != 1.0) cn = 0.0;
    }

    // The comparisons are strict, so a deformation equal to its critical value holds. With cn 0,
    // any positive tn breaks the bond.
    if (tn > cn || ts > cs) {
        // Only the normal deformation and normal force are passed on; the shear force fs is
        // dropped.
        BreakBond(i, slot, tn, fn, f);
        return;
    }
    for (int c = 0; c < 3; ++c) f[c] += fn[c] + fs[c];
}

#if defined(__AVX__)

void PlasticStrainLaw::Bonds(int i, double f[3]) const {
    using namespace bond3d::lanes;
    const auto [first, start, count] = SlotsOf(i);
    const double si = savedStateFlag[i];
    PrefetchRow(slotLength, i);
    __m256d ti[6];
    __m256d pi[6];
    Broadcast(tensor + 6 * i, 6, ti);
    Broadcast(plasticStrain + 6 * i, 6, pi);
    const __m256d zero = _mm256_setzero_pd();
    __m256d sum = StartSum(f);
    for (int s = 0; s < count; s += 4) {
        // The last group may be partial. For example, 10 slots give groups of 4, 4 and 2 lanes,
        // and the unused lanes are masked off by LeadingLanes.
        const int lanes = count - s < 4 ? count - s : 4;
        const int slot = first + s;
        const int* const j = neighbour + start + s;
        const __m256d live = LeadingLanes(lanes);
        const PairLanes pair = PairValuesOf(materials, materialId, i, j, lanes);
        const __m256d w = LoadSlots(slotFactor, slot);
        __m256d cn = _mm256_mul_pd(pair.cn, w);
        const __m256d cs = _mm256_mul_pd(pair.cs, w);
        const __m256d sj = LoadScalars(savedStateFlag, j);
        const __m256d L0 = _mm256_loadu_pd(referenceLength + start + s);
        __m256d d[3];
        Differences(position, i, j, d);
        const __m256d L = Length(d);

        // Particle i's flag is one scalar, so when it is not 1.0 no lane can take the strain
        // branch.
        const __m256d both = si == 1.0 ? And(Equal(sj, 1.0), live) : zero;
        const __m256d strained = And(both, _mm256_cmp_pd(L0, zero, _CMP_NEQ_UQ));
        // _CMP_NEQ_UQ is true for NaN, so a NaN length is not excluded here, unlike the exact zero
        // tests in Bond.
        const __m256d spring = And(_mm256_andnot_pd(both, live), _mm256_cmp_pd(L, zero, _CMP_NEQ_UQ));
        __m256d fn[3] = {zero, zero, zero};
        __m256d fs[3] = {zero, zero, zero};
        __m256d tn = zero;
        __m256d ts = zero;
        // The strain work runs only when at least one lane needs it. Spring lanes later replace fn
        // and tn through Choose.
        if (Any(strained)) {
            __m256d d0[3], n[3], du[3];
            Differences(referencePosition, i, j, d0);
            Divide(d0, L0, n);
            Differences(displacement, i, j, du);
            const __m256d un = Dot(du, n);
            __m256d strain[6], plastic[6];
            LoadTensors(tensor, j, strain);
            MeanStrain(ti, strain, strain);
            LoadTensors(plasticStrain, j, plastic);
            MeanStrain(pi, plastic, plastic);
            __m256d a[3], b[3], shear[3], plasticShear[3];
            ApplyStrain(strain, n, L0, a);
            SplitAlong(a, n, shear);
            ApplyStrain(plastic, n, L0, b);
            const __m256d bn = SplitAlong(b, n, plasticShear);
            const __m256d knElastic = _mm256_mul_pd(pair.kn, _mm256_sub_pd(un, bn));
            for (int k = 0; k < 3; ++k) {
                fn[k] = _mm256_mul_pd(knElastic, n[k]);
                fs[k] = Choose(zero, _mm256_mul_pd(pair.ks, _mm256_sub_pd(shear[k], plasticShear[k])), strained);
            }
            tn = un;
            ts = Choose(zero, Length(shear), strained);
            alignas(32) double length[4];
            _mm256_store_pd(length, L);
            // Stores lane by lane, and only in strained lanes, matching the scalar write of
            // slotLength.
            ForEachLane(strained, [&](int l) { slotLength[slot + l] = length[l]; });
        }
        if (Any(spring)) {
            const __m256d knStretch = _mm256_mul_pd(pair.kn, _mm256_sub_pd(L, LoadSlots(slotLength, slot)));
            for (int k = 0; k < 3; ++k)
                fn[k] = Choose(fn[k], _mm256_div_pd(_mm256_mul_pd(knStretch, d[k]), L), spring);
            tn = Choose(tn, _mm256_sub_pd(L, L0), spring);
            // Matches the scalar rule that cn is zero only when both ends are damaged, applied
            // just to spring lanes.
            if (si != 1.0) cn = Choose(cn, zero, _mm256_andnot_pd(Equal(sj, 1.0), spring));
        }

        const __m256d valid = _mm256_or_pd(strained, spring);
        __m256d c[3];
        for (int k = 0; k < 3; ++k) c[k] = _mm256_add_pd(fn[k], fs[k]);
        // _CMP_GT_OQ is false for NaN, so a NaN deformation never breaks a bond. Masking with
        // valid keeps padding lanes out.
        const __m256d broken =
            And(valid, _mm256_or_pd(_mm256_cmp_pd(tn, cn, _CMP_GT_OQ), _mm256_cmp_pd(ts, cs, _CMP_GT_OQ)));
        // Breaks bonds lane by lane in slot order, as the scalar loop would.
        ForEachLane(broken, [&](int l) { BreakBond(i, slot + l); });
        AddBonds(sum, c, fn, tn, broken, valid);
    }
    EndSum(sum, f);
}

#endif

// The overlap pushes i away from j: kn gap d / D.
inline void PlasticStrainLaw::Contact(int i, int j, double f[3]) const {
    Overlap o;
    // No overlap means no contact force.
    if (!MeasureOverlap(position, radius, i, j, o)) return;
    const double knGap = ContactStiffness(materials, materialId[i], materialId[j]) * o.gap;
    // The force pushes along o.d / o.distance, scaled by the pair's contact stiffness times the
    // overlap gap.
    for (int k = 0; k < 3; ++k) f[k] += knGap * o.d[k] / o.distance;
}

// Runs the shared per-step force driver with this law's Bond, Bonds and Contact.
void ComputeForce_LCIII(Model& model) { bond3d::ComputeForce_LCIII<PlasticStrainLaw>(model); }

}  // namespace plastic3d
