/*
 * Checks how the window position and the working record travel to and from a store of keys and
 * texts. The tests fill a memory store, by hand or by saving a sample, load it into fresh structs
 * and compare, or look at the texts a save leaves behind. Position, working record and tool
 * settings are loaded by separate calls, so a test that saves what it loaded has to make each call
 * it relies on. Covered are the defaults, the keys and order of both exits, texts that do not
 * read, and a grid run between load and save.
 */
#include "test_support.h"

#include "core/save/output.h"
#include "core/tango/run.h"

#include <algorithm>
#include <vector>

namespace ferrolay {
namespace {

using test::RecordingStore;
using Keys = std::vector<std::string>;

// The order matters: the lists are compared element by element with the recorded calls. "filename"
// is left out because the unload does not write it, so each expectation adds it where it belongs.
const Keys kWorkingKeys
    = {"Unit", "qfp", "bga", "xbga", "N", "d", "st", "angle", "w", "l", "swell"};

// What the window's tools remember, after the working record; the KiCad
// path, like "filename", only on "Sair".
const Keys kToolKeys
    = {"MinGapMm", "MinWebMm", "ipcsoj", "ipcqfp", "ipcbga", "ipcxbga", "epw", "epl"};

// The first list is taken by value because the copy becomes the result. Nested calls therefore
// read from left to right in the order of the expected writes.
Keys concat(Keys a, const Keys& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Load, EmptyStoreGivesTheDefaults)
{
    RecordingStore store;
    WindowBounds b;
    // Sizes unlike any default, so that a load touching them would show.
    b.width = 111;
    b.height = 222;
    FootprintState s;
    // Row letters and xc have no key in the store. They are set here to prove that a load leaves
    // such fields alone.
    fillRowLetters(s);
    s.xc = 2000;
    loadWindowPosition(store, b);
    loadWorkingRecord(store, s);

    EXPECT_EQ(b.left, 1000.0f);
    EXPECT_EQ(b.top, 1000.0f);
    // The window keeps its designed size.
    EXPECT_EQ(b.width, 111.0f);
    EXPECT_EQ(b.height, 222.0f);

    EXPECT_EQ(s.Unit, 1);
    EXPECT_EQ(s.qfp, 0);
    EXPECT_EQ(s.bga, 0);
    EXPECT_EQ(s.xbga, 0);
    EXPECT_EQ(s.N, 24);
    EXPECT_EQ(s.d, 200);
    EXPECT_EQ(s.st, 50);
    EXPECT_EQ(s.angle, 0);
    EXPECT_EQ(s.w, 24);
    EXPECT_EQ(s.l, 80);
    EXPECT_EQ(s.swell, 6);
    EXPECT_EQ(s.filename, "C:\\QFP.PCB");
    EXPECT_EQ(s.xc, 2000);
    EXPECT_EQ(s.rowletters[20], "Y");

    // The reads follow the two load calls, position first, and width and height are not asked for
    // at all.
    EXPECT_EQ(store.reads, concat(concat({"MainLeft", "MainTop"}, kWorkingKeys), {"filename"}));
    // Falling back to a default must not put that default into the store.
    EXPECT_TRUE(store.values.empty());
}

// The KiCad export dialog's choices, saved by "Sair" as the KiCad path is.
const Keys kKicadDialogKeys = {"kicadlibrary",   "kicadtarget", "kicadbody",
                               "kicaddatasheet", "kicadmodel",  "kicadorientation"};
// The part memory, the typed dimensions and the preview's file, kept by
// both exits.
const Keys kPartKeys = {"kicadparts", "typedunit", "typedd",     "typedl",
                        "typedst",    "typedw",    "typedswell", "previewfile"};
// The family chosen under "Outros", the boxes of each, and the window's
// language, kept by both exits.
const Keys kOtherFamilyKeys
    = {"outros", "outroschip", "outrosmolded", "outrossot", "outrostab", "language"};

// One way out of the program and the keys it must write, in order. A key missing from the list is
// thereby expected to keep its old text.
struct ExitCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool sair; // SaveSettings, else the unload
    bool minimized;
    Keys written;
};

// Lets GoogleTest print a failing case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const ExitCase& c) { return os << c.name; }

class Exit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(Exit, WritesItsKeysInOrder)
{
    const ExitCase& c = GetParam();
    RecordingStore store;
    // Put straight into the values, not through write, so that the recorded writes hold only what
    // the exit itself does.
    store.values = {{"MainLeft", "500"}, {"MainTop", "600"}, {"filename", "old.pcb"}};
    WindowBounds b = test::sampleBounds();
    b.minimized = c.minimized;
    const FootprintState s = test::sampleRecord();
    if (c.sair)
        SaveSettings(store, s, b);
    else
        saveOnUnload(store, s, b);

