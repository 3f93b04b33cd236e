// The one object of a run: every array and record of the simulation, the
// model header, the cell grid, the pairs, the measure points, the result
// buffer and the set-up log.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/CellGrid.h"
#include "model/LoadGroup.h"
#include "model/Material.h"
#include "model/PairTable.h"
#include "model/ParticleArrays.h"
#include "model/ProgramTraits.h"

constexpr int kMaxMeasurePoints = 200;

// The name of the set-up log in the working directory.
inline constexpr const char* kLogFileName = "KOLV Log.txt";

class Model {
public:
    explicit Model(const ProgramTraits& program);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reads every input file named by "mls.c" and prepares the model.
    void Initialize();
    void ReadMeasurePoints();
    void ReadEccentricities();

    // Set-up at the start of the time loop, in this order: bonds and their
    // slots, the first contacts, strength factors (ReadWebull), stiffnesses.
    void BuildBonds();
    void FillNeighbourSlots();  // prx4d_ecc's slot fill
    // prx4d_ecc: the squared eccentric reference length of bond k
    // (model/EccentricLength.h).
    double EccentricBondLengthSquared(int k) const;
    // Finds the contacts and freezes the particles outside the freeze box,
    // except those that an active velocity or acceleration load drives at
    // time t, the time of the step that follows.
    void DetectContacts(double t);
    void SelectMicroParameters();
    // Writes the set-up log to kLogFileName; throws OutputError on failure.
    void WriteLog() const;

    // Advances one particle's stress and plastic strain by the increment of
    // its strain fit (kolv3d_dp, kolv3d_pelk_plastic). On entry plasticStrain
    // holds the previous total strain and tensor the new one. YieldLaw is the
    // program's yield function and directions (laws3d/StressUpdate.h).
    template <class YieldLaw>
    void UpdateStress(double stress[6], double plasticStrain[6], const double tensor[6], int materialId) const;

    // Pair values of a bond between particles i and j for the law library's
    // bond laws: normal stiffness, second stiffness, critical normal value,
    // the value that follows it in the record (critical shear or softening
    // ratio), and the law parameter list (list holds 20 values).
    void PairLawParameters(int i, int j, double& normalStiffness, double& secondStiffness, double& criticalNormal,
                           double& fourthValue, double* list, int& count) const;
    // Mohr-Coulomb strengths of a bond: tension cut-off t, tensile intercept T
    // and compressive strength C; the weaker material's values for a pair of
    // two materials.
    void PairStrengths(int i, int j, double& t, double& T, double& C) const;
    // Four-dimensional pair values of a bond or contact: normal and mirror
    // stiffnesses, critical elongation and softening ratio.
    void PairMicroParameters(int i, int j, double& kn, double& k4, double& critical, double& softening) const;
    // The same and the JHB law's fitted parameter (the mean of two materials').
    void PairJHBParameters(int i, int j, double& kn, double& k4, double& critical, double& softening,
                           double& fitted) const;

    // Output of one output step: energies, result file, E.dat line. Throws
    // UnstableRunError, and writes nothing, when a particle's state is not a
    // number.
    void WriteOutputStep(int step, double t, std::ostream& energyHistory);
    // One line of the measure-point history M.dat; throws UnstableRunError,
    // and writes nothing, when a sampled particle's state is not a number.
    void SampleMeasurePoints(int step, double t, std::ostream& measureHistory);
    // prx4d_jhb: the springs that hold the members of every platen group
    // (types 10 and 11) against its face, added to their forces.
    void ApplyPlatenBoundary();
    // One line of the damage-extent history B.dat.
    void WriteDamageExtent(std::ostream& damageHistory);

    const ProgramTraits& program;

    std::unique_ptr<ParticleArrays> arrays;
    std::vector<LoadGroup> loadGroups;
    std::vector<Material> materials;
    // Each material record's place in its file and elastic file values.
    std::vector<MaterialSource> materialSources;
    int particleCount = 0;
    int materialCount = 0;
    int loadGroupCount = 0;
    std::string outputName;

    // Model header; the domain is fitted to whole cells.
    double domainSize[3] = {};
    double freezeBoxMin[3] = {};
    double freezeBoxMax[3] = {};
    double cellSize = 0.0;
    double gapTolerance = 0.0;
    double timeStep = 0.0;
    double endTime = 0.0;
    int outputInterval = 0;
    double gravity[3] = {};
    double dampingCoefficient = 0.0;

    // Cell grid.
    std::vector<int> cellHeads;  // first node of each cell, or kNoNode
    std::vector<CellNode> cellNodes;
    // Bonds of particles with more bonds than a CellNode holds, beyond the
    // node's own list; contact detection reads both.
    std::unordered_map<int, std::vector<int>> nodeBondOverflow;

    std::unique_ptr<PairTable> pairs;
    int bondCount = 0;
    int contactCount = 0;

    // Measure points.
    int measureCount = 0;
    int measureIds[kMaxMeasurePoints] = {};
    int measureInterval = 0;
    int measureCodes[kMaxMeasurePoints] = {};

    std::vector<float> dumpBuffer;
    int cellCounts[3] = {};
    int cellTotal = 0;
    int bondSource = 0;  // 0 cell-grid search, 1 "MLSBond.dat", other values no bonds
    double rebinDistance = 0.0;
    // The set-up log, kept here until every input file has been read and
    // written to kLogFileName by WriteLog, so that bad input leaves the log
    // of an earlier run as it was.
    std::ostringstream log;

    // Current time, read by the bond laws of prx4d_mc_pelk_dif and prx4d_jhb.
    double time = 0.0;
    // Scratch value of the four-dimensional correction.
    double fourthDimensionRatio = 0.0;
    // prx4d_ecc: eccentric length ratio (an absolute threshold once the
    // bonds are built) and the stiffness factor of long eccentric bonds.
    double eccLengthRatio = 0.0;
    double eccStiffnessFactor = 0.0;

private:
    void ReleaseArrays();
};
