// Model generator: a close-packed block under uniaxial load.
#include "tools/ModelGenerator.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// Particle centres of the face-centred cubic cell, in units of the cell edge.
constexpr double kBasis[4][3] = {{0.0, 0.0, 0.0}, {0.5, 0.5, 0.0}, {0.5, 0.0, 0.5}, {0.0, 0.5, 0.5}};

// Writes one file of the input set through `body`; a file that cannot be
// created or written to the end is an error that names it.
template <class Body>
void WriteFile(const std::string& directory, const char* name, const Body& body) {
    const std::string path = directory + "/" + name;
    std::ofstream out(path);
    if (!out) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    out.precision(17);
    body(out);
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Each program's material record after its common six values.
struct ProgramLaw {
    const char* program;
    const char* lawValues;
};

constexpr ProgramLaw kProgramLaws[] = {
    {"kolv3d", ""},
    // Normal spring softening from 60 % of the critical elongation to the
    // break, shear spring from 80 % to twice the critical shear deformation.
    {"kolv3d_pelk", "5 0.6 1.0 0.8 2.0 0"},
    // Cohesion 5 MPa, friction 30 degrees, dilation 10 degrees, smoothing
    // 1e10 Pa^2 (keeps the surface away from the apex of the cone).
    {"kolv3d_pelk_plastic", "4 5.0e6 30 10 1.0e10"},
    {"kolv3d_dp", "5.0e6 30 10 1.0e10"},
    {"prx4d", ""},
    {"prx4d_ecc", ""},
    {"prx4d_cohesive_pelk", "3 0.5 2.0 0.0"},
    // Tension cut-off 30 MPa, cohesion 40 MPa, friction 35 degrees.
    {"prx4d_mc", "30.0e6 40.0e6 35"},
    {"prx4d_mc_pelk", "3 0.5 2.0 0.0"},
    {"prx4d_mc_pelk_dif", "3 0.5 2.0 0.0"},
    // Three values that prx4d_jhb reads and does not use, the bond's rate
    // coefficient, then A N B M SFmax T sigmaHEL PHEL K1 K2 K3 of a rock-like
    // material: about 13 MPa at zero pressure, rising with compression.
    {"prx4d_jhb", "3.0e6 8.0e6 35  0.01  0.4 0.6 0.3 0.6 0.1 5.0e6 1.0e9 1.5e9 16.7e9 0.0 0.0"},
};

}  // namespace

const std::vector<std::string>& GeneratorPrograms() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const ProgramLaw& p : kProgramLaws) v.emplace_back(p.program);
        return v;
    }();
    return names;
}

bool IsGeneratorProgram(const std::string& program) {
    for (const ProgramLaw& p : kProgramLaws)
        if (program == p.program) return true;
    return false;
}

std::string DefaultLawValues(const std::string& program) {
    for (const ProgramLaw& p : kProgramLaws)
        if (program == p.program) return p.lawValues;
    throw std::invalid_argument("no input set is known for the program \"" + program + "\"");
}

long long GeneratedParticleCount(const GeneratorOptions& o) {
    return 4LL * o.cellsX * o.cellsY * o.cellsZ;
}

