// Consistency checks of the set-up: material and measure-point ids beyond
// their tables are clamped to the last entry, the first of each kind logged.
#pragma once

class Model;

void MakeConsistency(Model& model);
