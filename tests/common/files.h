#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace ferrolay::test {

inline std::string slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One argument for /bin/sh, whatever it holds.
inline std::string shellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// An empty folder of the running test's own, so tests running side by side
// never meet.
inline std::filesystem::path freshTestFolder(const std::string& prefix)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path()
        / (prefix + std::to_string(::getpid()) + "-"
           + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A fresh folder of the running test's own, removed with it.
struct TestFolder {
    explicit TestFolder(const std::string& prefix) : path(freshTestFolder(prefix)) {}
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    std::filesystem::path path;
};

} // namespace ferrolay::test
