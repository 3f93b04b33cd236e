// The pair values of a bond or contact that the bond laws take from the two
// particles' materials.
#include <algorithm>

#include "model/Model.h"
#include "run/PairMeans.h"

void Model::PairLawParameters(int i, int j, double& normalStiffness, double& secondStiffness, double& criticalNormal,
                              double& fourthValue, double* list, int& count) const {
    const int mi = arrays->materialId[static_cast<std::size_t>(i)];
    const int mj = arrays->materialId[static_cast<std::size_t>(j)];
    const Material& a = materials[static_cast<std::size_t>(mi)];
    // When both particles share a material, its record's values are taken as they stand and the
    // pair formulas are skipped.
    if (mi == mj) {
        normalStiffness = a.normalStiffness;
        secondStiffness = a.secondStiffness;
        criticalNormal = a.criticalNormal;
        // The criticalShear field supplies the fourth value in every case, whichever quantity the
        // record stores there.
        fourthValue = a.criticalShear;
        count = a.lawParameterCount;
        // The caller's list must hold count values; nothing past count is written, and a count of
        // 0 leaves the list untouched.
        if (count > 0) std::copy(a.lawParameters, a.lawParameters + count, list);
        return;
    }
    const Material& b = materials[static_cast<std::size_t>(mj)];
    normalStiffness = PairStiffness(a.normalStiffness, b.normalStiffness);
    secondStiffness = PairStiffness(a.secondStiffness, b.secondStiffness);
    criticalNormal = PairCritical(a.criticalNormal, b.criticalNormal);
    fourthValue = PairCritical(a.criticalShear, b.criticalShear);
    // The longer list is passed whole; lists of equal length are averaged.
    if (a.lawParameterCount > b.lawParameterCount) {
        count = a.lawParameterCount;
        if (count > 0) std::copy(a.lawParameters, a.lawParameters + count, list);
    } else if (a.lawParameterCount < b.lawParameterCount) {
        count = b.lawParameterCount;
        if (count > 0) std::copy(b.lawParameters, b.lawParameters + count, list);
    } else {
        count = a.lawParameterCount;
        // Equal lengths are averaged entry by entry; for example, 2 and 4 give 3.
        for (int k = 0; k < count; ++k) list[k] = (b.lawParameters[k] + a.lawParameters[k]) * 0.5;
    }
}

void Model::PairStrengths(int i, int j, double& t, double& T, double& C) const {
    const int mi = arrays->materialId[static_cast<std::size_t>(i)];
    const int mj = arrays->materialId[static_cast<std::size_t>(j)];
    const Material& a = materials[static_cast<std::size_t>(mi)];
    if (mi == mj) {
        t = a.tensileStrength;
        T = a.mcTensileStrength;
        C = a.compressiveStrength;
        return;
    }
    const Material& b = materials[static_cast<std::size_t>(mj)];
    // Each strength is taken as the minimum separately, so t, T and C may come from different
    // materials. For example, a with t = 1, C = 9 and b with t = 2, C = 5 give t = 1 and C = 5.
    t = std::min(a.tensileStrength, b.tensileStrength);
    T = std::min(a.mcTensileStrength, b.mcTensileStrength);
    C = std::min(a.compressiveStrength, b.compressiveStrength);
}

void Model::PairMicroParameters(int i, int j, double& kn, double& k4, double& critical, double& softening) const {
    const int mi = arrays->materialId[static_cast<std::size_t>(i)];
    const int mj = arrays->materialId[static_cast<std::size_t>(j)];
    const Material& a = materials[static_cast<std::size_t>(mi)];
    if (mi == mj) {
        kn = a.normalStiffness;
        k4 = a.secondStiffness;
        critical = a.criticalNormal;
        // This reads the record's softening ratio, not the criticalShear field that
        // PairLawParameters passes as its fourth value.
        softening = a.softeningRatio;
        return;
    }
    const Material& b = materials[static_cast<std::size_t>(mj)];
    kn = PairStiffness(a.normalStiffness, b.normalStiffness);
    k4 = PairStiffness(a.secondStiffness, b.secondStiffness);
    critical = PairCritical(a.criticalNormal, b.criticalNormal);
    softening = PairCritical(a.softeningRatio, b.softeningRatio);
}

void Model::PairJHBParameters(int i, int j, double& kn, double& k4, double& critical, double& softening,
                              double& fitted) const {
    // This reuses the four-dimensional pair values, then looks up the material ids again to form
    // the fitted parameter.
    PairMicroParameters(i, j, kn, k4, critical, softening);
    const int mi = arrays->materialId[static_cast<std::size_t>(i)];
    const int mj = arrays->materialId[static_cast<std::size_t>(j)];
    const double a = materials[static_cast<std::size_t>(mi)].jhbFittedParameter;
    // As in the other pair functions, a shared material takes its own value directly.
    fitted = mi == mj ? a : PairCritical(a, materials[static_cast<std::size_t>(mj)].jhbFittedParameter);
}
