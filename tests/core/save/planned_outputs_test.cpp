/*
 * Checks that writeOutputs treats several outputs as one step. It first refuses plans that name
 * one file twice, then runs each writer, and commits only when all are complete: files in their
 * order, standard output last. The path "-" stands for standard output. Most tests look at a real
 * folder afterwards, while the test of the order puts recording outputs in place of files.
 */
#include "core/save/planned_outputs.h"

#include "common/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ferrolay {
namespace {

namespace fs = std::filesystem;
using test::slurp;

// Makes an output that writes the given bytes. They are captured by copy because the writer runs
// after this function has returned.
PlannedOutput plan(const std::string& path, std::string bytes)
{
    return {path, "o arquivo " + fs::path(path).filename().string(), [bytes](Output& out) {
                out.open();
                out.write(bytes);
                // This call must not bring the file in early: the tests below expect the old files
                // to stay until every writer has finished.
                out.commit();
            }};
}

// Makes an output that breaks off after some bytes are written, so there is something unfinished
// to clean up.
PlannedOutput failing(const std::string& path)
{
    return {path, "a figura", [](Output& out) {
                out.open();
                out.write("half");
                throw RunError("falhou");
            }};
}

class WriteOutputs : public ::testing::Test {
protected:
    void SetUp() override { dir = test::freshTestFolder("ferrolay-planned-"); }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string at(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

// Two outputs that name one file, however they name it, are refused
// before anything is written.
TEST_F(WriteOutputs, RefusesTwoOutputsToOneFile)
{
    std::ofstream(dir / "old.pcb") << "old";
    fs::create_directory(dir / "sub");
    fs::create_symlink(dir / "old.pcb", dir / "link.pcb");
    fs::create_hard_link(dir / "old.pcb", dir / "hard.pcb");
    // The link points to a file that does not exist yet, and writing through it would create
    // new.pcb.
    fs::create_symlink(dir / "new.pcb", dir / "dangling.pcb");
    const struct {
        const char* name;
        std::string a, b;
    } cases[] = {
        {"the same new path", at("new.pcb"), at("new.pcb")},
        {"a new path through ..", at("sub/../new.pcb"), at("new.pcb")},
        {"a new path through a dangling link", at("dangling.pcb"), at("new.pcb")},
        {"an existing file and its link", at("old.pcb"), at("link.pcb")},
        {"an existing file and a hard link", at("hard.pcb"), at("old.pcb")},
        {"standard output twice", "-", "-"},
    };
    // An existing file can be recognised by its inode even under a hard link's name. new.pcb has
    // none yet, so "sub/../new.pcb" and the dangling link must be followed to the same path before
    // they are compared.
    for (const auto& c : cases) {
        EXPECT_THROW(writeOutputs({plan(c.a, "a"), plan(c.b, "b")}), OutputConflict) << c.name;
        EXPECT_EQ(slurp(dir / "old.pcb"), "old") << c.name;
        EXPECT_FALSE(fs::exists(dir / "new.pcb")) << c.name;
    }
    // The listing also shows that no temporary was made and that both links are still there.
    EXPECT_EQ(names(),
              (std::vector<std::string>{"dangling.pcb", "hard.pcb", "link.pcb", "old.pcb", "sub"}));
}

TEST_F(WriteOutputs, WritesDistinctFiles)
{
    StringOutput standard;
    const auto saved = writeOutputs(
        {plan(at("a.pcb"), "A"), plan("-", "to stdout"), plan(at("b.svg"), "B")}, &standard);
    EXPECT_EQ(slurp(dir / "a.pcb"), "A");
    EXPECT_EQ(slurp(dir / "b.svg"), "B");
    EXPECT_EQ(standard.text, "to stdout");
    ASSERT_EQ(saved.size(), 2u); // standard output left out
    EXPECT_EQ(saved[0].path, at("a.pcb"));
    // The results keep the order of the plan but skip "-", so the third output is found at index
    // 1.
    EXPECT_EQ(saved[1].path, at("b.svg"));
    EXPECT_FALSE(saved[0].unchanged);
}

// A device is no file that one output would wipe out for another.
TEST_F(WriteOutputs, LetsTwoOutputsGoToOneDevice)
{
    struct stat null {
    }, out{};
    // Equal device numbers on a character device mean that standard output already goes to
    // /dev/null, and the test is skipped there.
    if (::stat("/dev/null", &null) == 0 && ::fstat(STDOUT_FILENO, &out) == 0
        && null.st_rdev == out.st_rdev && S_ISCHR(out.st_mode))
        GTEST_SKIP() << "standard output is /dev/null here";
    EXPECT_NO_THROW(writeOutputs({plan("/dev/null", "x"), plan("/dev/null", "y")}));
}

// Nothing is committed until every output is complete: a failing one,
// wherever it stands, leaves the folder as it was.
TEST_F(WriteOutputs, AFailureLeavesEveryFileAsItWas)
{
    std::ofstream(dir / "a.pcb") << "old a";
    for (std::size_t failingAt = 0; failingAt < 3; ++failingAt) {
        std::vector<PlannedOutput> outputs
            = {plan(at("a.pcb"), "new a"), plan("-", "standard"), plan(at("b.svg"), "new b")};
        // Only the writer changes and the path stays, so the failure falls in turn on an existing
        // file, on standard output and on a new file.
        outputs[failingAt] = failing(outputs[failingAt].path);
        StringOutput standard;
        EXPECT_THROW(writeOutputs(outputs, &standard), RunError) << failingAt;
        EXPECT_EQ(slurp(dir / "a.pcb"), "old a") << failingAt;
        EXPECT_EQ(names(), std::vector<std::string>{"a.pcb"}) << failingAt;
        // When the third output fails, the writer for standard output has already run. Its text
        // must therefore be held back and not passed on as it is written.
        EXPECT_EQ(standard.text, "") << failingAt;
    }
}

// Files are committed in order and standard output last; when a commit
// fails after others, those stay written and the rest are not.
TEST_F(WriteOutputs, CommitsFilesFirstAndStopsAtAFailedCommit)
{
    std::vector<std::string> events;
    // Stands in for a file and notes each write and commit in a list shared by all outputs, so the
    // order between them can be checked. The list is held by reference and must outlive them.
    struct Recorded : Output {
        Recorded(std::vector<std::string>& e, std::string n) : events(e), name(std::move(n)) {}
        void write(std::string_view bytes) override
        {
            events.push_back("write " + name + " " + std::string(bytes));
        }
        void commit() override
        {
            // Fails on commit and not on write, so the failure comes after every output has been
            // completed.
            if (name.ends_with("bad"))
                throw RunError("disco cheio");
            events.push_back("commit " + name);
        }
        std::vector<std::string>& events;
        std::string name;
    };
    // Notes only the bytes that reach standard output. Its commit is not recorded and does not
    // appear in the expected lists.
    struct Standard : Output {
        explicit Standard(std::vector<std::string>& e) : events(e) {}
        void write(std::string_view bytes) override
        {
            events.push_back("stdout " + std::string(bytes));
        }
        std::vector<std::string>& events;
    };
    Standard standard(events);
    SaveOptions options;
    // With this maker the paths only supply names, and the saves leave the folder untouched.
    options.makeFile = [&](const std::string& path) {
        return std::make_unique<Recorded>(events, fs::path(path).filename().string());
    };

    // Standard output comes first in the plan but last in the events, and each file is committed
    // once although its writer calls commit too.
    writeOutputs({plan("-", "S"), plan(at("one"), "1"), plan(at("two"), "2")}, &standard, options);
    EXPECT_EQ(events,
              (std::vector<std::string>{"write one 1", "write two 2", "commit one", "commit two",
                                        "stdout S"}));

    events.clear();
    EXPECT_THROW(writeOutputs({plan(at("one"), "1"), plan(at("bad"), "2"), plan(at("three"), "3"),
                               plan("-", "S")},
                              &standard, options),
                 RunError);
    // All three files are written and "one" is committed before "bad" throws. "three" is then
    // never committed, and the "S" for standard output is never written.
    EXPECT_EQ(
        events,
        (std::vector<std::string>{"write one 1", "write bad 2", "write three 3", "commit one"}));
}

} // namespace
} // namespace ferrolay
