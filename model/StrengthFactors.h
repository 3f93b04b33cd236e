// Result items from "PosItem.ini" and bond strength factors from
// "Webull.dat": each bond slot gets the mean of its two particles' values.
#pragma once

class InputFile;
class Model;

void ReadWebull(Model& model);

// A strength factor multiplies a bond's critical deformations: 0 marks the
// bond as broken, and a negative one is an error at the value just read.
void RequireStrengthFactor(const InputFile& in, double factor);
