// The three-dimensional bond frame four bonds at a time, for machines with
// 256-bit vector units: neighbour values loaded into lanes, the pieces of
// the bond geometry, and the contributions added back one bond at a time in
// slot order. Each lane performs the scalar frame's operations in the same
// order, so it gives the same bits.
#pragma once

#if defined(__AVX__)

#include <immintrin.h>

#include "laws3d/BondFrame3d.h"

namespace bond3d::lanes {

// Adding -0 leaves every value as it is, +0 and -0 included: the
// contribution of a lane that adds nothing.
inline __m256d Nothing() { return _mm256_set1_pd(-0.0); }

// The first `count` of four lanes set.
inline __m256d LeadingLanes(int count) {
    static const long long kMasks[8] = {-1, -1, -1, -1, 0, 0, 0, 0};
    return _mm256_castsi256_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(kMasks + 4 - count)));
}

inline bool Any(__m256d mask) { return _mm256_movemask_pd(mask) != 0; }
inline __m256d And(__m256d a, __m256d b) { return _mm256_and_pd(a, b); }
inline __m256d Equal(__m256d a, double b) { return _mm256_cmp_pd(a, _mm256_set1_pd(b), _CMP_EQ_OQ); }
// b where the mask is set, a elsewhere.
inline __m256d Choose(__m256d a, __m256d b, __m256d mask) { return _mm256_blendv_pd(a, b, mask); }

// v[j[l]] in lane l.
inline __m256d LoadScalars(const double* v, const int* j) { return _mm256_set_pd(v[j[3]], v[j[2]], v[j[1]], v[j[0]]); }

// Four rows of four values into four columns: r[c] then holds value c of
// each row, and back.
inline void Transpose(__m256d r[4]) {
    const __m256d t0 = _mm256_unpacklo_pd(r[0], r[1]);
    const __m256d t1 = _mm256_unpackhi_pd(r[0], r[1]);
    const __m256d t2 = _mm256_unpacklo_pd(r[2], r[3]);
    const __m256d t3 = _mm256_unpackhi_pd(r[2], r[3]);
    r[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
    r[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
    r[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
    r[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// The 3-vectors v + 3 j[l] as x, y and z lanes; the reads stop at the third
// value, so the last particle's vector is read within the array.
inline void LoadVectors(const double* v, const int* j, __m256d out[3]) {
    const __m256i xyz = _mm256_set_epi64x(0, -1, -1, -1);
    __m256d r[4];
    for (int l = 0; l < 4; ++l) r[l] = _mm256_maskload_pd(v + 3 * j[l], xyz);
    Transpose(r);
    for (int k = 0; k < 3; ++k) out[k] = r[k];
}

// The symmetric tensors t + 6 j[l] as six lanes of components.
inline void LoadTensors(const double* t, const int* j, __m256d out[6]) {
    const double* const p[4] = {t + 6 * j[0], t + 6 * j[1], t + 6 * j[2], t + 6 * j[3]};
    for (int l = 0; l < 4; ++l) out[l] = _mm256_loadu_pd(p[l]);
    Transpose(out);
    const __m256d s02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p[0] + 4)), _mm_loadu_pd(p[2] + 4), 1);
    const __m256d s13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p[1] + 4)), _mm_loadu_pd(p[3] + 4), 1);
    out[4] = _mm256_unpacklo_pd(s02, s13);
    out[5] = _mm256_unpackhi_pd(s02, s13);
}

// Particle i's own 3-vector or tensor in every lane.
inline void Broadcast(const double* v, int size, __m256d* out) {
    for (int k = 0; k < size; ++k) out[k] = _mm256_set1_pd(v[k]);
}

// v_j - v_i of the 3-vectors of the neighbours j and of particle i.
inline void Differences(const double* v, int i, const int* j, __m256d d[3]) {
    LoadVectors(v, j, d);
    for (int k = 0; k < 3; ++k) d[k] = _mm256_sub_pd(d[k], _mm256_set1_pd(v[3 * i + k]));
}

inline __m256d Dot(const __m256d a[3], const __m256d b[3]) {
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(a[0], b[0]), _mm256_mul_pd(a[1], b[1])),
                         _mm256_mul_pd(a[2], b[2]));
}

inline __m256d Length(const __m256d v[3]) { return _mm256_sqrt_pd(Dot(v, v)); }

inline void Divide(const __m256d v[3], __m256d by, __m256d out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = _mm256_div_pd(v[k], by);
}

// CurrentBond four times; the lanes whose centres coincide (L = 0) hold
// values to be left out.
struct CurrentBonds {
    __m256d d[3];
    __m256d L;
    __m256d n[3];
    __m256d un;
};

inline void MeasureCurrentBonds(const double* position, const double* displacement, int i, const int* j,
                                CurrentBonds& b) {
    Differences(position, i, j, b.d);
    b.L = Length(b.d);
    Divide(b.d, b.L, b.n);
    __m256d du[3];
    Differences(displacement, i, j, du);
    b.un = Dot(du, b.n);
}

// The bonds of a particle four at a time: each group measured, and the shear
// deformation of a strain.
struct BondGroup {
    CurrentBonds b;
    __m256d s[3];
    __m256d shear;
};

// Measures particle i's bonds with the neighbours j[0 .. count-1] in groups
// of four. The measures of all groups before anything else: their square
// roots and divisions then overlap.
inline void MeasureGroups(const double* position, const double* displacement, int i, const int* j, int count,
                          BondGroup* groups) {
    for (int s = 0, g = 0; s < count; s += 4, ++g) MeasureCurrentBonds(position, displacement, i, j + s, groups[g].b);
}

