// The prx4d_jhb program; its traits are in programs/prx4d_jhb.h.
#include "programs/prx4d_jhb.h"
#include "programs/ProgramEntry.h"

int main() { return RunProgram(kPrx4dJhbProgram); }
