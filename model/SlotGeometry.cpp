#include "model/SlotGeometry.h"

#include <cmath>
#include <cstddef>

#include "model/Model.h"
#include "model/ParticleArrays.h"

void BuildSlotGeometry(ParticleArrays& a, int n) {
    const int* const bondSlots = a.bondSlots.data();
    const double* const X = a.referencePosition.data();
    a.slotStart.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) a.slotStart[i + 1] = a.slotStart[i] + bondSlots[kSlotStride * i + kMaxSlots];
    const std::size_t slots = static_cast<std::size_t>(a.slotStart[n]) + kSlotPadding;
    a.slotNeighbour.assign(slots, 0);
    a.slotReferenceLength.assign(slots, 0.0);
    for (int i = 0; i < n; ++i) {
        const int first = kSlotStride * i;
        for (int s = 0; s < bondSlots[first + kMaxSlots]; ++s) {
            const int j = bondSlots[first + s];
            a.slotNeighbour[a.slotStart[i] + s] = j;
            const double d[3] = {X[3 * j] - X[3 * i], X[3 * j + 1] - X[3 * i + 1], X[3 * j + 2] - X[3 * i + 2]};
            a.slotReferenceLength[a.slotStart[i] + s] = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        }
    }
}

bool HasSlotGeometry(const Model& model) {
    return model.arrays->slotStart.size() == static_cast<std::size_t>(model.particleCount) + 1;
}
