#include "core/record/message_quote.h"

#include <gtest/gtest.h>

using namespace ferrolay;

namespace {

TEST(MessageExcerpt, ShowsValuesSafelyAndShort)
{
    const struct {
        std::string value;
        std::string shown;
    } cases[] = {
        {"0.2", "0.2"},
        {"", ""},
        {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(41, 'x'), std::string(40, 'x') + "…"},
        {std::string(100000, '9'), std::string(40, '9') + "…"},
        // A letter of two bytes is one character.
        {"ç" + std::string(39, 'a') + "b", "ç" + std::string(39, 'a') + "…"},
        {"a\x1b[31mb", "a\\x1b[31mb"},
        {"\t\n\x7f", "\\x09\\x0a\\x7f"},
        {"ma\xe7\xe3", "ma\\xe7\\xe3"},      // Latin-1, not UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a surrogate
        {"\xc2\x9b"
         "1m",
         "\\xc2\\x9b1m"},               // the C1 escape
        {"ok\xe2\x82", "ok\\xe2\\x82"}, // cut short
        {"“€”", "“€”"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageExcerpt(c.value), c.shown) << c.value.substr(0, 60);
    // A path keeps its end far longer.
    const std::string path = "/home/" + std::string(100, 'p') + "/a\x1b.PCB";
    EXPECT_EQ(messageExcerpt(path, kPathCharacters),
              "/home/" + std::string(100, 'p') + "/a\\x1b.PCB");
}

} // namespace

namespace {

TEST(InvalidUtf8At, FindsTheFirstByteThatIsNotUtf8)
{
    const struct {
        std::string text;
        std::size_t at;
    } cases[] = {
        {"", std::string::npos},
        {"Ω µ “€” \xf0\x9f\x98\x80", std::string::npos},
        {"\xc2\x9b", std::string::npos}, // a C1 control is UTF-8 all the same
        {"ma\xe7\xe3o", 2},              // Latin-1
        {"ab\xc0\xaf", 2},               // overlong
        {"\xed\xa0\x80", 0},             // surrogate
        {"ok\xe2\x82", 2},               // cut short
        {"\xf4\x90\x80\x80", 0},         // past U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(invalidUtf8At(c.text), c.at) << messageExcerpt(c.text);
}

} // namespace
