/*
 * Turns the bond slot table into compact per-slot arrays. In that table, each particle's
 * kSlotStride-entry row lists neighbour indices, with the count at kMaxSlots. FillSlotStart makes
 * the prefix offsets that both builders use, and each builder refills slotStart and slotCount with
 * its own grouping. BuildSlotGeometry adds neighbours and reference lengths, and BuildSlotBonds
 * gives both ends of each bond one shared index.
 */
#include "model/SlotGeometry.h"

#include <cmath>
#include <cstddef>

#include "model/Model.h"
#include "model/ParticleArrays.h"

namespace {

// Each particle's bond count and first compact index, its range rounded up
// to a multiple of `group` entries; returns the compact table's size.
std::size_t FillSlotStart(ParticleArrays& a, int n, int group) {
    a.slotStart.assign(static_cast<std::size_t>(n) + 1, 0);
    a.slotCount.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const int count = a.bondSlots[kSlotStride * i + kMaxSlots];
        a.slotCount[i] = count;
        // Rounds each range up to a multiple of group. For example, count 5 with group 4 gives (5
        // + 3) / 4 * 4 = 8 entries, and count 0 gives 0.
        a.slotStart[i + 1] = a.slotStart[i] + (count + group - 1) / group * group;
    }
    return static_cast<std::size_t>(a.slotStart[n]) + kSlotPadding;
}

}  // namespace

void BuildSlotGeometry(ParticleArrays& a, int n, int group) {
    const int* const bondSlots = a.bondSlots.data();
    const double* const X = a.referencePosition.data();
    const std::size_t slots = FillSlotStart(a, n, group);
    a.slotNeighbour.assign(slots, 0);
    a.slotReferenceLength.assign(slots, 0.0);
    for (int i = 0; i < n; ++i) {
        const int first = kSlotStride * i;
        // The whole padded range first names i, then the real slots overwrite it. The spare
        // entries at the end stay 0 from assign.
        for (int k = a.slotStart[i]; k < a.slotStart[i + 1]; ++k) a.slotNeighbour[k] = i;
        for (int s = 0; s < bondSlots[first + kMaxSlots]; ++s) {
            const int j = bondSlots[first + s];
            a.slotNeighbour[a.slotStart[i] + s] = j;
            const double d[3] = {X[3 * j] - X[3 * i], X[3 * j + 1] - X[3 * i + 1], X[3 * j + 2] - X[3 * i + 2]};
            // Uses referencePosition, so it must be set before this call.
            a.slotReferenceLength[a.slotStart[i] + s] = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        }
    }
}

int BuildSlotBonds(ParticleArrays& a, int n) {
    const int* const bondSlots = a.bondSlots.data();
    a.slotBond.assign(FillSlotStart(a, n, 1), -1);
    int bonds = 0;
    for (int i = 0; i < n; ++i) {
        const int first = kSlotStride * i;
        const int count = bondSlots[first + kMaxSlots];
        for (int s = 0; s < count; ++s) {
            const int j = bondSlots[first + s];
            // Each pair is indexed once, from its lower index; a slot naming i itself is skipped
            // as well.
            if (j <= i) continue;
            // The o-th slot of i that holds j pairs with the o-th slot of j that holds i.
            int o = 0;
            for (int t = 0; t < s; ++t) o += bondSlots[first + t] == j;
            const int firstJ = kSlotStride * j;
            for (int t = 0; t < bondSlots[firstJ + kMaxSlots]; ++t) {
                // o-- passes over the first o matching slots of j. For example, the second slot of
                // i that names j has o = 1 and pairs with the second slot of j that names i.
                if (bondSlots[firstJ + t] != i || o-- > 0) continue;
                a.slotBond[a.slotStart[i] + s] = bonds;
                a.slotBond[a.slotStart[j] + t] = bonds;
                ++bonds;
                break;
            }
        }
    }
    return bonds;
}

bool HasSlotGeometry(const Model& model) {
    // Compares only the size, not the contents.
    return model.arrays->slotStart.size() == static_cast<std::size_t>(model.particleCount) + 1;
}
