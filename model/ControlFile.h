// The control file "mls.c": the four model file names, the output name and
// the bond source.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kControlFileName = "mls.c";

struct ControlFile {
    std::string headerFile;
    std::string particleFile;
    std::string materialFile;
    std::string loadGroupFile;
    std::string outputName;
    int bondSource = 0;  // a file that ends after the output name keeps 0
};

ControlFile ReadControlFile(const std::string& fileName);

// True for a name that "mls.c" can hold: one word, without white space or
// control characters (the system would end a name at a NUL and take the
// others in unseen).
bool IsControlFileName(std::string_view name);
