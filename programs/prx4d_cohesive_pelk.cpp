// The prx4d_cohesive_pelk program; its traits are in programs/prx4d_cohesive_pelk.h.
#include "programs/prx4d_cohesive_pelk.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kPrx4dCohesivePelkProgram); }
