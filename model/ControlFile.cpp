// Control file reader.
#include "model/ControlFile.h"

#include "model/InputFile.h"

ControlFile ReadControlFile(const std::string& fileName) {
    InputFile in(fileName, "control file");
    ControlFile control;
    control.headerFile = in.ReadWord("the model header file name");
    control.particleFile = in.ReadWord("the particle file name");
    control.materialFile = in.ReadWord("the material file name");
    control.loadGroupFile = in.ReadWord("the load-group file name");
    control.outputName = in.ReadWord("the output name");
    if (!in.AtEnd()) control.bondSource = in.ReadInt("the bond source");
    return control;
}
