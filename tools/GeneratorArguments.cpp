// Reading and checking the model generator's command line.
#include "tools/GeneratorArguments.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>
#include <system_error>

#include "model/ControlFile.h"
#include "model/Material.h"
#include "model/StepCount.h"
#include "pelk/QuotedText.h"
#include "run/OutputFiles.h"

namespace {

// The longest output name whose result files, "OutPut/<name><step>.bin" with
// a step of up to ten digits, still fit in the programs' 255-character paths.
constexpr std::size_t kLongestOutputName = 255 - (sizeof "OutPut/2147483647.bin" - 1);

// Every rejected value is reported through this one form, "option: expected X, got Y", and thrown
// as ArgumentError, so that all the generator's argument messages read alike.
[[noreturn]] void Fail(const std::string& option, const std::string& expected, const std::string& given) {
    throw ArgumentError(option + ": expected " + expected + ", got " + given);
}

// The values that follow an option, one at a time.
class ValueReader {
public:
    // The reader only walks argv forward. Each option pulls as many values as it needs, so the
    // main loop sees only the arguments left between options.
    ValueReader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    bool AtEnd() const { return next_ >= argc_; }
    // This does not check bounds itself, so the caller tests AtEnd first, as the loop in
    // ParseGeneratorArguments does.
    std::string NextArgument() { return argv_[next_++]; }

    // The option's next value; an argument that is itself an option, or
    // none, means the value is missing.
    std::string Value(const std::string& option, const std::string& expected) {
        // Only a leading "--" counts as the next option, so a negative value such as "--velocity
        // -2" is still read as a value. With "--radius --steps 5", the radius is reported as given
        // "nothing" instead of taking "--steps" as its text.
        if (AtEnd() || std::strncmp(argv_[next_], "--", 2) == 0) Fail(option, expected, "nothing");
        return argv_[next_++];
    }

    // A whole number from 1 to INT_MAX.
    int PositiveInteger(const std::string& option, const std::string& expected) {
        const std::string text = Value(option, expected);
        int value = 0;
        // from_chars takes no leading '+' or white space. The end check rejects trailing text such
        // as "12x", an out-of-range number sets `error`, and `value < 1` rejects 0 and negatives.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 1) Fail(option, expected, Quoted(text));
        return value;
    }

