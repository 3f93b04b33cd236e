// The frame of one run, shared by every program: banner, thread count,
// set-up, time loop, elapsed time.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "model/ProgramTraits.h"

// Runs the program in the working directory; returns the process exit code
// (0, or 1 after a message on a bad input or a failed output).
int RunProgram(const ProgramTraits& program);

// The ten banner lines.
void PrintBanner(const ProgramTraits& program, std::ostream& out);

// The number of threads from "CORENUM.txt": its leading integer, of any
// length, as InputFile::ReadLeadingInteger gives it; none when the file is
// missing or does not begin with one. A count of 1 or more sets the number
// of threads, others leave the OpenMP default. The run lowers a count above
// its limit (1024, or the processor count when that is more), also an
// OpenMP default above it.
std::optional<std::string> ReadCoreNumber();
