/*
 * Loads a working record from an empty store and parses a command line that names just an output,
 * then compares the two field by field, so that neither route can drift to defaults of its own.
 */
#include "cli/gen_options.h"
#include "core/record/number_text.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ferrolay;

// A new user of the window and of the batch tool start from the same part.
TEST(CliDefaults, AreTheSettingsTableDefaults)
{
    MemoryStore empty;
    FootprintState s;
    loadWorkingRecord(empty, s);

    const std::vector<std::string> args{"--output", "x.pcb"};
    const cli::GenRequest r = cli::parseArguments(args);
    EXPECT_EQ(r.job.family, Family::Soj);
    EXPECT_FALSE(r.job.millimetres);
    EXPECT_FALSE(r.job.turned);
    EXPECT_EQ(s.qfp, 0);
    EXPECT_EQ(s.bga, 0);
    EXPECT_EQ(s.Unit, 1);
    EXPECT_EQ(s.angle, 0);
    // The request holds its entries as text, so the stored numbers are formatted before comparing.
    EXPECT_EQ(r.job.entries.Text2, std::to_string(s.N));
    EXPECT_EQ(r.job.entries.Text3, plainReal(s.d));
    EXPECT_EQ(r.job.entries.Text4, plainReal(s.l));
    EXPECT_EQ(r.job.entries.Text5, plainReal(s.st));
    EXPECT_EQ(r.job.entries.Text6, plainReal(s.w));
    EXPECT_EQ(r.job.swell, s.swell);
}