    // A finite decimal number that meets `accept`.
    template <class Accept>
    double Number(const std::string& option, const std::string& expected, Accept accept) {
        const std::string text = Value(option, expected);
        double value = 0.0;
        // from_chars also parses forms like "inf" and "nan", which the isfinite test then refuses.
        // Exponent forms such as "2.5e-3" pass.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || !accept(value))
            Fail(option, expected, Quoted(text));
        return value;
    }

private:
    int argc_;
    const char* const* argv_;
    // This starts at 1 so that argv[0], the program's own name, is never read as an argument.
    int next_ = 1;
};

std::string ProgramList() {
    std::string list;
    // The separator is added only once the list already holds a name, so there is no leading ", ".
    for (const std::string& name : GeneratorPrograms()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// A name the programs accept (a name of "mls.c" without '/', result paths
// short enough), without '\\' as well.
bool IsOutputName(const std::string& name) {
    // Every condition must hold. The length limit keeps "OutPut/<name><step>.bin" within the
    // programs' paths even for a ten-digit step.
    return IsControlFileName(name) && name.size() <= kLongestOutputName && StaysInOutputDirectory(name) &&
           name.find('\\') == std::string::npos;
}

const std::string kSteps = "a whole number from 1 to 2147483646 (the time steps)";
const std::string kCells = "three whole numbers from 1 to 2147483647 (unit cells along x, y and z)";
const std::string kFraction = "a number at least 0 and below 1";

// Reads one option and its values into the command.
void ReadOption(const std::string& option, ValueReader& in, GeneratorCommand& c) {
    GeneratorOptions& o = c.options;
    // Both tests see only finite values, because Number rejects anything else before calling them.
    const auto positive = [](double v) { return v > 0.0; };
    const auto fraction = [](double v) { return v >= 0.0 && v < 1.0; };
    if (option == "--program") {
        o.program = in.Value(option, "a program name: one of " + ProgramList());
        if (!IsGeneratorProgram(o.program)) Fail(option, "one of " + ProgramList(), Quoted(o.program));
    } else if (option == "--cells") {
        // The three counts are read in order, so "--cells 2 3" with nothing after fails on the
        // third value.
        o.cellsX = in.PositiveInteger(option, kCells);
        o.cellsY = in.PositiveInteger(option, kCells);
        o.cellsZ = in.PositiveInteger(option, kCells);
        // In floating point: the product of three large counts overflows any integer.
        const double particles = 4.0 * o.cellsX * o.cellsY * o.cellsZ;
        // With four particles per cell, 812 cubed gives 2,141,549,312 particles and is accepted,
        // while 813 cubed gives 2,149,471,188 and is refused.
        if (particles > INT_MAX) {
            std::ostringstream given;
            given << o.cellsX << ' ' << o.cellsY << ' ' << o.cellsZ << " (" << particles << " particles)";
            Fail(option, "at most 2147483647 particles, four per unit cell", given.str());
        }
    } else if (option == "--radius") {
        o.radius = in.Number(option, "a positive number (the particle radius)", positive);
    } else if (option == "--critical-normal") {
        o.criticalNormal = in.Number(option, "a positive number (the critical normal deformation)", positive);
    } else if (option == "--critical-shear") {
        // Its range depends on the program (CheckTogether).
        o.criticalShear = in.Number(option, "a number (the critical shear deformation or softening ratio)",
                                    [](double) { return true; });
    } else if (option == "--velocity") {
        o.loadingVelocity = in.Number(option, "a number (the loading velocity)", [](double) { return true; });
    } else if (option == "--steps") {
        c.steps = in.PositiveInteger(option, kSteps);
        // Steps 0 to N: the programs count at most kMaxStepCount steps.
        if (c.steps >= kMaxStepCount) Fail(option, kSteps, Quoted(std::to_string(c.steps)));
    } else if (option == "--output-interval") {
        o.outputInterval = in.PositiveInteger(option, "a whole number from 1 to 2147483647 (steps between outputs)");
    } else if (option == "--damping") {
        o.damping = in.Number(option, kFraction + " (the local damping coefficient)", fraction);
    } else if (option == "--name") {
        // The name is read raw first and only then checked, so the message can quote exactly what
        // was given.
        o.outputName = in.Value(option, "an output name");
        if (!IsOutputName(o.outputName))
            Fail(option,
                 "an output name of 1 to " + std::to_string(kLongestOutputName) +
                     " characters without white space, control characters, '/' or '\\'",
                 Quoted(o.outputName));
    } else if (option == "--threads") {
        o.coreNumber = in.PositiveInteger(option, "a whole number from 1 to 2147483647 (the thread count)");
    } else if (option == "--eccentricity") {
        o.eccentricity = in.Number(option, kFraction + " (a fraction of the radius)", fraction);
    } else {
        // Any other argument that starts with '-' ends up here, including a directory name that
        // begins with a dash.
        throw ArgumentError("unknown option " + Quoted(option));
    }
}

// Checks that need every option: the softening ratio's range depends on the
// program, and the radius must give finite particles and a finite step.
void CheckTogether(const GeneratorCommand& c) {
    const GeneratorOptions& o = c.options;
    const bool fourD = IsFourDimensionalProgram(o.program);
    // The shear check is written in negated form, so a value that fails the comparison in any way
    // is refused.
    if (fourD ? !IsSofteningRatio(o.criticalShear) : !(o.criticalShear > 0.0)) {
        std::ostringstream given;
        given << o.criticalShear;
        Fail("--critical-shear",
             (fourD ? "a softening ratio from 0 to 1 for " : "a positive critical shear deformation for ") + o.program,
             given.str());
    }
    // These use the same functions that later choose the time step, so what is checked here is the
    // value the run will use.
    const PackingTimeScale scale = GeneratedTimeScale(o);
    const double step = DefaultTimeStep(o);
    const double height = o.cellsZ * 2.0 * std::sqrt(2.0) * o.radius;
    // isnormal rejects zero and subnormal values as well as infinite and NaN ones. A radius of
    // 1e-120 cubes to 0 in double, so the mass is 0 and the radius is refused. A huge radius makes
    // the block height infinite.
    if (!(std::isnormal(scale.mass) && std::isfinite(scale.stiffness) && std::isnormal(step) &&
          std::isfinite(height))) {
        std::ostringstream given;
        given << o.radius;
        Fail("--radius", "a radius whose particle mass, block size and time step are finite and not zero",
             given.str());
    }
}

}  // namespace

GeneratorCommand ParseGeneratorArguments(int argc, const char* const* argv) {
    GeneratorCommand c;
    // Help is searched for before anything is parsed. A "--help" or "-h" anywhere, even after a
    // bad or incomplete option, returns at once with nothing else read or checked.
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            c.help = true;
            return c;
        }
    ValueReader in(argc, argv);
    while (!in.AtEnd()) {
        const std::string argument = in.NextArgument();
        if (argument.starts_with("-")) {
            ReadOption(argument, in, c);
        } else if (c.directory.empty()) {
            c.directory = argument;
        } else {
            throw ArgumentError("one directory expected, got " + Quoted(c.directory) + " and " + Quoted(argument));
        }
    }
    // A directory is required; every option has a default.
    if (c.directory.empty()) throw ArgumentError("no directory given: the first argument names the model's directory");
    // The combined checks run only after the loop, once the program and every value are known.
    CheckTogether(c);
    // The end time sits half a step beyond N steps of the chosen step. A running time sum that
    // drifts by less than half a step therefore still ends after the same number of steps.
    c.options.endTime = (c.steps + 0.5) * DefaultTimeStep(c.options);
    // Rounding of the programs' running time sum can add steps to a long run.
    if (CountSteps(DefaultTimeStep(c.options), c.options.endTime) < 0)
        throw ArgumentError("--steps: " + std::to_string(c.steps) + " steps of the chosen time step take the run beyond " +
                            std::to_string(kMaxStepCount) + " steps of the programs' time sum: give fewer steps");
    return c;
}

std::string GeneratorUsage() {
    // The defaults printed come from a default-constructed GeneratorOptions, so the help text
    // follows that struct. The step count is not held there, so its default is written as literal
    // text.
    const GeneratorOptions d;
    std::ostringstream u;
    u << "usage: kolv_generate DIRECTORY [options]\n"
         "Writes the input files of a close-packed block of particles for one program into DIRECTORY\n"
         "(created when missing): its bottom layer is held along z, its top layer moves along z.\n"
         "The time step is chosen for the block and printed.\n"
         "\n"
         "  --program NAME         the program (default "
      << d.program << "): one of\n"
      << "                         " << ProgramList() << "\n"
      << "  --cells X Y Z          unit cells per axis, four particles each (default " << d.cellsX << ' ' << d.cellsY
      << ' ' << d.cellsZ << ")\n"
      << "  --radius R             particle radius (default " << d.radius << ")\n"
      << "  --critical-normal C    critical normal deformation of a bond (default " << d.criticalNormal << ")\n"
      << "  --critical-shear S     critical shear deformation (kolv3d programs, positive) or softening ratio\n"
         "                         (prx4d programs, 0 to 1) (default "
      << d.criticalShear << ")\n"
      << "  --velocity V           velocity of the top layer along z: positive pulls, negative compresses\n"
         "                         (default "
      << d.loadingVelocity << ")\n"
      << "  --steps N              time steps of the run (default 200)\n"
      << "  --output-interval N    steps between outputs (default " << d.outputInterval << ")\n"
      << "  --damping A            local damping coefficient, at least 0 and below 1 (default " << d.damping << ")\n"
      << "  --name NAME            output name (default " << d.outputName << ")\n"
      << "  --threads N            thread count, written to CORENUM.txt (default: no file)\n"
      << "  --eccentricity F       prx4d_ecc: eccentricity as a fraction of the radius, at least 0 and below 1\n"
         "                         (default "
      << d.eccentricity << ")\n"
      << "  --help                 print this and write nothing\n";
    // Nothing is printed here; the caller decides where the text goes.
    return u.str();
}
