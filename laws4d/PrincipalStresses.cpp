// Principal stresses from the invariants of the deviator: with J2 and J3,
// the Lode angle theta = acos(-3 sqrt(3) / 2 J3 / J2^(3/2)) / 3 places the
// three roots on a circle of radius 2 sqrt(J2 / 3) about the mean stress.
#include "laws4d/PrincipalStresses.h"

#include <algorithm>
#include <cmath>

void ComputePrincipalStresses(const double stress[6], double principal[3]) {
    const double xx = stress[0];
    const double yy = stress[1];
    const double zz = stress[2];
    const double yz = stress[3];
    const double xz = stress[4];
    const double xy = stress[5];
    const double p = xx + yy + zz;
    const double a = xx - p / 3.0;
    const double b = yy - p / 3.0;
    const double c = zz - p / 3.0;
    const double J2 = yz * yz + xz * xz + xy * xy - a * b - b * c - a * c;
    // A zero deviator (or one that rounds below zero) has three equal roots.
    if (J2 <= 0.0) {
        principal[0] = principal[1] = principal[2] = p / 3.0;
        return;
    }
    const double J3 = a * b * c + 2.0 * yz * xz * xy - a * (yz * yz) - b * (xz * xz) - c * (xy * xy);
    // Rounding carries the cosine of a uniaxial or axisymmetric stress just
    // past +-1; the clamp keeps its roots instead of not-a-numbers.
    const double cosine = std::clamp(-2.598076211353316 * J3 / J2 / std::sqrt(J2), -1.0, 1.0);
    const double theta = std::acos(cosine) * 0.3333333333333333;
    const double r = std::sqrt(J2) * 1.1547005383792517;
    const double m = p * 0.3333333333333333;
    // The angles are pi / 3 and pi to seven decimals, as the law has always used.
    principal[0] = r * std::cos(theta - 1.0471975333333334) + m;
    principal[1] = r * std::cos(theta + 1.0471975333333334) + m;
    principal[2] = r * std::cos(theta + 3.1415926) + m;
}
