// Checks that the constants the set-up derives from the input values are
// finite. An overflow stops the run before any file is written, with a
// message that names the values it comes from, instead of turning the forces
// into not-a-number or breaking every bond at once.
#pragma once

#include <string>

class Model;

// "Young's modulus E and Poisson's ratio nu of material record m", with the
// record's file values, for the messages of these checks.
std::string ElasticValuesOf(const Model& model, int m);

// Each particle's mass and body force, and the coefficients of the
// absorbing boundaries, from the particle volumes and radii and the
// materials' densities and impedances.
void RequireFiniteParticleConstants(const Model& model);

// The packing's sums (l2 of the squared bond lengths, volumeSum of the
// particle volumes) and their ratio; each material's spring stiffnesses (and
// in prx4d_jhb the platen spring, twice the normal one); and the pair values
// of the bonds and contacts between two materials that particles hold.
void RequireFiniteStiffnesses(const Model& model, double l2, double volumeSum);
