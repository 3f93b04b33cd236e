// Writes complete input sets of a rectangular specimen in a face-centred cubic
// (close) packing, for tests, benchmarks and the example model: control file,
// model header, particles, one material, load groups for uniaxial loading
// along z, measure points and result items.
#pragma once

#include <string>

#include "model/ProgramTraits.h"

struct GeneratorOptions {
    MaterialVariant variant = MaterialVariant::Elastic;
    // Unit cells of the packing per axis; each holds four particles.
    int cellsX = 4;
    int cellsY = 4;
    int cellsZ = 8;
    double radius = 1.0e-3;
    double youngsModulus = 30.0e9;
    double poissonsRatio = 0.2;
    double density = 2500.0;
    double criticalNormal = 2.0e-6;
    // Critical shear deformation (three-dimensional) or softening ratio.
    double criticalShear = 0.5;
    // Law values after the common six of a record; empty: a default of the variant.
    std::string lawValues;
    // Velocity of the top layer along z: positive pulls, negative compresses.
    // The bottom layer is held in z.
    double loadingVelocity = 0.05;
    double timeStep = 0.0;  // 0: a fraction of the stable step of the packing
    double endTime = 0.0;   // 0: 200 time steps
    int outputInterval = 50;
    double damping = 0.1;
    std::string outputName = "run";
    int coreNumber = 0;  // written to CORENUM.txt when above 0
};

// The particle count of a packing of these cells.
long long GeneratedParticleCount(const GeneratorOptions& options);

// The time step used when options.timeStep is 0.
double DefaultTimeStep(const GeneratorOptions& options);

// Writes every input file into the directory, which must exist.
void WriteGeneratedModel(const GeneratorOptions& options, const std::string& directory);
