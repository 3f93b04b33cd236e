// The per-particle arrays of a run: one contiguous array per quantity, indexed
// by particle, and the result-item flags. Which arrays a program allocates is
// fixed by its layout; the others stay empty.
#pragma once

#include <vector>

#include "model/ProgramTraits.h"

// Room per particle in a slot table: 36 slots and, at index 36, the count.
constexpr int kSlotStride = 37;
constexpr int kMaxSlots = 36;
constexpr int kOutputItemCount = 27;
constexpr int kOutputItemExtraCount = 20;

struct ParticleArrays {
    // Every layout. Vectors and tensors are stored per particle as 3 or 6
    // consecutive doubles (x, y, z; xx, yy, zz, yz, xz, xy).
    std::vector<int> id;
    std::vector<double> position;
    std::vector<double> referencePosition;
    std::vector<double> displacement;
    std::vector<double> velocity;
    std::vector<double> acceleration;
    std::vector<double> force;
    std::vector<double> undampedForce;
    std::vector<double> radius;
    std::vector<double> volume;
    std::vector<double> mass;
    std::vector<int> materialId;
    // 1 intact, 0 damaged. Held as doubles in every program: the integer
    // flags stay whole numbers, and prx4d_cohesive_pelk stores fractions.
    std::vector<double> stateFlag;
    std::vector<double> savedStateFlag;
    std::vector<double> tensor;

    // Layout-dependent arrays.
    std::vector<double> previousStress;  // 6 per particle (Mohr-Coulomb, JHB)
    std::vector<double> travel;
    std::vector<int> bondSlots;     // kSlotStride per particle
    std::vector<int> contactSlots;  // kSlotStride per particle
    std::vector<double> w;
    std::vector<double> w0;
    std::vector<double> wDisplacement;
    std::vector<double> wVelocity;
    std::vector<double> wAcceleration;
    std::vector<double> wForce;
    std::vector<double> slotFactor;        // kSlotStride per particle
    std::vector<int> slotAlive;            // three-dimensional layouts
    std::vector<int> slotIntact;           // four-dimensional layouts
    // Three-dimensional layouts: the strain fit's inverted normal matrix
    // (its rows 1 to 3, 12 per particle) and the point count it was made
    // for; -1 when none, -(count + 2) when that fit failed. The point set
    // only ever shrinks, so its count identifies it.
    std::vector<double> fitInverse;
    std::vector<int> fitPoints;
    std::vector<double> plasticStrain;     // 6 per particle
    std::vector<double> stress;            // 6 per particle
    std::vector<double> slotLength;        // kSlotStride per particle
    std::vector<double> slotDamage;        // kSlotStride per particle
    std::vector<double> slotNormalDamage;  // kSlotStride per particle
    std::vector<double> slotShearDamage;   // kSlotStride per particle
    std::vector<double> eccentricity;      // 3 per particle
    // Compact per-slot tables (see SlotGeometry.h): each particle's first
    // compact index (n + 1 entries), its bond count (its entries before any
    // padding), the reference length of every slot, and the per-slot values
    // that a bond law keeps for the whole run.
    std::vector<int> slotStart;
    std::vector<int> slotCount;
    std::vector<int> slotNeighbour;
    std::vector<double> slotReferenceLength;
    std::vector<double> slotMirrorLength;     // four-dimensional: L40
    std::vector<double> slotNormalStiffness;  // four-dimensional: kn, one entry when every slot has the same
    std::vector<double> slotMirrorStiffness;  // four-dimensional: k4 after the long-bond reduction
    std::vector<double> slotThreshold;        // four-dimensional: c times the slot's factor
    std::vector<int> slotBond;                // Mohr-Coulomb: the bond's index, the same at both ends
    // Mohr-Coulomb: principal stresses of each bond's mean stress, 3 per bond,
    // formed once a step for both ends.
    std::vector<double> bondPrincipal;
    // Four-dimensional: x, y, z and w of every particle, refreshed at the
    // start of each bond evaluation so that one read fetches a neighbour.
    std::vector<double> packedPosition;
    std::vector<double> jhbElongationSum;
    std::vector<double> jhbLengthSquaredSum;
    std::vector<double> jhbReferenceLengthSquaredSum;
    std::vector<double> jhbParticleValue;

    // Result-item flags, not per particle.
    int outputItems[kOutputItemCount] = {};
    int outputItemsExtra[kOutputItemExtraCount] = {};
};

// Allocates every array of the layout for n particles, all entries zero.
void AllocateParticleArrays(ParticleArrays& arrays, ParticleLayout layout, int n);
