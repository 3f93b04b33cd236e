// The files a run writes into "OutPut": their names, all checked before the
// first of them is opened, the directory itself, and the three line
// histories that stay open through the time loop.
#pragma once

#include <fstream>
#include <string>

inline constexpr const char* kOutputDirectory = "OutPut";

// "OutPut/<name>E.dat" and its kin (kind "E", "M" or "B"). Throws OutputError
// when the path is longer than 255 characters.
std::string HistoryFileName(const std::string& outputName, const char* kind);
// "OutPut/<name>NNNNNN.bin", the step zero-filled to six digits at least.
// Throws OutputError when the path is longer than 255 characters.
std::string ResultFileName(const std::string& outputName, long long step);

// The number of the last step of a run from time 0 to endTime, found with
// the time loop's own running sum; -1 when no step runs. For a step count
// the model header accepts (model/StepCount.h).
long long LastStep(double timeStep, double endTime);

// True when the output name holds no '/': its files then lie in "OutPut"
// itself, not in another directory.
bool StaysInOutputDirectory(const std::string& outputName);

// Checks the output name and the name of every history and result file the
// run will write (the last step has the longest result-file name), so that
// an output name with a '/' (InputError) or one that is too long
// (OutputError) stops the run before any file is opened.
// lastStep is -1 when no step runs.
void CheckOutputNames(const std::string& outputName, long long lastStep);

// Creates "OutPut" when it is missing; throws OutputError when that fails.
void CreateOutputDirectory();

// The three line histories of a run: energies and load-group sums (E),
// measure points (M) and the extent of damage (B), truncated when opened.
class Histories {
public:
    explicit Histories(const std::string& outputName);

    // Stop the run when a line could not be written.
    void CheckEnergy() const { Check(energy, energyPath_); }
    void CheckMeasure() const { Check(measure, measurePath_); }
    void CheckDamage() const { Check(damage, damagePath_); }

    void Close();

    std::ofstream energy;
    std::ofstream measure;
    std::ofstream damage;

private:
    static void Check(const std::ofstream& stream, const std::string& path);

    std::string energyPath_;
    std::string measurePath_;
    std::string damagePath_;
};
