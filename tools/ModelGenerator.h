// Writes complete input sets of a rectangular specimen in a face-centred cubic
// (close) packing, for tests, benchmarks and the example model: control file,
// model header, particles, one material, load groups for uniaxial loading
// along z, measure points and result items.
#pragma once

#include <string>
#include <vector>

struct GeneratorOptions {
    // The program the input set is for: it fixes the layout of the material
    // record and the default law values.
    std::string program = "prx4d";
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
    // Law values after the common six of a record; empty: the program's default.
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
    // prx4d_ecc: length of every particle's eccentricity vector as a fraction
    // of the radius, in a fixed pseudo-random direction per particle.
    double eccentricity = 0.1;
};

// The names of the programs that the generator writes input sets for.
const std::vector<std::string>& GeneratorPrograms();
// Whether the name is one of them.
bool IsGeneratorProgram(const std::string& program);
// The law values that follow the common six values of a material record of
// the program (empty for the elastic-brittle programs).
std::string DefaultLawValues(const std::string& program);

// The strengths that the Mohr-Coulomb test of the law library reads from
// "PELK_MC.dat" (prx4d_mc_pelk, prx4d_mc_pelk_dif): tension cut-off,
// cohesion, friction angle, damaged-particle ratio, then the rate constants.
inline constexpr const char* kGeneratedMCStrengths = "30.0e6 40.0e6 35 0.1\n1.0 0.05 3.0\n";

// The particle count of a packing of these cells.
long long GeneratedParticleCount(const GeneratorOptions& options);

// The time step used when options.timeStep is 0.
double DefaultTimeStep(const GeneratorOptions& options);

// Writes every input file into the directory, which must exist.
void WriteGeneratedModel(const GeneratorOptions& options, const std::string& directory);
