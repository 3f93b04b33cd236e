// Bad input files stop a program with a message that names the file and the
// place, a non-zero exit code, and every file of the previous run (log, run
// time, histories, result files) untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "support/ModelFiles.h"
#include "support/OutputFiles.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"
#include "tools/ModelGenerator.h"

namespace {

using namespace std::string_literals;

// An output name whose history paths fit in 255 characters and whose result
// paths do not.
const std::string kLongName(240, 'n');

// A spoiler changes the model's texts (SmallModel&) before they are written,
// or the written directory (TestDirectory&) afterwards.
struct BadInput {
    // Passed to SCOPED_TRACE, so a failed expectation names the case it came from.
    const char* label;
    // May be empty. When set, it runs before the earlier run is written, so a changed fifth
    // control word also changes the names of the earlier files that must survive.
    std::function<void(SmallModel&)> spoilText;
    // May be empty. It runs after the model files are written, so it can remove, replace or add
    // files, or put a directory where a file was.
    std::function<void(TestDirectory&)> spoilFiles;
    // Only a substring of the error output. Several cases give just its tail or a distinctive
    // middle part, so they stay valid if the message's opening place text changes.
    std::string message;
    // The built program that reads the spoiled files. It also picks the model variant: kolv3d_pelk
    // and every program whose name starts with prx4d_mc_pelk get the law-list materials instead of
    // the elastic ones.
    const char* program = "kolv3d";
};

// Header values 5 to 13 that follow the three domain sizes and the cell size. They include the
// time step 1e-6 (value 6), the end time 1e-5 (value 7), the output interval 100 (value 9), the
// gravity -9.81 (value 12) and the damping coefficient 0.1 (value 13). Cases that set their own
// header write all thirteen values themselves.
const std::string kHeaderTail = " 0.1 1e-6 1e-5 0 100 0 0 -9.81 0.1";

// Puts a directory where the input file `name` was.
std::function<void(TestDirectory&)> DirectoryAt(const std::string& name) {
    // The name is captured by value because the returned function runs long after the argument of
    // this call is gone.
    return [name](TestDirectory& d) {
        // The model files are already written when this runs. create_directory does not replace an
        // existing file at the path, so the file must be removed first.
        d.Remove(name);
        // The program must then tell a directory from a file it cannot open. The cases expect the
        // "it is a directory, not a file" wording.
        std::filesystem::create_directory(d.File(name));
    };
}

// Builds a fresh list on each call. Each entry is aggregate-initialised in field order, and
// entries that give no fifth value run kolv3d.
std::vector<BadInput> Cases() {
    // The cases are grouped by the file they spoil. The control file comes first, then the header,
    // particle, material and load-group files, the side files read by particular programs, the
    // files read when the time loop starts, and finally the output names.
    return {
        {"no control file", {}, [](TestDirectory& d) { d.Remove("mls.c"); },
         "cannot open the control file \"mls.c\""},
        {"four names", [](SmallModel& m) { m.control = "a b c d"; }, {},
         "control file \"mls.c\" ends before value 5: the output name is missing"},
        // A NUL would end the name where the system reads it: "a\0b" would
        // write every output file over "OutPut/a".
        {"output name with a NUL", [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat a\0b"s; }, {},
         "control file \"mls.c\", line 1, value 5: expected the output name without control characters, found \"a\\x00b\""},
        {"header name with a NUL", [](SmallModel& m) { m.control = "header.dat\0junk particles.dat materials.dat loads.dat run"s; }, {},
         "value 1: expected the model header file name without control characters, found \"header.dat\\x00junk\""},
        {"load-group name with a DEL", [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads\x7f.dat run"; }, {},
         "value 4: expected the load-group file name without control characters, found \"loads\\x7f.dat\""},
        {"bond source with a point", [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat run 1.0"; }, {},
         "expected the bond source as an integer"},
        {"no header", [](SmallModel& m) { m.control = "none.dat particles.dat materials.dat loads.dat run"; }, {},
         "cannot open the model header file \"none.dat\""},
        {"header word of 100000 characters", [](SmallModel& m) { m.header = std::string(100000, 'x') + " 1 1 1.0" + kHeaderTail; }, {},
         "value 1: expected the domain size x as a number, found \"" + std::string(255, 'x') +
             "\" (the first 255 of 100000 characters)"},
        {"short header", [](SmallModel& m) { m.header = "8 1 1 1.0 0.1 1e-6 1e-5 0 100 0 0 -9.81"; }, {},
         "model header file \"header.dat\" ends before value 13: the damping coefficient (a number) is missing"},
        {"interval with a point", [](SmallModel& m) { m.header = "8 1 1 1.0 0.1 1e-6 1e-5 0 100.0 0 0 -9.81 0.1"; }, {},
         "value 9: expected the output interval as an integer, found \"100.0\""},
        {"zero cell size", [](SmallModel& m) { m.header = "8 1 1 0" + kHeaderTail; }, {},
         "the cell size 0 must be positive"},
        {"negative time step", [](SmallModel& m) { m.header = "8 1 1 1 0.1 -1e-6 1e-5 0 100 0 0 0 0.1"; }, {},
         "the time step -1e-06 must be positive"},
        // The time loop counts its steps in an int, and stops only when the time reaches the end time.
        {"end time the running time never reaches", [](SmallModel& m) { m.header = "8 1 1 1 0.1 1e-6 1e300 0 100 0 0 0 0.1"; }, {},
         "model header file \"header.dat\", line 1, value 7: expected an end time reached within 2147483647 time steps of "
         "1e-06, found 1e+300"},
        {"time step lost when added to the time", [](SmallModel& m) { m.header = "8 1 1 1 0.1 1e-30 1e-5 0 100 0 0 0 0.1"; }, {},
         "value 7: expected an end time reached within 2147483647 time steps of 1e-30, found 1e-05"},
        {"more steps than an int counts", [](SmallModel& m) { m.header = "8 1 1 1 0.1 1e-6 3000 0 100 0 0 0 0.1"; }, {},
         "value 7: expected an end time reached within 2147483647 time steps of 1e-06, found 3000"},
        {"end time shown to its last digit", [](SmallModel& m) { m.header = "8 1 1 1 0.1 1 2150000000.5 0 100 0 0 0 0.1"; }, {},
         "value 7: expected an end time reached within 2147483647 time steps of 1, found 2150000000.5"},
        {"zero output interval", [](SmallModel& m) { m.header = "8 1 1 1 0.1 1e-6 1e-5 0 0 0 0 0 0.1"; }, {},
         "the output interval 0 must be at least 1 step"},
        {"huge cell grid", [](SmallModel& m) { m.header = "1e4 1e4 1e4 1.0" + kHeaderTail; }, {},
         "more than a 32-bit cell count holds"},
        // The eccentric length ratio and stiffness factor of prx4d_ecc.
        {"zero eccentric length ratio", [](SmallModel& m) { m.header = "8 1 1 1.0" + kHeaderTail + " 0 0"; }, {},
         "model header file \"header.dat\", line 1, value 14: the eccentric length ratio 0 must be positive", "prx4d_ecc"},
        {"negative eccentric stiffness factor", [](SmallModel& m) { m.header = "8 1 1 1.0" + kHeaderTail + " 0.5 -1"; }, {},
         "model header file \"header.dat\", line 1, value 15: the eccentric stiffness factor -1 must be positive", "prx4d_ecc"},
        {"no particle file", {}, [](TestDirectory& d) { d.Write("mls.c", "header.dat none.dat materials.dat loads.dat run"); },
         "cannot open the particle file \"none.dat\""},
        {"particle file is a directory", {}, DirectoryAt("particles.dat"),
         "cannot read the particle file \"particles.dat\": it is a directory, not a file"},
        {"negative particle count", [](SmallModel& m) { m.particles = "-1"; }, {},
         "particle file \"particles.dat\", line 1, value 1: the particle count must not be negative"},
        {"particle file too short", [](SmallModel& m) { m.particles = "2\n" + ParticleRecord(0, {}); }, {},
         "too short for the 2 particle records"},
        {"id is not the index", [](SmallModel& m) { m.particles = "2\n" + ParticleRecord(0, {}) + ParticleRecord(5, {}); }, {},
         "(particle record 1): particle id 5 differs from its place 1"},
        {"negative material index", [](SmallModel& m) { m.particles = ParticleFileText({{0, 0, 0, 0.5, -1}}); }, {},
         "(particle record 0): material index -1 is negative"},
        {"state flag with a point", [](SmallModel& m) {
             // TestParticle keeps the state flag as text, so a value the parser must reject can be
             // written verbatim. Value 22 of a particle record is the state flag.
             TestParticle p;
             // "1.0" holds an integer value but is written with a point. The integer parser must
             // refuse it rather than convert it.
             p.stateFlag = "1.0";
             m.particles = ParticleFileText({p});
         }, {}, "expected the state flag as an integer, found \"1.0\""},
        {"state flag 2", [](SmallModel& m) {
             // "2" parses as an integer, so this case reaches the range check: kolv3d accepts only
             // 1 or 0.
             TestParticle p;
             p.stateFlag = "2";
             m.particles = ParticleFileText({p});
         }, {}, "particle file \"particles.dat\", line 2, value 22 (particle record 0): the state flag 2 must be 1 (intact) or 0 (damaged)"},
        {"fractional state flag above 1", [](SmallModel& m) {
             // prx4d_cohesive_pelk reads the state flag as a fraction. Its check is a range from 0
             // to 1 rather than the choice of 1 or 0.
             TestParticle p;
             // 1.5 is a valid number, so only the range check can stop it.
             p.stateFlag = "1.5";
             m.particles = ParticleFileText({p});
         }, {}, "particle file \"particles.dat\", line 2, value 22 (particle record 0): the state flag 1.5 must lie from 0 to 1",
         "prx4d_cohesive_pelk"},
        {"radius not a number", [](SmallModel& m) { m.particles = "1\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 r 1 1 0 1 0 0 0 0 0 0"; }, {},
         "expected the radius as a number, found \"r\""},
        {"zero radius", [](SmallModel& m) { m.particles = ParticleFileText({{0, 0, 0, 0.0}}); }, {},
         "(particle record 0): the radius 0 must be positive"},
        {"negative volume", [](SmallModel& m) { m.particles = "1\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0.5 -1 1 0 1 0 0 0 0 0 0"; }, {},
         "(particle record 0): the volume -1 must be positive"},
        {"no material file", [](SmallModel& m) { m.control = "header.dat particles.dat none.dat loads.dat run"; }, {},
         "cannot open the material file \"none.dat\""},
        {"particles without material", [](SmallModel& m) { m.materials = "0"; }, {},
         "material file \"materials.dat\" holds no material, but the model has 8 particles"},
        {"Poisson's ratio of one half", [](SmallModel& m) { m.materials = "1 0 1e10 0.5 2500 1e-4 1e-4"; }, {},
         "(material record 0): Poisson's ratio 0.5 must lie strictly between -1 and 0.5"},
        {"zero density", [](SmallModel& m) { m.materials = "1 0 1e10 0.2 0 1e-4 1e-4"; }, {},
         "the density 0 must be positive"},
        {"too many law parameters", [](SmallModel& m) { m.materials = "1 0 1e10 0.2 2500 1e-4 1e-4 21"; }, {},
         "the law parameter count is 21", "kolv3d_pelk"},
        {"negative smoothing constant", [](SmallModel& m) { m.materials = "1 0 1e10 0.2 2500 1e-4 1e-4 1e6 30 10 -1"; }, {},
         "material file \"materials.dat\", line 1, value 11 (material record 0): the smoothing constant -1 must not be "
         "negative (0 for the sharp cone)", "kolv3d_dp"},
        {"negative smoothing constant in the law list",
         [](SmallModel& m) { m.materials = "1 0 1e10 0.2 2500 1e-4 1e-4 4 1e6 30 10 -1e6"; }, {},
         "value 12 (material record 0): the smoothing constant -1e+06 must not be negative", "kolv3d_pelk_plastic"},
        {"negative softening ratio", [](SmallModel& m) { m.materials = "1 0 1e10 0.2 2500 1e-4 -1 1e6 2e6 30"; }, {},
         "material file \"materials.dat\", line 1, value 7 (material record 0): the softening ratio -1 must lie from 0 to 1",
         "prx4d_mc"},
        {"softening ratio above 1", [](SmallModel& m) { m.materials = "1 0 1e10 0.2 2500 1e-4 1.5 0"; },
         [](TestDirectory& d) { d.Write("PELK_MC.dat", kGeneratedMCStrengths); },
         "value 7 (material record 0): the softening ratio 1.5 must lie from 0 to 1", "prx4d_mc_pelk"},
        {"softening ratio just above 1", [](SmallModel& m) { m.materials = "1 0 1e10 0.2 2500 1e-4 1.000001 0"; },
         [](TestDirectory& d) { d.Write("PELK_MC.dat", "30.0e6 40.0e6 35 1 1.0 0.05 3.0"); },
         "value 7 (material record 0): the softening ratio 1.000001 must lie from 0 to 1", "prx4d_mc_pelk_dif"},
        {"softening ratio below 0", [](SmallModel& m) {
             // The prx4d_jhb record is longer than the others. Its softening ratio is still value
             // 7, here -0.5.
             m.materials = "1 0 1e10 0.3 2500 1e-4 -0.5 1e6 2e6 30 0.5 1 2 3 4 5 6 7 8 9 10 11";
         }, {}, "value 7 (material record 0): the softening ratio -0.5 must lie from 0 to 1", "prx4d_jhb"},
        // Derived constants that overflow name themselves and the values they come from.
        {"tiny density", [](SmallModel& m) { m.materials = "1 0 1e10 0.2 1e-300 1e-4 1e-4"; }, {},
         "material file \"materials.dat\", line 1, value 7 (material record 0): the derived P-wave impedance and "
         "S-wave impedance are not finite; check Young's modulus 1e+10, Poisson's ratio 0.2 and the density 1e-300"},
        {"huge Young's modulus", [](SmallModel& m) {
             // 1.7e308 is close to the largest double. The modulus itself is finite, but the
             // P-wave impedance derived from it is not, and the message names the three inputs it
             // comes from.
             m.materials = "1 0 1.7e308 0.3 2500 1e-4 0.5 1e6 2e6 30 0.5 1 2 3 4 5 6 7 8 9 10 11";
         }, {}, "(material record 0): the derived P-wave impedance is not finite; check Young's modulus 1.7e+308, "
                "Poisson's ratio 0.3 and the density 2500", "prx4d_jhb"},
        {"friction angle of 90 degrees", [](SmallModel& m) { m.materials = "1 0 1e10 0.2 2500 1e-4 0.5 1e6 2e6 90"; }, {},
         "(material record 0): the derived compressive strength is not finite; check the cohesion 2e+06 and the "
         "friction angle 90", "prx4d_mc"},
        // Constants of the later set-up: the spring stiffnesses, the pair values of two materials, the body forces and
        // prx4d_ecc's long bonds.
        {"normal spring stiffness beyond a double", [](SmallModel& m) { m.materials = "1 0 1e308 0.2 2500 1e-4 0.5"; }, {},
         "material file \"materials.dat\", line 1, value 3 (material record 0): the derived normal spring stiffness kn "
         "and mirror spring stiffness k4 are not finite; check Young's modulus 1e+308 and Poisson's ratio 0.2 (the "
         "bonded packing gives L2 / V = ", "prx4d"},
        {"shear spring stiffness beyond a double", [](SmallModel& m) { m.materials = "1 0 1e307 -0.9 2500 1e-4 1e-4"; }, {},
         "(material record 0): the derived shear spring stiffness ks is not finite; check Young's modulus 1e+307 and "
         "Poisson's ratio -0.9"},
        {"stiffness of two materials beyond a double", [](SmallModel& m) {
             // Both materials are finite alone and differ only in their index. Since 2ab / (a + b)
             // of two equal values equals that value, the overflow that this case expects comes
             // from the product ab.
             m.materials = "2\n" + MaterialRecord(MaterialVariant::Elastic, 0, 1e157, 0.2, 2500.0) +
                           MaterialRecord(MaterialVariant::Elastic, 1, 1e157, 0.2, 2500.0);
             std::vector<TestParticle> row;
             // Eight touching particles of radius 0.5 are placed along x at 0.5, 1.5, ... 7.5. The
             // integer division i / 4 gives material 0 to particles 0 to 3 and material 1 to
             // particles 4 to 7, so only the bond between particles 3 and 4 joins the two
             // materials.
             for (int i = 0; i < 8; ++i) row.push_back({0.5 + i, 0.5, 0.5, 0.5, i / 4});
             // ParticleFileText writes the count line followed by one record per particle, so the
             // record index equals the particle id.
             m.particles = ParticleFileText(row);
         }, {}, "material file \"materials.dat\" (material records 0 and 1): the derived normal spring stiffness of the "
                "bonds and contacts between the two materials (2ab / (a + b)) is not finite; check Young's modulus "
                "1e+157 and Poisson's ratio 0.2 of material record 0 and Young's modulus 1e+157 and Poisson's ratio 0.2 "
                "of material record 1"},
        {"body force beyond a double", [](SmallModel& m) { m.materials = "1 0 1e10 0.2 1e308 1e-4 1e-4"; }, {},
         "the derived body force of a particle (its mass times gravity) is not finite; check the volume "
         "0.5235987755982988 of particle 0 (id 0) and the density 1e+308 of material record 0, and the gravity -9.81 in "
         "the model header"},
        // The bond between particles 6 and 7 is the longest; the factor is
        // applied to it alone.
        {"eccentric stiffness beyond a double", [](SmallModel& m) {
             // prx4d_ecc reads two more header values. They are value 14, the eccentric length
             // ratio 0.9, and value 15, the eccentric stiffness factor 1e10.
             m.header = "8 1 1 1.0 0.1 1e-6 1e-5 0 100 0 0 -9.81 0.1 0.9 1e10";
             // 3e307 keeps the ordinary bond stiffnesses finite. Only the long bond, whose
             // stiffness is multiplied by the factor 1e10, overflows.
             m.materials = "1 0 3e307 0.2 2500 1e-4 0.5";
         }, [](TestDirectory& d) { d.Write("ECC.dat", "8  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0.2 0 0"); },
         "the derived stiffnesses of the long eccentric bond between particles 6 and 7 (the normal spring stiffness ",
         "prx4d_ecc"},
        {"no load-group file", [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat none.dat run"; }, {},
         "cannot open the load-group file \"none.dat\""},
        {"axis out of range", [](SmallModel& m) { m.loadGroups = "1  0 1 0 1 0 1  1 3 2 0 1 0 0"; }, {},
         "(load group 0): the axis is 3"},
        {"one-point time table", [](SmallModel& m) { m.loadGroups = "1  0 1 0 1 0 1  0 0 1 0 0"; }, {},
         "needs a time table of at least 2 points, found 1"},
        {"times not increasing", [](SmallModel& m) { m.loadGroups = "1  0 1 0 1 0 1  2 0 2 1 1 0 0"; }, {},
         "the times of the time table must increase strictly"},
        {"measure interval zero", {}, [](TestDirectory& d) { d.Write("MeasurePar.dat", "1 0 0 0"); },
         "measure-point file \"MeasurePar.dat\", line 1, value 2: the measure interval 0 must be at least 1 step"},
        {"measure-point file is a directory", {}, DirectoryAt("MeasurePar.dat"),
         "cannot read the measure-point file \"MeasurePar.dat\": it is a directory, not a file"},
        {"negative measure id", {}, [](TestDirectory& d) { d.Write("MeasurePar.dat", "2 1 0 0 3 -4"); },
         "(measure point 1): the particle id -4 is negative"},
        {"short measure file", {}, [](TestDirectory& d) { d.Write("MeasurePar.dat", "2 1 0 0 3"); },
         "too short for the 2 measure points"},
        {"no Mohr-Coulomb strengths", {}, {}, "PELK_MC.dat", "prx4d_mc_pelk"},
        {"Mohr-Coulomb strength file is a directory", {}, DirectoryAt("PELK_MC.dat"),
         "PELK_MC.dat: cannot read the Mohr-Coulomb strength file of the law library: it is a directory, not a file",
         "prx4d_mc_pelk"},
        {"empty Mohr-Coulomb strength file", {}, [](TestDirectory& d) { d.Write("PELK_MC.dat", ""); },
         "PELK_MC.dat: value 1 (tension cut-off in Pa): expected a number of 0 or more, found the end of the file, "
         "which holds no value (every file needs values 1 to 4)", "prx4d_mc_pelk"},
        {"Mohr-Coulomb strength file of two values", {}, [](TestDirectory& d) { d.Write("PELK_MC.dat", "3e6 8e6"); },
         "PELK_MC.dat: value 3 (friction angle in degrees): expected a number from 0 up to, not including, 90, found "
         "the end of the file after value 2 (the strain-rate form needs 7 values)", "prx4d_mc_pelk_dif"},
        {"Mohr-Coulomb strengths without rate constants", {}, [](TestDirectory& d) { d.Write("PELK_MC.dat", "3e6 8e6 35 1"); },
         "PELK_MC.dat: value 5 (reference strain rate in 1/s)", "prx4d_mc_pelk_dif"},
        // A file of an earlier version that reduced a damaged particle's strengths.
        {"Mohr-Coulomb damaged-particle ratio below 1", {},
         [](TestDirectory& d) { d.Write("PELK_MC.dat", "30.0e6 40.0e6 35 0.1\n1.0 0.05 3.0\n"); },
         "PELK_MC.dat: value 4 (strength ratio of a damaged particle) on line 1: expected 1, found '0.1'", "prx4d_mc_pelk"},
        {"Mohr-Coulomb damaged-particle ratio below 1, rate form", {},
         [](TestDirectory& d) { d.Write("PELK_MC.dat", "# t c phi d\n3e6 8e6 35\n0.5 1 0.1 3\n"); },
         "value 4 (strength ratio of a damaged particle) on line 3: expected 1, found '0.5'", "prx4d_mc_pelk_dif"},
        // Strengths that overflow, as derived or scaled by a bond's strength factor.
        {"Mohr-Coulomb cohesion beyond a double", {},
         [](TestDirectory& d) { d.Write("PELK_MC.dat", "30.0e6 1e308 35 1\n1.0 0.05 3.0\n"); },
         "PELK_MC.dat: the derived compressive strength and tensile strength of the Mohr-Coulomb line are not finite; "
         "check the cohesion 1e+308 (value 2) and the friction angle 35 (value 3)", "prx4d_mc_pelk"},
        {"Mohr-Coulomb strengths times a large strength factor", {},
         [](TestDirectory& d) {
             // The cohesion 1e300 keeps the derived strengths finite. The expected message says
             // they stop being finite only once scaled by the largest bond factor and the maximum
             // rate enhancement of value 7.
             d.Write("PELK_MC.dat", "30.0e6 1e300 35 1\n1.0 0.05 3.0\n");
             // The strength-factor file starts with its count of 8 and gives particle 3 the factor
             // 1e10. The message reports the largest bond factor as 2147483647 and expects exactly
             // that text.
             d.Write("Webull.dat", "8  1 1 1 1e10 1 1 1 1");
         },
         "PELK_MC.dat: the compressive strength and tensile strength of the Mohr-Coulomb line are not finite when "
         "scaled by the largest strength factor of the bonds, 2147483647, and the maximum rate enhancement; check "
         "the cohesion 1e+300 (value 2), the friction angle 35 (value 3), the maximum rate enhancement 3 (value 7) "
         "and the strength factors of the bonds", "prx4d_mc_pelk_dif"},
        {"pair strengths times a large strength factor",
         [](SmallModel& m) { m.materials = "1 0 1e10 0.2 2500 1e-4 0.5 1e6 2e6 30"; },
         [](TestDirectory& d) { d.Write("Webull.dat", "8  1 1 1 1e303 1 1 1 1"); },
         "the derived tension cut-off, compressive strength and tensile strength of the Mohr-Coulomb line of the bond "
         "between particles 2 and 3 (times its strength factor) are not finite; check the tension cut-off 1e+06 of "
         "material record 0, the cohesion 2e+06 and the friction angle 30 of material record 0 and the bond's "
         "strength factor 5e+302 (from \"Webull.dat\" or \"MLSBond.dat\")",
         "prx4d_mc"},
        {"critical elongation times a large strength factor",
         [](SmallModel& m) { m.materials = "1 0 1e10 0.2 2500 1e10 0.5 3 1e6 30 10"; },
         [](TestDirectory& d) {
             // prx4d_mc_pelk stops without PELK_MC.dat, as the "no Mohr-Coulomb strengths" case
             // shows. Valid strengths are written so that the run reaches the bond check.
             d.Write("PELK_MC.dat", kGeneratedMCStrengths);
             // The bond between particles 2 and 3 takes the mean of their factors: (1 + 1e300) / 2
             // = 5e299. Multiplied by the critical normal deformation 1e10 this gives 5e309,
             // beyond the largest double.
             d.Write("Webull.dat", "8  1 1 1 1e300 1 1 1 1");
         },
         "the derived critical elongation of the bond between particles 2 and 3 (the critical normal deformation "
         "times its strength factor) is not finite; check the critical normal deformation 1e+10 of material record 0 "
         "and the bond's strength factor 5e+299 (from \"Webull.dat\" or \"MLSBond.dat\")", "prx4d_mc_pelk"},
        // The bond between particles 3 and 4 takes the mean of their factors, which overflows.
        {"strength factor of a bond beyond a double", {},
         [](TestDirectory& d) { d.Write("Webull.dat", "8  1 1 1 1.7e308 1.7e308 1 1 1"); },
         "strength-factor file \"Webull.dat\" (particles 3 and 4): the derived strength factor of the bond between "
         "them ((a + b) / 2) is not finite; check the strength factors 1.7e+308 and 1.7e+308 of the two particles"},
        {"Poisson's ratio beyond the four-dimensional fit", [](SmallModel& m) { m.materials = "1 0 1e10 -0.9 2500 1e-4 0.5"; }, {},
         "four-dimensional modulus ratio", "prx4d"},
        // Files read when the time loop starts, after the set-up has made the log.
        {"bond to a particle beyond the last", [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat run 1"; },
         [](TestDirectory& d) { d.Write("MLSBond.dat", "1  0 8 1.0"); },
         "bond file \"MLSBond.dat\", line 1, value 4 (bond 0): particle index 8 is outside 0 to 7"},
        {"strength factor not a number", {}, [](TestDirectory& d) { d.Write("Webull.dat", "8  1 1 1 x 1 1 1 1"); },
         "strength-factor file \"Webull.dat\""},
        {"negative strength factor", {}, [](TestDirectory& d) { d.Write("Webull.dat", "8  1 1 1 -0.5 0 1 1 1"); },
         "strength-factor file \"Webull.dat\", line 1, value 5 (particle 3): the strength factor -0.5 must not be "
         "negative (0 marks a broken bond)"},
        {"negative strength factor of a listed bond",
         [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat run 1"; },
         [](TestDirectory& d) { d.Write("MLSBond.dat", "2  0 1 0  1 2 -1"); },
         "bond file \"MLSBond.dat\", line 1, value 7 (bond 1): the strength factor -1 must not be negative (0 marks a "
         "broken bond)"},
        {"result-item flag with a point", {}, [](TestDirectory& d) { d.Write("PosItem.ini", "1 1.0"); },
         "result-item file \"PosItem.ini\""},
        {"no bonds", [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat run 2"; }, {},
         "the model has no bonds"},
        // The history names fit, the result names do not: nothing may be opened.
        {"output name too long for the result files",
         [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat " + kLongName; }, {},
         "result file name \"OutPut/nnn"},
        // A '/' would carry the files out of "OutPut": into a directory that
        // does not exist, or beside the input files.
        {"output name into a subdirectory",
         [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat sub/run"; }, {},
         "control file \"mls.c\", value 5: expected the output name without '/', found \"sub/run\""},
        {"output name out of OutPut",
         [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat ../run"; }, {},
         "found \"../run\""},
    };
}

// The fifth word of the control file, where it has one.
std::string OutputNameOf(const SmallModel& model) {
    // The control text is split on whitespace, the same way the fifth value is counted in the
    // messages.
    std::istringstream words(model.control);
    std::string word;
    // Reads at most five words and stops early when the words run out.
    for (int k = 0; k < 5 && words >> word; ++k) {}
    // This name prefixes the earlier files. They are looked for under the same name the program
    // would use.
    return word;
}

// The files of an earlier run with the same output name.
void WriteEarlierRun(const TestDirectory& dir, const std::string& name) {
    // Both are written at the top of the run directory, beside the input files, which is where the
    // test later reads them back.
    dir.Write("KOLV Log.txt", "previous log\n");
    // Any later write of the run time would have to replace this exact text to keep the test
    // passing, so the check below catches one.
    dir.Write("CPUTime.txt", "RunTime 1.5");
    // OutPut must exist before files can be written into it. Creating it here also means the
    // program never has to create it in these cases.
    std::filesystem::create_directory(dir.File("OutPut"));
    // Gives three history files (E, M, B) and two numbered result files. Each has its own text
    // naming itself.
    for (const char* file : {"E.dat", "M.dat", "B.dat", "000000.bin", "000100.bin"})
        dir.Write("OutPut/" + name + file, std::string("earlier ") + file);
}

// Every case must fail before anything from the run reaches the disk, even when the error is found
// only after the set-up log would be made.
TEST(BadInput, StopsWithAClearMessageBeforeAnyResultIsOverwritten) {
    for (const BadInput& c : Cases()) {
        SCOPED_TRACE(c.label);
        // A new directory for each case, so no file from one case can satisfy or spoil another.
        TestDirectory dir;
        SmallModel files(MaterialVariant::Elastic);
        const std::string program = c.program;
        // rfind with position 0 is a prefix test, so both prx4d_mc_pelk and prx4d_mc_pelk_dif
        // match it.
        if (program == "kolv3d_pelk" || program.rfind("prx4d_mc_pelk", 0) == 0) files = SmallModel(MaterialVariant::LawList);
        if (c.spoilText) c.spoilText(files);
        // Written after the text is spoiled, so the earlier files carry the output name the
        // spoiled control file gives.
        WriteEarlierRun(dir, OutputNameOf(files));
        // Taken before the model files are written. Any file that the program creates, removes or
        // changes in OutPut then shows as a difference.
        const FileSet earlier = FilesIn(dir.File("OutPut"));
        // spoilFiles follows the write so that it can undo or replace what was written.
        files.Write(dir);
        if (c.spoilFiles) c.spoilFiles(dir);
        const ProgramRun run = RunBuiltProgram(c.program, dir.Path());
        // Exactly 1, not just any non-zero code.
        EXPECT_EQ(run.exitCode, 1);
        // The error output is printed on failure, so a changed message can be seen in full.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // rfind with position 0 checks that the output starts with "Error: ".
        EXPECT_EQ(run.err.rfind("Error: ", 0), 0u) << run.err;
        // Exactly one newline: the whole message is a single line, even for the long header word,
        // whose shown text is cut to 255 characters.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // The set-up log of the earlier run must survive, including in cases whose error is found
        // after the set-up.
        EXPECT_EQ(dir.Read("KOLV Log.txt"), "previous log\n");
        EXPECT_EQ(dir.Read("CPUTime.txt"), "RunTime 1.5");
        // The whole output directory must be as before: no history or result file opened,
        // truncated, added or removed.
        EXPECT_EQ(FilesIn(dir.File("OutPut")), earlier);
    }
}

}  // namespace
