// Text of small but complete input sets for tests: each field is the text
// of one file, ready to be changed by a test before it is written.
#pragma once

#include <string>
#include <vector>

#include "model/ProgramTraits.h"

class TestDirectory;

struct TestParticle {
    double x = 0.0, y = 0.0, z = 0.0;
    double radius = 0.5;
    int material = 0;
    std::string stateFlag = "1";
};

// One particle record of 27 values; volume and mass follow from the radius.
std::string ParticleRecord(int id, const TestParticle& p);
std::string ParticleFileText(const std::vector<TestParticle>& particles);

// One material record of the variant with E, nu and rho; the law values are
// plausible constants of that law.
std::string MaterialRecord(MaterialVariant variant, int number, double E, double nu, double rho);

struct SmallModel {
    std::string control = "header.dat particles.dat materials.dat loads.dat run 0\n";
    std::string header = "8 1 1 1.0 0.1 1e-6 1e-5 0 100 0 0 -9.81 0.1\n";
    std::string particles;
    std::string materials;
    std::string loadGroups;

    // A row of eight touching particles along x, one material, and two
    // load groups (the left end held, a force on the right end).
    explicit SmallModel(MaterialVariant variant);
    void Write(const TestDirectory& dir) const;
};