void WriteGeneratedModel(const GeneratorOptions& o, const std::string& directory) {
    const double r = o.radius;
    const double edge = 2.0 * std::sqrt(2.0) * r;  // touching nearest neighbours
    const double volume = edge * edge * edge / 4.0;  // space-filling share of a particle
    const double mass = volume * o.density;
    const double size[3] = {o.cellsX * edge, o.cellsY * edge, o.cellsZ * edge};
    const double dt = o.timeStep > 0.0 ? o.timeStep : DefaultTimeStep(o);
    const double endTime = o.endTime > 0.0 ? o.endTime : 200.5 * dt;
    const double cellSize = 2.5 * r;  // bond search cut-off: above 2r plus the gap tolerance
    const double gap = 0.1 * r;

    WriteFile(directory, "mls.c", [&](std::ostream& out) {
        out << "header.dat particles.dat materials.dat loads.dat " << o.outputName << " 0\n";
    });
    WriteFile(directory, "header.dat", [&](std::ostream& out) {
        // The domain is the block plus one radius along each axis.
        out << size[0] + r << ' ' << size[1] + r << ' ' << size[2] + r << ' ' << cellSize << ' ' << gap << ' ' << dt
            << ' ' << endTime << " 0 " << o.outputInterval << " 0 0 0 " << o.damping << '\n';
    });
    WriteFile(directory, "particles.dat", [&](std::ostream& out) {
        out << GeneratedParticleCount(o) << '\n';
        long long id = 0;
        char line[512];
        for (int k = 0; k < o.cellsZ; ++k)
            for (int j = 0; j < o.cellsY; ++j)
                for (int i = 0; i < o.cellsX; ++i)
                    for (const auto& b : kBasis) {
                        const double x = (i + b[0]) * edge + r;
                        const double y = (j + b[1]) * edge + r;
                        const double z = (k + b[2]) * edge + r;
                        std::snprintf(line, sizeof line,
                                      "%lld %.17g %.17g %.17g 0 0 0 0 0 0 0 0 0 0 0 0 %.17g %.17g %.17g 0 1 0 0 0 0 0 0\n",
                                      id++, x, y, z, r, volume, mass);
                        out << line;
                    }
    });
    WriteFile(directory, "materials.dat", [&](std::ostream& out) {
        const std::string law = o.lawValues.empty() ? DefaultLawValues(o.program) : o.lawValues;
        out << "1\n0 " << o.youngsModulus << ' ' << o.poissonsRatio << ' ' << o.density << ' ' << o.criticalNormal
            << ' ' << o.criticalShear << (law.empty() ? "" : " ") << law << '\n';
    });
    WriteFile(directory, "loads.dat", [&](std::ostream& out) {
        // Bottom layer held along z, top layer driven along z at constant
        // velocity; in prx4d_jhb by two platens.
        const double lowTop = r + 0.25 * edge;
        const double highBottom = size[2] + r - 0.75 * edge;
        out << "2\n";
        const double lo = -edge;
        const double hiX = size[0] + edge;
        const double hiY = size[1] + edge;
        const double hiZ = size[2] + edge;
        if (o.program == "prx4d_jhb") {
            // Rigid platens on the bottom and top faces of the specimen: the
            // lower one fixed (type 11, side 0), the upper one moving along z
            // at the loading velocity (type 10, side 1). Each box reaches from
            // its face to just past the layer of particles that touch it.
            const double bottomFace = 0.0;
            const double topFace = (o.cellsZ - 0.5) * edge + 2.0 * r;
            out << lo << ' ' << hiX << ' ' << lo << ' ' << hiY << ' ' << bottomFace << ' ' << lowTop
                << "  11 2 0  0 0 0\n";
            out << lo << ' ' << hiX << ' ' << lo << ' ' << hiY << ' ' << highBottom << ' ' << topFace
                << "  10 2 2  1  0 " << 2.0 * endTime << "  " << o.loadingVelocity << ' ' << o.loadingVelocity
                << '\n';
        } else {
            out << lo << ' ' << hiX << ' ' << lo << ' ' << hiY << ' ' << lo << ' ' << lowTop << "  0 2 2  0 "
                << 2.0 * endTime << "  0 0\n";
            out << lo << ' ' << hiX << ' ' << lo << ' ' << hiY << ' ' << highBottom << ' ' << hiZ << "  1 2 2  0 "
                << 2.0 * endTime << "  " << o.loadingVelocity << ' ' << o.loadingVelocity << '\n';
        }
    });
    WriteFile(directory, "MeasurePar.dat", [&](std::ostream& out) {
        // Displacement z and velocity z of a bottom, a middle and a top particle.
        const long long perLayer = 4LL * o.cellsX * o.cellsY;
        const long long last = GeneratedParticleCount(o) - 1;
        out << "4 " << o.outputInterval << "\n2 2 2 5\n0 " << perLayer * (o.cellsZ / 2) << ' ' << last << ' ' << last
            << '\n';
    });
    WriteFile(directory, "PosItem.ini", [&](std::ostream& out) {
        // Result items: id, position, displacement, velocity, state flag.
        out << "1 1 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0\n0\n";
    });
    if (o.program == "prx4d_ecc") {
        WriteFile(directory, "ECC.dat", [&](std::ostream& out) {
            // Eccentricity vectors of length eccentricity * r in directions
            // drawn from a fixed sequence, the same on every platform.
            const long long n = GeneratedParticleCount(o);
            out << n << '\n';
            std::mt19937 random(12345);
            for (long long i = 0; i < n; ++i) {
                double v[3];
                double length = 0.0;
                do {
                    for (double& c : v) c = 2.0 * (static_cast<double>(random()) / 4294967295.0) - 1.0;
                    length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                } while (length < 0.1 || length > 1.0);
                const double scale = o.eccentricity * r / length;
                out << v[0] * scale << ' ' << v[1] * scale << ' ' << v[2] * scale << '\n';
            }
        });
    }
    if (o.program == "prx4d_mc_pelk" || o.program == "prx4d_mc_pelk_dif")
        WriteFile(directory, "PELK_MC.dat", [&](std::ostream& out) { out << kGeneratedMCStrengths; });
    if (o.coreNumber > 0)
        WriteFile(directory, "CORENUM.txt", [&](std::ostream& out) { out << o.coreNumber << '\n'; });
}
