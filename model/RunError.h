// The errors that stop a run with a message and a non-zero exit code.
#pragma once

#include <stdexcept>

class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A missing or bad input file or value.
class InputError : public RunError {
public:
    using RunError::RunError;
};

// A log, history or result file that cannot be created or written.
class OutputError : public RunError {
public:
    using RunError::RunError;
};

// A run whose particle state is no longer a number.
class UnstableRunError : public RunError {
public:
    using RunError::RunError;
};
