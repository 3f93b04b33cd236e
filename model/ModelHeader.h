// The model header file: domain, cell size, gap tolerance, time stepping,
// output interval, gravity, damping and, in prx4d_ecc, two eccentric values.
#pragma once

#include <string>

class Model;

void ReadModelHeader(const std::string& fileName, Model& model);