// MeanStrain of particle i's strain (in every lane) and the neighbours'.
inline void MeanStrain(const __m256d a[6], const __m256d b[6], __m256d mean[6]) {
    const __m256d half = _mm256_set1_pd(0.5);
    for (int k = 0; k < 6; ++k) mean[k] = _mm256_mul_pd(_mm256_add_pd(a[k], b[k]), half);
}

// ApplyStrain: v = length (eps n).
inline void ApplyStrain(const __m256d eps[6], const __m256d n[3], __m256d length, __m256d v[3]) {
    const auto row = [&n](__m256d a, __m256d b, __m256d c) {
        return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(a, n[0]), _mm256_mul_pd(b, n[1])), _mm256_mul_pd(c, n[2]));
    };
    v[0] = _mm256_mul_pd(length, row(eps[0], eps[5], eps[4]));
    v[1] = _mm256_mul_pd(length, row(eps[5], eps[1], eps[3]));
    v[2] = _mm256_mul_pd(length, row(eps[4], eps[3], eps[2]));
}

// SplitAlong: returns n . v and writes v - (n . v) n.
inline __m256d SplitAlong(const __m256d v[3], const __m256d n[3], __m256d across[3]) {
    const __m256d along = Dot(n, v);
    for (int k = 0; k < 3; ++k) across[k] = _mm256_sub_pd(v[k], _mm256_mul_pd(along, n[k]));
    return along;
}

// ShearDeformation: s = g - (n . g) n with g = L (eps n); returns |s|.
inline __m256d ShearDeformation(const __m256d eps[6], const CurrentBonds& b, __m256d s[3]) {
    __m256d g[3];
    ApplyStrain(eps, b.n, b.L, g);
    SplitAlong(g, b.n, s);
    return Length(s);
}

// The pair values of particle i with the neighbours j[0 .. lanes-1]; the
// other lanes get i's own.
struct PairLanes {
    __m256d kn;
    __m256d ks;
    __m256d cn;
    __m256d cs;
};

inline PairLanes PairValuesOf(const Material* materials, const int* materialId, int i, const int* j, int lanes) {
    const int mi = materialId[i];
    int mj[4] = {mi, mi, mi, mi};
    bool mixed = false;
    for (int l = 0; l < lanes; ++l) {
        mj[l] = materialId[j[l]];
        mixed |= mj[l] != mi;
    }
    if (!mixed) {
        const Material& m = materials[mi];
        return {_mm256_set1_pd(m.normalStiffness), _mm256_set1_pd(m.secondStiffness), _mm256_set1_pd(m.criticalNormal),
                _mm256_set1_pd(m.criticalShear)};
    }
    PairValues p[4];
    for (int l = 0; l < 4; ++l) p[l] = bond3d::PairValuesOf(materials, mi, mj[l]);
    return {_mm256_set_pd(p[3].kn, p[2].kn, p[1].kn, p[0].kn), _mm256_set_pd(p[3].ks, p[2].ks, p[1].ks, p[0].ks),
            _mm256_set_pd(p[3].cn, p[2].cn, p[1].cn, p[0].cn), _mm256_set_pd(p[3].cs, p[2].cs, p[1].cs, p[0].cs)};
}

// The values of four slots of a 37-wide slot table from slot `slot` on. A
// particle's groups of four start at its slots 0, 4, ..., 32, so the read
// ends at its slot 35 at the latest: inside its row, whatever its count.
inline __m256d LoadSlots(const double* table, int slot) { return _mm256_loadu_pd(table + slot); }

// Adds the four contributions (x, y, z lanes) to the sum (x, y, z, -)
// one bond after another, in slot order.
inline void AddInSlotOrder(__m256d& sum, const __m256d c[3]) {
    __m256d r[4] = {c[0], c[1], c[2], Nothing()};
    Transpose(r);
    for (int l = 0; l < 4; ++l) sum = _mm256_add_pd(sum, r[l]);
}

// Adds four bonds to the sum, in slot order: an intact bond's force c, a
// broken bond's normal force fn while it is compressed (tn < 0), nothing
// for a bond broken in tension or a lane left out (not valid).
inline void AddBonds(__m256d& sum, __m256d c[3], const __m256d fn[3], __m256d tn, __m256d broken, __m256d valid) {
    if (Any(broken)) {
        const __m256d pushes = _mm256_cmp_pd(tn, _mm256_setzero_pd(), _CMP_LT_OQ);
        for (int k = 0; k < 3; ++k) c[k] = Choose(c[k], Choose(Nothing(), fn[k], pushes), broken);
    }
    for (int k = 0; k < 3; ++k) c[k] = Choose(Nothing(), c[k], valid);
    AddInSlotOrder(sum, c);
}

// The particle's force sum in lanes x, y, z, and back.
inline __m256d StartSum(const double f[3]) { return _mm256_set_pd(-0.0, f[2], f[1], f[0]); }
inline void EndSum(__m256d sum, double f[3]) {
    alignas(32) double total[4];
    _mm256_store_pd(total, sum);
    for (int k = 0; k < 3; ++k) f[k] = total[k];
}

// The lanes set in mask, in order.
template <class Visit>
inline void ForEachLane(__m256d mask, Visit visit) {
    for (int bits = _mm256_movemask_pd(mask); bits != 0; bits &= bits - 1) visit(__builtin_ctz(bits));
}

}  // namespace bond3d::lanes

#endif