    // Equality of the vectors also catches a key written twice or in another place.
    EXPECT_EQ(store.writes, c.written);
    // Keys left out keep their previous texts.
    auto kept = [&](const std::string& key, const std::string& old) {
        // A key that the case does write is passed over, so the same three calls serve every case.
        // SairMinimized, for example, checks that the position stays at 500 and 600 but skips
        // "filename".
        if (std::find(c.written.begin(), c.written.end(), key) == c.written.end()) {
            EXPECT_EQ(store.values[key], old) << key;
        }
    };
    kept("MainLeft", "500");
    kept("MainTop", "600");
    kept("filename", "old.pcb");
}

// The four combinations: "Sair" drops only the position when minimized, while a minimized unload
// writes nothing. The normal unload adds the window's size but leaves out both file paths and the
// KiCad dialog's choices.
INSTANTIATE_TEST_SUITE_P(
    Paths, Exit,
    ::testing::Values(
        ExitCase{"Sair", true, false,
                 concat(concat(concat(concat({"MainLeft", "MainTop"}, kWorkingKeys),
                                      {"filename", "kicadfilename"}),
                               kToolKeys),
                        concat(kKicadDialogKeys, concat(kPartKeys, kOtherFamilyKeys)))},
        ExitCase{"SairMinimized", true, true,
                 concat(concat(concat(kWorkingKeys, {"filename", "kicadfilename"}), kToolKeys),
                        concat(kKicadDialogKeys, concat(kPartKeys, kOtherFamilyKeys)))},
        ExitCase{
            "Unload", false, false,
            concat(concat(concat({"MainLeft", "MainTop", "MainWidth", "MainHeight"}, kWorkingKeys),
                          kToolKeys),
                   concat(kPartKeys, kOtherFamilyKeys))},
        ExitCase{"UnloadMinimized", false, true, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// Width and height are not compared, because "Sair" does not write them and the load does not read
// them.
TEST(RoundTrip, SaveThenLoadGivesBackTheRecord)
{
    MemoryStore store;
    SaveSettings(store, test::sampleRecord(), test::sampleBounds());
    FootprintState s;
    WindowBounds b;
    loadWindowPosition(store, b);
    loadWorkingRecord(store, s);
    test::expectSamePersisted(s, test::sampleRecord());
    EXPECT_EQ(b.left, test::sampleBounds().left);
    EXPECT_EQ(b.top, test::sampleBounds().top);
}

TEST(RoundTrip, MenuExitKeepsThePreviousPath)
{
    MemoryStore store;
    FootprintState s = test::sampleRecord();
    s.filename = "/tmp/first.pcb";
    SaveSettings(store, s, test::sampleBounds());
    s.filename = "/tmp/second.pcb"; // a later run chose another path
    // The unload skips "filename", so the path from the earlier save must still be there.
    saveOnUnload(store, s, test::sampleBounds());

    FootprintState loaded;
    loadWorkingRecord(store, loaded);
    EXPECT_EQ(loaded.filename, "/tmp/first.pcb");
}

// A start without any run must not drift: the loaded texts go back as they were.
TEST(RoundTrip, StartWithoutRunWritesTheLoadedTextsBack)
{
    // Holds exactly the keys "Sair" writes, which is why the window's size is absent: the maps are
    // compared whole, and a key too many or too few fails. The numbers are spelt as the save
    // spells them; 3.14159265358979 uses the full 15 significant digits.
    const std::map<std::string, std::string> texts
        = {{"MainLeft", "1234.567"},
           {"MainTop", "-90"},
           {"Unit", "39.37"},
           {"qfp", "1"},
           {"bga", "0"},
           {"xbga", "0"},
           {"N", "100"},
           {"d", "0.1"},
           {"st", "3.14159265358979"},
           {"angle", "1"},
           {"w", "23.622"},
           {"l", "196.85"},
           {"swell", "-4"},
           {"filename", "C:\\TANGO\\BGA 256.PCB"},
           {"kicadfilename", "/home/ana/QFP100.kicad_mod"},
           {"MinGapMm", "0.127"},
           {"MinWebMm", "0.0508"},
           {"ipcsoj", ""},
           {"ipcqfp", "L=15.8:16.2"},
           {"ipcbga", ""},
           {"ipcxbga", "ball=0.45"},
           {"epw", "2.65"},
           {"epl", ""},
           {"kicadlibrary", "/home/ana/Peças.pretty"},
           {"kicadtarget", "library"},
           {"kicadbody", "14x14"},
           {"kicaddatasheet", ""},
           {"kicadmodel", ""},
           {"kicadorientation", "ipc"},
           {"kicadparts", "QFP-100|14x14|%25|"},
           {"typedunit", "39.37"},
           {"typedd", "0.1"},
           {"typedl", "5"},
           {"typedst", "0.08"},
           {"typedw", "0.6"},
           {"typedswell", "-0.1"},
           {"previewfile", "kicad"},
           {"outros", "sot"},
           {"outroschip", "--package=R|--size=0603"},
           {"outrosmolded", ""},
           {"outrossot", "--n=5|--lead-span=2.8:2.8"},
           {"outrostab", "--n=3|--cut-leads=%7C"},
           {"language", "en"}};
    MemoryStore store;
    store.values = texts;
    FootprintState s;
    WindowBounds b;
    ToolSettings t;
    loadWindowPosition(store, b);
    loadWorkingRecord(store, s);
    // Without this third load the save would put the defaults of the tool settings over the stored
    // texts.
    loadToolSettings(store, t);
    SaveSettings(store, s, b, t);
    EXPECT_EQ(store.values, texts);
}

// Only a text that does not read falls back to its default. A readable value is kept however odd
// it is, down to -32768, the lowest a 16-bit number can hold.
TEST(Load, KeepsStoredValuesWithoutRangeCheck)
{
    MemoryStore store;
    store.values = {{"MainLeft", "-5000"}, {"Unit", "0"},   {"bga", "2"},
                    {"angle", "45"},       {"N", "-32768"}, {"d", "-3"}};
    FootprintState s;
    WindowBounds b;
    loadWindowPosition(store, b);
    loadWorkingRecord(store, s);
    EXPECT_EQ(b.left, -5000.0f);
    EXPECT_EQ(s.Unit, 0);
    EXPECT_EQ(s.bga, 2);
    EXPECT_EQ(s.angle, 45);
    EXPECT_EQ(s.N, -32768);
    EXPECT_EQ(s.d, -3);
}

struct BadCase {
    const char* key;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const BadCase& c)
{
    return os << c.key << "=\"" << c.text << '"';
}

// A store holding the sample record, with one key spoilt.
class BadStoredText : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadStoredText, TakesTheDefaultAndTheLoadGoesOn)
{
    MemoryStore store;
    SaveSettings(store, test::sampleRecord(), test::sampleBounds());
    // Spoils one key after a full save. As the sample differs from the default in each persisted
    // field, both a kept sample value and a damaged neighbour would show.
    store.values[GetParam().key] = GetParam().text;

    FootprintState s;
    WindowBounds b;
    loadWindowPosition(store, b);
    loadWorkingRecord(store, s);
    test::expectLoaded(s, b, test::sampleWithDefaultFor(GetParam().key));
}

// The limits are met from just outside: 32768 and -32769 miss the 16-bit range by one, 1e39
// exceeds single and 1e999 double precision. An empty text is bad as well, not zero: "Unit" then
// loads as 1, and "N" with "32768" loads as 24.
INSTANTIATE_TEST_SUITE_P(Texts, BadStoredText,
                         ::testing::Values(BadCase{"MainLeft", "abc"}, BadCase{"MainTop", "1e39"},
                                           BadCase{"Unit", "1,5"}, BadCase{"Unit", ""},
                                           BadCase{"qfp", "yes"}, BadCase{"bga", "1.0.0"},
                                           BadCase{"xbga", "-"}, BadCase{"N", "32768"},
                                           BadCase{"N", "-32769"}, BadCase{"N", "24 pinos"},
                                           BadCase{"d", "nan"}, BadCase{"st", "1e999"},
                                           BadCase{"angle", "0x1"}, BadCase{"w", "24,5"},
                                           BadCase{"l", "inf"}, BadCase{"swell", "0,15"}));

TEST(Load, EveryKeyBadGivesExactlyTheDefaults)
{
    MemoryStore bad;
    for (const SettingKey& k : kSettingKeys)
        if (k.form != TextForm::Text)
            bad.values[k.name] = "?";
    FootprintState fromBad, fromEmpty;
    WindowBounds boundsBad, boundsEmpty;
    loadWindowPosition(bad, boundsBad);
    loadWorkingRecord(bad, fromBad);
    loadWindowPosition(MemoryStore{}, boundsEmpty);
    loadWorkingRecord(MemoryStore{}, fromEmpty);
    test::expectSamePersisted(fromBad, fromEmpty);
    EXPECT_EQ(boundsBad.left, boundsEmpty.left);
    EXPECT_EQ(boundsBad.top, boundsEmpty.top);
}

// A run changes the record, and the next save stores what the run left there.
TEST(GridRun, SavesTheColumnCountAsN)
{
    MemoryStore store;
    FootprintState s;
    // The load sets neither the row letters nor xc, so the test supplies them before the run.
    fillRowLetters(s);
    loadWorkingRecord(store, s);
    s.xc = s.yc = 2000;
    s.bga = 1;
    EntryTexts e;
    e.Text2 = "6";
    e.Text3 = "2";
    StringOutput out;
    generate(s, e, out);
    // Stops here if the run wrote nothing, since the texts below would then prove nothing about a
    // run.
    ASSERT_FALSE(out.text.empty());

    SaveSettings(store, s, test::sampleBounds());
    // The 6 columns, not the loaded default of 24 nor the 12 places of the 6 by 2 grid.
    EXPECT_EQ(store.values["N"], "6");
    EXPECT_EQ(store.values["bga"], "1");
}

} // namespace
} // namespace ferrolay
