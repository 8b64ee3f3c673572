/*
 * Checks how a language is picked from environment variables, and how messages, captions and
 * counts read once a language is bound. The first suite passes languageOf a lookup over a map, so
 * the process's real environment plays no part. The later tests bind a language with useLanguage,
 * which is state the whole process shares. A Message can be built under one language and read
 * under another, since text() resolves it at the call. Tests that bind English go back to
 * Portuguese at their end, because another test may read texts before binding anything.
 */
#include "i18n/language.h"

#include "core/ipc/two_terminal.h"
#include "core/model/two_terminal_footprint.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <string>

namespace ferrolay::i18n {
namespace {

// The name becomes part of the test's name, so it must be unique in the list and hold only
// letters, digits and underscores. A variable left out of the map is unset; one mapped to "" is
// set but empty.
struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::string> variables;
    Language expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

class LanguageOfTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(LanguageOfTest, FollowsGettextsOrderOfVariables)
{
    const auto& vars = GetParam().variables;
    // Answers as std::getenv does, with nullptr for an unset variable. The pointer leads into the
    // parameter's own map, taken by reference above, so it stays valid throughout the call.
    const auto getenv = [&](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(languageOf(getenv), GetParam().expected);
}

using L = Language;
// The closing lambda turns each case's name into the test's suffix. As a worked case,
// language_skips_unknown passes over de and fr in "de:fr:en:pt" and stops at en, so English wins
// although LANG says pt_BR and pt also stands in the list.
INSTANTIATE_TEST_SUITE_P(
    Environments, LanguageOfTest,
    ::testing::Values(
        EnvironmentCase{"nothing_set", {}, L::Portuguese},
        EnvironmentCase{"C", {{"LANG", "C"}}, L::Portuguese},
        EnvironmentCase{"C_UTF8", {{"LANG", "C.UTF-8"}}, L::Portuguese},
        EnvironmentCase{"POSIX", {{"LC_ALL", "POSIX"}}, L::Portuguese},
        EnvironmentCase{"en_US", {{"LANG", "en_US"}}, L::English},
        EnvironmentCase{"en_GB_UTF8", {{"LANG", "en_GB.UTF-8"}}, L::English},
        EnvironmentCase{"en_alone", {{"LANG", "en"}}, L::English},
        EnvironmentCase{"en_modifier", {{"LC_MESSAGES", "en@quot"}}, L::English},
        EnvironmentCase{"pt_BR", {{"LANG", "pt_BR.UTF-8"}}, L::Portuguese},
        EnvironmentCase{"pt_PT", {{"LANG", "pt_PT"}}, L::Portuguese},
        // A language without a catalogue falls back to the source.
        EnvironmentCase{"de_DE", {{"LANG", "de_DE.UTF-8"}}, L::Portuguese},
        EnvironmentCase{"eo_is_not_en", {{"LANG", "eo"}}, L::Portuguese},
        EnvironmentCase{"english_is_not_a_code", {{"LANG", "english"}}, L::Portuguese},
        // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
        EnvironmentCase{"lc_all_first",
                        {{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "pt_BR"}, {"LANG", "pt_BR"}},
                        L::English},
        EnvironmentCase{
            "lc_all_c_first", {{"LC_ALL", "C"}, {"LC_MESSAGES", "en_US"}}, L::Portuguese},
        EnvironmentCase{
            "lc_messages_over_lang", {{"LC_MESSAGES", "en_GB"}, {"LANG", "pt_BR"}}, L::English},
        EnvironmentCase{"lc_messages_pt_over_lang_en",
                        {{"LC_MESSAGES", "pt_BR"}, {"LANG", "en_US"}},
                        L::Portuguese},
        EnvironmentCase{"empty_lc_all_skipped", {{"LC_ALL", ""}, {"LANG", "en_US"}}, L::English},
        EnvironmentCase{
            "lc_numeric_ignored", {{"LC_NUMERIC", "en_US"}, {"LANG", "pt_BR"}}, L::Portuguese},
        // LANGUAGE: its first entry that we have a catalogue for.
        EnvironmentCase{
            "language_en_c_utf8", {{"LANGUAGE", "en"}, {"LANG", "C.UTF-8"}}, L::English},
        EnvironmentCase{
            "language_over_lang", {{"LANGUAGE", "en_US"}, {"LANG", "pt_BR.UTF-8"}}, L::English},
        EnvironmentCase{"language_pt_over_lang_en",
                        {{"LANGUAGE", "pt_BR:en"}, {"LANG", "en_US.UTF-8"}},
                        L::Portuguese},
        EnvironmentCase{
            "language_skips_unknown", {{"LANGUAGE", "de:fr:en:pt"}, {"LANG", "pt_BR"}}, L::English},
        EnvironmentCase{
            "language_none_known", {{"LANGUAGE", "de:fr"}, {"LANG", "en_US.UTF-8"}}, L::English},
        EnvironmentCase{
            "language_empty_entries", {{"LANGUAGE", "::en"}, {"LANG", "pt_BR"}}, L::English},
        EnvironmentCase{"language_empty", {{"LANGUAGE", ""}, {"LANG", "en_US"}}, L::English},
        // As gettext, the plain C locale ignores LANGUAGE; C.UTF-8 does not.
        EnvironmentCase{"language_under_c", {{"LANGUAGE", "en"}, {"LC_ALL", "C"}}, L::Portuguese},
        EnvironmentCase{"language_under_nothing", {{"LANGUAGE", "en"}}, L::Portuguese}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(UseLanguageTest, BindsTheCatalogueWithoutAnInstalledLocaleAndKeepsNumbers)
{
    // The test program never sets a locale: the messages locale is "C",
    // under which gettext alone would ignore LANGUAGE.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    // The argument is a message itself, so it has to be translated along with the sentence around
    // it: "infinito" must turn into "infinite" too.
    const Message m(MessageId::NotANumber, {Message(MessageId::Infinite)});

    useLanguage(Language::English);
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_EQ(text(m), "infinite is not a number.");
    EXPECT_STREQ(translated("infinito"), "infinite");
    // Binding a language must leave LC_NUMERIC alone. Under a locale with a decimal comma, the
    // snprintf below would give "2,5".
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), numeric);
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 2.5);
    EXPECT_STREQ(number, "2.5");

