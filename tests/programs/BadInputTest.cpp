// Bad input files stop a program with a message that names the file and the
// place, a non-zero exit code, and every file of the previous run (log, run
// time, histories, result files) untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "support/ModelFiles.h"
#include "support/OutputFiles.h"
#include "support/RunProgram.h"
#include "support/TestDirectory.h"

namespace {

// An output name whose history paths fit in 255 characters and whose result
// paths do not.
const std::string kLongName(240, 'n');

// A spoiler changes the model's texts (SmallModel&) before they are written,
// or the written directory (TestDirectory&) afterwards.
struct BadInput {
    const char* label;
    std::function<void(SmallModel&)> spoilText;
    std::function<void(TestDirectory&)> spoilFiles;
    const char* message;
    const char* program = "kolv3d";
};

const std::string kHeaderTail = " 0.1 1e-6 1e-5 0 100 0 0 -9.81 0.1";

std::vector<BadInput> Cases() {
    return {
        {"no control file", {}, [](TestDirectory& d) { d.Remove("mls.c"); },
         "cannot open the control file \"mls.c\""},
        {"four names", [](SmallModel& m) { m.control = "a b c d"; }, {},
         "control file \"mls.c\" ends before value 5: the output name is missing"},
        {"bond source with a point", [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat run 1.0"; }, {},
         "expected the bond source as an integer"},
        {"no header", [](SmallModel& m) { m.control = "none.dat particles.dat materials.dat loads.dat run"; }, {},
         "cannot open the model header file \"none.dat\""},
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
        {"zero output interval", [](SmallModel& m) { m.header = "8 1 1 1 0.1 1e-6 1e-5 0 0 0 0 0 0.1"; }, {},
         "the output interval 0 must be at least 1 step"},
        {"huge cell grid", [](SmallModel& m) { m.header = "1e4 1e4 1e4 1.0" + kHeaderTail; }, {},
         "more than a 32-bit cell count holds"},
        {"no particle file", {}, [](TestDirectory& d) { d.Write("mls.c", "header.dat none.dat materials.dat loads.dat run"); },
         "cannot open the particle file \"none.dat\""},
        {"negative particle count", [](SmallModel& m) { m.particles = "-1"; }, {},
         "particle file \"particles.dat\", line 1, value 1: the particle count must not be negative"},
        {"particle file too short", [](SmallModel& m) { m.particles = "2\n" + ParticleRecord(0, {}); }, {},
         "too short for the 2 particle records"},
        {"id is not the index", [](SmallModel& m) { m.particles = "2\n" + ParticleRecord(0, {}) + ParticleRecord(5, {}); }, {},
         "(particle record 1): particle id 5 differs from its place 1"},
        {"negative material index", [](SmallModel& m) { m.particles = ParticleFileText({{0, 0, 0, 0.5, -1}}); }, {},
         "(particle record 0): material index -1 is negative"},
        {"state flag with a point", [](SmallModel& m) {
             TestParticle p;
             p.stateFlag = "1.0";
             m.particles = ParticleFileText({p});
         }, {}, "expected the state flag as an integer, found \"1.0\""},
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
        {"negative measure id", {}, [](TestDirectory& d) { d.Write("MeasurePar.dat", "2 1 0 0 3 -4"); },
         "(measure point 1): the particle id -4 is negative"},
        {"short measure file", {}, [](TestDirectory& d) { d.Write("MeasurePar.dat", "2 1 0 0 3"); },
         "too short for the 2 measure points"},
        {"no Mohr-Coulomb strengths", {}, {}, "PELK_MC.dat", "prx4d_mc_pelk"},
        {"Mohr-Coulomb strengths without rate constants", {}, [](TestDirectory& d) { d.Write("PELK_MC.dat", "3e6 8e6 35 1"); },
         "PELK_MC.dat: value 5 (reference strain rate in 1/s)", "prx4d_mc_pelk_dif"},
        // A file of an earlier version that reduced a damaged particle's strengths.
        {"Mohr-Coulomb damaged-particle ratio below 1", {},
         [](TestDirectory& d) { d.Write("PELK_MC.dat", "30.0e6 40.0e6 35 0.1\n1.0 0.05 3.0\n"); },
         "PELK_MC.dat: value 4 (strength ratio of a damaged particle) on line 1: expected 1, found '0.1'", "prx4d_mc_pelk"},
        {"Mohr-Coulomb damaged-particle ratio below 1, rate form", {},
         [](TestDirectory& d) { d.Write("PELK_MC.dat", "# t c phi d\n3e6 8e6 35\n0.5 1 0.1 3\n"); },
         "value 4 (strength ratio of a damaged particle) on line 3: expected 1, found '0.5'", "prx4d_mc_pelk_dif"},
        {"Poisson's ratio beyond the four-dimensional fit", [](SmallModel& m) { m.materials = "1 0 1e10 -0.9 2500 1e-4 0.5"; }, {},
         "four-dimensional modulus ratio", "prx4d"},
        // Files read when the time loop starts, after the set-up has made the log.
        {"bond to a particle beyond the last", [](SmallModel& m) { m.control = "header.dat particles.dat materials.dat loads.dat run 1"; },
         [](TestDirectory& d) { d.Write("MLSBond.dat", "1  0 8 1.0"); },
         "bond file \"MLSBond.dat\", line 1, value 4 (bond 0): particle index 8 is outside 0 to 7"},
        {"strength factor not a number", {}, [](TestDirectory& d) { d.Write("Webull.dat", "8  1 1 1 x 1 1 1 1"); },
         "strength-factor file \"Webull.dat\""},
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
    std::istringstream words(model.control);
    std::string word;
    for (int k = 0; k < 5 && words >> word; ++k) {}
    return word;
}

// The files of an earlier run with the same output name.
void WriteEarlierRun(const TestDirectory& dir, const std::string& name) {
    dir.Write("KOLV Log.txt", "previous log\n");
    dir.Write("CPUTime.txt", "RunTime 1.5");
    std::filesystem::create_directory(dir.File("OutPut"));
    for (const char* file : {"E.dat", "M.dat", "B.dat", "000000.bin", "000100.bin"})
        dir.Write("OutPut/" + name + file, std::string("earlier ") + file);
}

TEST(BadInput, StopsWithAClearMessageBeforeAnyResultIsOverwritten) {
    for (const BadInput& c : Cases()) {
        SCOPED_TRACE(c.label);
        TestDirectory dir;
        SmallModel files(MaterialVariant::Elastic);
        const std::string program = c.program;
        if (program == "kolv3d_pelk" || program.rfind("prx4d_mc_pelk", 0) == 0) files = SmallModel(MaterialVariant::LawList);
        if (c.spoilText) c.spoilText(files);
        WriteEarlierRun(dir, OutputNameOf(files));
        const FileSet earlier = FilesIn(dir.File("OutPut"));
        files.Write(dir);
        if (c.spoilFiles) c.spoilFiles(dir);
        const ProgramRun run = RunBuiltProgram(c.program, dir.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.rfind("Error: ", 0), 0u) << run.err;
        EXPECT_EQ(dir.Read("KOLV Log.txt"), "previous log\n");
        EXPECT_EQ(dir.Read("CPUTime.txt"), "RunTime 1.5");
        EXPECT_EQ(FilesIn(dir.File("OutPut")), earlier);
    }
}

}  // namespace
