// Johnson-Holmquist style strength of a particle and the bond failure test
// of prx4d_jhb.
//
// Particle: the length-ratio term q = sum(L0^2) / sum(L^2) - 1 becomes the
// volumetric compression mu = (1 + q)^(3/2) - 1 (exact when every length
// changes by the same factor), the pressure P comes from a cubic equation of
// state, and the strength interpolates between an intact and a fractured
// curve of the normalised pressure. Bond: the normal stress fails the bond
// when its magnitude reaches the strength times a logarithmic rate factor.
#include <algorithm>
#include <cmath>

#include "KOLVPELKV0.h"

namespace KOLVPELK {

namespace {

// Particle parameters in the order of the material file.
struct JhbParticle {
    double A;         // intact strength coefficient
    double N;         // intact pressure exponent
    double B;         // fractured strength coefficient
    double M;         // fractured pressure exponent
    double sfMax;     // cap of the normalised fractured strength; 0 or below: none
    double T;         // hydrostatic tensile strength, Pa
    double sigmaHel;  // equivalent stress at the Hugoniot elastic limit, Pa
    double pHel;      // pressure at the Hugoniot elastic limit, Pa
    double K1;        // bulk modulus, Pa
    double K2;        // second and third coefficients of the equation of state, Pa
    double K3;
};

double Compression(double q) {
    if (std::isnan(q)) return 0.0;
    if (!(q > -1.0)) return -1.0;
    return std::pow(1.0 + q, 1.5) - 1.0;
}

// P = K1 mu + K2 mu^2 + K3 mu^3 in compression, K1 mu in tension; a
// coefficient of 0 drops its term, also for an infinite compression.
double Pressure(const JhbParticle& p, double mu) {
    double pressure = p.K1 * mu;
    if (mu > 0.0) {
        if (p.K2 != 0.0) pressure += p.K2 * mu * mu;
        if (p.K3 != 0.0) pressure += p.K3 * mu * mu * mu;
    }
    return pressure;
}

}  // namespace

void KOLVPELKV0::JHB_PELK_Particle(double damaged, double lengthRatioTerm, double p0, double p1, double p2, double p3,
                                   double p4, double p5, double p6, double p7, double p8, double p9, double p10,
                                   double& result) {
    const JhbParticle p{p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10};
    result = 0.0;
    // Without a positive normalisation there is no strength.
    if (!(p.sigmaHel > 0.0) || !(p.pHel > 0.0)) return;

    const double pStar = Pressure(p, Compression(lengthRatioTerm)) / p.pHel;
    const double tStar = p.T / p.pHel;
    const double intact = pStar + tStar > 0.0 ? p.A * std::pow(pStar + tStar, p.N) : 0.0;
    double fractured = pStar > 0.0 ? p.B * std::pow(pStar, p.M) : 0.0;
    if (p.sfMax > 0.0) fractured = std::min(fractured, p.sfMax);

    // The caller passes 1 for a damaged particle and 0 otherwise; values in
    // between blend the two curves, and not-a-number counts as damaged.
    const double d = std::isnan(damaged) ? 1.0 : std::clamp(damaged, 0.0, 1.0);
    double normalised;
    if (d <= 0.0) {
        normalised = intact;
    } else if (d >= 1.0) {
        normalised = fractured;
    } else {
        normalised = (1.0 - d) * intact + d * fractured;
    }
    const double strength = p.sigmaHel * normalised;
    // Only parameters that are not finite can give no number; no strength then.
    result = std::isnan(strength) ? 0.0 : strength;
}

void KOLVPELKV0::JHB_PELK_Bond(double normalStress, double strainRate, double bondParameter, double strength,
                               int& failed) {
    // Rate factor 1 + C ln(rate / 1 s^-1) above 1 s^-1, with C the bond
    // parameter (negative or not a number: no enhancement).
    const double C = bondParameter > 0.0 ? bondParameter : 0.0;
    const double rate = std::fabs(strainRate);
    const double enhancement = rate > 1.0 && C > 0.0 ? 1.0 + C * std::log(rate) : 1.0;
    // Holds only while |sigma_n| stays below the enhanced strength, so that a
    // stress or strength that is not a number fails the bond.
    failed = std::fabs(normalStress) < strength * enhancement ? 0 : 1;
}

}  // namespace KOLVPELK
