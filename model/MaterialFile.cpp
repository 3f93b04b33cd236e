// Material file reader: one variant per bond law, with the derived constants.
#include "model/MaterialFile.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/FourDimensionalCorrection.h"
#include "model/InputFile.h"
#include "pelk/DruckerPragerSurface.h"
#include "pelk/QuotedText.h"

namespace {

// Values every record holds at least: number, E, nu, rho and two critical values.
constexpr int kCommonValues = 6;


// The file values of a record that the derivations use, kept for messages.
struct RecordValues {
    double E = 0.0;
    double nu = 0.0;
    double density = 0.0;
    double cohesion = 0.0;
    double friction = 0.0;
    double dilation = 0.0;
};

// The smoothing constant a is added to J2 under the root of the
// Drucker-Prager surface; below 0 the root is not a number near the axis.
void RequireSmoothingConstant(const InputFile& in, double a) {
    if (a < 0.0)
        in.Fail("the smoothing constant " + ExactNumberText(a) + " must not be negative (0 for the sharp cone)");
}

// kolv3d_pelk_plastic's list is (c, phi, psi, a): entry 3 is the smoothing constant.
constexpr int kSmoothingParameter = 3;

// The law library makes kolv3d_pelk_plastic's yield surface from the list
// (c, phi, psi, a), missing entries 0, as kolv3d_dp's records make theirs.
void RequireFiniteLibrarySurface(const InputFile& in, const Material& m) {
    double entries[4] = {};
    for (int k = 0; k < 4 && k < m.lawParameterCount; ++k) entries[k] = m.lawParameters[k];
    const DruckerPragerSurface s = MakeDruckerPragerSurface(entries[0], entries[1], entries[2], entries[3]);
    if (std::isfinite(s.k) && std::isfinite(s.alpha) && std::isfinite(s.alphaDilation)) return;
    in.Fail("the derived yield constant k, pressure coefficient alpha and dilation coefficient of the law library's "
            "yield surface are not all finite; check the cohesion " + ExactNumberText(entries[0]) +
            ", the friction angle " + ExactNumberText(entries[1]) + " and the dilation angle " +
            ExactNumberText(entries[2]) + " (law parameters 1 to 3)");
}

void ReadLawParameterList(InputFile& in, Material& m, bool plasticity) {
    const int n = in.ReadInt("the law parameter count");
    if (n < 0 || n > kMaxLawParameters)
        in.Fail("the law parameter count is " + std::to_string(n) + "; it must lie from 0 to " +
                std::to_string(kMaxLawParameters));
    m.lawParameterCount = n;
    for (int k = 0; k < n; ++k) {
        const bool smoothing = plasticity && k == kSmoothingParameter;
        m.lawParameters[k] = in.ReadDouble(smoothing ? "the smoothing constant" : "a law parameter");
        if (smoothing) RequireSmoothingConstant(in, m.lawParameters[k]);
    }
    if (plasticity) RequireFiniteLibrarySurface(in, m);
}

// The JHB law's constants of one record: the normalised tensile strength
// T / PHEL of the law library's particle strength (entries 5 and 7; without
// a positive PHEL the library gives no strength), and the bond parameter as
// a bond forms it from its two ends' values.
void RequireFiniteJhbConstants(const InputFile& in, const Material& m) {
    const double T = m.jhbParticleParameters[5];
    const double pHel = m.jhbParticleParameters[7];
    if (pHel > 0.0 && !std::isfinite(T / pHel))
        in.Fail("the derived normalised tensile strength T / PHEL of the law library's JHB strength is not finite; "
                "check the JHB particle parameters T " + ExactNumberText(T) + " (entry 5) and PHEL " +
                ExactNumberText(pHel) + " (entry 7)");
    const double c = m.jhbBondParameter;
    if (!std::isfinite((c + c) * 0.5))
        in.Fail("the derived JHB bond parameter of the record's bonds ((a + b) / 2) is not finite; check the JHB "
                "bond parameter " + ExactNumberText(c));
}

// The file values a derived constant comes from, as bits.
enum : unsigned {
    kFromE = 1,
    kFromNu = 2,
    kFromDensity = 4,
    kFromCohesion = 8,
    kFromFriction = 16,
    kFromDilation = 32,
};

// The constants of a record must be finite. A message names those that are
// not and the file values they come from: a friction angle only where the
// record has one that enters a derivation.
void RequireFinite(const InputFile& in, const Material& m, const RecordValues& v) {
    const struct {
        const char* name;
        double value;
        unsigned from;
    } derived[] = {
        {"P-wave impedance", m.pImpedance, kFromE | kFromNu | kFromDensity},
        {"S-wave impedance", m.sImpedance, kFromE | kFromNu | kFromDensity},
        {"shear modulus", m.shearModulus, kFromE | kFromNu},
        {"modulus lambda + 2G", m.lambdaPlus2G, kFromE | kFromNu},
        {"Lame constant lambda", m.lambda, kFromE | kFromNu},
        {"compliance 1/E", m.compliance11, kFromE},
        {"compliance -nu/E", m.compliance12, kFromE | kFromNu},
        {"shear compliance (1 + nu)/E", m.shearCompliance, kFromE | kFromNu},
        {"yield constant k", m.dpK, kFromCohesion | kFromFriction},
        {"pressure coefficient alpha", m.dpAlpha, kFromFriction},
        {"dilation coefficient", m.dpAlphaDilation, kFromDilation},
        {"compressive strength", m.compressiveStrength, kFromCohesion | kFromFriction},
        {"tensile strength of the Mohr-Coulomb line", m.mcTensileStrength, kFromCohesion | kFromFriction},
    };
    std::vector<std::string> names;
    unsigned from = 0;
    for (const auto& d : derived) {
        if (std::isfinite(d.value)) continue;
        names.emplace_back(d.name);
        from |= d.from;
    }
    if (names.empty()) return;
    const std::pair<unsigned, std::string> sources[] = {
        {kFromE, "Young's modulus " + ExactNumberText(v.E)},
        {kFromNu, "Poisson's ratio " + ExactNumberText(v.nu)},
        {kFromDensity, "the density " + ExactNumberText(v.density)},
        {kFromCohesion, "the cohesion " + ExactNumberText(v.cohesion)},
        {kFromFriction, "the friction angle " + ExactNumberText(v.friction)},
        {kFromDilation, "the dilation angle " + ExactNumberText(v.dilation)},
    };
    std::vector<std::string> values;
    for (const auto& [bit, text] : sources)
        if ((from & bit) != 0) values.push_back(text);
    in.Fail("the derived " + JoinedList(names) + (names.size() == 1 ? " is" : " are") + " not finite; check " +
            JoinedList(values));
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

int ReadMaterials(const std::string& fileName, std::vector<Material>& materials, const ProgramTraits& program,
                  std::vector<MaterialSource>* sources) {
    InputFile in(fileName, "material file");
    const int count = in.ReadInt("the material count");
    if (count < 0) in.Fail("the material count must not be negative");
    in.RequireRoomFor(count, kCommonValues, "material records");
    materials.assign(static_cast<std::size_t>(count), Material{});
    if (sources != nullptr) sources->assign(static_cast<std::size_t>(count), MaterialSource{});

    for (int r = 0; r < count; ++r) {
        Material& m = materials[r];
        RecordValues v;
        in.SetRecord("material record " + std::to_string(r));
        in.ReadInt("the material number");  // records are addressed by their place
        v.E = in.ReadDouble("Young's modulus");
        if (v.E <= 0.0) in.Fail("Young's modulus " + NumberText(v.E) + " must be positive");
        const std::string place = in.Place();
        v.nu = in.ReadDouble("Poisson's ratio");
        if (!(v.nu > -1.0 && v.nu < 0.5))
            in.Fail("Poisson's ratio " + NumberText(v.nu) + " must lie strictly between -1 and 0.5");
        m.density = v.density = in.ReadDouble("the density");
        if (m.density <= 0.0) in.Fail("the density " + NumberText(m.density) + " must be positive");
        m.criticalNormal = in.ReadDouble("the critical normal deformation");
        m.criticalShear = in.ReadDouble(program.IsFourDimensional() ? "the softening ratio"
                                                                    : "the critical shear deformation");
        if (program.UsesSofteningRatio() && !IsSofteningRatio(m.softeningRatio))
            in.Fail("the softening ratio " + ExactNumberText(m.softeningRatio) + " must lie from 0 to 1");
        m.normalStiffness = v.E;
        m.secondStiffness = v.nu;

        switch (program.materialVariant) {
            case MaterialVariant::Elastic:
                break;
            case MaterialVariant::LawList:
            case MaterialVariant::LawPlasticity:
                ReadLawParameterList(in, m, program.materialVariant == MaterialVariant::LawPlasticity);
                break;
            case MaterialVariant::DruckerPrager: {
                v.cohesion = in.ReadDouble("the cohesion");
                v.friction = in.ReadDouble("the friction angle");
                v.dilation = in.ReadDouble("the dilation angle");
                const double a = in.ReadDouble("the smoothing constant");
                RequireSmoothingConstant(in, a);
                const DruckerPragerSurface s = MakeDruckerPragerSurface(v.cohesion, v.friction, v.dilation, a);
                m.dpK = s.k;
                m.dpAlpha = s.alpha;
                m.dpAlphaDilation = s.alphaDilation;
                m.smoothing = s.smoothing;
                break;
            }
            case MaterialVariant::MohrCoulomb: {
                m.tensileStrength = in.ReadDouble("the tension cut-off");
                v.cohesion = in.ReadDouble("the cohesion");
                v.friction = in.ReadDouble("the friction angle");
                DeriveMohrCoulombStrengths(m, v.cohesion, v.friction);
                break;
            }
            case MaterialVariant::Jhb:
                in.ReadDouble("the tension cut-off (not used)");
                in.ReadDouble("the cohesion (not used)");
                in.ReadDouble("the friction angle (not used)");
                m.jhbBondParameter = in.ReadDouble("the JHB bond parameter");
                for (double& p : m.jhbParticleParameters) p = in.ReadDouble("a JHB particle parameter");
                RequireFiniteJhbConstants(in, m);
                break;
        }

        if (sources != nullptr)
            (*sources)[static_cast<std::size_t>(r)] =
                MaterialSource{"material file " + Quoted(fileName), place, v.E, v.nu, v.cohesion, v.friction};
        DeriveElasticConstants(m, v.E, v.nu,
                               program.materialVariant == MaterialVariant::LawPlasticity ||
                                   program.materialVariant == MaterialVariant::DruckerPrager);
        RequireFinite(in, m, v);
        if (program.IsFourDimensional()) {
            const FourDimensionalFit fit = FitFourDimensionalParameters(v.nu, program.IsJhb());
            if (!(fit.modulusRatio > 0.0))
                in.Fail("Poisson's ratio " + NumberText(v.nu) + " gives the four-dimensional modulus ratio " +
                        NumberText(fit.modulusRatio) + ", which must be positive; use a larger Poisson's ratio");
            // The set-up divides Young's modulus by the ratio, which may lie close to 0.
            if (!std::isfinite(v.E / fit.modulusRatio))
                in.Fail("the derived corrected Young's modulus (divided by the four-dimensional modulus ratio " +
                        ExactNumberText(fit.modulusRatio) + ") is not finite; check Young's modulus " +
                        ExactNumberText(v.E) + " and Poisson's ratio " + ExactNumberText(v.nu));
        }
    }
    return count;
}
