// Contact detection: the cell grid follows the particles, touching unbonded
// pairs become contacts, escaped particles are frozen.
#include <algorithm>
#include <cmath>

#include "model/Model.h"
#include "model/NeighbourSearch.h"
#include "run/TimeLoop.h"

namespace {

int CellOf(const Model& model, const double* p) {
    const int nx = model.cellCounts[0];
    const int ny = model.cellCounts[1];
    const int nz = model.cellCounts[2];
    return CellCoordinate(p[0], nx, model.domainSize[0]) +
           nx * (CellCoordinate(p[1], ny, model.domainSize[1]) + ny * CellCoordinate(p[2], nz, model.domainSize[2]));
}

// Moves every node whose particle has left its cell to the front of the
// list of its new cell; nodes that stay are not touched.
void Rebin(Model& model) {
    const double* position = model.arrays->position.data();
    ForEachCell(model, [&](int, int, int, int cell) {
        int* link = &model.cellHeads[cell];
        while (*link != kNoNode) {
            const int node = *link;
            CellNode& n = model.cellNodes[node];
            const int target = CellOf(model, position + 3 * n.particle);
            if (target == cell) {
                link = &n.next;
                continue;
            }
            *link = n.next;
            n.next = model.cellHeads[target];
            model.cellHeads[target] = node;
        }
    });
}

bool Bonded(const Model& model, int a, int b) {
    const CellNode& node = model.cellNodes[a];
    const PairTable& pairs = *model.pairs;
    const int listed = node.bondCount < kMaxNodeBonds ? node.bondCount : kMaxNodeBonds;
    for (int e = 0; e < listed; ++e) {
        const int k = node.bondIndex[e];
        if (pairs.first[k] == b || pairs.second[k] == b) return true;
    }
    if (node.bondCount > kMaxNodeBonds)
        for (int k : model.nodeBondOverflow.at(a))
            if (pairs.first[k] == b || pairs.second[k] == b) return true;
    return false;
}

void AddContact(Model& model, int a, int b) {
    PairTable& pairs = *model.pairs;
    const std::size_t k = static_cast<std::size_t>(model.bondCount + model.contactCount);
    // The table grows past its initial room rather than dropping contacts.
    if (k == pairs.first.size()) {
        pairs.first.push_back(a);
        pairs.second.push_back(b);
        pairs.state.push_back(kPairContact);
        pairs.factor.push_back(0.0);
        pairs.length.push_back(0.0);
    } else {
        pairs.first[k] = a;
        pairs.second[k] = b;
        pairs.state[k] = kPairContact;
    }
    ++model.contactCount;
}

// Unbonded pairs in the same or neighbouring cells whose signed surface gap
// is below the gap tolerance, in the order of the bond search.
void SearchContacts(Model& model) {
    const double* x = model.arrays->position.data();
    const double* radius = model.arrays->radius.data();
    ForEachNeighbourPair(model, [&](int p, int q) {
        const double dx = x[3 * q] - x[3 * p];
        const double dy = x[3 * q + 1] - x[3 * p + 1];
        const double dz = x[3 * q + 2] - x[3 * p + 2];
        const double gap = std::sqrt(dx * dx + dy * dy + dz * dz) - radius[p] - radius[q];
        if (gap < model.gapTolerance && !Bonded(model, p, q)) AddContact(model, p, q);
    });
}

// The components (bit c for axis c) whose motion an active velocity or
// acceleration load prescribes to particle i at time t. The members are in
// index order.
unsigned DrivenComponents(const Model& model, int i, double t) {
    unsigned driven = 0;
    for (const LoadGroup& group : model.loadGroups) {
        double value = 0.0;
        if (group.type != kLoadVelocity && group.type != kLoadAcceleration) continue;
        if (!EvaluateTimeTable(group, t, value)) continue;
        if (std::binary_search(group.members.begin(), group.members.end(), i)) driven |= 1u << group.component;
    }
    return driven;
}

// Particles outside the freeze box stop and get a mass a million times their
// own, recomputed at every call so that it never compounds. A particle whose
// velocity or acceleration a load prescribes at time t keeps its own mass and
// its velocity along the driven axes, and stops only along the other axes:
// the load would otherwise drive the enlarged mass, with a million times the
// kinetic energy. A force load drives nothing here: a frozen particle under a
// force barely moves, which is what freezing is for.
void RestartTravelAndFreeze(Model& model, double t) {
    ParticleArrays& a = *model.arrays;
    for (int i = 0; i < model.particleCount; ++i) {
        a.travel[i] = 0.0;
        const double* p = &a.position[3 * i];
        bool outside = false;
        for (int c = 0; c < 3; ++c)
            if (p[c] < model.freezeBoxMin[c] || p[c] > model.freezeBoxMax[c]) outside = true;
        if (!outside) continue;
        const unsigned driven = DrivenComponents(model, i, t);
        for (int c = 0; c < 3; ++c)
            if ((driven & (1u << c)) == 0) a.velocity[3 * i + c] = 0.0;
        const double ownMass = a.volume[i] * model.materials[a.materialId[i]].density;
        a.mass[i] = driven != 0 ? ownMass : ownMass * 1000000;
    }
}

void FillContactSlots(Model& model) {
    int* slots = model.arrays->contactSlots.data();
    for (int i = 0; i < model.particleCount; ++i) slots[kSlotStride * i + kMaxSlots] = 0;
    const PairTable& pairs = *model.pairs;
    for (int c = 0; c < model.contactCount; ++c) {
        const int a = pairs.first[model.bondCount + c];
        const int b = pairs.second[model.bondCount + c];
        int& countA = slots[kSlotStride * a + kMaxSlots];
        int& countB = slots[kSlotStride * b + kMaxSlots];
        if (countA >= kMaxSlots || countB >= kMaxSlots) continue;
        slots[kSlotStride * a + countA++] = b;
        slots[kSlotStride * b + countB++] = a;
    }
}

}  // namespace

void Model::DetectContacts(double t) {
    Rebin(*this);
    contactCount = 0;
    SearchContacts(*this);
    RestartTravelAndFreeze(*this, t);
    FillContactSlots(*this);
}
