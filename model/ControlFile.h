// The control file "mls.c": the four model file names, the output name and
// the bond source.
#pragma once

#include <string>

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
