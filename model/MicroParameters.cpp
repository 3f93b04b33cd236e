// Spring stiffnesses from Young's modulus and Poisson's ratio, through the
// geometry of the bonded packing; and the particle masses.
#include <cmath>
#include <iostream>

#include "model/FiniteConstants.h"
#include "model/InputFile.h"
#include "model/Model.h"
#include "model/SpringStiffness.h"

namespace {

// Sum of the squared bond lengths; prx4d_ecc measures between the eccentric
// bond ends and weights bonds beyond its threshold by its stiffness factor.
double SumOfSquaredBondLengths(const Model& model) {
    // Bonds occupy the first bondCount entries of the pair table, since the contacts follow them,
    // so this loop reads bonds only.
    const PairTable& pairs = *model.pairs;
    const double* x = model.arrays->referencePosition.data();
    const bool eccentric = model.program.IsEccentric();
    double l2 = 0.0;
    for (int k = 0; k < model.bondCount; ++k) {
        if (eccentric) {
            const double squared = model.EccentricBondLengthSquared(k);
            // The length is compared against eccLengthRatio, which is an absolute threshold by
            // this point. For example, with a factor of 0.001, a bond whose squared length is 4
            // and which exceeds the threshold adds 0.004 instead of 4.
            l2 += std::sqrt(squared) > model.eccLengthRatio ? squared * model.eccStiffnessFactor : squared;
            continue;
        }
        const int f = pairs.first[k];
        const int s = pairs.second[k];
        // Reference positions are stored as 3 doubles per particle. The difference runs from the
        // first particle to the second; only its squared length matters.
        const double d[3] = {x[3 * s] - x[3 * f], x[3 * s + 1] - x[3 * f + 1], x[3 * s + 2] - x[3 * f + 2]};
        l2 += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    }
    return l2;
}

}  // namespace

void Model::SelectMicroParameters() {
    ParticleArrays& a = *arrays;
    double volumeSum = 0.0;
    for (int i = 0; i < particleCount; ++i) {
        // The material id must index an entry of materials. The masses are filled here, before the
        // stiffnesses, so they exist even when the checks below throw.
        a.mass[i] = a.volume[i] * materials[a.materialId[i]].density;
        volumeSum += a.volume[i];
    }
    const double l2 = SumOfSquaredBondLengths(*this);
    std::cout << "L2= " << l2 << " V=" << volumeSum << std::endl;
    // The negated comparison also rejects a NaN sum, not only zero.
    if (!(l2 > 0.0))
        throw InputError("the model has no bonds (the sum of their squared lengths is " + std::to_string(l2) +
                         "), so no spring stiffness can be selected; check the bond source, the cell size and the "
                         "gap tolerance");
    if (!(volumeSum > 0.0))
        throw InputError("the particle volumes sum to " + std::to_string(volumeSum) +
                         ", so no spring stiffness can be selected; the volumes must be positive");
    // This ratio drives every stiffness formula; for example, l2 = 2 and volumeSum = 0.5 give q =
    // 4.
    const double q = l2 / volumeSum;
    for (int m = 0; m < materialCount; ++m) {
        Material& material = materials[m];
        // On entry these two fields hold the file's E and nu. They are overwritten below, so a
        // second call would take the stiffnesses as E and nu.
        const double E = material.normalStiffness;
        const double nu = material.secondStiffness;
        if (program.IsFourDimensional()) {
            const double kn = NormalStiffness4d(E, q);
            // Only the first material's values are printed; the others are set without output.
            if (m == 0)
                std::cout << "The micro parameters are auto selected as:" << std::endl << "Kn= " << kn << std::endl;
            material.normalStiffness = kn;
            // In the four-dimensional branch, the stored second value acts as the ratio k4/kn. For
            // example, 0.25 with kn = 100 gives k4 = 25.
            material.secondStiffness = material.secondStiffness * kn;
        } else {
            const double kn = NormalStiffness3d(E, nu, q);
            const double ks = ShearStiffness3d(kn, nu);
            if (m == 0)
                std::cout << "The micro parameters are auto selected as:" << std::endl
                          << "Kn= " << kn << " Ks= " << ks << std::endl;
            material.normalStiffness = kn;
            material.secondStiffness = ks;
        }
    }
    // These checks run after every material has been converted, so they see the final stiffnesses.
    RequireFiniteStiffnesses(*this, l2, volumeSum);
    RequireFiniteParticleConstants(*this);
}
