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
    double timeStep = 0.0;  // 0: DefaultTimeStep; a given step is written as it is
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
// Whether the program is of the four-dimensional family (prx4d...).
inline bool IsFourDimensionalProgram(const std::string& program) { return program.starts_with("prx4d"); }
// The law values that follow the common six values of a material record of
// the program (empty for the elastic-brittle programs).
std::string DefaultLawValues(const std::string& program);

// The strengths that the Mohr-Coulomb test of the law library reads from
// "PELK_MC.dat" (prx4d_mc_pelk, prx4d_mc_pelk_dif): tension cut-off,
// cohesion, friction angle, the value 1 that the file keeps in the place of
// the damaged-particle ratio of earlier versions, then the rate constants.
inline constexpr const char* kGeneratedMCStrengths = "30.0e6 40.0e6 35 1\n1.0 0.05 3.0\n";

// The particle count of a packing of these cells.
long long GeneratedParticleCount(const GeneratorOptions& options);

// The bonds that the programs' search finds in the packing: every pair of
// nearest neighbours, 2r apart.
long long GeneratedBondCount(const GeneratorOptions& options);

// The time scale sqrt(mass / stiffness) of the packing's fastest vibration:
// the particle mass (volume times density) and the stiffest bond among the
// springs that the program selects from the material (three-dimensional: the
// larger of kn and |ks|; four-dimensional: kn plus the mirror spring r kn,
// which act together).
struct PackingTimeScale {
    double mass;
    double stiffness;
    double Value() const;
};
PackingTimeScale GeneratedTimeScale(const GeneratorOptions& options);

// The largest step the generator chooses, as a fraction of the time scale.
// Runs of the generated packings stay stable up to about 0.7; the margin
// covers denser packings and contacts.
inline constexpr double kStableStepFraction = 0.2;

// The time step used when options.timeStep is 0: a tenth of the time that a
// compression wave of speed sqrt(E / density) needs to cross a particle's
// diameter, or kStableStepFraction of the time scale when that is smaller.
double DefaultTimeStep(const GeneratorOptions& options);

// Writes every input file into the directory, which must exist; throws
// std::runtime_error naming a file that cannot be created or written.
void WriteGeneratedModel(const GeneratorOptions& options, const std::string& directory);
