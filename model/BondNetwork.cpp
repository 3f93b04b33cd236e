// The bond network: reference configuration, bonds from the cell-grid search
// or "MLSBond.dat", their reference lengths and the bond slots of both ends.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "model/EccentricLength.h"
#include "model/InputFile.h"
#include "model/Model.h"
#include "model/NeighbourSearch.h"
#include "model/StrengthFactors.h"

namespace {

inline double Squared(double v) { return v * v; }

// Appends bond k to a node's list; bonds beyond the node's fixed room go to
// the model's overflow list, so that the node still names every bond.
void AddNodeBond(Model& model, int particle, int k) {
    CellNode& node = model.cellNodes[particle];
    if (node.bondCount < kMaxNodeBonds)
        node.bondIndex[node.bondCount] = k;
    else
        model.nodeBondOverflow[particle].push_back(k);
    ++node.bondCount;
}

void AddBond(Model& model, int first, int second, double factor) {
    PairTable& pairs = *model.pairs;
    const int k = model.bondCount;
    pairs.state.push_back(kPairBond);
    pairs.factor.push_back(factor);
    pairs.first.push_back(first);
    pairs.second.push_back(second);
    pairs.length.push_back(0.0);
    AddNodeBond(model, first, k);
    AddNodeBond(model, second, k);
    ++model.bondCount;
}

// Pairs of particles in the same or neighbouring cells, each unordered pair
// once (smaller id first), whose surfaces lie within the gap tolerance.
void SearchBonds(Model& model) {
    const ParticleArrays& a = *model.arrays;
    const double cutoff2 = model.cellSize * model.cellSize;
    const double* x = a.referencePosition.data();
    const double* radius = a.radius.data();
    ForEachNeighbourPair(model, [&](int p, int q) {
        const double d2 = Squared(x[3 * q] - x[3 * p]) + Squared(x[3 * q + 1] - x[3 * p + 1]) +
                          Squared(x[3 * q + 2] - x[3 * p + 2]);
        if (d2 <= cutoff2 && std::fabs(std::sqrt(d2) - radius[p] - radius[q]) < model.gapTolerance)
            AddBond(model, p, q, 1.0);
    });
}

// The explicit bond list: a count, then per bond two particle indexes and
// its strength factor.
void ReadBondFile(Model& model) {
    InputFile in("MLSBond.dat", "bond file");
    const int count = in.ReadInt("the bond count");
    if (count < 0) in.Fail("the bond count must not be negative");
    in.RequireRoomFor(count, 3, "bonds");
    model.pairs->first.reserve(static_cast<std::size_t>(count));
    const int n = model.particleCount;
    for (int k = 0; k < count; ++k) {
        in.SetRecord("bond " + std::to_string(k));
        const int i = in.ReadInt("the first particle index");
        const int j = in.ReadInt("the second particle index");
        const double factor = in.ReadDouble("the strength factor");
        for (int index : {i, j})
            if (index < 0 || index >= n)
                in.Fail("particle index " + std::to_string(index) + " is outside 0 to " + std::to_string(n - 1));
        if (i == j) in.Fail("the bond joins particle " + std::to_string(i) + " with itself");
        RequireStrengthFactor(in, factor);
        AddBond(model, i, j, factor);
    }
}

// Enters bond k into the next free slot of both ends with its per-slot
// values; a bond that finds either end full gets no slot at all.
bool FillSlotsOf(Model& model, int k) {
    ParticleArrays& a = *model.arrays;
    const PairTable& pairs = *model.pairs;
    const int ends[2] = {pairs.first[k], pairs.second[k]};
    int* slots = a.bondSlots.data();
    if (slots[kSlotStride * ends[0] + kMaxSlots] >= kMaxSlots || slots[kSlotStride * ends[1] + kMaxSlots] >= kMaxSlots)
        return false;
    for (int e = 0; e < 2; ++e) {
        const int owner = ends[e];
        int& count = slots[kSlotStride * owner + kMaxSlots];
        const int s = kSlotStride * owner + count;
        slots[s] = ends[1 - e];
        a.slotFactor[s] = pairs.factor[k];
        if (!a.slotAlive.empty()) a.slotAlive[s] = 1;
        if (!a.slotIntact.empty()) a.slotIntact[s] = 1;
        if (!a.slotNormalDamage.empty()) a.slotNormalDamage[s] = 1.0;
        if (!a.slotShearDamage.empty()) a.slotShearDamage[s] = 1.0;
        if (!a.slotLength.empty()) a.slotLength[s] = pairs.length[k];
        if (!a.slotDamage.empty()) a.slotDamage[s] = 1.0;
        ++count;
    }
    return true;
}

void ClearSlotCounts(ParticleArrays& a, int n) {
    for (int i = 0; i < n; ++i) {
        a.bondSlots[kSlotStride * i + kMaxSlots] = 0;
        a.contactSlots[kSlotStride * i + kMaxSlots] = 0;
    }
}

}  // namespace

