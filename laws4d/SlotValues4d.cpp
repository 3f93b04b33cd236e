/*
 * Fills, once at set-up, each bond's reference and mirror lengths, stiffnesses and breaking
 * threshold in compact per-slot arrays. It also packs every particle's (x, y, z, w) into four
 * adjacent doubles each step, so the four-at-a-time kernel reads one point with one load.
 * SlotArrays4d keeps raw pointers into these arrays, so it must be built after PrepareSlotValues,
 * whose assign, resize and shrink calls can move the buffers. Break breaks the bond and then
 * resets its threshold to the pair's critical value times the slot's factor.
 */
#include "laws4d/SlotValues4d.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "model/EccentricLength.h"
#include "model/FiniteConstants.h"
#include "model/InputFile.h"
#include "model/RunError.h"
#include "model/SlotGeometry.h"

namespace bond4d {

namespace {

// A long eccentric bond's stiffnesses, scaled by the header's factor, overflow.
[[noreturn]] void FailEccentricStiffness(const Model& model, int i, int j, double kn, double k4) {
    const int mi = model.arrays->materialId[i];
    const int mj = model.arrays->materialId[j];
    const std::string materials =
        ", and " + ElasticValuesOf(model, mi) + (mj != mi ? " and " + ElasticValuesOf(model, mj) : std::string());
    throw InputError("the derived stiffnesses of the long eccentric bond between particles " + std::to_string(i) +
                     " and " + std::to_string(j) + " (the normal spring stiffness " + ExactNumberText(kn) +
                     " and mirror spring stiffness " + ExactNumberText(k4) +
                     " times the eccentric stiffness factor) are not finite; check the eccentric stiffness factor " +
                     ExactNumberText(model.eccStiffnessFactor) + " in the model header" + materials);
}

}  // namespace

// uniformStiffness holds exactly when PrepareSlotValues shrank the normal stiffnesses to one
// shared value. An empty eccentricity array gives a null pointer, which StartStep reads as packing
// the centres.
SlotArrays4d::SlotArrays4d(Model& model)
    : BondArrays4d(model),
      slotStart(model.arrays->slotStart.data()),
      slotCount(model.arrays->slotCount.data()),
      neighbour(model.arrays->slotNeighbour.data()),
      referenceLength(model.arrays->slotReferenceLength.data()),
      mirrorLength(model.arrays->slotMirrorLength.data()),
      normalStiffness(model.arrays->slotNormalStiffness.data()),
      mirrorStiffness(model.arrays->slotMirrorStiffness.data()),
      threshold(model.arrays->slotThreshold.data()),
      packed(model.arrays->packedPosition.data()),
      uniformStiffness(model.arrays->slotNormalStiffness.size() == 1),
      eccentricity(model.arrays->eccentricity.empty() ? nullptr : model.arrays->eccentricity.data()) {}

void SlotArrays4d::StartStep(Model& model) const {
    const int n = model.particleCount;
#pragma omp for schedule(static)
    // Each particle writes only its own four doubles, so the static split among threads never
    // overlaps. With eccentricity, the packed point is the centre plus its offset.
    for (int p = 0; p < n; ++p) {
        for (int c = 0; c < 3; ++c)
            packed[4 * p + c] =
                eccentricity == nullptr ? position[3 * p + c] : position[3 * p + c] + eccentricity[3 * p + c];
        packed[4 * p + 3] = w[p];
    }
}

void SlotArrays4d::Break(int i, int slot, int k) const {
    BreakBond(i, slot);
    threshold[k] = PairValuesOf(materials, materialId[i], materialId[neighbour[k]]).c * slotFactor[slot];
}

void PrepareSlotValues(Model& model) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    // BuildSlotGeometry fills the slot tables and the centre-distance reference lengths. Every
    // other per-slot array is sized from slotReferenceLength.
    BuildSlotGeometry(a, n, 4);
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
            PairValues pair = PairValuesOf(model.materials.data(), a.materialId[i], a.materialId[j]);
            // Only eccentric bonds longer than eccLengthRatio take the header's stiffness factor.
            // The unscaled values go into the message; for example, kn = 1e300 times a factor of
            // 1e10 is not finite.
            if (eccentric && L0 > model.eccLengthRatio) {
                const PairValues unscaled = pair;
                pair.kn *= model.eccStiffnessFactor;
                pair.k4 *= model.eccStiffnessFactor;
                if (!std::isfinite(pair.kn) || !std::isfinite(pair.k4))
                    FailEccentricStiffness(model, i, j, unscaled.kn, unscaled.k4);
            }
            // dw0 is minus the sum of the two set-up fourth coordinates. The mirror length is the
            // length of (L0, dw0).
            const double dw0 = -a.w0[j] - a.w0[i];
            a.slotReferenceLength[k] = L0;
            a.slotMirrorLength[k] = std::sqrt(L0 * L0 + dw0 * dw0);
            a.slotNormalStiffness[k] = pair.kn;
            // The mirror stiffness uses the centre distance even when L0 is the eccentric length.
            a.slotMirrorStiffness[k] = MirrorStiffness(pair.k4, centreDistance, a.radius[i], a.radius[j]);
            // This is the elongation beyond which the kernel breaks the bond (E > threshold).
            a.slotThreshold[k] = pair.c * a.slotFactor[first + s];
        }
    }
    const std::vector<double>& kn = a.slotNormalStiffness;
    bool uniform = true;
    for (int i = 0; i < n && uniform; ++i)
        for (int s = 0; s < a.bondSlots[kSlotStride * i + kMaxSlots] && uniform; ++s)
            uniform = std::memcmp(&kn[a.slotStart[i] + s], &kn[0], sizeof(double)) == 0;
    if (uniform) {
        a.slotNormalStiffness.resize(1);
        a.slotNormalStiffness.shrink_to_fit();
    }
}

}  // namespace bond4d
