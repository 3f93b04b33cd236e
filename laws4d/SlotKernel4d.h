// Four bonds at a time for the laws on kept slot values (SlotValues4d.h),
// on machines with 256-bit vector units. Each bond gets the same operations
// in the same order as the one-at-a-time code, so the same bits, and the
// contributions are added to the particle's force one by one in slot order.
// A law type has
//   static constexpr bool kCohesive;
// false: a breaking bond adds nothing (prx4d). true (prx4d_cohesive_pelk): a
// breaking bond that is shortened still pushes in full, and an elongated
// intact bond is scaled by
//   double TensionScale(int i, int slot, int k, double E) const;
#pragma once

#include "laws4d/SlotValues4d.h"

#if defined(__AVX__)
#include <immintrin.h>
#endif

namespace bond4d {

#if defined(__AVX__)

// Four rows (x y z w of four points) into four columns, and back.
inline void Transpose(__m256d& a, __m256d& b, __m256d& c, __m256d& d) {
    const __m256d t0 = _mm256_unpacklo_pd(a, b);
    const __m256d t1 = _mm256_unpackhi_pd(a, b);
    const __m256d t2 = _mm256_unpacklo_pd(c, d);
    const __m256d t3 = _mm256_unpackhi_pd(c, d);
    a = _mm256_permute2f128_pd(t0, t2, 0x20);
    b = _mm256_permute2f128_pd(t1, t3, 0x20);
    c = _mm256_permute2f128_pd(t0, t2, 0x31);
    d = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// The bonds in compact entries k .. k + 3 of particle i, its slots s onwards;
// their contributions are added to sum one by one. A particle's entries are
// padded to a multiple of four with entries that name the particle itself,
// so that every load stays within the particle's own entries, which no other
// thread writes. The lanes set in `bond` hold bonds; the others, past the
// bond count, are left out by that place alone, not by their length, which
// is not a number when the particle's position is not finite. A lane left
// out adds -0, which leaves every value as it is, +0 and -0 included.
template <class Law>
[[gnu::always_inline]] inline __m256d FourBonds(const Law& law, int i, int s, int k, __m256d bond, __m256d sum) {
    const double* const p = law.packed + 4 * i;
    const int* const nb = law.neighbour + k;
    __m256d X = _mm256_loadu_pd(law.packed + 4 * nb[0]);
    __m256d Y = _mm256_loadu_pd(law.packed + 4 * nb[1]);
    __m256d Z = _mm256_loadu_pd(law.packed + 4 * nb[2]);
    __m256d W = _mm256_loadu_pd(law.packed + 4 * nb[3]);
    Transpose(X, Y, Z, W);
    const __m256d nothing = _mm256_set1_pd(-0.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d dx = _mm256_sub_pd(X, _mm256_set1_pd(p[0]));
    const __m256d dy = _mm256_sub_pd(Y, _mm256_set1_pd(p[1]));
    const __m256d dz = _mm256_sub_pd(Z, _mm256_set1_pd(p[2]));
    const __m256d L = _mm256_sqrt_pd(
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz)));
    const __m256d E = _mm256_sub_pd(L, _mm256_loadu_pd(law.referenceLength + k));
    const __m256d valid = _mm256_and_pd(_mm256_cmp_pd(L, zero, _CMP_NEQ_UQ), bond);
    const __m256d broken = _mm256_and_pd(_mm256_cmp_pd(E, _mm256_loadu_pd(law.threshold + k), _CMP_GT_OQ), valid);
    __m256d adds = _mm256_andnot_pd(broken, valid);
    const int first = kSlotStride * i + s;
    if (const int breaking = _mm256_movemask_pd(broken); breaking != 0)
        for (int l = 0; l < 4; ++l)
            if (breaking & (1 << l)) law.Break(i, first + l, k + l);

    const __m256d dw = _mm256_sub_pd(_mm256_xor_pd(W, nothing), _mm256_set1_pd(p[3]));
    const __m256d kn =
        law.uniformStiffness ? _mm256_broadcast_sd(law.normalStiffness) : _mm256_loadu_pd(law.normalStiffness + k);
    const __m256d fn = _mm256_div_pd(_mm256_mul_pd(kn, E), L);
    const __m256d L4 = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(L, L), _mm256_mul_pd(dw, dw)));
    const __m256d f4 = _mm256_div_pd(_mm256_mul_pd(_mm256_loadu_pd(law.mirrorStiffness + k),
                                                   _mm256_sub_pd(L4, _mm256_loadu_pd(law.mirrorLength + k))),
                                     L4);
    __m256d along = _mm256_add_pd(fn, f4);
    __m256d f4w = f4;
    if constexpr (Law::kCohesive) {
        // A shortened breaking bond pushes; an elongated intact one is
        // scaled by its slot's factor (1 elsewhere, which changes no bit).
        adds = _mm256_or_pd(adds, _mm256_and_pd(broken, _mm256_cmp_pd(E, zero, _CMP_LT_OQ)));
        const __m256d tension = _mm256_and_pd(_mm256_andnot_pd(broken, valid), _mm256_cmp_pd(E, zero, _CMP_GT_OQ));
        if (const int stretched = _mm256_movemask_pd(tension); stretched != 0) {
            alignas(32) double e[4];
            alignas(32) double scale[4] = {1.0, 1.0, 1.0, 1.0};
            _mm256_store_pd(e, E);
            for (int l = 0; l < 4; ++l)
                if (stretched & (1 << l)) scale[l] = law.TensionScale(i, first + l, k + l, e[l]);
            const __m256d a = _mm256_load_pd(scale);
            along = _mm256_mul_pd(a, along);
            f4w = _mm256_mul_pd(a, f4);
        }
    }
    __m256d cx = _mm256_blendv_pd(nothing, _mm256_mul_pd(along, dx), adds);
    __m256d cy = _mm256_blendv_pd(nothing, _mm256_mul_pd(along, dy), adds);
    __m256d cz = _mm256_blendv_pd(nothing, _mm256_mul_pd(along, dz), adds);
    __m256d cw = _mm256_blendv_pd(nothing, _mm256_mul_pd(f4w, dw), adds);
    // Back to one (x, y, z, w) contribution per bond, added in slot order.
    Transpose(cx, cy, cz, cw);
    sum = _mm256_add_pd(sum, cx);
    sum = _mm256_add_pd(sum, cy);
    sum = _mm256_add_pd(sum, cz);
    return _mm256_add_pd(sum, cw);
}

