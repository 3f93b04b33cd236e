// The four-dimensional programs' correction of a material: Poisson's ratio
// becomes the fourth-dimension ratio r, and Young's modulus is divided by the
// fitted modulus ratio ER.
#pragma once

#include <vector>

#include "model/Material.h"

struct FourDimensionalFit {
    double ratio = 0.0;         // r, the fourth-dimension ratio
    double modulusRatio = 1.0;  // ER
    double fitted = 0.0;        // the JHB fitted parameter (prx4d_jhb only)
};

// The fit for Poisson's ratio nu; `jhbForm` selects prx4d_jhb's fit above
// 0.25. The polynomials are evaluated in the grouping that the results
// depend on.
FourDimensionalFit FitFourDimensionalParameters(double nu, bool jhbForm);

class Model;

// Applies the fit to every material in index order and prints the line of
// the first material.
void CorrectFourDimensionalMaterials(Model& model);
