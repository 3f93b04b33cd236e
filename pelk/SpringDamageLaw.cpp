// Softening of bond springs: the damage factors of kolv3d_pelk's normal and
// shear springs and of prx4d_cohesive_pelk's cohesive bonds.
//
// A factor is the spring force after softening divided by the elastic force
// kn * ratio * critical. Up to the onset ratio r0 the spring is elastic
// (factor 1); past it the force falls, linearly to zero at the end ratio r1
// (a bilinear traction-separation law) or exponentially, with the same
// energy after the onset as the linear law.
#include <algorithm>
#include <cmath>
#include <limits>

#include "KOLVPELKV0.h"

namespace KOLVPELK {

namespace {

struct Softening {
    double onset;      // r0: ratio at the peak force
    double end;        // r1: ratio at which the linear law reaches zero force
    bool exponential;  // shape: linear (false) or exponential (true)
};

// Shape entries: 0 selects linear softening, 1 exponential; values of 0.5
// and more count as 1.
bool Exponential(double shape) { return shape >= 0.5; }

double SofteningFactor(double ratio, const Softening& law) {
    // 0 / 0 from a broken slot: no deformation, no new damage.
    if (std::isnan(ratio)) return 1.0;
    if (!(ratio > law.onset)) return 1.0;
    // No peak force (onset at or below 0) or no softening range (end at or
    // below the onset): the spring drops to zero force past the onset.
    if (!(law.onset > 0.0) || !(law.end > law.onset)) return 0.0;
    double factor;
    if (law.end == std::numeric_limits<double>::infinity()) {
        // An endless softening range keeps the peak force.
        factor = law.onset / ratio;
    } else if (law.exponential) {
        factor = (law.onset / ratio) * std::exp(-2.0 * (ratio - law.onset) / (law.end - law.onset));
    } else {
        if (ratio >= law.end) return 0.0;
        factor = (law.onset / ratio) * ((law.end - ratio) / (law.end - law.onset));
    }
    return std::clamp(factor, 0.0, 1.0);
}

}  // namespace

// List: normal onset, normal end, shear onset, shear end, shape.
void KOLVPELKV0::NormalShear_Spring_PELK(double normalRatio, double shearRatio, double& normalFactor,
                                         double& shearFactor, const double* parameters, int count) {
    const bool exponential = Exponential(LawParameter(parameters, count, 4, 0.0));
    const Softening normal{LawParameter(parameters, count, 0, 1.0), LawParameter(parameters, count, 1, 1.0),
                           exponential};
    const Softening shear{LawParameter(parameters, count, 2, 1.0), LawParameter(parameters, count, 3, 1.0),
                          exponential};
    normalFactor = SofteningFactor(normalRatio, normal);
    shearFactor = SofteningFactor(shearRatio, shear);
}

// List: onset, end, shape.
void KOLVPELKV0::Normal_Spring_PELK(double ratio, double& factor, const double* parameters, int count) {
    const Softening law{LawParameter(parameters, count, 0, 1.0), LawParameter(parameters, count, 1, 1.0),
                        Exponential(LawParameter(parameters, count, 2, 0.0))};
    factor = SofteningFactor(ratio, law);
}

}  // namespace KOLVPELK
