// The set-up sequence: every input file named by "mls.c" into the Model.
#include <string>

#include "model/CellGrid.h"
#include "model/ConsistencyChecks.h"
#include "model/ControlFile.h"
#include "model/FourDimensionalCorrection.h"
#include "model/InputFile.h"
#include "model/LoadGroupFile.h"
#include "model/MaterialFile.h"
#include "model/Model.h"
#include "model/ModelHeader.h"
#include "model/ParticleFile.h"
#include "pelk/QuotedText.h"

void Model::Initialize() {
    if (program.startLawLibrary != nullptr) program.startLawLibrary();

    const ControlFile control = ReadControlFile(kControlFileName);
    outputName = control.outputName;
    bondSource = control.bondSource;

    ReadModelHeader(control.headerFile, *this);
    particleCount = ReadParticles(control.particleFile, *this);
    dumpBuffer.assign(static_cast<std::size_t>(particleCount), 0.0f);
    materialCount = ReadMaterials(control.materialFile, materials, program, &materialSources);
    if (particleCount > 0 && materialCount == 0)
        throw InputError("material file " + Quoted(control.materialFile) + " holds no material, but the model has " +
                         std::to_string(particleCount) + " particles");
    loadGroupCount = ReadLoadGroups(control.loadGroupFile, loadGroups, *arrays, particleCount, program);

    // Contacts are searched again once a particle has moved 0.8 gap
    // tolerances: two particles close by at most 1.6 tolerances plus twice the
    // largest move of one step in between, so a pair that was no contact
    // overlaps unseen by at most 0.6 tolerances plus twice that move.
    rebinDistance = 0.8 * gapTolerance;
    BuildCellGrid(*this);
    ReadMeasurePoints();
    if (program.IsEccentric()) ReadEccentricities();

    // The log is kept in memory until the time loop writes it.
    MakeConsistency(*this);

    if (program.IsFourDimensional()) CorrectFourDimensionalMaterials(*this);
}
