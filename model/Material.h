// One material record: the elastic constants, density and critical values
// that every program reads, the impedances of the absorbing boundary, and the
// fields of each bond law. A program fills only its own law's fields.
#pragma once

#include <string>

constexpr int kMaxLawParameters = 20;
constexpr int kJhbParticleParameterCount = 11;

// The softening ratio J of the Mohr-Coulomb and JHB laws: a bond that fails
// at elongation Ef loses its force linearly until Ef/J, so J lies from 0
// (the bond acts as broken at once) to 1 (it breaks right after Ef).
constexpr bool IsSofteningRatio(double J) { return J >= 0.0 && J <= 1.0; }

struct Material {
    // Read as Young's modulus; becomes the normal spring stiffness kn.
    double normalStiffness = 0.0;
    // Read as Poisson's ratio; becomes ks (three-dimensional) or, through the
    // fourth-dimension ratio, k4 (four-dimensional).
    double secondStiffness = 0.0;
    double density = 0.0;
    double criticalNormal = 0.0;
    // One value, two meanings: the critical shear deformation of the
    // three-dimensional laws, the softening ratio of the four-dimensional ones.
    union {
        double criticalShear = 0.0;
        double softeningRatio;
    };
    double pImpedance = 0.0;  // rho * c_p
    double sImpedance = 0.0;  // rho * c_s

    // Law-library parameter list (law-library list and plasticity variants).
    int lawParameterCount = 0;
    double lawParameters[kMaxLawParameters] = {};

    // Elastic moduli and compliances (plasticity variants).
    double shearModulus = 0.0;
    double lambdaPlus2G = 0.0;
    double lambda = 0.0;
    double compliance11 = 0.0;
    double compliance12 = 0.0;
    double shearCompliance = 0.0;

    // Drucker-Prager surface (kolv3d_dp).
    double dpK = 0.0;
    double dpAlpha = 0.0;
    double dpAlphaDilation = 0.0;
    double smoothing = 0.0;

    // Mohr-Coulomb strengths (prx4d_mc).
    double tensileStrength = 0.0;
    double compressiveStrength = 0.0;
    double mcTensileStrength = 0.0;

    // JHB law (prx4d_jhb); the fitted parameter comes from the set-up.
    double jhbFittedParameter = 0.0;
    double jhbBondParameter = 0.0;
    double jhbParticleParameters[kJhbParticleParameterCount] = {};
};

// Where a material record's Young's modulus lies in its file, and the file
// values that its spring stiffnesses and strengths come from, for the
// messages of the set-up steps after the file is read.
struct MaterialSource {
    std::string file;   // 'material file "materials.dat"'
    std::string place;  // as InputFile::Place gives it
    double youngsModulus = 0.0;
    double poissonsRatio = 0.0;
    // Where the record has them (prx4d_mc, kolv3d_dp); degrees.
    double cohesion = 0.0;
    double frictionAngle = 0.0;
};
