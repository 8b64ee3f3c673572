/*
 * Checks how messages to the user become text. fillPlaceholders puts values into a pattern,
 * messageText does so for a Message whose values may be messages themselves, and listed joins
 * several messages into one. A RunError carries such a Message and gives its finished text through
 * what(). Expected texts are written out in full, so a change to a template's wording must be made
 * here too.
 */
#include "core/record/message.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

using namespace ferrolay;

namespace {

TEST(FillPlaceholders, ReplacesEachOnceInOnePass)
{
    const struct {
        const char* pattern;
        std::vector<std::string> values;
        std::string text;
    } cases[] = {
        {"de %1 a %2.", {"1", "9"}, "de 1 a 9."},
        {"%2 antes de %1", {"a", "b"}, "b antes de a"},
        {"%1 e de novo %1", {"x"}, "x e de novo x"},
        {"%1%2%1", {"a", "b"}, "aba"},
        // Values beyond the pattern's are not shown; a missing one stays visible.
        {"só %1", {"um", "dois"}, "só um"},
        {"de %1 a %2.", {"1"}, "de 1 a %2."},
        {"de %1 a %2.", {}, "de %1 a %2."},
        // What the user typed is never read as a placeholder.
        {"%1 e %2", {"%2%3", "%1"}, "%2%3 e %1"},
        // A per cent sign that names no value is text.
        {"65 % da área, %0, %a, %", {}, "65 % da área, %0, %a, %"},
        {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nove"}, "nove"},
        {"%10", {"um"}, "um0"},
        {"", {"x"}, ""},
        {"%1", {""}, ""},
    };
    // Only one digit is read after the sign: "%10" with "um" becomes the value of %1 followed by a
    // plain 0, "um0". For the same reason %9 is the highest placeholder.
    for (const auto& c : cases)
        EXPECT_EQ(fillPlaceholders(c.pattern, c.values), c.text) << c.pattern;
}

TEST(MessageText, NestsMessages)
{
    const struct {
        Message message;
        std::string text;
    } cases[] = {
        {Message("fica como está: %1"), "fica como está: %1"},
        {Message(MessageId::Infinite), "infinito"},
        {Message(MessageId::LengthMm, {"0.5"}), "0.5 mm"},
        {Message(MessageId::TypedValue, {"Passo  C", Message(MessageId::LengthMils, {"50"})}),
         "\"Passo  C\" (50 mils)"},
        {Message(MessageId::CountOutside, {"N"}),
         "N está fora do que o cálculo comporta: use de %2 a %3."},
        {Message(MessageId::BeyondFile,
                 {"X", Message(MessageId::LengthMm, {"-1"}), "%1",
                  Message(MessageId::BeyondFileReduce)}),
         "X põe o footprint além do que o arquivo Tango comporta: de -1 mm a %1 a partir do "
         "centro. Reduza as entradas para que o footprint caiba nessa faixa."},
    };
    // An inner message is turned into text before it is placed: LengthMils with "50" gives "50
    // mils", which then fills the brackets of TypedValue. The "%1" passed to BeyondFile comes out
    // as typed, and CountOutside with one value keeps its %2 and %3.
    for (const auto& c : cases)
        EXPECT_EQ(messageText(c.message), c.text);
}

TEST(Listed, ReadsAsAList)
{
    const struct {
        std::vector<Message> items;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{"1"}, "1"},
        {{"1", "2"}, "1 e 2"},
        {{"1", "2", Message(MessageId::AndMore, {"7"})}, "1, 2 e mais 7"},
        {{"a", "b", "c", "d"}, "a, b, c e d"},
    };
    // The last two items are joined by " e " and the earlier ones by commas, so four items give
    // "a, b, c e d". One item stands alone and none gives an empty text.
    for (const auto& c : cases)
        EXPECT_EQ(messageText(listed(c.items)), c.text);
}

TEST(MessageTemplates, EveryIdentifierHasOne)
{
    // Verbatim and Term carry their own text.
    for (std::size_t i = std::size_t(MessageId::Term) + 1; i < std::size_t(MessageId::Count); ++i)
        EXPECT_FALSE(messageTemplate(MessageId(i)).empty()) << "message " << i;
    // Count is one past the last identifier, so asking for it must give an empty template and not
    // read beyond the known ones.
    EXPECT_TRUE(messageTemplate(MessageId::Count).empty());
}

TEST(RunError, KeepsTheMessageAndItsText)
{
    try {
        throw RunError(MessageId::RowTooLong, {"300", "255"});
    } catch (const RunError& e) {
        // The handler gets the message with its values still apart, while what() below gives them
        // already filled in.
        EXPECT_EQ(e.message(), Message(MessageId::RowTooLong, {"300", "255"}));
        EXPECT_STREQ(e.what(), "Cada fileira teria 300 pinos; o máximo é 255 por fileira.");
    }
}

} // namespace
