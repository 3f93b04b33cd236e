// The eleven programs as the tests see them from outside.
#pragma once

#include <string>
#include <vector>

#include "model/ProgramTraits.h"

// One row per built program: the name a test runs, the two banner lines it prints, its material
// variant and whether it is four-dimensional.
struct ProgramCase {
    std::string name;
    // The leading spaces are part of the expected text, for example 34 spaces and then "KOLV3D
    // 8.000".
    std::string productLine;  // banner line 4 without its padding
    std::string methodLine;   // banner line 5 without its padding
    // Several programs share a variant: four use LawList and three use Elastic. The variant alone
    // therefore does not identify a program.
    MaterialVariant variant;
    // True for the seven prx4d programs and false for the four kolv3d programs.
    bool fourD;
};

// Builds the table once, on the first call, and every later caller gets that same vector. The rows
// are the four kolv3d programs followed by the seven prx4d programs.
inline const std::vector<ProgramCase>& AllPrograms() {
    // prx4d_mc and prx4d_mc_pelk print identical banner lines and differ only in their variant, so
    // a banner alone cannot tell them apart.
    static const std::vector<ProgramCase> programs = {
        {"kolv3d", std::string(34, ' ') + "KOLV3D 8.000", std::string(22, ' ') + "Distinct Quorvel (KOLV)",
         MaterialVariant::Elastic, false},
        {"kolv3d_pelk", std::string(34, ' ') + "KOLV3D 8.100", std::string(17, ' ') + "Distinct Quorvel (KOLV) PELK",
         MaterialVariant::LawList, false},
        {"kolv3d_pelk_plastic", std::string(27, ' ') + "KOLV3D 8.A00 PELK Plasticity",
         std::string(22, ' ') + "Distinct Quorvel (KOLV)", MaterialVariant::LawPlasticity, false},
        {"kolv3d_dp", std::string(34, ' ') + "KOLV3D 8.300",
         std::string(16, ' ') + "Distinct Quorvel (KOLV)-DP plasticity", MaterialVariant::DruckerPrager, false},
        {"prx4d", std::string(32, ' ') + "4D-PRX 8.000", std::string(24, ' ') + "4D Quorvel (4DPRX)",
         MaterialVariant::Elastic, true},
        {"prx4d_ecc", std::string(32, ' ') + "4D-PRX 8.000_ECC", std::string(19, ' ') + "Eccentric 4D Quorvel (4DPRX)",
         MaterialVariant::Elastic, true},
        {"prx4d_cohesive_pelk", std::string(32, ' ') + "4D-PRX Cohesive-PELK",
         std::string(25, ' ') + "4D Quorvel (4DPRX)", MaterialVariant::LawList, true},
        {"prx4d_mc", std::string(32, ' ') + "4D-PRX 8.200",
         std::string(8, ' ') + "4D Quorvel (4DPRX) MC-macro-micro couple model", MaterialVariant::MohrCoulomb, true},
        {"prx4d_mc_pelk", std::string(32, ' ') + "4D-PRX 8.200",
         std::string(8, ' ') + "4D Quorvel (4DPRX) MC-macro-micro couple model", MaterialVariant::LawList, true},
        {"prx4d_mc_pelk_dif", std::string(32, ' ') + "4D-PRX 8.200 DIF",
         std::string(8, ' ') + "4D Quorvel (4DPRX) MC-macro-micro couple model", MaterialVariant::LawList, true},
        {"prx4d_jhb", std::string(32, ' ') + "4D-PRX 8.20P", std::string(19, ' ') + "4D Quorvel (4DPRX) PELK JHB",
         MaterialVariant::Jhb, true},
    };
    return programs;
}

std::vector<std::string> SplitLines(const std::string& text);
