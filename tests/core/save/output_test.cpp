#include "core/record/run_error.h"
#include "core/save/output.h"

#include "core/test_support.h"

#include "common/files.h"
#include "core/save/atomic_file_output.h"
#include "core/save/errno_text.h"
#include "core/save/planned_outputs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace ferrolay;
using namespace ferrolay::test;
namespace fs = std::filesystem;

namespace {

class FileOutput : public ::testing::Test {
protected:
    void SetUp() override { dir = freshTestFolder("ferrolay-out-"); }
    void TearDown() override
    {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    std::vector<std::string> entriesOf(const fs::path& d) const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(d))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string runTo(const fs::path& p, EntryTexts e = {})
    {
        FootprintState s = stateFor(job(Family::Soj, false));
        s.filename = p.string();
        try {
            generateFile(s, e);
        } catch (const RunError& err) {
            return err.what();
        }
        return {};
    }
    fs::path dir;
};

} // namespace

TEST_F(FileOutput, WritesTheSameBytesAsMemory)
{
    EXPECT_EQ(runTo(dir / "a.pcb"), "");
    EXPECT_EQ(slurp(dir / "a.pcb"), run(job(Family::Soj, false)));
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"a.pcb"});
    struct stat st {};
    ::stat((dir / "a.pcb").c_str(), &st);
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(FileOutput, AFailedRunLeavesTheOldFileAndNoTemporary)
{
    std::ofstream(dir / "a.pcb") << "old";
    ::chmod((dir / "a.pcb").c_str(), 0640);
    auto e = entries("8", "70000", "80", "50", "24"); // fails at the marker, after pad 1
    EXPECT_NE(runTo(dir / "a.pcb", e).find("\"Dimensão  A\" (70000 mils)"), std::string::npos);
    EXPECT_EQ(slurp(dir / "a.pcb"), "old");
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"a.pcb"});

    // A good run replaces it and keeps its permissions.
    EXPECT_EQ(runTo(dir / "a.pcb"), "");
    EXPECT_EQ(slurp(dir / "a.pcb"), run(job(Family::Soj, false)));
    struct stat st {};
    ::stat((dir / "a.pcb").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileOutput, UnusablePathsNameThePathAndTheCause)
{
    fs::create_directories(dir / "folder");
    struct Case {
        fs::path path;
        const char* cause;
    } cases[] = {{dir / "missing" / "a.pcb", "a pasta não existe"},
                 {dir / "folder", "o caminho é uma pasta"},
                 {dir / "folder/", "o caminho é uma pasta"}};
    for (const auto& c : cases) {
        auto message = runTo(c.path);
        EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
    EXPECT_EQ(entriesOf(dir / "folder"), std::vector<std::string>{});
    FootprintState s;
    EXPECT_THROW(generateFile(s, {}), RunError); // no path at all
}

TEST_F(FileOutput, AFolderThatCannotBeWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto message = runTo(dir / "a.pcb");
    EXPECT_NE(message.find("permissão negada"), std::string::npos) << message;
}

TEST_F(FileOutput, WritesThroughASymbolicLink)
{
    std::ofstream(dir / "real.pcb") << "old";
    fs::create_symlink("real.pcb", dir / "link.pcb");
    EXPECT_EQ(runTo(dir / "link.pcb"), "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.pcb"));
    EXPECT_EQ(slurp(dir / "real.pcb"), run(job(Family::Soj, false)));
}

TEST_F(FileOutput, LargeFilesStreamThroughTheBuffer)
{
    auto e = entries("4000", "3000", "80", "2", "1");
    FootprintState s = stateFor(job(Family::Qfp, true));
    s.filename = (dir / "big.pcb").string();
    generateFile(s, e);
    EXPECT_EQ(slurp(dir / "big.pcb"), run(job(Family::Qfp, true, e)));
}

// A library regenerated in place must show only real changes: identical
// bytes keep the file (inode and time stamp), different ones replace it,
// whether the save renames or writes a hard-linked file in place.
TEST_F(FileOutput, KeepIdenticalLeavesAnUnchangedFileAlone)
{
    auto save = [](const fs::path& p, const std::string& bytes) {
        return writeOutputs({{p.string(), "o arquivo",
                              [bytes](Output& out) {
                                  out.open();
                                  out.write(bytes);
                              }}},
                            nullptr, {.keepIdentical = true});
    };
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "plain");
        const fs::path p = dir / (linked ? "l.pcb" : "p.pcb");
        ASSERT_FALSE(save(p, "old\n").at(0).unchanged);
        if (linked)
            fs::create_hard_link(p, dir / "other-name");
        struct stat before {};
        ASSERT_EQ(::stat(p.c_str(), &before), 0);
        const timespec old{1000000000, 0};
        const timespec times[2] = {old, old};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);

        EXPECT_TRUE(save(p, "old\n").at(0).unchanged);
        struct stat after {};
        ASSERT_EQ(::stat(p.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, old.tv_sec);

        // Same length, other bytes: a size check alone would miss it.
        EXPECT_FALSE(save(p, "new\n").at(0).unchanged);
        EXPECT_EQ(slurp(p), "new\n");
        EXPECT_FALSE(save(p, "new\nlonger\n").at(0).unchanged);
        EXPECT_EQ(slurp(p), "new\nlonger\n");
    }
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"l.pcb", "other-name", "p.pcb"}));
}

// Deferred replacements leave every target old until finish() names them
// all; dropped without finish(), they leave no temporary behind.
TEST_F(FileOutput, DeferredRenamesKeepTheOldFilesUntilTheEnd)
{
    auto plan = [](const fs::path& p, const std::string& bytes) {
        return PlannedOutput{p.string(), "o arquivo", [bytes](Output& out) {
                                 out.open();
                                 out.write(bytes);
                             }};
    };
    std::ofstream(dir / "a.pcb") << "old a";
    {
        DeferredRenames renames;
        writeOutputs({plan(dir / "a.pcb", "new a"), plan(dir / "b.pcb", "new b")}, nullptr,
                     {.deferredRenames = &renames});
        EXPECT_EQ(slurp(dir / "a.pcb"), "old a");
        EXPECT_FALSE(fs::exists(dir / "b.pcb"));
        EXPECT_EQ(renames.finish(), std::vector<std::string>{});
        EXPECT_EQ(slurp(dir / "a.pcb"), "new a");
        EXPECT_EQ(slurp(dir / "b.pcb"), "new b");
    }
    {
        DeferredRenames renames;
        writeOutputs({plan(dir / "a.pcb", "newer a")}, nullptr, {.deferredRenames = &renames});
    }
    EXPECT_EQ(slurp(dir / "a.pcb"), "new a");
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"a.pcb", "b.pcb"}));
}
