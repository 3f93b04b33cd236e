// The constitutive-law library called by the bond laws of kolv3d_pelk,
// kolv3d_pelk_plastic, prx4d_cohesive_pelk, prx4d_mc_pelk, prx4d_mc_pelk_dif
// and prx4d_jhb. Every law function is safe to call from many threads at once;
// the two functions that set up the Mohr-Coulomb strengths are not, and run
// on one thread before the laws are called.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace KOLVPELK {

class KOLVPELKV0 {
public:
    // Prints the library's start message.
    static void DisplayPELKMsg();

    // Yield value of a stress (xx, yy, zz, yz, xz, xy); below 0 is elastic.
    static double GetDP_F(const double stress[6], const double* parameters, int count);

    // Yield-surface normal (n..) and flow direction (m..) at a stress.
    static void GetPM_nm(const double stress[6], const double* parameters, int count, double& nxx, double& nyy,
                         double& nzz, double& nyz, double& nxz, double& nxy, double& mxx, double& myy, double& mzz,
                         double& myz, double& mxz, double& mxy);

    // Damage factors of a bond's normal and shear springs from the normal and
    // shear deformation ratios; the factors come in preset to 1.0.
    static void NormalShear_Spring_PELK(double normalRatio, double shearRatio, double& normalFactor,
                                        double& shearFactor, const double* parameters, int count);

    // Damage factor of a cohesive bond from its elongation ratio in (0, 1];
    // the factor comes in preset to 1.0.
    static void Normal_Spring_PELK(double ratio, double& factor, const double* parameters, int count);

    // Mohr-Coulomb failure test on principal stresses (s1 >= s2 >= s3):
    // exactly 0.0 when the bond holds. The saved state flags are not used, so
    // that the two ends of a bond, each passing its own flag, decide alike.
    static double MC_PELK(const double principal[3], double savedStateFlag, int savedStateFlagInt,
                          int strengthFactor, double* work, int thread);
    // The same with the bond's strain rate.
    static double MC_PELK(const double principal[3], double savedStateFlag, double savedStateFlagAgain,
                          int strengthFactor, int strainRate, double* work, int thread);

    // JHB bond failure test: failed = 1 when the bond fails.
    static void JHB_PELK_Bond(double normalStress, double strainRate, double bondParameter, double strength,
                              int& failed);

    // JHB particle strength from the damage flag, the length-ratio term and
    // the eleven particle parameters.
    static void JHB_PELK_Particle(double damaged, double lengthRatioTerm, double p0, double p1, double p2, double p3,
                                  double p4, double p5, double p6, double p7, double p8, double p9, double p10,
                                  double& result);

    // The file, in the working directory, that holds the strengths of MC_PELK.
    static constexpr const char* MCStrengthFileName = "PELK_MC.dat";

    // Reads the strengths of MC_PELK from a text file; call once, on one thread,
    // before any MC_PELK call. withRate demands the three strain-rate constants.
    // A missing or malformed file returns false with a message naming the file,
    // the value and what was expected, and keeps the strengths loaded before.
    // So does a file whose derived strengths are not finite, or whose
    // reference strain rate is too small to divide an int strain rate by.
    static bool LoadMCStrengths(const char* fileName, bool withRate, std::string& error);

    // Whether the loaded strengths stay finite when MC_PELK scales them for
    // the largest strength factor it will be passed (times the maximum rate
    // enhancement, withRate: for the form with the bond's strain rate); call
    // on one thread, as the loader. False with a message naming the scaled
    // strengths and the file values they come from; true when nothing is
    // loaded.
    static bool CheckMCStrengthScale(int largestStrengthFactor, bool withRate, std::string& error);

    // Forgets the loaded strengths (on one thread, as the loader): MC_PELK
    // then fails every bond.
    static void ClearMCStrengths();

private:
    // Capacity of a material's parameter list; a larger count never reads past it.
    static constexpr int kMaxParameters = 20;

    // Entry index of a parameter list of count values (count clamped to
    // [0, 20]); fallback when the entry is missing or not a number. Defined
    // here, so that the bond laws' per-bond calls read their lists inline.
    static double LawParameter(const double* parameters, int count, int index, double fallback) {
        const int n = std::clamp(count, 0, kMaxParameters);
        if (parameters == nullptr || index < 0 || index >= n) return fallback;
        const double value = parameters[index];
        return std::isnan(value) ? fallback : value;
    }
};

}  // namespace KOLVPELK
