// Control file reader.
#include "model/ControlFile.h"

#include <algorithm>

#include "model/InputFile.h"
#include "pelk/QuotedText.h"

namespace {

// The next name of the file; one that cannot be a name stops the set-up
// before any file is opened by it.
std::string ReadName(InputFile& in, const char* what) {
    std::string name = in.ReadWord(what);
    if (!IsControlFileName(name))
        in.Fail(std::string("expected ") + what + " without control characters, found " + Quoted(name));
    return name;
}

}  // namespace

ControlFile ReadControlFile(const std::string& fileName) {
    InputFile in(fileName, "control file");
    ControlFile control;
    control.headerFile = ReadName(in, "the model header file name");
    control.particleFile = ReadName(in, "the particle file name");
    control.materialFile = ReadName(in, "the material file name");
    control.loadGroupFile = ReadName(in, "the load-group file name");
    control.outputName = ReadName(in, "the output name");
    if (!in.AtEnd()) control.bondSource = in.ReadInt("the bond source");
    return control;
}

bool IsControlFileName(std::string_view name) {
    return !name.empty() &&
           std::none_of(name.begin(), name.end(), [](char c) { return c == ' ' || IsControlCharacter(c); });
}
