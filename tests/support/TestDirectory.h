// A temporary directory of its own for one test (or one benchmark set-up),
// removed afterwards, with helpers to write input files and read what a run
// wrote.
#pragma once

#include <string>

class TestDirectory {
public:
    explicit TestDirectory(const char* prefix = "kolv-test");
    ~TestDirectory();
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    void Remove(const std::string& name) const;

private:
    std::string path_;
};

// Makes a directory the working directory while it lives.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string previous_;
};

std::string ReadWholeFile(const std::string& path);
