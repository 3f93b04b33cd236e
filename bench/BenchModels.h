// What both benchmarks share: generated blocks of a given size for a
// program, and the set-up of such a block stage by stage.
#pragma once

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "model/Model.h"
#include "model/StrengthFactors.h"
#include "support/TestDirectory.h"
#include "tools/ModelGenerator.h"

template <class Stage>
double Seconds(Stage stage) {
    const auto start = std::chrono::steady_clock::now();
    stage();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A block of about `particles` particles, 4 per unit cell, twice as tall as
// wide, with the program's material record and its further input files.
inline GeneratorOptions Block(const ProgramTraits& program, long long particles) {
    GeneratorOptions o;
    o.program = program.name;
    const int side = static_cast<int>(std::lround(std::cbrt(particles / 8.0)));
    o.cellsX = side;
    o.cellsY = side;
    o.cellsZ = 2 * side;
    return o;
}

// Seconds of each set-up stage.
struct SetUpTimes {
    double read = 0.0;
    double bonds = 0.0;
    double contacts = 0.0;
    double strengthFactors = 0.0;
    double stiffnesses = 0.0;
    double slotValues = 0.0;
};

// Generates a block of about `particles` particles in a temporary directory
// and sets it up stage by stage, the console lines kept out of the report.
// The reading stage starts the program's law library there, as a run does.
// Each set-up has a directory of its own, removed afterwards, so that
// benchmarks run at the same time never read or remove each other's files.
inline std::unique_ptr<Model> SetUpBlock(const ProgramTraits& program, long long particles, SetUpTimes& times) {
    const TestDirectory dir("kolv-bench");
    WriteGeneratedModel(Block(program, particles), dir.Path());
    const WorkingDirectory inDir(dir.Path());
    std::ostringstream sink;
    std::streambuf* console = std::cout.rdbuf(sink.rdbuf());
    auto model = std::make_unique<Model>(program);
    times.read = Seconds([&] { model->Initialize(); });
    times.bonds = Seconds([&] { model->BuildBonds(); });
    times.contacts = Seconds([&] { model->DetectContacts(0.0); });
    times.strengthFactors = Seconds([&] { ReadWebull(*model); });
    times.stiffnesses = Seconds([&] { model->SelectMicroParameters(); });
    if (program.prepareBonds != nullptr) times.slotValues = Seconds([&] { program.prepareBonds(*model); });
    std::cout.rdbuf(console);
    return model;
}
