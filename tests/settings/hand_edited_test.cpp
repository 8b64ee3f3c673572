// Hand-edited settings files through the real QSettings store: whatever a
// key holds, the load finishes and a key that does not read takes its
// default while the others keep theirs.

#include "test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>

namespace ferrolay {
namespace {

// The key is kept apart from the line because it has two uses: finding the saved line to replace,
// and choosing which field is expected to hold its default. The line need not be well formed; one
// case has no equals sign.
struct EditCase {
    const char* key;
    const char* line; // as typed into the file, key included
};

// GoogleTest prints a parameter through this, so a failing case shows the typed line instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const EditCase& c) { return os << c.line; }

// Each test gets its own temporary folder, removed with the fixture, so a settings file starts out
// absent and no case sees another's edit.
class HandEdited : public ::testing::TestWithParam<EditCase> {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string iniPath() const { return dir_.filePath("Ferrolay.conf").toStdString(); }

    // The file is closed when f goes out of scope, so the bytes are there for a store opened
    // afterwards. A failed assertion leaves only this helper, not the calling test.
    void writeFile(const QByteArray& bytes)
    {
        QFile f(QString::fromStdString(iniPath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readFile()
    {
        QFile f(QString::fromStdString(iniPath()));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void load(FootprintState& s, WindowBounds& b)
    {
        // A new store is opened for each load, after the edit, so the values come from the file
        // and not from the store that saved it.
        auto store = makeQSettingsStore(iniPath());
        loadWindowPosition(*store, b);
        loadWorkingRecord(*store, s);
    }

    QTemporaryDir dir_;
};

TEST_P(HandEdited, ABadKeyTakesItsDefaultAndTheRestLoad)
{
    {
        // The scope ends the store before the file is edited; a live one could still write over
        // the edit.
        auto store = makeQSettingsStore(iniPath());
        SaveSettings(*store, test::sampleRecord(), test::sampleBounds());
    }
    QByteArray text = readFile();
    // The key must start its line. Without that, "d=" would also match the end of "typedd=" and
    // the wrong line would change. The caret matches only the start of the whole text, hence the
    // newline as the other choice.
    const QRegularExpression line(QStringLiteral("(^|\\n)%1=[^\\n]*").arg(GetParam().key));
    QString edited = QString::fromUtf8(text);
    ASSERT_TRUE(edited.contains(line)) << text.toStdString();
    // The first group puts back the newline that the match took. In the new text only a backslash
    // followed by a digit is a back reference, so the "\x0000" case goes in as typed.
    edited.replace(line, QStringLiteral("\\1") + QString::fromUtf8(GetParam().line));
    writeFile(edited.toUtf8());

    FootprintState s;
    WindowBounds b;
    load(s, b);
    test::expectLoaded(s, b, test::sampleWithDefaultFor(GetParam().key));
}

// The limits are those of each field's type: 99999 and -40000 do not fit 16 bits, 1e400 does not
// fit a double, and the long MainLeft is 2 to the power 128, just past the largest float. An
// unquoted comma, as in "1, 5", makes QSettings read a list instead of one text.
INSTANTIATE_TEST_SUITE_P(
    Lines, HandEdited,
    ::testing::Values(
        // Numbers too big for the key's form.
        EditCase{"N", "N=99999"}, EditCase{"N", "N=100000000000000000000000000000"},
        EditCase{"swell", "swell=-40000"}, EditCase{"d", "d=1e400"},
        EditCase{"Unit", "Unit=-1e309"},
        EditCase{"st",
                 "st="
                 "111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                 "111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                 "111111111111111111111111111111111111111111111111111111111111111111111111111111111"
                 "1111111111111111111111111111111111111111111111111111111111111111111111"},
        EditCase{"MainTop", "MainTop=1e39"},
        EditCase{"MainLeft", "MainLeft=340282366920938463463374607431768211456"},
        // Not numbers, in the file's own syntax too.
        EditCase{"qfp", "qfp=true"}, EditCase{"w", "w=\"abc\""}, EditCase{"l", "l=1, 5"},
        EditCase{"angle", "angle=@Invalid()"}, EditCase{"N", "N=@Variant(garbage)"},
        EditCase{"d", "d=1\\x0000"}, // a NUL after the digits
        // Empty, or nearly.
        EditCase{"bga", "bga="}, EditCase{"xbga", "xbga=\"\""}, EditCase{"Unit", "Unit=   "},
        EditCase{"swell", "swell"}));

// Whole numbers typed by hand are read as the text-to-16-bit conversion
// reads them, not thrown away.
TEST_F(HandEdited, WholeNumbersWithAFractionOrBlanksAreRoundedNotDefaulted)
{
    writeFile("[Settings]\nN=30.5\nswell=\" 9\"\nqfp=1.0\nangle=0.6\n");
    FootprintState s;
    WindowBounds b;
    load(s, b);
    EXPECT_EQ(s.N, 30);
    EXPECT_EQ(s.swell, 9);
    EXPECT_EQ(s.qfp, 1);
    // Together with N this fixes the rounding: 0.6 giving 1 rules out cutting off the fraction,
    // and 30.5 giving 30 rules out rounding halves up.
    EXPECT_EQ(s.angle, 1);
}

TEST_F(HandEdited, AFilenameWithAnUnquotedCommaIsJoinedBack)
{
    // QSettings splits an unquoted value at its commas, so the path arrives as two pieces and must
    // come back with both comma and blank.
    writeFile("[Settings]\nfilename=/home/ana/placa, rev b.PCB\n");
    FootprintState s;
    WindowBounds b;
    load(s, b);
    EXPECT_EQ(s.filename, "/home/ana/placa, rev b.PCB");
}

TEST_F(HandEdited, EveryKeyEmptyGivesTheDefaults)
{
    QByteArray text = "[Settings]\n";
    // Going through the key table means that a key added there is tested without a change here.
    for (const SettingKey& k : kSettingKeys)
        text += QByteArray(k.name) + "=\n";
    writeFile(text);

    FootprintState s, expected;
    WindowBounds b, expectedBounds;
    load(s, b);
    // The expected values come from a load of an empty store, so the defaults are not spelled out
    // a second time.
    loadWindowPosition(MemoryStore{}, expectedBounds);
    loadWorkingRecord(MemoryStore{}, expected);
    expected.filename = ""; // an empty path is a path: the save dialog opens on it
    test::expectSamePersisted(s, expected);
    EXPECT_EQ(b.left, expectedBounds.left);
    EXPECT_EQ(b.top, expectedBounds.top);
}

TEST_F(HandEdited, AFileThatIsNotSettingsAtAllGivesTheDefaults)
{
    QByteArray junk;
    // 151 is odd, so 256 steps pass through all 256 byte values, NUL, newline and brackets
    // included: 7, 158, 53 and so on, 16 rounds in 4096 bytes. The junk is the same on every run.
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 151 + 7) % 256);
    // Then near misses of the syntax: an unclosed section, an empty value, an empty key, an empty
    // section name and a backslash that continues the line.
    junk += "\n[Settings\nN=\n=5\n[]\n\\\n";
    writeFile(junk);

    FootprintState s, expected;
    WindowBounds b, expectedBounds;
    load(s, b);
    loadWindowPosition(MemoryStore{}, expectedBounds);
    loadWorkingRecord(MemoryStore{}, expected);
    test::expectSamePersisted(s, expected);
    EXPECT_EQ(b.left, expectedBounds.left);
}

} // namespace
} // namespace ferrolay
