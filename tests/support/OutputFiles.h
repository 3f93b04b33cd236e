// Reading what a whole run wrote: every file of a directory, and the values
// of a history.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestDirectory.h"

using FileSet = std::map<std::string, std::string>;

// Every regular file of the directory by name, with its bytes.
inline FileSet FilesIn(const std::filesystem::path& directory) {
    FileSet files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    return files;
}

// The last value of every line of a history.
inline std::vector<double> LastColumn(const std::string& history) {
    std::vector<double> values;
    std::istringstream lines(history);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        double value = 0.0;
        for (double v; words >> v;) value = v;
        values.push_back(value);
    }
    return values;
}

// The values of every line of a history.
inline std::vector<std::vector<double>> HistoryLines(const std::string& history) {
    std::vector<std::vector<double>> lines;
    std::istringstream in(history);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<double> values;
        for (double v; words >> v;) values.push_back(v);
        lines.push_back(values);
    }
    return lines;
}
