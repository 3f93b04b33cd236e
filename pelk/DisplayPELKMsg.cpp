// The library's start message.
#include <iostream>

#include "KOLVPELKV0.h"

namespace KOLVPELK {

// Writes two lines to standard output, each ended by std::endl, which also flushes the stream.
void KOLVPELKV0::DisplayPELKMsg() {
    std::cout << "PELK constitutive-law library 1.0: Drucker-Prager plasticity, spring damage, cohesive softening,"
              << std::endl
              << "Mohr-Coulomb and JHB failure tests" << std::endl;
}

}  // namespace KOLVPELK
