// The load-group file: the count, then per group its box, type, axis and
// time table. Members are the particles inside the box as read.
#pragma once

#include <string>
#include <vector>

#include "model/LoadGroup.h"
#include "model/ParticleArrays.h"
#include "model/ProgramTraits.h"

// Reads the groups, selects their members among the n particles and prints
// each group's size; returns the group count.
int ReadLoadGroups(const std::string& fileName, std::vector<LoadGroup>& loadGroups, const ParticleArrays& arrays,
                   int n, const ProgramTraits& program);