// All bonds of particle i, added to its force f and fourth-coordinate force fw.
template <class Law>
void VectorBonds(const Law& law, int i, double f[3], double& fw) {
    const int start = law.slotStart[i];
    const int count = law.slotCount[i];
    __m256d sum = _mm256_set_pd(fw, f[2], f[1], f[0]);
    // Each lane's slot number, against the bond count.
    const __m256d bonds = _mm256_set1_pd(count);
    const __m256d four = _mm256_set1_pd(4.0);
    __m256d place = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    for (int s = 0; s < count; s += 4) {
        sum = FourBonds(law, i, s, start + s, _mm256_cmp_pd(place, bonds, _CMP_LT_OQ), sum);
        place = _mm256_add_pd(place, four);
    }
    alignas(32) double total[4];
    _mm256_store_pd(total, sum);
    f[0] = total[0];
    f[1] = total[1];
    f[2] = total[2];
    fw = total[3];
}

#endif

// All bonds of particle i: four at a time where the machine has vector
// units, otherwise one at a time with the law's
//   void Bond(int i, int slot, int k, double f[3], double& fw) const;
template <class Law>
void SlotBonds(const Law& law, int i, double f[3], double& fw) {
#if defined(__AVX__)
    VectorBonds(law, i, f, fw);
#else
    // The padding entries past the bond count are never evaluated.
    const int start = law.slotStart[i];
    const int count = law.slotCount[i];
    for (int s = 0; s < count; ++s) law.Bond(i, kSlotStride * i + s, start + s, f, fw);
#endif
}

}  // namespace bond4d
