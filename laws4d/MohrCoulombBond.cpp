// The stress save of the Mohr-Coulomb laws, the set-up checks of their
// bonds, and prx4d_mc's step.
#include "laws4d/MohrCoulombBond.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "model/InputFile.h"
#include "model/RunError.h"

namespace {

// The material records of a bond's two ends, once where they share one.
std::vector<int> MaterialsOf(const Model& model, int i, int j) {
    // A shared material record is named once in the error message; otherwise i's record comes
    // first, then j's.
    const int mi = model.arrays->materialId[static_cast<std::size_t>(i)];
    const int mj = model.arrays->materialId[static_cast<std::size_t>(j)];
    return mi == mj ? std::vector<int>{mi} : std::vector<int>{mi, mj};
}

// Adds "the NAME v of material record m" for each of the records.
void AddMaterialValues(std::vector<std::string>& values, const Model& model, const std::vector<int>& records,
                       const char* name, double Material::*field) {
    // The records are named in the order given, one sentence each. The value is read through the
    // member pointer, so one helper serves any material field.
    for (const int m : records)
        values.push_back(std::string("the ") + name + " " +
                         ExactNumberText(model.materials[static_cast<std::size_t>(m)].*field) +
                         " of material record " + std::to_string(m));
}

// The InputError of a bond whose derived `names` are not finite; `values`
// are the material values they come from.
[[noreturn]] void FailBond(int i, int j, double I, const std::vector<std::string>& names,
                           std::vector<std::string> values, const char* scaling) {
    // The strength factor always closes the list, since every limit checked here is a material
    // value times it. For example, a critical deformation of 1e300 times a factor of 1e10
    // overflows to infinity.
    values.push_back("the bond's strength factor " + ExactNumberText(I) +
                     " (from \"Webull.dat\" or \"MLSBond.dat\")");
    // The verb follows the count of names: one name takes "is", two or three take "are".
    throw InputError("the derived " + JoinedList(names) + " of the bond between particles " + std::to_string(i) +
                     " and " + std::to_string(j) + " (" + scaling + ")" + (names.size() == 1 ? " is" : " are") +
                     " not finite; check " + JoinedList(values));
}

// c I, the critical elongation of the bond's softening.
void RequireFiniteCriticalElongation(const Model& model, int i, int j, double I) {
    double kn;
    double k4;
    double critical;
    double J;
    model.PairMicroParameters(i, j, kn, k4, critical, J);
    // The scaled product is tested, not the material value alone. A finite value can overflow once
    // scaled, and a not-a-number in either factor also fails.
    if (std::isfinite(critical * I)) return;
    std::vector<std::string> values;
    AddMaterialValues(values, model, MaterialsOf(model, i, j), "critical normal deformation",
                      &Material::criticalNormal);
    FailBond(i, j, I, {"critical elongation"}, values, "the critical normal deformation times its strength factor");
}

// t I, T I and C I of prx4d_mc's test on the pair strengths.
void RequireFiniteStrengths(const Model& model, int i, int j, double I) {
    double t;
    double T;
    double C;
    model.PairStrengths(i, j, t, T, C);
    // Each product is tested on its own, so the message names only the limits that are not finite.
    // For example, T = 2e300 with I = 1e10 reports only the tensile strength.
    const bool cutoff = !std::isfinite(t * I);
    const bool compressive = !std::isfinite(C * I);
    const bool tensile = !std::isfinite(T * I);
    if (!cutoff && !compressive && !tensile) return;
    const std::vector<int> records = MaterialsOf(model, i, j);
    std::vector<std::string> names;
    std::vector<std::string> values;
    // The cut-off is traced to the material's tensile strength. The other two strengths are traced
    // to the cohesion and friction angle below.
    if (cutoff) {
        names.emplace_back("tension cut-off");
        AddMaterialValues(values, model, records, "tension cut-off", &Material::tensileStrength);
    }
    if (compressive) names.emplace_back("compressive strength");
    if (tensile) names.emplace_back("tensile strength of the Mohr-Coulomb line");
    if (compressive || tensile) {
        for (const int m : records) {
            // A record past the end of materialSources has no stored cohesion or friction angle.
            // The message names those quantities without numbers rather than reading past the
            // array.
            if (static_cast<std::size_t>(m) >= model.materialSources.size()) {
                values.push_back("the cohesion and the friction angle of material record " + std::to_string(m));
                continue;
            }
            const MaterialSource& source = model.materialSources[static_cast<std::size_t>(m)];
            values.push_back("the cohesion " + ExactNumberText(source.cohesion) + " and the friction angle " +
                             ExactNumberText(source.frictionAngle) + " of material record " + std::to_string(m));
        }
    }
    FailBond(i, j, I, names, values, "times its strength factor");
}

}  // namespace

