/*
 * Builds a check page from a small job and looks for words in its text marks or its PDF bytes, in
 * Portuguese and then in English. The English page takes two steps: useLanguage binds the
 * language, then the options get a pointer to the catalogue. Portuguese is bound again before each
 * test ends.
 */
#include "core/picture/check_page.h"
#include "core/picture/page_pdf.h"
#include "core/record/job.h"
#include "core/save/output.h"
#include "i18n/language.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrolay::i18n {
namespace {

// Sets a single entry and leaves the family at the job's default, which the English page shows as
// SOJ.
CheckPage pageOf(const PageOptions& o)
{
    Job j;
    j.entries.Text2 = "8";
    return checkPageFor(stateFor(j), j.entries, o);
}

// Ends each text with a newline, so a searched word cannot match across two neighbouring marks.
std::string pageText(const PageOptions& o)
{
    const CheckPage page = pageOf(o);
    std::string text;
    forEachMark(page, [&](const PageItem& i) {
        if (i.kind == PageItem::Kind::Text)
            text += i.text + "\n";
    });
    return text;
}

// The title block is written in the chosen language; without a catalogue
// it keeps the Portuguese, which the page tests pin byte for byte.
TEST(PageLanguage, TheTitleBlockSpeaksTheBoundLanguage)
{
    PageOptions o;
    o.paper = letterPaper();
    o.date = "2027-01-04";
    const std::string portuguese = pageText(o);
    for (const char* word : {"conferência 1:1", "Data: ", "1 polegada", "Família: ", "Papel: Carta",
                             "Entrada", "No. Pinos", "Avisos de projeto"})
        EXPECT_NE(portuguese.find(word), std::string::npos) << word;

    useLanguage(Language::English);
    o.catalogue = &catalogue();
    const std::string english = pageText(o);
    useLanguage(Language::Portuguese);
    for (const char* word : {"1:1 check of the land pattern", "Date: 2027-01-04",
                             "1 inch = 25.4 mm", "Family: SOJ", "Paper: Letter", "Entry",
                             "No. of Pins", "Print at 100 % scale", "Tango file: (not yet written"})
        EXPECT_NE(english.find(word), std::string::npos) << word << "\n" << english;
    // Catches labels left untranslated, which the search for English words alone would miss.
    for (const char* word : {"Família", "Papel", "Digitado", "Avisos", "polegada", "Carta"})
        EXPECT_EQ(english.find(word), std::string::npos) << word;
}

TEST(PageLanguage, ThePdfTitleSpeaksTheBoundLanguage)
{
    PageOptions o;
    StringOutput portuguese;
    writeCheckPagePdf(pageOf(o), portuguese);
    // The file holds a backslash and the octal digits 352, that is 234, the Latin-1 code of "ê".
    EXPECT_NE(portuguese.text.find("/Title (Ferrolay - confer\\352ncia 1:1)"), std::string::npos);

    useLanguage(Language::English);
    o.catalogue = &catalogue();
    StringOutput english;
    writeCheckPagePdf(pageOf(o), english);
    useLanguage(Language::Portuguese);
    EXPECT_NE(english.text.find("/Title (Ferrolay - 1:1 check)"), std::string::npos);
}

TEST(PageLanguage, TheDateFollowsTheLanguage)
{
    // The format is itself a catalogue key: 4 January 2027 reads 04/01/2027 in Portuguese and
    // 2027-01-04 in English.
    EXPECT_STREQ(kDateFormat, "%d/%m/%Y");
    useLanguage(Language::English);
    EXPECT_STREQ(translated(kDateFormat), "%Y-%m-%d");
    useLanguage(Language::Portuguese);
    EXPECT_STREQ(translated(kDateFormat), "%d/%m/%Y");
}

} // namespace
} // namespace ferrolay::i18n
