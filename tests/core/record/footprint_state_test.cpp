#include "core/record/footprint_state.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrolay {
namespace {

// Grid rows are named as JEDEC names them: the alphabet without the
// letters that read as digits or as each other.
TEST(RowLetters, AreTheAlphabetWithoutIOQSXZAfterAnEmptyFirst)
{
    std::string expected;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (std::string_view("IOQSXZ").find(c) == std::string_view::npos)
            expected += c;

    FootprintState s;
    fillRowLetters(s);
    EXPECT_EQ(s.rowletters[0], "");
    std::string letters;
    for (std::size_t i = 1; i < s.rowletters.size(); ++i) {
        ASSERT_EQ(s.rowletters[i].size(), 1u) << i;
        letters += s.rowletters[i];
    }
    EXPECT_EQ(letters, expected);
}

TEST(RowLetters, ReplaceWhatTheRecordHeld)
{
    FootprintState s;
    s.rowletters[3] = "stale";
    fillRowLetters(s);
    EXPECT_EQ(s.rowletters[3], "C");
}

} // namespace
} // namespace ferrolay
