/*
 * Writes check pages as PDF into memory and inspects the bytes. A page comes either from a job
 * through stateFor and checkPageFor or is built by hand, and pdfOf passes it to writeCheckPagePdf.
 * The tests cover the file's internal offsets, the encoding of text and the size of the pieces
 * written.
 */
#include "core/picture/page_pdf.h"

#include "core/record/job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace ferrolay;

namespace {

PageOptions options()
{
    PageOptions o;
    o.date = "07/03/2025";
    return o;
}

// Keeps the bytes and the largest piece it was handed.
class ChunkOutput : public Output {
public:
    void write(std::string_view bytes) override
    {
        text.append(bytes);
        largest = std::max(largest, bytes.size());
    }
    std::string text;
    std::size_t largest = 0;
};

// The size of the largest piece is reported only when the caller asks for it.
std::string pdfOf(const CheckPage& page, std::size_t* largest = nullptr)
{
    ChunkOutput out;
    writeCheckPagePdf(page, out);
    if (largest)
        *largest = out.largest;
    return out.text;
}

TEST(PagePdfFile, CrossReferencesAndLengthPointAtTheirObjects)
{
    Job j;
    j.family = Family::Bga;
    j.entries.Text2 = "3";
    j.entries.Text3 = "2";
    const std::string pdf = pdfOf(checkPageFor(stateFor(j), j.entries, options()));
    ASSERT_TRUE(pdf.starts_with("%PDF-1.4\n"));
    ASSERT_TRUE(pdf.ends_with("%%EOF\n"));

    // The offset follows the 10 characters of "startxref\n"; stoul stops at the line's end.
    const std::size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::smatch m;
    const std::string table = pdf.substr(xref);
    // In-use entries end in n. The free entry for object 0 does not match, so counting starts at
    // 1.
    std::regex entry("(\\d{10}) 00000 n ");
    int n = 1;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), entry);
         it != std::sregex_iterator(); ++it, ++n) {
        const std::size_t at = std::stoul((*it)[1]);
        EXPECT_EQ(pdf.compare(at, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0)
            << "object " << n;
    }
    // n ends one past the last object, so 9 means eight objects.
    EXPECT_EQ(n, 9);

    const std::size_t start = pdf.find("stream\n") + 7, end = pdf.find("endstream");
    // Object 7 holds the stream's length as a bare number, and 8 is the length of the searched
    // text.
    const std::size_t lengthAt = pdf.find("7 0 obj\n") + 8;
    EXPECT_EQ(std::stoul(pdf.substr(lengthAt)), end - start);
}

TEST(PagePdfFile, TextIsWinAnsiWithItsDelimitersEscaped)
{
    CheckPage page;
    page.paper = a4Paper();
    PageItem t;
    t.kind = PageItem::Kind::Text;
    t.size = 2.6;
    t.text = "Imprima (à página) \\ “x” ✓";
    page.items.push_back(t);
    const std::string pdf = pdfOf(page);
    // In octal, 340 and 341 are à and á, and 223 and 224 the curly quotes. The tick has no WinAnsi
    // code and becomes a question mark.
    EXPECT_NE(pdf.find("(Imprima \\(\\340 p\\341gina\\) \\\\ \\223x\\224 ?) Tj"), std::string::npos)
        << pdf;
}

TEST(PagePdfFile, ADensePageGoesOutInSmallPieces)
{
    Job j;
    j.family = Family::Bga;
    j.entries.Text2 = "200";
    j.entries.Text3 = "200";
    j.entries.Text5 = "7";
    j.entries.Text6 = "4";
    std::size_t largest = 0;
    const std::string pdf = pdfOf(checkPageFor(stateFor(j), j.entries, options()), &largest);
    EXPECT_GT(pdf.size(), 1000000u);
    // Over a megabyte in total with no piece reaching 100 000 bytes means the page is not gathered
    // into one string first.
    EXPECT_LT(largest, 100000u);
    // Each pad a zero-length round stroke, 40 000 of them.
    std::size_t dots = 0;
    for (std::size_t at = 0; (at = pdf.find(" l S\n", at)) != std::string::npos; ++at)
        ++dots;
    EXPECT_GE(dots, 40000u);
}

} // namespace