double Model::EccentricBondLengthSquared(int k) const {
    return EccentricReferenceLengthSquared(arrays->referencePosition.data(), arrays->eccentricity.data(),
                                           pairs->first[k], pairs->second[k]);
}

void Model::BuildBonds() {
    ParticleArrays& a = *arrays;
    const int n = particleCount;
    for (int i = 0; i < n; ++i) {
        cellNodes[i].bondCount = 0;
        for (int c = 0; c < 3; ++c) {
            a.referencePosition[3 * i + c] = a.position[3 * i + c];
            a.position[3 * i + c] = a.position[3 * i + c] + a.displacement[3 * i + c];
        }
    }
    nodeBondOverflow.clear();
    pairs = std::make_unique<PairTable>();
    const std::size_t capacity = 24 * static_cast<std::size_t>(n) + 20000;
    pairs->first.reserve(capacity);
    pairs->second.reserve(capacity);
    pairs->factor.reserve(capacity);
    pairs->state.reserve(capacity);
    pairs->length.reserve(capacity);
    bondCount = 0;
    contactCount = 0;
    if (bondSource == 0)
        SearchBonds(*this);
    else if (bondSource == 1)
        ReadBondFile(*this);

    for (int i = 0; i < n; ++i) {
        a.travel[i] = 0.0;
        a.savedStateFlag[i] = a.stateFlag[i];
    }
    // New bonds: no strain fit of the old ones holds.
    std::fill(a.fitPoints.begin(), a.fitPoints.end(), -1);
    const double* x = a.referencePosition.data();
    for (int k = 0; k < bondCount; ++k) {
        const int f = pairs->first[k];
        const int s = pairs->second[k];
        const double dx = x[3 * f] - x[3 * s];
        const double dy = x[3 * f + 1] - x[3 * s + 1];
        const double dz = x[3 * f + 2] - x[3 * s + 2];
        pairs->length[k] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    if (program.IsEccentric()) {
        FillNeighbourSlots();
        return;
    }
    ClearSlotCounts(a, n);
    for (int k = 0; k < bondCount; ++k) FillSlotsOf(*this, k);
}

void Model::FillNeighbourSlots() {
    ClearSlotCounts(*arrays, particleCount);
    double maxLength = 0.0;
    for (int k = 0; k < bondCount; ++k) {
        const double length = std::sqrt(EccentricBondLengthSquared(k));
        if (length > maxLength) maxLength = length;
    }
    // From here on the ratio is an absolute length: the eccentric threshold.
    eccLengthRatio = maxLength * eccLengthRatio;
    double slotted = 0.0;
    double withinThreshold = 0.0;
    for (int k = 0; k < bondCount; ++k) {
        if (!FillSlotsOf(*this, k)) continue;
        slotted += 1.0;
        if (!(std::sqrt(EccentricBondLengthSquared(k)) > eccLengthRatio)) withinThreshold += 1.0;
    }
    // Bonds with slots, and those within the threshold, per particle.
    const double n = particleCount;
    const double ln = n > 0.0 ? slotted / n : 0.0;
    const double lnEcc = n > 0.0 ? withinThreshold / n : 0.0;
    std::cout << "LN= " << ln << std::endl;
    log << "LN=" << ln << std::endl;
    std::cout << "LNecc= " << lnEcc << std::endl;
    log << "LNecc=" << lnEcc << std::endl;
}
