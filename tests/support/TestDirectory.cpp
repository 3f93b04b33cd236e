/*
 * Creates a uniquely named directory under the system temporary path and deletes it with all its
 * contents on destruction; file helpers resolve names inside it, and WorkingDirectory switches the
 * current directory for a scope and back.
 */
#include "support/TestDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TestDirectory::TestDirectory(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp rewrites the six X's in place, so pattern must be a writable buffer that ends up
    // holding the created name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TestDirectory::~TestDirectory() {
    // Failures are swallowed because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TestDirectory::Write(const std::string& name, const std::string& content) const {
    std::ofstream out(File(name), std::ios::binary);
    out << content;
}

std::string TestDirectory::Read(const std::string& name) const { return ReadWholeFile(File(name)); }

bool TestDirectory::Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

void TestDirectory::Remove(const std::string& name) const { std::filesystem::remove(File(name)); }

WorkingDirectory::WorkingDirectory(const std::string& path) : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file throws rather than yielding an empty string.
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