namespace mohr_coulomb {

// The six components of all particles lie in one flat array, so one loop over 6 n entries covers
// them. The tensor is zeroed so that this step's bond and contact shares start from nothing.
void SaveParticleStressBody(Model& model) {
    const int entries = 6 * model.particleCount;
    double* const tensor = model.arrays->tensor.data();
    double* const previousStress = model.arrays->previousStress.data();
#pragma omp for schedule(static)
    for (int k = 0; k < entries; ++k) {
        previousStress[k] = tensor[k];
        tensor[k] = 0.0;
    }
}

void SharePrincipalStressesBody(Model& model) {
    const ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const int* const bondSlots = a.bondSlots.data();
    const int* const slotIntact = a.slotIntact.data();
    const int* const slotStart = a.slotStart.data();
    const int* const slotBond = a.slotBond.data();
    const double* const previousStress = a.previousStress.data();
    double* const principal = model.arrays->bondPrincipal.data();
#pragma omp for schedule(static)
    // Only the lower-numbered end writes a bond's three entries, because j <= i is skipped. Each
    // entry therefore has one writer across threads. A slotBond below 0 marks a slot with no
    // shared entry.
    for (int i = 0; i < n; ++i) {
        const int first = kSlotStride * i;
        for (int s = 0; s < bondSlots[first + kMaxSlots]; ++s) {
            const int j = bondSlots[first + s];
            const int bond = slotBond[slotStart[i] + s];
            if (j <= i || bond < 0) continue;
            double* const p = principal + 3 * bond;
            // A non-intact slot marks the bond's entry with a not-a-number in its first component.
            // Fails then forms the principal stresses itself from the mean stress.
            if (slotIntact[first + s] == 0) {
                p[0] = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            double S[6];
            MeanStress(previousStress, i, j, S);
            ComputePrincipalStresses(S, p);
        }
    }
}

// BuildSlotBonds returns the number of bonds with a shared entry, and each gets three zeros. The
// allocation has to exist before SharePrincipalStressesBody writes into it.
void PreparePrincipalStresses(Model& model) {
    ParticleArrays& a = *model.arrays;
    const int bonds = BuildSlotBonds(a, model.particleCount);
    a.bondPrincipal.assign(3 * static_cast<std::size_t>(bonds), 0.0);
}

// Every slot of every particle is visited, so a bond listed at both ends is checked from each. The
// first non-finite bond throws and ends the check.
void RequireFiniteBondLimits(const Model& model, bool pairStrengths) {
    const ParticleArrays& a = *model.arrays;
    for (int i = 0; i < model.particleCount; ++i) {
        const int first = kSlotStride * i;
        for (int s = 0; s < a.bondSlots[first + kMaxSlots]; ++s) {
            if (a.slotIntact[first + s] == 0) continue;
            const int j = a.bondSlots[first + s];
            const double I = a.slotFactor[first + s];
            RequireFiniteCriticalElongation(model, i, j, I);
            if (pairStrengths) RequireFiniteStrengths(model, i, j, I);
        }
    }
}

// Factors are truncated as the library receives them: 2.9 counts as 2 and a not-a-number as 0.
// Starting from 0 keeps negative factors from lowering the result and gives 0 when there is no
// intact bond.
int LargestLibraryStrengthFactor(const Model& model) {
    const ParticleArrays& a = *model.arrays;
    int largest = 0;
    for (int i = 0; i < model.particleCount; ++i) {
        const int first = kSlotStride * i;
        for (int s = 0; s < a.bondSlots[first + kMaxSlots]; ++s)
            if (a.slotIntact[first + s] != 0) largest = std::max(largest, TruncatedToInt(a.slotFactor[first + s]));
    }
    return largest;
}

}  // namespace mohr_coulomb

namespace prx4d_mc {

// The test is bound to the model and handed to the frame. Its FailsOn makes the law use the shared
// principal stresses.
void ComputeForce_LCIII(Model& model) { mohr_coulomb::ComputeForce_LCIII(model, MohrCoulombTest{{model}}); }

// The slot tables are built before the checks. Passing true adds the pair-strength check to the
// critical-elongation check.
void PrepareBonds(Model& model) {
    mohr_coulomb::PreparePrincipalStresses(model);
    mohr_coulomb::RequireFiniteBondLimits(model, true);
}

}  // namespace prx4d_mc
