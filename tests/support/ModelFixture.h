// A Model set up from small input texts in a temporary working directory,
// for tests of the bond network, contacts and what follows the set-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/Model.h"
#include "support/ModelFiles.h"
#include "support/TestDirectory.h"

class ModelFixture {
public:
    explicit ModelFixture(const ProgramTraits& program) : program_(program), files(program.materialVariant) {}

    // Particles and the header's cell size and gap tolerance (domain 10 x 10 x 10).
    void SetParticles(const std::vector<TestParticle>& particles, double cellSize = 1.5, double gap = 0.1) {
        files.particles = ParticleFileText(particles);
        files.header = "10 10 10 " + std::to_string(cellSize) + " " + std::to_string(gap) + " 1e-6 1e-5 0 100 0 0 0 0.1";
        files.loadGroups = "0";
    }

    // Writes the files and runs the set-up; returns its error message or "".
    std::string Initialize();
    // Runs a step of the model in the working directory; returns its error or "".
    std::string Run(void (*step)(Model&));

    TestDirectory dir;
    std::unique_ptr<Model> model;

private:
    const ProgramTraits& program_;

public:
    SmallModel files;
};
