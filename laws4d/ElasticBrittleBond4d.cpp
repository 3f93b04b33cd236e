// prx4d's bond evaluation in the four-dimensional frame. Where the machine
// has 256-bit vector units, four bonds are evaluated at a time with the same
// operations in the same order as one at a time, so the results are the
// same bits; their contributions are still added one by one in slot order.
#include "laws4d/ElasticBrittleBond4d.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__AVX__)
#include <immintrin.h>
#endif

#include "model/EccentricLength.h"
#include "model/SlotGeometry.h"

namespace prx4d {

ElasticBrittleLaw::ElasticBrittleLaw(Model& model)
    : BondArrays4d(model),
      bondSlots(model.arrays->bondSlots.data()),
      slotStart(model.arrays->slotStart.data()),
      neighbour(model.arrays->slotNeighbour.data()),
      referenceLength(model.arrays->slotReferenceLength.data()),
      mirrorLength(model.arrays->slotMirrorLength.data()),
      normalStiffness(model.arrays->slotNormalStiffness.data()),
      mirrorStiffness(model.arrays->slotMirrorStiffness.data()),
      threshold(model.arrays->slotThreshold.data()),
      packed(model.arrays->packedPosition.data()),
      uniformStiffness(model.arrays->slotNormalStiffness.size() == 1),
      eccentricity(model.arrays->eccentricity.empty() ? nullptr : model.arrays->eccentricity.data()) {}

void ElasticBrittleLaw::StartStep(Model& model) const {
    const int n = model.particleCount;
#pragma omp for schedule(static)
    for (int p = 0; p < n; ++p) {
        for (int c = 0; c < 3; ++c)
            packed[4 * p + c] = eccentricity == nullptr ? position[3 * p + c] : position[3 * p + c] + eccentricity[3 * p + c];
        packed[4 * p + 3] = w[p];
    }
}

void ElasticBrittleLaw::Break(int i, int slot, int k) const {
    BreakBond(i, slot);
    threshold[k] = bond4d::PairValuesOf(materials, materialId[i], materialId[neighbour[k]]).c * slotFactor[slot];
}

inline void ElasticBrittleLaw::Bond(int i, int slot, int k, double f[3], double& fw) const {
    const double* const xi = packed + 4 * i;
    const double* const xj = packed + 4 * neighbour[k];
    const double d[3] = {xj[0] - xi[0], xj[1] - xi[1], xj[2] - xi[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Coincident centres give no direction: the bond is passed over.
    if (L == 0.0) return;
    const double E = L - referenceLength[k];
    // A broken slot has factor 0, so it breaks again (and adds nothing)
    // whenever it is stretched, and acts in full while it is not.
    if (E > threshold[k]) {
        Break(i, slot, k);
        return;
    }
    const double dw = -xj[3] - xi[3];
    const double fn = normalStiffness[uniformStiffness ? 0 : k] * E / L;
    const double L4 = std::sqrt(L * L + dw * dw);
    const double f4 = mirrorStiffness[k] * (L4 - mirrorLength[k]) / L4;
    const double along = fn + f4;
    for (int c = 0; c < 3; ++c) f[c] += along * d[c];
    fw += f4 * dw;
}

#if defined(__AVX__)

namespace {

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

// The first `lanes` of four lanes set.
inline __m256i LeadingLanes(int lanes) {
    static const long long kMasks[8] = {-1, -1, -1, -1, 0, 0, 0, 0};
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kMasks + 4 - lanes));
}

}  // namespace

void ElasticBrittleLaw::Bonds(int i, double f[3], double& fw) const {
    const int first = kSlotStride * i;
    const int start = slotStart[i];
    const int count = slotStart[i + 1] - start;
    const double* const pi = packed + 4 * i;
    const __m256d xi = _mm256_set1_pd(pi[0]);
    const __m256d yi = _mm256_set1_pd(pi[1]);
    const __m256d zi = _mm256_set1_pd(pi[2]);
    const __m256d wi = _mm256_set1_pd(pi[3]);
    // Adding -0 leaves every value as it is, +0 and -0 included.
    const __m256d nothing = _mm256_set1_pd(-0.0);
    const __m256d zero = _mm256_setzero_pd();
    __m256d sum = _mm256_set_pd(fw, f[2], f[1], f[0]);
    for (int s = 0; s < count; s += 4) {
        const int lanes = count - s < 4 ? count - s : 4;
        const __m256i live = LeadingLanes(lanes);
        const int k = start + s;
        // Lanes past the last slot read the next slots' neighbours (or the
        // spare entries at the end) and are masked out.
        __m256d X = _mm256_loadu_pd(packed + 4 * neighbour[k]);
        __m256d Y = _mm256_loadu_pd(packed + 4 * neighbour[k + 1]);
        __m256d Z = _mm256_loadu_pd(packed + 4 * neighbour[k + 2]);
        __m256d W = _mm256_loadu_pd(packed + 4 * neighbour[k + 3]);
        Transpose(X, Y, Z, W);
        const __m256d dx = _mm256_sub_pd(X, xi);
        const __m256d dy = _mm256_sub_pd(Y, yi);
        const __m256d dz = _mm256_sub_pd(Z, zi);
        const __m256d L = _mm256_sqrt_pd(_mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz)));
        const __m256d E = _mm256_sub_pd(L, _mm256_loadu_pd(referenceLength + k));
        const __m256d limit = _mm256_loadu_pd(threshold + k);
        const __m256d valid = _mm256_and_pd(_mm256_cmp_pd(L, zero, _CMP_NEQ_UQ), _mm256_castsi256_pd(live));
        const __m256d broken = _mm256_and_pd(_mm256_cmp_pd(E, limit, _CMP_GT_OQ), valid);
        const __m256d adds = _mm256_andnot_pd(broken, valid);
        if (const int breaking = _mm256_movemask_pd(broken); breaking != 0)
            for (int l = 0; l < lanes; ++l)
                if (breaking & (1 << l)) Break(i, first + s + l, k + l);

