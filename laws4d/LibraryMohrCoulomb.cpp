// The law library's Mohr-Coulomb failure tests in the Mohr-Coulomb law, and
// the set-up of their bonds.
#include "laws4d/LibraryMohrCoulomb.h"

#include <omp.h>

#include <string>

#include "model/RunError.h"
#include "pelk/KOLVPELKV0.h"

namespace {

// The library's work area, private to the calling thread's bond evaluation.
constexpr int kWorkSize = 20;

// The slot tables and the checks of the scaled limits; withRate: the bonds
// pass their strain rate, so that the strengths may reach the maximum
// rate enhancement.
void PrepareLibraryBonds(Model& model, bool withRate) {
    mohr_coulomb::PreparePrincipalStresses(model);
    mohr_coulomb::RequireFiniteBondLimits(model, false);
    std::string error;
    if (!KOLVPELK::KOLVPELKV0::CheckMCStrengthScale(mohr_coulomb::LargestLibraryStrengthFactor(model), withRate,
                                                    error))
        throw InputError(error);
}

}  // namespace

namespace prx4d_mc_pelk {

bool LibraryTest::FailsOn(int i, int, double I, const double principal[3], const bond4d::Bond&) const {
    double work[kWorkSize];
    const double flag = savedStateFlag[i];
    return KOLVPELK::KOLVPELKV0::MC_PELK(principal, flag, mohr_coulomb::TruncatedToInt(flag),
                                         mohr_coulomb::TruncatedToInt(I), work, omp_get_thread_num()) != 0.0;
}

void ComputeForce_LCIII(Model& model) {
    mohr_coulomb::ComputeForce_LCIII(model, LibraryTest{{model}, model.arrays->savedStateFlag.data()});
}

void PrepareBonds(Model& model) { PrepareLibraryBonds(model, false); }

}  // namespace prx4d_mc_pelk

namespace prx4d_mc_pelk_dif {

bool LibraryRateTest::FailsOn(int i, int, double I, const double principal[3], const bond4d::Bond& b) const {
    double work[kWorkSize];
    const double flag = savedStateFlag[i];
    // The strain rate of the bond since the start of the run, in 1/time.
    const double rate = b.E / (rateTime * b.L0);
    return KOLVPELK::KOLVPELKV0::MC_PELK(principal, flag, flag, mohr_coulomb::TruncatedToInt(I),
                                         mohr_coulomb::TruncatedToInt(rate), work, omp_get_thread_num()) != 0.0;
}

void ComputeForce_LCIII(Model& model) {
    mohr_coulomb::ComputeForce_LCIII(
        model, LibraryRateTest{{model}, model.arrays->savedStateFlag.data(), model.time + model.timeStep});
}

void PrepareBonds(Model& model) { PrepareLibraryBonds(model, true); }

}  // namespace prx4d_mc_pelk_dif
