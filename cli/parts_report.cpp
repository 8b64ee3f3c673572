/*
 * Turns the finished runs of a parts file into one HTML page, built up in a single string and
 * returned; nothing is written to disk here. The summary table is sorted by how much attention a
 * part needs, while the blocks below it keep the caller's order. Each table row links to its block
 * through an anchor made from the part's index, so two parts with the same index would share one
 * target. Names, paths and messages pass through the escaping helper, but pictures go in as
 * markup.
 */
#include "parts_report.h"

#include "i18n/language.h"

#include <algorithm>

namespace ferrolay::cli {

using i18n::_;
using i18n::said;

namespace {

// Works byte by byte in one pass, so the ampersands it writes are not escaped again. UTF-8 letters
// pass through unchanged, as none of their bytes equals an ASCII character.
std::string escaped(const std::string& text)
{
    std::string s;
    for (char c : text) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        default:
            s += c;
        }
    }
    return s;
}

std::string titleOf(const ReportPart& p)
{
    return p.name.empty() ? said("peça %1", {std::to_string(p.index)}) : p.name;
}

// The picture without its XML declaration, which has no place inside HTML,
// and with its layers' ids made the part's own: one page holds them all.
std::string inlineSvg(const std::string& svg, int index)
{
    // A picture without an svg element gives an empty string.
    const auto at = svg.find("<svg");
    if (at == std::string::npos)
        return {};
    std::string s = svg.substr(at);
    // For index 3, id="top" becomes id="p3-top". The search resumes after the inserted prefix,
    // because that prefix itself starts with the searched text and would be found again forever.
    const std::string id = " id=\"", own = " id=\"p" + std::to_string(index) + "-";
    for (auto i = s.find(id); i != std::string::npos; i = s.find(id, i + own.size()))
        s.replace(i, id.size(), own);
    return s;
}

// Failure wins: a failed part shows no count, even when its run has findings.
std::string state(const ReportPart& p)
{
    if (p.failed)
        return _("falhou");
    if (const std::size_t n = p.run.findings.size())
        return i18n::saidPlural("%1 aviso(s)", "%1 aviso(s)", n, {std::to_string(n)});
    return _("ok");
}

// The class names here must match those written in reportHtml.
constexpr const char* kStyle = R"(body{font-family:sans-serif;margin:2em;color:#222}
table{border-collapse:collapse}td,th{border:1px solid #999;padding:.2em .6em;text-align:left}
.part{border-top:1px solid #999;padding:1em 0;page-break-inside:avoid;break-inside:avoid}
.pic svg{max-width:320px;height:auto;float:right;margin-left:1em}
.falhou{color:#a00}.aviso{color:#a60}pre{white-space:pre-wrap}
@media print{body{margin:0}}
)";

} // namespace

std::string reportHtml(const std::string& partsFile, const std::vector<ReportPart>& parts)
{
    // The language tag of HTML writes the region after a hyphen.
    std::string lang = i18n::languageCode(i18n::currentLanguage());
    std::replace(lang.begin(), lang.end(), '_', '-');
    std::string h = "<!DOCTYPE html>\n<html lang=\"" + lang
        + "\">\n<head>\n<meta charset=\"utf-8\">\n<title>Ferrolay: " + escaped(partsFile)
        + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" + escaped(partsFile)
        + "</h1>\n";

    // The parts that need a look come first.
    std::vector<const ReportPart*> order;
    for (const ReportPart& p : parts)
        order.push_back(&p);
    // Ranks are 0 for failed, 1 for findings, 2 for neither. With parts 1 ok, 2 with findings, 3
    // failed and 4 ok, the rows run 3, 2, 1, 4; the stable sort keeps 1 before 4.
    std::stable_sort(order.begin(), order.end(), [](const ReportPart* a, const ReportPart* b) {
        auto rank = [](const ReportPart* p) {
            return p->failed ? 0 : p->run.findings.empty() ? 2 : 1;
        };
        return rank(a) < rank(b);
    });
    h += "<table>\n<tr><th>" + escaped(_("Peça")) + "</th><th>" + escaped(_("Nome")) + "</th><th>"
        + escaped(_("Linha")) + "</th><th>" + escaped(_("Situação")) + "</th></tr>\n";
    for (const ReportPart* p : order)
        h += "<tr><td>" + std::to_string(p->index) + "</td><td><a href=\"#peca-"
            + std::to_string(p->index) + "\">" + escaped(titleOf(*p)) + "</a></td><td>"
            + std::to_string(p->line) + "</td><td>" + escaped(state(*p)) + "</td></tr>\n";
    h += "</table>\n";

    for (const ReportPart& p : parts) {
        h += "<div class=\"part\" id=\"peca-" + std::to_string(p.index) + "\">\n";
        if (!p.run.svg.empty())
            h += "<div class=\"pic\">" + inlineSvg(p.run.svg, p.index) + "</div>\n";
        h += "<h2>" + std::to_string(p.index) + ". " + escaped(titleOf(p)) + "</h2>\n<p>"
            + escaped(said("Linha %1 do arquivo de peças.", {std::to_string(p.line)})) + "</p>\n";
        if (p.failed)
            h += "<pre class=\"falhou\">" + escaped(p.error) + "</pre>\n";
        if (!p.run.entries.empty())
            h += "<p>" + escaped(_("Entradas: ")) + "<code>" + escaped(p.run.entries)
                + "</code></p>\n";
        if (!p.run.files.empty()) {
            h += "<ul>\n";
            for (const SavedFile& f : p.run.files)
                h += "<li><code>" + escaped(f.path) + "</code>"
                    + (f.unchanged ? escaped(_(" (sem mudança)")) : "") + "</li>\n";
            h += "</ul>\n";
        }
        for (const std::string& f : p.run.findings)
            h += "<p class=\"aviso\">" + escaped(f) + "</p>\n";
        // The picture floats to the right, so without this a tall one would hang into the next
        // part.
        h += "<div style=\"clear:both\"></div>\n</div>\n";
    }
    return h + "</body>\n</html>\n";
}

} // namespace ferrolay::cli
