// Reference geometry of the bond slots, fixed for the whole run and laid out
// compactly: particle i's bond slots 0 .. count-1 (count = slotCount[i]) have
// the compact indices slotStart[i] .. slotStart[i] + count - 1, followed by
// padding up to slotStart[i + 1] where a law asks for it. Built once the
// bonds are in their slots; the bond laws read it in place of recomputing it
// every step.
#pragma once

class Model;
struct ParticleArrays;

// Compact per-slot arrays get this many spare entries at their end, so that
// a vector read of the last particle's slots stays inside the array.
constexpr int kSlotPadding = 8;

// Fills slotStart, slotCount, slotNeighbour and slotReferenceLength (the
// distance of the two reference centres, computed as the bond laws compute
// it) from the bond slots. Each particle's range is padded to a multiple of
// `group` entries, which name the particle itself so that a vector read of
// them stays within its own data; they are never written, and a bond law
// leaves them out by their place, at slotCount[i] and beyond. The spare
// entries at the end name particle 0.
void BuildSlotGeometry(ParticleArrays& a, int n, int group = 1);

// Fills slotStart, slotCount and slotBond: one index per bond, the same at both of its
// ends (-1 where a slot's partner cannot be found, which valid slot tables
// never give). Returns the number of bonds indexed.
int BuildSlotBonds(ParticleArrays& a, int n);

// True when the slot tables were built for the model's current particle count.
bool HasSlotGeometry(const Model& model);
