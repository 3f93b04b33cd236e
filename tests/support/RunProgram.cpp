#include "support/RunProgram.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/TestDirectory.h"

namespace {

// The text in single quotes for the shell, its own single quotes escaped.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

ProgramRun RunBuiltProgram(const std::string& program, const std::string& directory,
                           const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    std::string argumentText;
    for (const std::string& argument : arguments) argumentText += ' ' + ShellQuoted(argument);
    std::string variables;
    for (const std::string& variable : environment) {
        const std::size_t equals = variable.find('=');
        variables += variable.substr(0, equals) + '=' + ShellQuoted(variable.substr(equals + 1)) + ' ';
    }
    const std::string out = directory + ".stdout";
    const std::string err = directory + ".stderr";
    // Several tests run programs at once, each with several threads: idle
    // threads sleep instead of spinning, so that the runs do not starve each
    // other of processors. The results do not depend on it.
    const std::string command = "cd '" + directory + "' && OMP_WAIT_POLICY=passive " + variables + "'" + std::string(KOLV_BIN_DIR) +
                                "/" + program + "'" + argumentText + " > '" + out + "' 2> '" + err + "' < /dev/null";
    ProgramRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWholeFile(out);
    run.err = ReadWholeFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}
