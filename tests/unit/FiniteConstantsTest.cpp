// The pair values of two materials must be finite: of each sign, the two
// largest values of the materials that particles hold decide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/FiniteConstants.h"
#include "support/ErrorOf.h"
#include "support/HandModel.h"

namespace {

TEST(FiniteConstants, PairValuesOfTheHeldMaterials) {
    const struct {
        const char* what;
        std::vector<double> shear;     // secondStiffness of materials 0 to 2: harmonic means
        std::vector<double> critical;  // criticalNormal: arithmetic means
        bool thirdHeld;
        const char* error;  // the start of the message after the file, or "" when every pair is finite
    } cases[] = {
        {"large but finite", {1e150, 1e150, 1}, {1e307, 1e307, 1}, true, ""},
        {"opposite signs that cancel", {1e200, -1e200, 5}, {1e308, -1e308, 1}, true, ""},
        {"two positive stiffnesses", {1, 1e200, 2e200}, {1, 1, 1}, true,
         " (material records 1 and 2): the derived shear spring stiffness"},
        {"two negative stiffnesses", {-2e200, 1, -1e200}, {1, 1, 1}, true,
         " (material records 0 and 2): the derived shear spring stiffness"},
        {"a material no particle holds", {1, 1e200, 2e200}, {1, 1, 1}, false, ""},
        {"two critical deformations", {1, 1, 1}, {1e308, 1, 1e308}, true,
         " (material records 0 and 2): the derived critical normal deformation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandModel m(ParticleLayout::Kolv3d, MaterialVariant::Elastic, 3, 3);
        for (int k = 0; k < 3; ++k) {
            m.material(k).normalStiffness = 1.0;
            m.material(k).secondStiffness = c.shear[k];
            m.material(k).criticalNormal = c.critical[k];
            m.a().materialId[k] = k;
        }
        if (!c.thirdHeld) m.a().materialId[2] = 0;
        const std::string error = ErrorOf([&] { RequireFiniteStiffnesses(*m.model, 1.0, 1.0); });
        if (*c.error == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

}  // namespace