    // A context reads a shared text its own way, or falls back to the plain one.
    EXPECT_STREQ(translatedIn("--lead-land", "CxL"), "LxW");
    EXPECT_STREQ(translatedIn("--ep-paste-grid", "CxL"), "CxR");

    useLanguage(Language::Portuguese);
    EXPECT_EQ(currentLanguage(), Language::Portuguese);
    EXPECT_STREQ(translatedIn("--lead-land", "CxL"), "CxL");
    EXPECT_EQ(text(m), "infinito não é um número.");
    // With Portuguese bound, text() must agree with messageText(), the core's own wording.
    EXPECT_EQ(text(m), messageText(m));

    // And back: gettext's cache of the first lookups does not stick.
    useLanguage(Language::English);
    EXPECT_EQ(text(m), "infinite is not a number.");
    useLanguage(Language::Portuguese);
}

// A core error names its field by a caption of the catalogue, so that the
// whole sentence is in one language.
TEST(UseLanguageTest, CoreErrorsNameTheirFieldsInTheLanguage)
{
    // Returns the error's Message by value, so that one failure can be put into words in both
    // languages later.
    auto failure = [](auto run) {
        try {
            run();
        } catch (const RunError& e) {
            return e.message();
        }
        // Reached when nothing was thrown; this text matches none of the expectations below, so
        // they fail.
        return Message("(no failure)");
    };
    ipc::CalculatorInputs crossing;
    crossing.leadSpan = ipc::Span{1.5, 1.7};
    crossing.terminalLength = ipc::Span{0.2, 0.4};
    crossing.leadWidth = ipc::Span{0.7, 0.9};
    // The spans above would leave 1.5 - 2 x 0.4 = 0.7 to 1.7 - 2 x 0.2 = 1.3 between the
    // terminals. This far smaller value makes the call fail on the inner gap G.
    crossing.innerSpan = ipc::Span{0.01, 0.02};
    const Message wide = failure([] { checkPartSize({3.2, 1e9}, 1.8); });
    const Message low = failure([] { checkPartSize({3.2, 1.6}, -1); });
    const Message gap = failure(
        [&] { ipc::twoTerminalLands(ipc::twoTerminalRow(ipc::TwoTerminalClass::Chip), crossing); });

    useLanguage(Language::English);
    // Kept as strings while English is bound; calling text() after the switch would give
    // Portuguese.
    const std::string english[] = {text(wide), text(low), text(gap)};
    useLanguage(Language::Portuguese);
    EXPECT_EQ(english[0], "Body (--body): the value is too large for a component.");
    // Just the caption is pinned here, so the rest of the sentence can be reworded without
    // breaking the test.
    EXPECT_TRUE(english[1].starts_with("Height A (--height): ")) << english[1];
    EXPECT_TRUE(english[2].starts_with("Inner gap G: ")) << english[2];
    EXPECT_EQ(text(wide), "Corpo (--body): o valor é grande demais para um componente.");
    EXPECT_TRUE(text(low).starts_with("Altura A (--height): ")) << text(low);
    EXPECT_TRUE(text(gap).starts_with("Vão interno G: ")) << text(gap);
}

// A count picks its form by each language's own rule: Portuguese (the
// templates) by "one or not", English by the catalogue's Plural-Forms.
TEST(UseLanguageTest, CountedMessagesTakeTheFormOfTheirCount)
{
    struct Case {
        unsigned long n;
        const char* portuguese;
        const char* english;
    };
    // Zero is the telling count: it must take the plural in both languages, which a rule that
    // groups 0 with 1 would get wrong.
    const Case cases[] = {{0, "0 pads", "0 pads"}, {1, "1 pad", "1 pad"}, {2, "2 pads", "2 pads"}};
    for (const Case& c : cases) {
        const Message m = counted(c.n, MessageId::OnePad, MessageId::ManyPads);
        EXPECT_EQ(text(m), c.portuguese);
        useLanguage(Language::English);
        EXPECT_EQ(text(m), c.english);
        // The next pass reads its Portuguese text first, so the language must be back before the
        // loop goes round.
        useLanguage(Language::Portuguese);
    }
    const Message lines = counted(1, MessageId::OneLine, MessageId::ManyLines);
    const Message labels = counted(3, MessageId::OneLabel, MessageId::ManyLabels);
    // The joining word follows the language as well: the last item comes after "e" in Portuguese
    // and "and" in English, the others after commas.
    const Message both = listed({lines, labels, Message(MessageId::ThePinOneMarker)});
    EXPECT_EQ(text(both), "1 linha, 3 rótulos e o marcador do pino 1");
    useLanguage(Language::English);
    EXPECT_EQ(text(both), "1 line, 3 labels and the pin 1 marker");
    // A caption inside a message is looked up as a term; a typed value is not.
    EXPECT_EQ(text(Message(MessageId::EntryEmpty, {term("Passo  C")})),
              "Pitch  C is empty and was read as 0.");
    // The same characters as the caption above, but passed as plain text, so they stay as typed
    // even though the catalogue has an entry for them.
    EXPECT_EQ(text(Message(MessageId::EntryEmpty, {Message("Passo  C")})),
              "Passo  C is empty and was read as 0.");
    useLanguage(Language::Portuguese);
}

// The language is an argument here, so nothing needs binding. Portuguese carries its region in the
// code, English does not.
TEST(UseLanguageTest, CodesNameTheLanguagesForReportsAndQt)
{
    EXPECT_STREQ(languageCode(Language::Portuguese), "pt_BR");
    EXPECT_STREQ(languageCode(Language::English), "en");
}

} // namespace
} // namespace ferrolay::i18n
