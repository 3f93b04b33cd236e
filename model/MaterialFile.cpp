// Material file reader: one variant per bond law, with the derived constants.
#include "model/MaterialFile.h"

#include <cmath>
#include <string>

#include "laws3d/DruckerPragerSurface.h"
#include "model/FourDimensionalCorrection.h"
#include "model/InputFile.h"

namespace {

// Values every record holds at least: number, E, nu, rho and two critical values.
constexpr int kCommonValues = 6;


void ReadLawParameterList(InputFile& in, Material& m) {
    const int n = in.ReadInt("the law parameter count");
    if (n < 0 || n > kMaxLawParameters)
        in.Fail("the law parameter count is " + std::to_string(n) + "; it must lie from 0 to " +
                std::to_string(kMaxLawParameters));
    m.lawParameterCount = n;
    for (int k = 0; k < n; ++k) m.lawParameters[k] = in.ReadDouble("a law parameter");
}

// The constants of a record must be finite; with E, rho and nu in range
// only a Mohr-Coulomb friction angle near 90 degrees can still fail here.
void RequireFinite(InputFile& in, const Material& m) {
    const double derived[] = {m.pImpedance,      m.sImpedance,          m.shearModulus,     m.lambdaPlus2G,
                              m.lambda,          m.compliance11,        m.compliance12,     m.shearCompliance,
                              m.dpK,             m.dpAlpha,             m.dpAlphaDilation,  m.compressiveStrength,
                              m.mcTensileStrength};
    for (double v : derived)
        if (!std::isfinite(v)) in.Fail("the derived material constants are not finite; check the friction angle");
}

}  // namespace

void DeriveElasticConstants(Material& m, double E, double nu, bool plastic) {
    const double G = E / ((nu + 1.0) * 2.0);
    const double K = E / ((1.0 - (nu + nu)) * 3.0);
    // 4/3 rounded to single precision, as the impedances have always used.
    const double f = 1.3333333730697632;
    const double rho = m.density;
    m.pImpedance = rho * std::sqrt((K + f * G) / rho);
    m.sImpedance = rho * std::sqrt(G / rho);
    if (!plastic) return;
    // Only the plasticity laws keep the moduli and compliances.
    m.shearModulus = G;
    m.lambdaPlus2G = G * 1.3333333333333333 + K;
    m.lambda = G * -0.6666666666666666 + K;
    m.compliance11 = 1.0 / E;
    m.compliance12 = -nu / E;
    m.shearCompliance = (1.0 + nu) / E;
}

void DeriveMohrCoulombStrengths(Material& m, double cohesion, double frictionDeg) {
    const double phi = frictionDeg * 0.017453292519943;
    m.compressiveStrength = ((cohesion + cohesion) * std::cos(phi)) / (1.0 - std::sin(phi));
    m.mcTensileStrength = ((cohesion + cohesion) * std::cos(phi)) / (std::sin(phi) + 1.0);
}

int ReadMaterials(const std::string& fileName, std::vector<Material>& materials, const ProgramTraits& program) {
    InputFile in(fileName, "material file");
    const int count = in.ReadInt("the material count");
    if (count < 0) in.Fail("the material count must not be negative");
    in.RequireRoomFor(count, kCommonValues, "material records");
    materials.assign(static_cast<std::size_t>(count), Material{});

    for (int r = 0; r < count; ++r) {
        Material& m = materials[r];
        in.SetRecord("material record " + std::to_string(r));
        in.ReadInt("the material number");  // records are addressed by their place
        const double E = in.ReadDouble("Young's modulus");
        if (E <= 0.0) in.Fail("Young's modulus " + NumberText(E) + " must be positive");
        const double nu = in.ReadDouble("Poisson's ratio");
        if (!(nu > -1.0 && nu < 0.5))
            in.Fail("Poisson's ratio " + NumberText(nu) + " must lie strictly between -1 and 0.5");
        m.density = in.ReadDouble("the density");
        if (m.density <= 0.0) in.Fail("the density " + NumberText(m.density) + " must be positive");
        m.criticalNormal = in.ReadDouble("the critical normal deformation");
        m.criticalShear = in.ReadDouble(program.IsFourDimensional() ? "the softening ratio"
                                                                    : "the critical shear deformation");
        m.normalStiffness = E;
        m.secondStiffness = nu;

        switch (program.materialVariant) {
            case MaterialVariant::Elastic:
                break;
            case MaterialVariant::LawList:
            case MaterialVariant::LawPlasticity:
                ReadLawParameterList(in, m);
                break;
            case MaterialVariant::DruckerPrager: {
                const double c = in.ReadDouble("the cohesion");
                const double phi = in.ReadDouble("the friction angle");
                const double psi = in.ReadDouble("the dilation angle");
                const DruckerPragerSurface s = MakeDruckerPragerSurface(c, phi, psi, in.ReadDouble("the smoothing constant"));
                m.dpK = s.k;
                m.dpAlpha = s.alpha;
                m.dpAlphaDilation = s.alphaDilation;
                m.smoothing = s.smoothing;
                break;
            }
            case MaterialVariant::MohrCoulomb: {
                m.tensileStrength = in.ReadDouble("the tension cut-off");
                const double c = in.ReadDouble("the cohesion");
                DeriveMohrCoulombStrengths(m, c, in.ReadDouble("the friction angle"));
                break;
            }
            case MaterialVariant::Jhb:
                in.ReadDouble("the tension cut-off (not used)");
                in.ReadDouble("the cohesion (not used)");
                in.ReadDouble("the friction angle (not used)");
                m.jhbBondParameter = in.ReadDouble("the JHB bond parameter");
                for (double& p : m.jhbParticleParameters) p = in.ReadDouble("a JHB particle parameter");
                break;
        }

        DeriveElasticConstants(m, E, nu,
                               program.materialVariant == MaterialVariant::LawPlasticity ||
                                   program.materialVariant == MaterialVariant::DruckerPrager);
        RequireFinite(in, m);
        if (program.IsFourDimensional()) {
            const FourDimensionalFit fit = FitFourDimensionalParameters(nu, program.IsJhb());
            if (!(fit.modulusRatio > 0.0))
                in.Fail("Poisson's ratio " + NumberText(nu) + " gives the four-dimensional modulus ratio " +
                        NumberText(fit.modulusRatio) + ", which must be positive; use a larger Poisson's ratio");
        }
    }
    return count;
}
