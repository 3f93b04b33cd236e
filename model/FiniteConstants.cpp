/*
 * Checks that values derived from the input are finite: particle masses and body forces, the
 * absorbing boundary's damping, each material's spring stiffnesses and the pair values between
 * materials. A failing check throws an InputError that names the file or record and quotes the
 * input values to check, formatted with ExactNumberText. SourceOf gives a material's file, record
 * and elastic values, and ElasticValues turns them into text. RequireFiniteStiffnesses ends by
 * calling RequireFinitePairValues, which takes the materials that particles hold from
 * PresentMaterials and lets FindOverflowingPair pick the most extreme pair of each sign.
 */
#include "model/FiniteConstants.h"

#include <cmath>
#include <string>
#include <vector>

#include "model/InputFile.h"
#include "model/Model.h"
#include "run/PairMeans.h"

namespace {

// A material's place in its file and its file values; a model built without
// its material file (in a test) knows the record alone.
MaterialSource SourceOf(const Model& model, int m) {
    const auto k = static_cast<std::size_t>(m);
    if (k < model.materialSources.size()) return model.materialSources[k];
    // NaN elastic values mark a source without file values; ElasticValues then names the two
    // quantities without numbers.
    return MaterialSource{"material file", "material record " + std::to_string(m), NAN, NAN};
}

std::string ElasticValues(const MaterialSource& s) {
    // Only Young's modulus is tested, because SourceOf sets both values to NaN together.
    if (std::isnan(s.youngsModulus)) return "Young's modulus and Poisson's ratio";
    return "Young's modulus " + ExactNumberText(s.youngsModulus) + " and Poisson's ratio " +
           ExactNumberText(s.poissonsRatio);
}

// The two materials whose pair value overflows, where one does. The mean of
// two values of one sign grows with their magnitudes, so the two largest of
// each sign among the materials that particles hold are the pair to test.
// (A harmonic mean of two values of opposite signs is not tested.)
template <class Value, class Mean>
bool FindOverflowingPair(const std::vector<int>& present, Value value, Mean mean, int& first, int& second) {
    // Multiplying by the sign lets one search for the largest value find the most positive pair
    // and then the most negative one; for values 3, -5, 7, -2 the first pass gives 7 and 3, the
    // second -5 and -2.
    for (const double sign : {1.0, -1.0}) {
        int largest = -1;
        int next = -1;
        for (const int m : present) {
            const double v = value(m) * sign;
            // Zeros, values of the other sign and NaN are skipped.
            if (!(v > 0.0)) continue;
            if (largest < 0 || v > value(largest) * sign) {
                next = largest;
                largest = m;
            } else if (next < 0 || v > value(next) * sign) {
                next = m;
            }
        }
        // With fewer than two materials of a sign, next stays -1 and no pair of that sign is
        // tested.
        if (next >= 0 && !std::isfinite(mean(value(next), value(largest)))) {
            // The pair is reported with the lower material index first.
            first = next < largest ? next : largest;
            second = next < largest ? largest : next;
            return true;
        }
    }
    return false;
}

// The materials that some particle holds, in index order.
std::vector<int> PresentMaterials(const Model& model) {
    std::vector<char> held(static_cast<std::size_t>(model.materialCount), 0);
    // A flag per material lists each material once and in index order, whatever the order of the
    // particles.
    for (int p = 0; p < model.particleCount; ++p) held[static_cast<std::size_t>(model.arrays->materialId[p])] = 1;
    std::vector<int> present;
    for (int m = 0; m < model.materialCount; ++m)
        if (held[static_cast<std::size_t>(m)] != 0) present.push_back(m);
    return present;
}

void RequireFinitePairValues(const Model& model) {
    const std::vector<int> present = PresentMaterials(model);
    const std::vector<Material>& materials = model.materials;
    // Four-dimensional programs read the second stiffness as the mirror stiffness, and the
    // critical shear deformation is tested only for the others.
    const bool threeD = !model.program.IsFourDimensional();
    const struct {
        const char* name;
        double Material::*value;
        bool stiffness;  // harmonic mean; otherwise the arithmetic mean
        bool used;
    } values[] = {
        {"normal spring stiffness", &Material::normalStiffness, true, true},
        {threeD ? "shear spring stiffness" : "mirror spring stiffness", &Material::secondStiffness, true, true},
        {"critical normal deformation", &Material::criticalNormal, false, true},
        {"critical shear deformation", &Material::criticalShear, false, threeD},
        {"JHB bond parameter", &Material::jhbBondParameter, false, model.program.IsJhb()},
    };
    for (const auto& v : values) {
        if (!v.used) continue;
        // Reads the row's member through its pointer-to-member, so one lambda serves every row.
        const auto value = [&](int m) { return materials[static_cast<std::size_t>(m)].*v.value; };
        int a = 0;
        int b = 0;
        // Stiffnesses are tested with PairStiffness and the other values with PairCritical, the
        // means named in the message below.
        const bool overflows = v.stiffness ? FindOverflowingPair(present, value, PairStiffness, a, b)
                                           : FindOverflowingPair(present, value, PairCritical, a, b);
        if (!overflows) continue;
        // For a stiffness the message points back to the elastic values of both records; the other
        // values are quoted directly.
        const std::string from =
            v.stiffness ? ElasticValuesOf(model, a) + " and " + ElasticValuesOf(model, b)
                        : std::string("the ") + v.name + " " + ExactNumberText(value(a)) + " of material record " +
                              std::to_string(a) + " and " + ExactNumberText(value(b)) + " of material record " +
                              std::to_string(b);
        // The first pair value that is not finite stops the check; the file is taken from the
        // lower material.
        throw InputError(SourceOf(model, a).file + " (material records " + std::to_string(a) + " and " + std::to_string(b) +
                         "): the derived " + v.name + " of the bonds and contacts between the two materials (" +
                         (v.stiffness ? "2ab / (a + b)" : "(a + b) / 2") + ") is not finite; check " + from);
    }
}

}  // namespace

