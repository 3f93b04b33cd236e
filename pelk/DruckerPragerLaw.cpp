// Drucker-Prager plasticity: the yield value and the normal and flow
// directions of the surface that kolv3d_dp's material records use.
#include <cstring>

#include "DruckerPragerDirections.h"
#include "DruckerPragerSurface.h"
#include "KOLVPELKV0.h"

namespace KOLVPELK {

namespace {

// The list is (cohesion, friction angle in degrees, dilation angle in
// degrees, smoothing constant); missing entries are 0. A stress update asks
// for the surface of the same list over and over: each thread keeps the last
// one it made, with the four entries (compared bit for bit) it came from.
DruckerPragerSurface SurfaceOf(const double* parameters, int count,
                               double (*entry)(const double*, int, int, double)) {
    const double entries[4] = {entry(parameters, count, 0, 0.0), entry(parameters, count, 1, 0.0),
                               entry(parameters, count, 2, 0.0), entry(parameters, count, 3, 0.0)};
    thread_local double lastEntries[4] = {};
    thread_local DruckerPragerSurface last = MakeDruckerPragerSurface(0.0, 0.0, 0.0, 0.0);
    if (std::memcmp(entries, lastEntries, sizeof entries) != 0) {
        last = MakeDruckerPragerSurface(entries[0], entries[1], entries[2], entries[3]);
        std::memcpy(lastEntries, entries, sizeof entries);
    }
    return last;
}

}  // namespace

double KOLVPELKV0::GetDP_F(const double stress[6], const double* parameters, int count) {
    const DruckerPragerSurface surface = SurfaceOf(parameters, count, LawParameter);
    return DruckerPragerYield(stress, surface);
}

void KOLVPELKV0::GetPM_nm(const double stress[6], const double* parameters, int count, double& nxx, double& nyy,
                          double& nzz, double& nyz, double& nxz, double& nxy, double& mxx, double& myy, double& mzz,
                          double& myz, double& mxz, double& mxy) {
    const DruckerPragerSurface surface = SurfaceOf(parameters, count, LawParameter);
    double n[6];
    double m[6];
    // At the apex of a surface without friction (or dilation) a vector comes
    // back as zeros, so n . Dm = 0: the stress update takes that step as elastic.
    DruckerPragerDirections(stress, surface, n, m);
    nxx = n[0];
    nyy = n[1];
    nzz = n[2];
    nyz = n[3];
    nxz = n[4];
    nxy = n[5];
    mxx = m[0];
    myy = m[1];
    mzz = m[2];
    myz = m[3];
    mxz = m[4];
    mxy = m[5];
}

}  // namespace KOLVPELK
