// "ECC.dat": the eccentricity vectors of prx4d_ecc. Without a file, or with
// a count other than the particle count, every eccentricity stays zero.
#include <string>

#include "model/InputFile.h"
#include "model/Model.h"

void Model::ReadEccentricities() {
    InputFile in = InputFile::OpenIfPresent("ECC.dat", "eccentricity file");
    if (!in.IsOpen()) return;
    const int n = in.ReadInt("the vector count");
    if (n != particleCount) return;
    double* e = arrays->eccentricity.data();
    for (int i = 0; i < n; ++i) {
        in.SetRecord("vector " + std::to_string(i));
        e[3 * i] = in.ReadDouble("eccentricity x");
        e[3 * i + 1] = in.ReadDouble("eccentricity y");
        e[3 * i + 2] = in.ReadDouble("eccentricity z");
    }
}
