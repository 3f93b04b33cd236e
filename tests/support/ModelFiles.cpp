/*
 * Builds the text of test input files: particle records whose volume and mass follow from the
 * radius, material records whose tail depends on the variant, and a default row of eight
 * particles. A test makes a SmallModel, may edit any of its file texts, then calls Write to place
 * the five files into a TestDirectory.
 */
#include "support/ModelFiles.h"

#include <sstream>

#include "support/TestDirectory.h"

std::string ParticleRecord(int id, const TestParticle& p) {
    std::ostringstream s;
    // Seventeen significant digits, so every double written reads back as the same value.
    s.precision(17);
    // The mass always uses a density of 2500, whatever the material's rho. For example, a radius
    // of 0.5 gives a volume of about 0.5236 and a mass of about 1309.
    const double volume = 4.0 / 3.0 * 3.141592653589793 * p.radius * p.radius * p.radius;
    // The 27 values are id, three coordinates, four zero triples, radius, volume, mass, material,
    // state flag and six zeros.
    s << id << ' ' << p.x << ' ' << p.y << ' ' << p.z << "  0 0 0  0 0 0  0 0 0  0 0 0  " << p.radius << ' '
      << volume << ' ' << volume * 2500.0 << ' ' << p.material << ' ' << p.stateFlag << "  0 0 0 0 0 0\n";
    return s.str();
}

std::string ParticleFileText(const std::vector<TestParticle>& particles) {
    // The count line comes first, and each id is the particle's index in the vector.
    std::string text = std::to_string(particles.size()) + "\n";
    for (std::size_t i = 0; i < particles.size(); ++i) text += ParticleRecord(static_cast<int>(i), particles[i]);
    return text;
}

std::string MaterialRecord(MaterialVariant variant, int number, double E, double nu, double rho) {
    std::ostringstream s;
    s.precision(17);
    // The first six values are shared by every variant. Elastic adds nothing after them.
    s << number << ' ' << E << ' ' << nu << ' ' << rho << " 1e-4 0.5";
    switch (variant) {
        case MaterialVariant::Elastic:
            break;
        case MaterialVariant::LawList:
        case MaterialVariant::LawPlasticity:
            s << "  3 1e6 30 10";
            break;
        case MaterialVariant::DruckerPrager:
            s << "  1e6 30 10 0";
            break;
        case MaterialVariant::MohrCoulomb:
            s << "  1e6 2e6 30";
            break;
        case MaterialVariant::Jhb:
            s << "  1e6 2e6 30  0.5  1 2 3 4 5 6 7 8 9 10 11";
            break;
    }
    s << '\n';
    return s.str();
}

SmallModel::SmallModel(MaterialVariant variant) {
    std::vector<TestParticle> row;
    // The centres run from 0.5 to 7.5 with radius 0.5, so neighbours touch.
    for (int i = 0; i < 8; ++i) row.push_back({0.5 + i, 0.5, 0.5});
    particles = ParticleFileText(row);
    materials = "1\n" + MaterialRecord(variant, 0, 1.0e10, 0.2, 2500.0);
    // The first box, x from -1 to 0.6, holds only particle 0. The second, x from 7.4 to 9, holds
    // only particle 7.
    loadGroups =
        "2\n"
        "-1 0.6 -1 2 -1 2  0 0 2  0 1  0 0\n"
        "7.4 9 -1 2 -1 2  2 0 2  0 1  100 100\n";
}

void SmallModel::Write(const TestDirectory& dir) const {
    dir.Write("mls.c", control);
    dir.Write("header.dat", header);
    dir.Write("particles.dat", particles);
    dir.Write("materials.dat", materials);
    dir.Write("loads.dat", loadGroups);
}
