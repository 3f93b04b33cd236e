// The bonded and contact pairs of a run: the bonds first, in the order in
// which they were found, then the contacts of the latest contact detection.
#pragma once

#include <vector>

enum PairState { kPairBond = 0, kPairContact = 2 };

struct PairTable {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<double> factor;  // bond strength factor
    std::vector<int> state;
    std::vector<double> length;  // reference length of a bond
};
