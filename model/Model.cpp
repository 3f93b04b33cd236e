// Construction defaults and release of the Model.
#include "model/Model.h"

Model::Model(const ProgramTraits& traits) : program(traits) {
    if (program.IsEccentric()) {
        // Kept when the model header ends after the damping coefficient.
        eccLengthRatio = 1.0;
        eccStiffnessFactor = 0.001;
    }
}

Model::~Model() {
    ReleaseArrays();
    pairs.reset();
    dumpBuffer = {};
    if (log.is_open()) log.close();
}

void Model::ReleaseArrays() {
    arrays.reset();
    materials = {};
    loadGroups = {};
    cellHeads = {};
    cellNodes = {};
}
