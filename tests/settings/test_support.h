#pragma once

#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>
#include <variant>
#include <vector>

namespace ferrolay::test {

// A memory store that also keeps the order of reads and writes.
class RecordingStore : public MemoryStore {
public:
    std::string read(const std::string& key, const std::string& fallback) const override
    {
        reads.push_back(key);
        return MemoryStore::read(key, fallback);
    }
    void write(const std::string& key, const std::string& text) override
    {
        writes.push_back(key);
        MemoryStore::write(key, text);
    }
    mutable std::vector<std::string> reads;
    std::vector<std::string> writes;
};

inline void expectSamePersisted(const FootprintState& actual, const FootprintState& expected)
{
    EXPECT_EQ(actual.Unit, expected.Unit);
    EXPECT_EQ(actual.qfp, expected.qfp);
    EXPECT_EQ(actual.bga, expected.bga);
    EXPECT_EQ(actual.xbga, expected.xbga);
    EXPECT_EQ(actual.N, expected.N);
    EXPECT_EQ(actual.d, expected.d);
    EXPECT_EQ(actual.st, expected.st);
    EXPECT_EQ(actual.angle, expected.angle);
    EXPECT_EQ(actual.w, expected.w);
    EXPECT_EQ(actual.l, expected.l);
    EXPECT_EQ(actual.swell, expected.swell);
    EXPECT_EQ(actual.filename, expected.filename);
}

// A record unlike the defaults in every persisted field, with values that
// survive 15 significant digits exactly.
inline FootprintState sampleRecord()
{
    FootprintState s;
    s.Unit = 39.37;
    s.qfp = 1;
    s.bga = 1;
    s.xbga = 1;
    s.N = -12;
    s.d = 196.85;
    s.st = 49.9999;
    s.angle = 1;
    s.w = 23.5;
    s.l = 79;
    s.swell = 32767;
    s.filename = "/home/ana/Placas Novas/ção, 1.pcb";
    return s;
}

inline WindowBounds sampleBounds() { return WindowBounds{-300, 12345.5f, 7200, 5400.25f, false}; }

// What a load of the sample record gives when the text of `key` is bad:
// that key's default, every other key as saved.
struct Loaded {
    FootprintState record;
    WindowBounds bounds;
};

inline Loaded sampleWithDefaultFor(const std::string& key)
{
    FootprintState defaults;
    WindowBounds defaultBounds;
    loadWindowPosition(MemoryStore{}, defaultBounds);
    loadWorkingRecord(MemoryStore{}, defaults);
    Loaded expected{sampleRecord(), sampleBounds()};
    for (const SettingKey& k : kSettingKeys) {
        if (k.name != key)
            continue;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, float WindowBounds::*>)
                    expected.bounds.*member = defaultBounds.*member;
                else if constexpr (
                    std::is_same_v<
                        M,
                        i16 FootprintState::*> || std::is_same_v<M, double FootprintState::*> || std::is_same_v<M, std::string FootprintState::*>)
                    expected.record.*member = defaults.*member;
            },
            k.field);
    }
    return expected;
}

inline void expectLoaded(const FootprintState& s, const WindowBounds& b, const Loaded& expected)
{
    expectSamePersisted(s, expected.record);
    EXPECT_EQ(b.left, expected.bounds.left);
    EXPECT_EQ(b.top, expected.bounds.top);
}

struct CommaNumpunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Switches the C library, the C++ global locale and Qt's default locale to
// ones writing "," as decimal point, for as long as it lives.
class CommaLocale {
public:
    CommaLocale()
    {
        std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "pt_BR.UTF-8", "pt_BR.utf8"}) {
            if (std::setlocale(LC_ALL, name)) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%.1f", 1.5);
                cLibraryComma_ = std::string(buf) == "1,5";
                break;
            }
        }
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        QLocale::setDefault(QLocale::c());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False where no such C locale is installed (the test build makes one).
    bool cLibraryComma() const { return cLibraryComma_; }

private:
    bool cLibraryComma_ = false;
};

} // namespace ferrolay::test
