// The stress update of the plasticity programs: an elastic predictor and a
// non-associated plastic return, written once for any yield law. A yield law
// is a type with
//   static double Yield(const double s[6], const Material& m);
//   static void Directions(const double s[6], const Material& m, double n[6], double flow[6]);
// giving the yield value (below 0 elastic) and the yield-surface normal n and
// flow direction at a stress. Tensors are (xx, yy, zz, yz, xz, xy) with
// tensor shear strains; tension is positive.
#pragma once

#include <cmath>

#include "laws3d/StrainFit.h"
#include "model/Material.h"
#include "model/Model.h"

template <class YieldLaw>
void Model::UpdateStress(double stress[6], double plasticStrain[6], const double tensor[6], int materialId) const {
    const Material& m = materials[static_cast<std::size_t>(materialId)];
    const double l2g = m.lambdaPlus2G;
    const double l = m.lambda;
    const double G = m.shearModulus;

    double de[6];
    for (int k = 0; k < 6; ++k) de[k] = tensor[k] - plasticStrain[k];
    const double ds[6] = {l2g * de[0] + l * de[1] + l * de[2],
                          l * de[0] + l2g * de[1] + l * de[2],
                          l * de[0] + l * de[1] + l2g * de[2],
                          2.0 * de[3] * G,
                          2.0 * de[4] * G,
                          2.0 * de[5] * G};
    double trial[6];
    for (int k = 0; k < 6; ++k) trial[k] = stress[k] + ds[k];

    // F = 0 and a yield value that is not a number take the plastic path.
    const double trialYield = YieldLaw::Yield(trial, m);
    bool elastic = trialYield < 0.0;
    if (!elastic) {
        const double oldYield = YieldLaw::Yield(stress, m);
        double n[6];
        double flow[6];
        YieldLaw::Directions(stress, m, n, flow);
        // Shear components of the flow direction count once (engineering
        // shear), hence G and not 2G.
        const double dm[6] = {l2g * flow[0] + l * flow[1] + l * flow[2],
                              l * flow[0] + l2g * flow[1] + l * flow[2],
                              l * flow[0] + l * flow[1] + l2g * flow[2],
                              G * flow[3],
                              G * flow[4],
                              G * flow[5]};
        double nds = 0.0;
        double ndm = 0.0;
        for (int k = 0; k < 6; ++k) nds += n[k] * ds[k];
        for (int k = 0; k < 6; ++k) ndm += n[k] * dm[k];
        // Directions that give no plastic multiplier (at the apex of an
        // unsmoothed cone, or without friction on the hydrostatic axis, they
        // come back as zeros) leave the step elastic.
        if (ndm == 0.0) {
            elastic = true;
        } else {
            const double multiplier = nds / ndm;
            // A step from inside the surface corrects only the part beyond it.
            double r = 1.0;
            if (oldYield < 0.0) {
                r = 1.0 - (-oldYield) / (trialYield - oldYield);
                // A trial yield value that is not a number gives no fraction;
                // the whole correction applies, as for a step from outside.
                if (std::isnan(r)) r = 1.0;
            }
            for (int k = 0; k < 6; ++k) stress[k] = stress[k] + ds[k] - r * multiplier * dm[k];
        }
    }
    if (elastic)
        for (int k = 0; k < 6; ++k) stress[k] = trial[k];

    // Plastic strain: the total strain less the elastic strain of the new stress.
    const double c11 = m.compliance11;
    const double c12 = m.compliance12;
    const double cs = m.shearCompliance;
    plasticStrain[0] = tensor[0] - (c11 * stress[0] + c12 * stress[1] + c12 * stress[2]);
    plasticStrain[1] = tensor[1] - (c12 * stress[0] + c11 * stress[1] + c12 * stress[2]);
    plasticStrain[2] = tensor[2] - (c12 * stress[0] + c12 * stress[1] + c11 * stress[2]);
    plasticStrain[3] = tensor[3] - cs * stress[3];
    plasticStrain[4] = tensor[4] - cs * stress[4];
    plasticStrain[5] = tensor[5] - cs * stress[5];
}

// The stress update plugged into the strain fit: the previous strain is
// kept in plasticStrain before the fit, and every successful fit updates
// the particle's stress.
template <class YieldLaw>
struct PlasticStressUpdate {
    static constexpr bool kKeepsPreviousStrain = true;

    explicit PlasticStressUpdate(Model& m)
        : model(m),
          stress(m.arrays->stress.data()),
          plasticStrain(m.arrays->plasticStrain.data()),
          tensor(m.arrays->tensor.data()),
          materialId(m.arrays->materialId.data()) {}

    void operator()(int p) const {
        model.UpdateStress<YieldLaw>(stress + 6 * p, plasticStrain + 6 * p, tensor + 6 * p, materialId[p]);
    }

    const Model& model;
    double* stress;
    double* plasticStrain;
    const double* tensor;
    const int* materialId;
};

// The strain fit with the stress update of YieldLaw.
template <class YieldLaw>
void ComputePlasticStrain_LCII(Model& model) {
    ComputeStrain_LCIIWith(model, PlasticStressUpdate<YieldLaw>(model));
}
