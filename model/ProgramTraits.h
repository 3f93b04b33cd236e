// What one deliverable is: its family, particle-array layout, material variant,
// banner and the few set-up choices that differ between the eleven programs.
// Every program fixes one constant of this type at build time (programs/).
#pragma once

class Model;

enum class Family { ThreeD, FourD };

// The per-particle array sets, one per bond law (see ParticleArrays.h).
enum class ParticleLayout {
    Kolv3d,         // kolv3d
    Kolv3dPelk,     // kolv3d_pelk: normal and shear damage per slot
    Kolv3dPlastic,  // kolv3d_dp, kolv3d_pelk_plastic: plastic strain, stress, slot length
    Prx4d,          // prx4d
    Prx4dEcc,       // prx4d_ecc: eccentricity vectors
    Prx4dCohesive,  // prx4d_cohesive_pelk: slot damage, floating-point state flags
    Prx4dMc,        // prx4d_mc, prx4d_mc_pelk, prx4d_mc_pelk_dif: previous stress, slot damage
    Prx4dJhb,       // prx4d_jhb: as Prx4dMc plus the four JHB sums
};

// The material record variants, one per family of bond laws (see Material.h).
enum class MaterialVariant {
    Elastic,        // kolv3d, prx4d, prx4d_ecc
    LawList,        // kolv3d_pelk, prx4d_cohesive_pelk, prx4d_mc_pelk, prx4d_mc_pelk_dif
    LawPlasticity,  // kolv3d_pelk_plastic
    DruckerPrager,  // kolv3d_dp
    MohrCoulomb,    // prx4d_mc
    Jhb,            // prx4d_jhb
};

struct BannerLine {
    int leadingSpaces;
    const char* text;
};

struct ProgramTraits {
    const char* name;
    Family family;
    ParticleLayout particleLayout;
    MaterialVariant materialVariant;
    BannerLine productLine;  // banner line 4
    BannerLine methodLine;   // banner line 5
    // First step of the set-up, for the programs whose law library needs one
    // (kolv3d_pelk_plastic shows the library's start message); may be null.
    void (*startLawLibrary)();
    // The program's bond and contact forces of one step.
    void (*computeForce)(Model&);
    // The per-particle strain fit that runs before the bond forces (with the
    // program's stress update where it has one); null in the four-dimensional
    // programs, which have no strain fit.
    void (*computeStrain)(Model&) = nullptr;
    // The program's own phases of a step, null where it has none (prx4d_jhb
    // moves its platens and applies their springs): one after the force
    // loads, before the strain fit and bond law, given the time at the start
    // of the step; one after the absorbing boundaries, before local damping.
    void (*afterForceLoads)(Model&, double t) = nullptr;
    void (*afterAbsorbingBoundaries)(Model&) = nullptr;
    // The per-slot values that the bond law keeps for the whole run, made
    // once the bonds are in their slots and the stiffnesses are chosen;
    // null where the law keeps none.
    void (*prepareBonds)(Model&) = nullptr;
    // The current time lives in Model::time, where the bond law reads it
    // (prx4d_mc_pelk_dif, prx4d_jhb); otherwise it is a local of the time loop.
    bool keepsTimeInModel = false;

    bool IsFourDimensional() const { return family == Family::FourD; }
    bool IsEccentric() const { return particleLayout == ParticleLayout::Prx4dEcc; }
    bool IsJhb() const { return materialVariant == MaterialVariant::Jhb; }
    // The Mohr-Coulomb and JHB laws soften a failed bond by the softening ratio.
    bool UsesSofteningRatio() const {
        return particleLayout == ParticleLayout::Prx4dMc || particleLayout == ParticleLayout::Prx4dJhb;
    }
    // prx4d_cohesive_pelk reads its state flags as floating-point numbers.
    bool HasFractionalStateFlags() const {
        return particleLayout == ParticleLayout::Prx4dCohesive;
    }
    bool HasPlasticStress() const { return particleLayout == ParticleLayout::Kolv3dPlastic; }
    // Measure codes 9 to 11 sample the stress where the particles carry one.
    int HighestMeasureCode() const { return HasPlasticStress() ? 11 : 8; }
    // The model header holds 13 values, 15 in prx4d_ecc.
    int HeaderValueCount() const { return IsEccentric() ? 15 : 13; }
};