        const __m256d dw = _mm256_sub_pd(_mm256_xor_pd(W, nothing), wi);
        const __m256d kn =
            uniformStiffness ? _mm256_broadcast_sd(normalStiffness) : _mm256_loadu_pd(normalStiffness + k);
        const __m256d fn = _mm256_div_pd(_mm256_mul_pd(kn, E), L);
        const __m256d L4 = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(L, L), _mm256_mul_pd(dw, dw)));
        const __m256d f4 = _mm256_div_pd(
            _mm256_mul_pd(_mm256_loadu_pd(mirrorStiffness + k), _mm256_sub_pd(L4, _mm256_loadu_pd(mirrorLength + k))),
            L4);
        const __m256d along = _mm256_add_pd(fn, f4);
        __m256d cx = _mm256_blendv_pd(nothing, _mm256_mul_pd(along, dx), adds);
        __m256d cy = _mm256_blendv_pd(nothing, _mm256_mul_pd(along, dy), adds);
        __m256d cz = _mm256_blendv_pd(nothing, _mm256_mul_pd(along, dz), adds);
        __m256d cw = _mm256_blendv_pd(nothing, _mm256_mul_pd(f4, dw), adds);
        // Back to one (x, y, z, w) contribution per bond, added in slot order.
        Transpose(cx, cy, cz, cw);
        sum = _mm256_add_pd(sum, cx);
        sum = _mm256_add_pd(sum, cy);
        sum = _mm256_add_pd(sum, cz);
        sum = _mm256_add_pd(sum, cw);
    }
    alignas(32) double total[4];
    _mm256_store_pd(total, sum);
    f[0] = total[0];
    f[1] = total[1];
    f[2] = total[2];
    fw = total[3];
}

#else

void ElasticBrittleLaw::Bonds(int i, double f[3], double& fw) const {
    const int first = kSlotStride * i;
    const int start = slotStart[i];
    const int count = slotStart[i + 1] - start;
    for (int s = 0; s < count; ++s) Bond(i, first + s, start + s, f, fw);
}

#endif

void PrepareBonds(Model& model) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    BuildSlotGeometry(a, n);
    const std::size_t slots = a.slotReferenceLength.size();
    a.slotMirrorLength.assign(slots, 0.0);
    a.slotNormalStiffness.assign(slots, 0.0);
    a.slotMirrorStiffness.assign(slots, 0.0);
    a.slotThreshold.assign(slots, 0.0);
    a.packedPosition.assign(4 * static_cast<std::size_t>(n), 0.0);
    const bool eccentric = !a.eccentricity.empty();
    for (int i = 0; i < n; ++i) {
        const int first = kSlotStride * i;
        for (int s = 0; s < a.bondSlots[first + kMaxSlots]; ++s) {
            const int k = a.slotStart[i] + s;
            const int j = a.slotNeighbour[k];
            const double centreDistance = a.slotReferenceLength[k];
            const double L0 = eccentric
                                  ? std::sqrt(EccentricReferenceLengthSquared(a.referencePosition.data(),
                                                                              a.eccentricity.data(), i, j))
                                  : centreDistance;
            bond4d::PairValues pair = bond4d::PairValuesOf(model.materials.data(), a.materialId[i], a.materialId[j]);
            if (eccentric && L0 > model.eccLengthRatio) {
                pair.kn *= model.eccStiffnessFactor;
                pair.k4 *= model.eccStiffnessFactor;
            }
            const double dw0 = -a.w0[j] - a.w0[i];
            a.slotReferenceLength[k] = L0;
            a.slotMirrorLength[k] = std::sqrt(L0 * L0 + dw0 * dw0);
            a.slotNormalStiffness[k] = pair.kn;
            a.slotMirrorStiffness[k] = bond4d::MirrorStiffness(pair.k4, centreDistance, a.radius[i], a.radius[j]);
            a.slotThreshold[k] = pair.c * a.slotFactor[first + s];
        }
    }
    const std::size_t used = static_cast<std::size_t>(a.slotStart[n]);
    const std::vector<double>& kn = a.slotNormalStiffness;
    bool uniform = true;
    for (std::size_t k = 1; k < used && uniform; ++k) uniform = std::memcmp(&kn[k], &kn[0], sizeof(double)) == 0;
    if (uniform) {
        a.slotNormalStiffness.resize(1);
        a.slotNormalStiffness.shrink_to_fit();
    }
}

void ComputeForce_LCIII(Model& model) {
    // Models built by hand, not through the set-up, are prepared here.
    if (!HasSlotGeometry(model)) PrepareBonds(model);
    bond4d::ComputeForce_LCIII(model, ElasticBrittleLaw(model));
}

}  // namespace prx4d
