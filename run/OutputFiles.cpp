// Names, directory and histories of a run's output files.
#include "run/OutputFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "model/ControlFile.h"
#include "model/RunError.h"
#include "model/StepCount.h"
#include "pelk/QuotedText.h"

namespace {

// The longest path of an output file.
constexpr std::size_t kOutputPathLimit = 255;

// Returns the path unchanged when it fits. A path of 256 characters or more throws OutputError,
// naming which kind of file it is.
std::string Checked(std::string path, const char* what) {
    if (path.size() > kOutputPathLimit)
        throw OutputError(std::string("the ") + what + " name " + Quoted(path) + " is longer than " +
                          std::to_string(kOutputPathLimit) + " characters: shorten the output name in \"mls.c\"");
    return path;
}

// Truncates any existing file, so a rerun with the same output name overwrites its histories.
void Open(std::ofstream& stream, const std::string& path) {
    stream.open(path, std::ios::out | std::ios::trunc);
    if (!stream.is_open()) throw OutputError("cannot create the history file \"" + path + "\"");
}

}  // namespace

// The kind follows the output name directly: output name "run" with kind "E" gives
// <directory>/runE.dat.
std::string HistoryFileName(const std::string& outputName, const char* kind) {
    return Checked(std::string(kOutputDirectory) + "/" + outputName + kind + ".dat", "history file");
}

std::string ResultFileName(const std::string& outputName, long long step) {
    char digits[32];
    // Zero-pads to at least six digits: step 42 gives 000042, and step 1234567 keeps all seven.
    // Thirty-two bytes hold any long long.
    std::snprintf(digits, sizeof digits, "%06lld", step);
    return Checked(std::string(kOutputDirectory) + "/" + outputName + digits + ".bin", "result file");
}

// A step count of 0 gives -1, which CheckOutputNames takes as no result file to check.
long long LastStep(double timeStep, double endTime) { return CountSteps(timeStep, endTime) - 1; }

bool StaysInOutputDirectory(const std::string& outputName) { return outputName.find('/') == std::string::npos; }

void CheckOutputNames(const std::string& outputName, long long lastStep) {
    // The output name is the fifth value of the control file.
    if (!StaysInOutputDirectory(outputName))
        throw InputError(std::string("control file \"") + kControlFileName +
                         "\", value 5: expected the output name without '/', found " + Quoted(outputName));
    // Builds every name before any file is written, so an overlong name fails at start-up. Only
    // the length checks matter; the names themselves are discarded.
    for (const char* kind : {"E", "M", "B"}) HistoryFileName(outputName, kind);
    // Checking the last step suffices: step numbers only grow, so its zero-padded name is the
    // longest.
    if (lastStep >= 0) ResultFileName(outputName, lastStep);
}

void CreateOutputDirectory() {
    std::error_code error;
    // This overload reports through error instead of throwing. An existing directory is not a
    // failure, because is_directory below decides.
    std::filesystem::create_directory(kOutputDirectory, error);
    if (!std::filesystem::is_directory(kOutputDirectory))
        throw OutputError(std::string("cannot create the output directory \"") + kOutputDirectory + "\"" +
                          (error ? ": " + error.message() : ""));
}

// The paths are built and length-checked before any stream opens. They are kept so that a failure
// can name its file.
Histories::Histories(const std::string& outputName)
    : energyPath_(HistoryFileName(outputName, "E")), measurePath_(HistoryFileName(outputName, "M")),
      damagePath_(HistoryFileName(outputName, "B")) {
    // Opens in E, M, B order. If a later open throws, the earlier files are left created and
    // empty.
    Open(energy, energyPath_);
    Open(measure, measurePath_);
    Open(damage, damagePath_);
}

void Histories::Close() {
    // All three streams are closed before any is checked, so one failure still closes the rest. A
    // write error that shows up at close sets the fail state the checks read.
    for (std::ofstream* s : {&energy, &measure, &damage}) s->close();
    CheckEnergy();
    CheckMeasure();
    CheckDamage();
}

void Histories::Check(const std::ofstream& stream, const std::string& path) {
    // The test is true after any failed write or failed close, since either sets failbit or
    // badbit.
    if (!stream) throw OutputError("cannot write the history file \"" + path + "\"");
}
