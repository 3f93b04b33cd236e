// Four-dimensional correction of the material records.
#include "model/FourDimensionalCorrection.h"

#include <iostream>

#include "model/Model.h"

// Below 0.25 the ratio r is a cubic in nu and ER a quadratic in r; for nu = 0, r = 6.92902211 and
// ER is about 3.51, so kn becomes about 0.285 of Young's modulus.
FourDimensionalFit FitFourDimensionalParameters(double nu, bool jhbForm) {
    FourDimensionalFit fit;
    if (nu < 0.25) {
        const double r = (((-211.13493779 * nu) * nu) * nu + (nu * 162.8465585) * nu) - nu * 55.42449719 + 6.92902211;
        fit.ratio = r;
        fit.modulusRatio = ((-0.00785065 * r) * r + 0.41613615 * r) + 1.00369223;
        fit.fitted = 0.0;
        return fit;
    }
    // From 0.25 up there is no fourth-dimension ratio; the other programs keep Young's modulus (ER
    // 1), while prx4d_jhb fits ER and its parameter as sixth-degree polynomials in nu with no
    // constant term.
    fit.ratio = 0.0;
    if (!jhbForm) {
        fit.modulusRatio = 1.0;
        return fit;
    }
    const double nu2 = nu * nu;
    const double nu3 = nu * nu2;
    const double nu4 = nu * nu3;
    const double nu5 = nu * nu4;
    const double nu6 = nu * nu5;
    fit.fitted = 13307 * nu6 - 21622 * nu5 + 14017 * nu4 - 4524.1 * nu3 + 726.95 * nu2 - 46.531 * nu;
    fit.modulusRatio = 426.54 * nu6 - 453.05 * nu5 + 61.996 * nu4 + 105.24 * nu3 - 57.381 * nu2 + 12.152 * nu;
    return fit;
}

void CorrectFourDimensionalMaterials(Model& model) {
    const bool jhbForm = model.program.IsJhb();
    for (int m = 0; m < model.materialCount; ++m) {
        Material& material = model.materials[m];
        // secondStiffness still holds Poisson's ratio here; it is replaced by r below, so a second
        // call would fit r instead.
        const FourDimensionalFit fit = FitFourDimensionalParameters(material.secondStiffness, jhbForm);
        if (jhbForm) material.jhbFittedParameter = fit.fitted;
        // Written for every material, so it ends holding the last record's ratio.
        model.fourthDimensionRatio = fit.ratio;
        material.normalStiffness = material.normalStiffness / fit.modulusRatio;
        material.secondStiffness = fit.ratio;
        if (m == 0)
            std::cout << "4D Parameters Correct: [1] 4D Ratio=" << fit.ratio << " " << "ERatio=" << fit.modulusRatio
                      << std::endl;
    }
}
