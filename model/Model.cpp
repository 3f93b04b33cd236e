// Construction defaults and release of the Model, and its set-up log.
#include "model/Model.h"

#include <fstream>
#include <string>

#include "model/RunError.h"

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
}

void Model::WriteLog() const {
    std::ofstream file(kLogFileName, std::ios::out | std::ios::trunc);
    if (!file.is_open()) throw OutputError(std::string("cannot create the log \"") + kLogFileName + "\"");
    file << log.str();
    file.close();
    if (!file) throw OutputError(std::string("cannot write the log \"") + kLogFileName + "\"");
}

void Model::ReleaseArrays() {
    arrays.reset();
    materials = {};
    loadGroups = {};
    cellHeads = {};
    cellNodes = {};
}
