// The set-up step of the programs whose Mohr-Coulomb failure test is the law
// library's: its strengths are read once, before any bond is tested.
#pragma once

#include <string>

#include "model/RunError.h"
#include "pelk/KOLVPELKV0.h"

// withRate: the strain-rate form also needs the rate constants.
template <bool withRate>
void LoadMCStrengths() {
    std::string error;
    if (!KOLVPELK::KOLVPELKV0::LoadMCStrengths(KOLVPELK::KOLVPELKV0::MCStrengthFileName, withRate, error))
        throw InputError(error);
}
