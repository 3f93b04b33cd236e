// Editing a particle file value by value, for tests that start from the
// generator's block: its records as text, numbers written with every digit,
// and a random sequence that is the same with every standard library.
#pragma once

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Places of values in a record of 27, from 0: position, velocity, mass and
// material index.
inline constexpr int kRecordPosition = 1;
inline constexpr int kRecordVelocity = 7;
inline constexpr int kRecordMass = 18;
inline constexpr int kRecordMaterial = 19;

using ParticleRecord27 = std::vector<std::string>;

// The records of a particle file.
inline std::vector<ParticleRecord27> ReadParticleRecords(const std::string& file) {
    std::istringstream in(file);
    std::size_t n = 0;
    in >> n;
    std::vector<ParticleRecord27> records(n, ParticleRecord27(27));
    for (ParticleRecord27& record : records)
        for (std::string& value : record) in >> value;
    return records;
}

// A particle file of the records as they stand (their ids included).
inline std::string ParticleRecordsText(const std::vector<ParticleRecord27>& records) {
    std::string text = std::to_string(records.size()) + "\n";
    for (const ParticleRecord27& record : records)
        for (std::size_t k = 0; k < record.size(); ++k) text += record[k] + (k + 1 < record.size() ? ' ' : '\n');
    return text;
}

// Every digit that a double holds.
inline std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Numbers in [-1, 1) from the raw output of mt19937, which the standard fixes
// to the bit; its distributions it does not, so they differ between libraries.
struct FixedRandom {
    std::mt19937 engine{20261212};
    double Next() { return static_cast<double>(engine()) / 2147483648.0 - 1.0; }
};
