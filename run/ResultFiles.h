// The binary result file of an output step: the particle count and the
// columns selected by the result-item flags, as 32-bit floats. For the
// duration of the dump the state flags carry marks that exist only in the
// file (over-stretched bonds, or bond damage where the law keeps it).
#pragma once

#include "model/Model.h"
#include "model/ParticleArrays.h"

// How a program marks the state flags of its result files.
enum class ResultMarking {
    OverStretch,             // -1 for a particle with an over-stretched bond
    OverStretchDamagedOnly,  // the same, only for particles whose flag is 0
    NormalDamage,            // the normal damage of the bonds, truncated (kolv3d_pelk)
    BondDamage,              // the smallest bond damage (prx4d_cohesive_pelk)
};

ResultMarking ResultMarkingOf(ParticleLayout layout);

// prx4d, prx4d_ecc and prx4d_cohesive_pelk show the fourth-coordinate
// displacement, velocity and coordinate in tensor components 0 to 2, which
// every dump refreshes and which stay after it.
bool FillsFourthCoordinateColumns(ParticleLayout layout);

// Number of result columns: 27 items and two extra copies of velocity x, y.
constexpr int kResultItemCount = 29;

// Saves the flags, marks them, writes the file `name` and restores them.
void OutPutModel(Model& model, const char* name);

// The over-stretch marking of the programs that use it, and the
// fourth-coordinate columns where the program has them.
void ComputeParticle_Marker(Model& model);

// Writes N and every selected column through the buffer of N floats.
// Throws OutputError when the file cannot be created or written.
void DumpResultArrays(const char* name, const ParticleArrays& a, int n, float* buffer);
