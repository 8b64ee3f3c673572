/*
 * Saves and loads the working record and the window bounds through QSettings files on disk. Most
 * tests give makeQSettingsStore a path in a temporary folder; the last lets it choose the per-user
 * file and moves that folder through the environment. Results are compared with a load from an
 * empty MemoryStore, with the sample record, or with the file itself, opened as a plain QSettings
 * or read as bytes.
 */
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace ferrolay {
namespace {

class QSettingsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string iniPath() const { return dir_.filePath("store.ini").toStdString(); }
    QTemporaryDir dir_;
};

TEST_F(QSettingsFile, EmptyStoreGivesTheDefaults)
{
    auto store = makeQSettingsStore(iniPath());
    FootprintState s;
    WindowBounds b;
    loadWindowPosition(*store, b);
    loadWorkingRecord(*store, s);

    FootprintState expected;
    loadWorkingRecord(MemoryStore{}, expected);
    test::expectSamePersisted(s, expected);
    // Literal values as well, since the comparison above would still pass if a default changed in
    // both loads.
    EXPECT_EQ(s.filename, "C:\\QFP.PCB");
    EXPECT_EQ(b.left, 1000.0f);
    EXPECT_EQ(b.top, 1000.0f);
}

TEST_F(QSettingsFile, SaveThenLoadInAFreshStoreGivesBackTheRecord)
{
    FootprintState saved = test::sampleRecord();
    // Backslash, quotes, comma, semicolon and hash have a meaning in INI files, and the accented
    // letters are not ASCII; all must survive the escaping.
    saved.filename = "C:\\Meus Documentos\\Placa \"A\", #1; ção.PCB";
    {
        auto store = makeQSettingsStore(iniPath());
        SaveSettings(*store, saved, test::sampleBounds());
        // Both exits run because neither writes all keys: the window's width and height come only
        // from this one, the file name only from SaveSettings. The key count below needs the two
        // together.
        saveOnUnload(*store, saved, test::sampleBounds());
    }
    auto store = makeQSettingsStore(iniPath());
    FootprintState s;
    WindowBounds b;
    loadWindowPosition(*store, b);
    loadWorkingRecord(*store, s);
    test::expectSamePersisted(s, saved);
    EXPECT_EQ(b.left, test::sampleBounds().left);
    EXPECT_EQ(b.top, test::sampleBounds().top);

    // Every key is a plain text in section "Settings".
    QSettings raw(QString::fromStdString(iniPath()), QSettings::IniFormat);
    EXPECT_EQ(raw.childGroups(), QStringList{"Settings"});
    raw.beginGroup("Settings");
    EXPECT_EQ(raw.childKeys().size(), static_cast<qsizetype>(kSettingKeys.size()));
    EXPECT_EQ(raw.value("Unit").toString(), "39.37");
    EXPECT_EQ(raw.value("MainHeight").toString(), "5400.25");
}

// Sair ends the program without unwinding, so the save must already be on disk.
TEST_F(QSettingsFile, SaveReachesTheFileWithoutClosingTheStore)
{
    auto store = makeQSettingsStore(iniPath());
    SaveSettings(*store, test::sampleRecord(), test::sampleBounds());
    // Read the bytes: another QSettings would share the unsaved cache.
    QFile file(QString::fromStdString(iniPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The newlines on both sides make this a whole line, so a longer key ending in N or a longer
    // number cannot match.
    EXPECT_TRUE(file.readAll().contains("\nN=-12\n"));
}

TEST_F(QSettingsFile, HandEditedBadTextsTakeTheirDefaults)
{
    QFile file(QString::fromStdString(iniPath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Settings]\nN=abc\nd=1,5\nswell=\nMainLeft=wide\nUnit=39.37\nl=81\n");
    file.close();

    auto store = makeQSettingsStore(iniPath());
    FootprintState s;
    WindowBounds b;
    loadWindowPosition(*store, b);
    loadWorkingRecord(*store, s);
    EXPECT_EQ(s.N, 24);
    EXPECT_EQ(s.d, 200);
    EXPECT_EQ(s.swell, 6);
    EXPECT_EQ(b.left, 1000.0f);
    EXPECT_EQ(s.Unit, 39.37);
    EXPECT_EQ(s.l, 81);
}

// The per-user store, redirected into a temporary folder.
TEST(QSettingsUserStore, KeepsTheKeysUnderFerrolay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A null result means the variable was unset, which is not the same as empty, so the restore
    // below treats the two apart.
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    {
        auto store = makeQSettingsStore();
        SaveSettings(*store, test::sampleRecord(), test::sampleBounds());
    }
    // Restored before the assertions, because a failed ASSERT returns at once and would leave
    // later tests with the temporary folder.
    if (before.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", before);

    const QString file = QDir(dir.path()).filePath("Ferrolay/Ferrolay.conf");
    ASSERT_TRUE(QFile::exists(file));
    QSettings raw(file, QSettings::IniFormat);
    EXPECT_EQ(raw.value("Settings/d").toString(), "196.85");
}

} // namespace
} // namespace ferrolay
