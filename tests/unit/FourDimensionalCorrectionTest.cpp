// The fit of the fourth-dimension ratio and modulus ratio.
#include <gtest/gtest.h>

#include "model/FourDimensionalCorrection.h"

namespace {

TEST(FourDimensionalCorrection, FittedValues) {
    const struct {
        double nu;
        bool jhb;
        double ratio, modulusRatio, fitted, tolerance;
    } cases[] = {
        {0.2, false, 0.66890550968, 1.2785353412, 0.0, 1e-10},
        {0.25, false, 0.0, 1.0, 0.0, 0.0},
        {0.3, false, 0.0, 1.0, 0.0, 0.0},
        {0.2, true, 0.66890550968, 1.2785353412, 0.0, 1e-10},
        {0.3, true, 0.0, 1.03499376, 0.012543, 1e-6},
    };
    for (const auto& c : cases) {
        const FourDimensionalFit fit = FitFourDimensionalParameters(c.nu, c.jhb);
        EXPECT_NEAR(fit.ratio, c.ratio, c.tolerance) << c.nu;
        EXPECT_NEAR(fit.modulusRatio, c.modulusRatio, c.tolerance) << c.nu;
        EXPECT_NEAR(fit.fitted, c.fitted, c.tolerance) << c.nu;
    }
}

// At nu 0.2499, just under a quarter, the ratio comes out near -0.0468 and is not held at zero.
TEST(FourDimensionalCorrection, JustBelowAQuarterTheRatioTurnsNegative) {
    const FourDimensionalFit fit = FitFourDimensionalParameters(0.2499, false);
    EXPECT_NEAR(fit.ratio, -0.0468, 5e-5);
    EXPECT_LT(fit.ratio, 0.0);
}

}  // namespace
