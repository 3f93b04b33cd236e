// The per-particle steps of the explicit integration around the bond laws:
// body force, absorbing boundary, local damping, acceleration, velocity and
// displacement. Each parallel kernel is a launcher whose one parallel loop
// runs per-particle bodies (run/ParticleBodies.h) that write only their own
// particle's entries.
#pragma once

#include "model/LoadGroup.h"
#include "model/Material.h"
#include "model/ParticleArrays.h"

// The four-dimensional layouts carry a fourth coordinate, which the kernels
// advance alongside the three axes.
inline bool HasFourthCoordinate(const ParticleArrays& a) { return !a.wForce.empty(); }

// force := mass * gravity (and wForce := 0): starts the step's force sum.
void ApplyGravity(ParticleArrays& a, int n, double gx, double gy, double gz);
// Saves the complete force in undampedForce, then takes alpha * |force| off
// every component that moves, against its velocity.
void LocalDamping(ParticleArrays& a, int n, double alpha);
// acceleration := force / mass.
void ComputeAcclerate(ParticleArrays& a, int n);
// LocalDamping then ComputeAcclerate, particle by particle in one parallel
// loop. The undamped force is saved only when saveUndampedForce: the outputs
// alone read it.
void DampAndAccelerate(ParticleArrays& a, int n, double alpha, bool saveUndampedForce);
// velocity := acceleration * dt + velocity.
void ComputeVelocity(ParticleArrays& a, int n, double dt);
// displacement := velocity * dt + displacement.
void ComputeDisplacement(ParticleArrays& a, int n, double dt);

// Dashpots of the absorbing groups (type 4), serial in group and member
// order: the P-wave impedance on the group's axis, the S-wave impedance on
// the two others, each times half the member's volume over its radius.
void ApplyViscousBoundary(const LoadGroup* groups, ParticleArrays& a, int groupCount, const Material* materials);