std::string ElasticValuesOf(const Model& model, int m) {
    return ElasticValues(SourceOf(model, m)) + " of material record " + std::to_string(m);
}

void RequireFiniteParticleConstants(const Model& model) {
    const ParticleArrays& a = *model.arrays;
    for (int p = 0; p < model.particleCount; ++p) {
        const int m = a.materialId[p];
        // The text is built for every particle but used only when a check below fails.
        const std::string values = "the volume " + ExactNumberText(a.volume[p]) + " of particle " +
                                   std::to_string(p) + " (id " + std::to_string(a.id[p]) + ") and the density " +
                                   ExactNumberText(model.materials[static_cast<std::size_t>(m)].density) +
                                   " of material record " + std::to_string(m);
        if (!std::isfinite(a.mass[p]))
            throw InputError("the derived mass of a particle is not finite; check " + values);
        // A finite mass can still overflow here: a mass of 1e300 times a gravity component of 1e10
        // is infinite.
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(a.mass[p] * model.gravity[k]))
                throw InputError("the derived body force of a particle (its mass times gravity) is not finite; check " +
                                 values + ", and the gravity " + ExactNumberText(model.gravity[k]) +
                                 " in the model header");
    }
    for (const LoadGroup& group : model.loadGroups) {
        // Only absorbing load groups form damping coefficients.
        if (group.type != kLoadAbsorbing) continue;
        for (const int p : group.members) {
            const int m = a.materialId[p];
            const Material& material = model.materials[static_cast<std::size_t>(m)];
            // As the absorbing boundary forms them at every step.
            const double s = (a.volume[p] / a.radius[p]) * 0.5;
            if (std::isfinite(material.pImpedance * s) && std::isfinite(material.sImpedance * s)) continue;
            const MaterialSource source = SourceOf(model, m);
            throw InputError("the derived damping coefficients of the absorbing boundary at particle " +
                             std::to_string(p) + " (id " + std::to_string(a.id[p]) +
                             ": its impedances times its volume over twice its radius) are not finite; check its "
                             "volume " + ExactNumberText(a.volume[p]) + " and radius " + ExactNumberText(a.radius[p]) +
                             ", and " + ElasticValues(source) + " and the density " +
                             ExactNumberText(material.density) + " of material record " + std::to_string(m));
        }
    }
}

void RequireFiniteStiffnesses(const Model& model, double l2, double volumeSum) {
    // The sums are tested before their ratio, so the message names the sum that overflowed.
    if (!std::isfinite(volumeSum))
        throw InputError("the particle volumes sum to more than a double holds, so no spring stiffness can be "
                         "selected; check the volumes in the particle file");
    if (!std::isfinite(l2))
        throw InputError("the squared bond lengths sum to more than a double holds, so no spring stiffness can be "
                         "selected; check the particle positions" +
                         std::string(model.program.IsEccentric() ? ", the eccentricities and the eccentric stiffness "
                                                                   "factor"
                                                                 : ""));
    // The ratio can fail with both sums finite: 1e300 over 1e-10 is infinite, and 0 over 0 is NaN.
    if (!std::isfinite(l2 / volumeSum))
        throw InputError("the squared bond lengths sum to " + ExactNumberText(l2) + " and the particle volumes to " +
                         ExactNumberText(volumeSum) +
                         ": their ratio, by which every spring stiffness is divided, is not finite; check the "
                         "particle volumes and positions");
    const bool fourD = model.program.IsFourDimensional();
    // Every non-finite stiffness of a material is collected, so that one message lists them all;
    // the first such material throws.
    for (int m = 0; m < model.materialCount; ++m) {
        const Material& material = model.materials[static_cast<std::size_t>(m)];
        std::vector<std::string> names;
        if (!std::isfinite(material.normalStiffness)) names.emplace_back("normal spring stiffness kn");
        if (!std::isfinite(material.secondStiffness))
            names.emplace_back(fourD ? "mirror spring stiffness k4" : "shear spring stiffness ks");
        // prx4d_jhb's platens hold their members with a spring of twice kn.
        if (model.program.IsJhb() && !std::isfinite(2 * material.normalStiffness))
            names.emplace_back("platen spring stiffness 2 kn");
        if (names.empty()) continue;
        const std::string list = JoinedList(names);
        const MaterialSource source = SourceOf(model, m);
        // The verb follows the number of names listed.
        throw InputError(source.place + ": the derived " + list + (names.size() == 1 ? " is" : " are") +
                         " not finite; check " + ElasticValues(source) + " (the bonded packing gives L2 / V = " +
                         NumberText(l2 / volumeSum) + ")");
    }
    // The pair values are tested only once every single material has passed.
    RequireFinitePairValues(model);
}
