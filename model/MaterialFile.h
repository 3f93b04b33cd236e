// The material file: the count, then one record per material in the
// program's variant, with the constants each law derives from it.
#pragma once

#include <string>
#include <vector>

#include "model/Material.h"
#include "model/ProgramTraits.h"

// Reads the material file into `materials`; returns the material count.
// `sources`, where given, gets each record's place and elastic file values.
int ReadMaterials(const std::string& fileName, std::vector<Material>& materials, const ProgramTraits& program,
                  std::vector<MaterialSource>* sources = nullptr);

// The derivations of one record from its file values, in the order of
// evaluation that the laws rely on.
// Impedances from E, nu and the record's density; with `plastic` also the
// moduli and compliances of the plasticity laws.
void DeriveElasticConstants(Material& m, double E, double nu, bool plastic);
void DeriveMohrCoulombStrengths(Material& m, double cohesion, double frictionDeg);
