/*
 * Checks the small file helpers against real pipes, files and links. The path helpers work on the
 * text alone. The write helpers return 0 or an errno value, so the tests compare their result
 * directly and then read the file back to see what really arrived. sameFile compares two stat
 * results taken beforehand.
 */
#include "core/save/file_io.h"

#include "common/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace ferrolay::file_io {
namespace {

namespace fs = std::filesystem;

TEST(PathParts, SplitAtTheLastSlash)
{
    const struct {
        const char* path;
        const char* folder;
        const char* base;
    } cases[] = {
        {"lib/tango/SOIC-8.PCB", "lib/tango", "SOIC-8.PCB"},
        {"SOIC-8.PCB", ".", "SOIC-8.PCB"},
        {"/SOIC-8.PCB", "/", "SOIC-8.PCB"},
        {"/home/ana/Peças Novas/a, b.PCB", "/home/ana/Peças Novas", "a, b.PCB"},
        {"lib/", "lib", ""},
        {"", ".", ""},
    };
    // The root keeps its slash as a folder, a bare name lies in ".", and a path that ends in a
    // slash has an empty base name.
    for (const auto& c : cases) {
        EXPECT_EQ(folderOf(c.path), c.folder) << '"' << c.path << '"';
        EXPECT_EQ(baseOf(c.path), c.base) << '"' << c.path << '"';
    }
}

// A pipe takes a large block in pieces: every byte arrives, in order.
TEST(WriteAll, WritesEveryByteThroughShortWrites)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // One mebibyte is more than a pipe holds by default, so the writer must wait for the reader.
    // That is why the reader runs in a thread of its own.
    std::string block(1 << 20, '\0');
    // The letters repeat every 23 bytes, which does not divide 4096, so the loss of one read's
    // worth of bytes would shift the text and show.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>('a' + i % 23);
    std::string received;
    std::thread reader([&] {
        char buf[4096];
        for (ssize_t n; (n = ::read(ends[0], buf, sizeof buf)) > 0;)
            received.append(buf, static_cast<std::size_t>(n));
    });
    EXPECT_EQ(writeAll(ends[1], block), 0);
    ::close(ends[1]);
    // The write end is closed before this join because read() returns 0 only then; otherwise the
    // reader would wait forever.
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(received, block);
}

TEST(WriteAll, ReturnsTheCauseOfAFailure)
{
    test::TestFolder t("ferrolay-file-io-");
    const fs::path file = t.path / "read-only";
    std::ofstream(file) << "kept";
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A descriptor opened for reading only makes the system refuse the write with EBADF, which
    // comes back as the result.
    EXPECT_EQ(writeAll(fd, "bytes"), EBADF);
    EXPECT_EQ(pwriteAll(fd, "bytes", 2), EBADF);
    EXPECT_EQ(writeAll(fd, ""), 0); // nothing to write is no failure
    ::close(fd);
    EXPECT_EQ(test::slurp(file), "kept");
}

TEST(PwriteAll, WritesAtTheOffsetAndLeavesTheRest)
{
    test::TestFolder t("ferrolay-file-io-");
    const fs::path file = t.path / "f";
    std::ofstream(file) << "0123456789";
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pwriteAll(fd, "abc", 4), 0);
    EXPECT_EQ(pwriteAll(fd, "XY"), 0);
    EXPECT_EQ(pwriteAll(fd, "end", 12), 0); // past the end: a hole, then the bytes
    ::close(fd);
    // "abc" at 4 gives "0123abc789", "XY" at the default offset 0 gives "XY23abc789", and "end" at
    // 12 leaves bytes 10 and 11 as zeros. The length 15 is given because the literal holds those
    // zeros.
    EXPECT_EQ(test::slurp(file), std::string("XY23abc789\0\0end", 15));
}

TEST(SameFile, IsTheSameInodeOnTheSameDevice)
{
    test::TestFolder t("ferrolay-file-io-");
    const fs::path a = t.path / "a", link = t.path / "link", copy = t.path / "copy";
    std::ofstream(a) << "same bytes";
    fs::create_hard_link(a, link);
    fs::copy_file(a, copy);
    struct stat sa {
    }, sl{}, sc{}, again{};
    ASSERT_EQ(::stat(a.c_str(), &sa), 0);
    ASSERT_EQ(::stat(link.c_str(), &sl), 0);
    ASSERT_EQ(::stat(copy.c_str(), &sc), 0);
    ASSERT_EQ(::stat(a.c_str(), &again), 0);
    EXPECT_TRUE(sameFile(sa, again));
    EXPECT_TRUE(sameFile(sa, sl));
    // The copy has the same bytes but an inode of its own, so equal content is not enough.
    EXPECT_FALSE(sameFile(sa, sc));
}

} // namespace
} // namespace ferrolay::file_io
