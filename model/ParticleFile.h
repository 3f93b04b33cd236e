// The particle file: the count, then 27 values per particle.
#pragma once

#include <string>

class Model;

// Reads the particle file into a new ParticleArrays of the program's layout,
// stored in model.arrays; returns the particle count.
int ReadParticles(const std::string& fileName, Model& model);
