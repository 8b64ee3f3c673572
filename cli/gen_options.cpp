/*
 * Turns the command line into a GenRequest and writes the usage, help and manual texts from the
 * same option table. parseArguments looks each name up in kOptions and calls that row's setter,
 * which checks one value by itself and stores it. Rules between options are checked after the last
 * argument, so options may come in any order. Families without a record then have their figures
 * built in millimetres, while the others keep their entries as typed text. A refused value or
 * combination leaves as a UsageError, and describePart later turns an accepted request into the
 * part that the export describes.
 */
#include "gen_options.h"

#include "core/body3d/heights.h"
#include "core/ipc/tab_lands.h"
#include "core/kicad/footprint_name.h"
#include "core/model/body_size.h"
#include "core/model/exposed_pad.h"
#include "core/record/entry_texts.h"
#include "core/record/exposed_pad.h"
#include "core/record/message_quote.h"
#include "core/record/run_error.h"
#include "i18n/language.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <vector>

namespace ferrolay::cli {

using i18n::_;
using i18n::said;

namespace {

std::string quoted(std::string_view v) { return "'" + messageExcerpt(v) + "'"; }

// "+5" as "--a +5" reads it.
std::optional<i16> wholeNumber(std::string_view text)
{
    // from_chars takes a minus sign but no plus, so one plus is dropped. "+-5" keeps its plus and
    // is refused, where dropping it would have read -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    i16 v = 0;
    // Text left over, as in "12x", is refused, and so is a number that does not fit in i16, such
    // as 40000, which from_chars reports as out of range.
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

// "soj, qfp, bga ou xbga"
std::string familyChoices()
{
    std::string text;
    // Stops one short of the end, because the last family is joined with "ou" and not with a
    // comma.
    for (std::size_t i = 0; i + 1 < kFamilies.size(); ++i)
        text += std::string(i == 0 ? "" : ", ") + kFamilies[i].option;
    return said("%1 ou %2", {text, kFamilies.back().option});
}

void setFamily(GenRequest& r, std::string_view v)
{
    auto f = familyNamed(v);
    if (!f)
        throw UsageError{said("família desconhecida %1 (%2)", {quoted(v), familyChoices()})};
    r.job.family = *f;
}

void setUnit(GenRequest& r, std::string_view v)
{
    if (v != "mils" && v != "mm")
        throw UsageError{said("unidade desconhecida %1 (mils ou mm)", {quoted(v)})};
    // Lengths are stored as typed and scaled after the whole command line is read, so --unit may
    // come before or after the options it applies to.
    r.job.millimetres = v == "mm";
}

void setAngle(GenRequest& r, std::string_view v)
{
    if (v != "0" && v != "45")
        throw UsageError{said("o ângulo deve ser 0 ou 45, não %1", {quoted(v)})};
    r.job.turned = v == "45";
}

void setPaper(GenRequest& r, std::string_view v)
{
    r.paper = paperNamed(v);
    if (!r.paper)
        throw UsageError{said("papel desconhecido %1 (a4 ou letter)", {quoted(v)})};
}

// A limit of the design checks: a plain length, zero or more.
std::optional<double> limitValue(std::string_view option, std::string_view v)
{
    constexpr double kLargest = 1e6;
    double d = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    const bool whole = r.ptr == v.data() + v.size();
    // "2000000" and "inf" read whole and pass the limit, and "1e999" overflows the double; all
    // three are told that they are too large. Text that is not a whole number falls to the general
    // refusal below.
    if (whole && (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && d > kLargest)))
        throw UsageError{
            said("%1 %2 é grande demais (no máximo 1000000)", {std::string(option), quoted(v)})};
    // Written as !(d >= 0) so that "nan", which from_chars accepts, is refused along with negative
    // numbers. Zero passes.
    if (r.ec != std::errc() || !whole || !(d >= 0))
        throw UsageError{said("%1 deve ser um comprimento de 0 para cima, não %2",
                              {std::string(option), quoted(v)})};
    return d;
}

// An output needs a file to go to; "" is a slip of the shell, not a name.
void setOutputPath(std::optional<std::string>& into, std::string_view option, std::string_view v)
{
    // Each caller passes its option's name, so the refusal says which path was empty.
    if (v.empty())
        throw UsageError{said("%1 precisa de um caminho de arquivo, não de um texto vazio",
                              {std::string(option)})};
    into = v;
}

// Text for a string of the footprint: KiCad drops one that is not UTF-8
// without a word (control bytes are the writer's to refuse).
void setKicadText(std::optional<std::string>& into, std::string_view option, std::string_view v)
{
    if (invalidUtf8At(v) != std::string_view::npos)
        throw UsageError{said("%1 não é texto UTF-8: %2", {std::string(option), quoted(v)})};
    into = v;
}

void setKicadStem(std::string_view option, std::string_view stem)
{
    // Shared by --name and by the stem of --kicad, so a footprint's name meets the same rules
    // whichever option gives it.
    if (auto fault = footprintNameFault(stem))
        throw UsageError{std::string(option) + ": " + i18n::text(*fault)};
}

void setKicad(GenRequest& r, std::string_view v)
{
    // With an empty value setOutputPath throws, so this line borrows its message and nothing below
    // runs on an empty path.
    if (v.empty())
        setOutputPath(r.kicad, "--kicad", v);
    if (v == "-")
        throw UsageError{_("--kicad precisa de um arquivo: o nome do footprint é o do arquivo")};
    // A path ending in a slash, such as "out/", has no stem and therefore no footprint name.
    if (std::filesystem::path(v).stem().empty())
        throw UsageError{said("--kicad %1 não tem nome de arquivo para o footprint", {quoted(v)})};
    // "lib/SOIC-8.kicad_mod" is checked as "SOIC-8": the footprint is named after the file without
    // its folder or extension.
    setKicadStem("--kicad", std::filesystem::path(v).stem().string());
    r.kicad = v;
}

void setKicadLib(GenRequest& r, std::string_view v)
{
    std::string_view folder = v;
    // "my.pretty/" would have an empty extension, so trailing slashes go before the test. The size
    // test keeps a lone "/" from shrinking to nothing.
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    // A folder called just ".pretty" is refused as well, since std::filesystem takes a leading dot
    // as part of the name and finds no extension.
    if (std::filesystem::path(folder).extension() != ".pretty")
        throw UsageError{said(
            "--kicad-lib deve ser uma pasta de biblioteca do KiCad terminada em .pretty, não %1",
            {quoted(v)})};
    r.kicadLib = std::string(folder);
}

void setBody(GenRequest& r, std::string_view v)
{
    const auto size = readBodySize(v);
    if (!size)
        throw UsageError{said("--body deve ser LARGURAxCOMPRIMENTO, dois comprimentos maiores "
                              "que zero (como 14x14), não %1",
                              {quoted(v)})};
    // The typed text is kept beside the two numbers so that checkBodyAgainstSpan can quote it as
    // the user wrote it. The numbers stay in the typed unit.
    r.body = TypedSize{std::string(v), size->width, size->length};
}

void setOrientation(GenRequest& r, std::string_view v)
{
    if (v != "ipc" && v != "tango")
        throw UsageError{said("orientação do KiCad desconhecida %1 (ipc ou tango)", {quoted(v)})};
    r.kicadOrientation = v == "ipc" ? KicadOrientation::Ipc : KicadOrientation::Tango;
}

void setDensity(GenRequest& r, std::string_view v)
{
    auto level = ipc::densityLevelNamed(v);
    if (!level)
        throw UsageError{said("nível de densidade desconhecido %1 (A, B ou C)", {quoted(v)})};
    r.calculator.density = *level;
    // The level has a default, so its value cannot tell whether --density was typed.
    // checkCalculatorUse relies on this flag to know.
    r.calculator.densityGiven = true;
}

void setBallKind(GenRequest& r, std::string_view v)
{
    auto kind = ipc::ballKindNamed(v);
    if (!kind)
        throw UsageError{
            said("tipo de esfera desconhecido %1 (collapsible ou non-collapsible)", {quoted(v)})};
    r.calculator.ballKind = *kind;
    // Set for the same reason as densityGiven: a typed "collapsible" equals the default, yet still
    // has to be refused for rows of pins.
    r.calculator.kindGiven = true;
}

void setLeadForm(GenRequest& r, std::string_view v)
{
    auto form = ipc::leadFormNamed(v);
    if (!form)
        throw UsageError{
            said("tipo de terminal desconhecido %1 (gull-wing, j-lead, no-lead, pullback ou flat)",
                 {quoted(v)})};
    // No flag goes with this one: the field is optional, so a form that was not typed stays empty
    // and the family's own form can be used.
    r.calculator.leadForm = *form;
}

std::optional<double> positiveNumber(std::string_view v)
{
    double d = 0;
    // The fixed format takes no exponent: "1e3" stops at the "e" and is refused as unfinished. The
    // range test below also refuses zero, "nan" and "inf".
    auto res = std::from_chars(v.data(), v.data() + v.size(), d, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !(d > 0) || d > 1e6)
        return std::nullopt;
    return d;
}

void setExposedPad(GenRequest& r, std::string_view v)
{
    const auto size = readBodySize(v);
    if (!size)
        throw UsageError{said("--ep deve ser LARGURAxCOMPRIMENTO, dois comprimentos maiores que "
                              "zero (por exemplo 2.65x2.65), não %1",
                              {quoted(v)})};
    r.exposedPad = TypedSize{std::string(v), size->width, size->length};
    const std::size_t x = v.find_first_of("xX");
    // The two halves also go into the entries as text, where readEntries finds them like any other
    // entry. "2.65x2.7" splits at index 4 into "2.65" and "2.7".
    r.job.entries.TextEpW = v.substr(0, x);
    r.job.entries.TextEpL = v.substr(x + 1);
}

void setPasteGrid(GenRequest& r, std::string_view v)
{
    auto x = v.find_first_of("xX");
    // Without an "x" both stay empty and fall into the same refusal as numbers out of range.
    std::optional<i16> c, rows;
    if (x != std::string_view::npos) {
        c = wholeNumber(v.substr(0, x));
        rows = wholeNumber(v.substr(x + 1));
    }
    // The emptiness tests come first because the comparisons after them dereference both values.
    // "3x3" passes; "0x3" and "21x1" do not.
    if (!c || !rows || *c < 1 || *rows < 1 || *c > 20 || *rows > 20)
        throw UsageError{said(
            "--ep-paste-grid deve ser COLUNASxLINHAS, de 1 a 20 cada (por exemplo 3x3), não %1",
            {quoted(v)})};
    r.pasteGrid = std::pair<int, int>{*c, *rows};
}

void setPasteCoverage(GenRequest& r, std::string_view v)
{
    auto d = positiveNumber(v);
    // Both ends are allowed, so 0.3 and 0.9 pass. The value is a fraction, and "65" for 65 percent
    // is refused.
    if (!d || *d < 0.3 || *d > 0.9)
        throw UsageError{
            said("--ep-paste-coverage deve ser uma fração de 0.3 a 0.9, não %1", {quoted(v)})};
    r.pasteCoverage = *d;
}

void setPackage(GenRequest& r, std::string_view v)
{
    // One to 32 characters. The ranges are spelled out, so the result does not depend on the
    // locale and an accented letter is refused.
    const bool legal = !v.empty() && v.size() <= 32 && std::all_of(v.begin(), v.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')
            || ch == '-';
    });
    if (!legal)
        throw UsageError{said("--package deve ser uma palavra de letras, algarismos e '-' (por "
                              "exemplo SOIC ou QFN), não %1",
                              {quoted(v.substr(0, 40))})};
    r.package = v;
}

// A part's height as a datasheet gives it: "MIN:MAX" or one value, zero
// allowed only where `zeroAllowed` (a standoff).
void setHeight(std::optional<double>& into, std::string_view option, std::string_view v,
               bool zeroAllowed)
{
    // nominalHeight brings the text down to one value, so what is stored no longer has the minimum
    // and maximum. It stays in the typed unit until describePart or the body's inputs scale it.
    const auto nominal = body3d::nominalHeight(v, zeroAllowed);
    const std::vector<std::string> values = {std::string(option), quoted(v)};
    // The two refusals differ just in whether zero is allowed, so the message matches the rule
    // that was applied.
    if (!nominal && zeroAllowed)
        throw UsageError{said(
            "%1 deve ser MIN:MAX ou um só valor, comprimentos de 0 para cima, não %2", values)};
    if (!nominal)
        throw UsageError{said(
            "%1 deve ser MIN:MAX ou um só valor, comprimentos maiores que zero, não %2", values)};
    into = *nominal;
}

void setModelRoot(GenRequest& r, std::string_view v)
{
    if (v.empty())
        throw UsageError{_("--model-root precisa de uma raiz, como '${MINHA_BIBLIOTECA_3D}'")};
    // Stored as typed: "${VAR}" is not expanded here.
    r.body3d.modelRoot = v;
}

void setSwell(GenRequest& r, std::string_view v)
{
    auto n = wholeNumber(v);
    if (!n)
        throw UsageError{said(
            "o swell deve ser um número inteiro de mils de -32768 a 32767, não %1", {quoted(v)})};
    r.job.swell = *n;
}

void setJobs(GenRequest& r, std::string_view v)
{
    // Read as unsigned, for which from_chars accepts no minus sign, so "-1" is refused and does
    // not wrap to a huge count.
    unsigned n = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), n);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size() || n < 1 || n > 1024)
        throw UsageError{
            said("--jobs deve ser um número inteiro de 1 a 1024, não %1", {quoted(v)})};
    r.jobs = n;
}

// Not related to usageText: it puts a Message into the run's language for a UsageError to carry.
std::string usage(Message m) { return i18n::text(m); }

// A chip size code: "0603", "01005", "1608".
void setSizeCode(std::optional<std::string>& into, std::string_view v)
{
    // The code stays text because its leading zeros matter: "0603" and "01005" would lose them as
    // numbers. Whether such a size exists is not tested here.
    const bool code = (v.size() == 4 || v.size() == 5)
        && std::all_of(v.begin(), v.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!code)
        throw UsageError{usage(Message(MessageId::ChipSizeCode, {quoted(v.substr(0, 40))}))};
    into = v;
}

void setLandSize(std::optional<TypedSize>& into, std::string_view option, std::string_view v)
{
    const auto size = readBodySize(v);
    if (!size)
        throw UsageError{usage(
            Message(MessageId::LandSizeText, {std::string(option), quoted(v.substr(0, 40))}))};
    // Shared by --lead-land and --tab-land. The size stays in the typed unit until figuresOf
    // converts it to millimetres.
    into = TypedSize{std::string(v), size->width, size->length};
}

void setLength(std::optional<double>& into, std::string_view option, std::string_view v)
{
    // Stored before it is tested; an empty result throws at once, so no request with a missing
    // length goes further.
    into = positiveNumber(v);
    if (!into)
        throw UsageError{usage(Message(MessageId::PositiveLengthText,
                                       {std::string(option), quoted(v.substr(0, 40))}))};
}

// A lead position or a pin number: a whole number from 1.
std::optional<int> positionNumber(std::string_view v)
{
    // Gives nothing for a number outside 1 to 999 or for trailing text, and leaves the message to
    // the caller. checkFamilyOptions also uses it for the lead count of tab.
    int n = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), n);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size() || n < 1 || n > 999)
        return std::nullopt;
    return n;
}

void setCutLeads(GenRequest& r, std::string_view v)
{
    std::vector<int> cut;
    // The "<=" gives the text after a last comma, or an empty value, one more turn, so "2," and ""
    // are refused. "2,4" reads 2 at index 0 and 4 at index 2, then ends with at = 4.
    for (std::size_t at = 0; at <= v.size();) {
        // find gives npos when no comma is left; min turns that into the end of the text, so the
        // last number is cut like the others.
        const std::size_t comma = std::min(v.find(',', at), v.size());
        const auto n = positionNumber(v.substr(at, comma - at));
        if (!n)
            throw UsageError{
                usage(Message(MessageId::LeadPositionsText, {quoted(v.substr(0, 40))}))};
        cut.push_back(*n);
        at = comma + 1;
    }
    // Replaces the list, so a second --cut-leads does not add to the first. Positions keep the
    // typed order and repeats are not removed.
    r.figureOptions.cutLeads = std::move(cut);
}

void setTabPin(GenRequest& r, std::string_view v)
{
    r.figureOptions.tabPin = positionNumber(v);
    if (!r.figureOptions.tabPin)
        throw UsageError{usage(Message(MessageId::PinNumberText, {quoted(v.substr(0, 40))}))};
}

// clang-format off
constexpr GenOption kOptions[] = {
    {"--family", nullptr, kFamilyOptions.data(), N_("família do encapsulamento"), "soj", setFamily},
    {"--unit", nullptr, "mils|mm", N_("unidade das dimensões A a D (chip, molded, sot e tab: mm sem ela)"),
     "mils", [](GenRequest& r, std::string_view v) { setUnit(r, v); r.unitGiven = true; }},
    {"--angle", nullptr, "0|45", N_("orientação em graus"), "0", setAngle},
    {"--n", "--nx", N_("TEXTO"), N_("número de pinos; colunas em bga e xbga; em sot 3, 5 ou 6; em tab as posições de terminais"), kDefaultPins,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text2 = v; }},
    {"--a", nullptr, N_("TEXTO"), N_("dimensão A entre fileiras opostas"), kDefaultDimensionA,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text3 = v; r.dimensionsGiven = true; }},
    {"--ny", nullptr, N_("TEXTO"), N_("linhas em bga e xbga (a caixa de A)"), kDefaultDimensionA,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text3 = v; }},
    {"--b", nullptr, N_("TEXTO"), N_("comprimento B do pad"), kDefaultLengthB,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text4 = v; r.dimensionsGiven = true; }},
    {"--c", nullptr, N_("TEXTO"), N_("passo C"), kDefaultPitchC,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text5 = v; }},
    {"--d", nullptr, N_("TEXTO"), N_("largura D do pad, ou diâmetro do pad da esfera"), kDefaultWidthD,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text6 = v; r.dimensionsGiven = true; }},
    {"--swell", nullptr, "N", N_("expansão da máscara de solda em mils inteiros"), kDefaultSwellText,
     setSwell},
    {"--output", "-o", N_("CAMINHO|-"), N_("o arquivo .PCB a gravar, ou - para a saída padrão"), nullptr,
     [](GenRequest& r, std::string_view v) { setOutputPath(r.output, "--output", v); }},
    {"--svg", nullptr, N_("CAMINHO"), N_("grava também (ou só) o desenho do footprint em SVG"), nullptr,
     [](GenRequest& r, std::string_view v) { setOutputPath(r.svg, "--svg", v); }},
    {"--kicad", nullptr, N_("CAMINHO"), N_("grava também o footprint do KiCad (.kicad_mod)"), nullptr,
     setKicad},
    {"--kicad-lib", nullptr, N_("PASTA.pretty"),
     N_("grava o footprint do KiCad na biblioteca, com o nome de --name"), nullptr, setKicadLib},
    {"--name", nullptr, N_("NOME"), N_("nome do footprint em --kicad-lib"),
     N_("o padrão da biblioteca do KiCad"),
     [](GenRequest& r, std::string_view v) { setKicadStem("--name", v); r.name = v; }},
    {"--body", nullptr, N_("LxC"), N_("corpo do componente (largura x comprimento) na --unit"),
     N_("estimado pelos pads"), setBody},
    {"--kicad-orientation", nullptr, "ipc|tango", N_("orientação do footprint do KiCad"), "ipc",
     setOrientation},
    {"--datasheet", nullptr, "URL", N_("datasheet, no fim da descrição do footprint"), nullptr,
     [](GenRequest& r, std::string_view v) { setKicadText(r.datasheet, "--datasheet", v); }},
    {"--model", nullptr, N_("CAMINHO"), N_("modelo 3D do footprint do KiCad"), nullptr,
     [](GenRequest& r, std::string_view v) { setKicadText(r.model, "--model", v); }},
    {"--3d", nullptr, nullptr,
     N_("grava o modelo 3D (.step e .wrl) ao lado do footprint do KiCad e o liga a ele"), nullptr,
     [](GenRequest& r, std::string_view) { r.body3d.make = true; }},
    {"--height", nullptr, "MIN:MAX",
     N_("altura A do componente assentado, da placa ao topo, na --unit (modelo 3D; nome em molded)"), nullptr,
     [](GenRequest& r, std::string_view v) {
         setHeight(r.body3d.height, "--height", v, false);
         // The text is kept beside the nominal value because figuresOf needs both ends of the
         // range, which setHeight reduces to one number.
         r.figureOptions.height = v;
     }},
    {"--standoff", nullptr, "MIN:MAX",
     N_("modelo 3D: afastamento A1, da placa à face de baixo do corpo, na --unit"),
     N_("segue o terminal; em bga e xbga a altura da esfera"),
     [](GenRequest& r, std::string_view v) {
         // Zero is allowed here, unlike the other two heights: a body may rest directly on the
         // board.
         setHeight(r.body3d.standoff, "--standoff", v, true);
     }},
    {"--lead-thickness", nullptr, N_("COMPR"), N_("modelo 3D: espessura dos terminais, na --unit"),
     N_("0.15 mm em asa de gaivota e plano, 0.2 mm nos demais"),
     [](GenRequest& r, std::string_view v) {
         setHeight(r.body3d.leadThickness, "--lead-thickness", v, false);
     }},
    {"--model-root", nullptr, "'${VAR}'",
     N_("modelo 3D: liga PASTA.3dshapes/NOME.step por esta raiz em vez do caminho absoluto"), nullptr,
     setModelRoot},
    {"--pdf", nullptr, N_("CAMINHO"), N_("grava também a folha de conferência 1:1 em PDF"), nullptr,
     [](GenRequest& r, std::string_view v) { setOutputPath(r.pdf, "--pdf", v); }},
    {"--paper", nullptr, "a4|letter", N_("papel da folha 1:1"), N_("o do idioma do sistema"), setPaper},
    {"--quiet", "-q", nullptr, N_("não mostra os avisos de projeto"), nullptr,
     [](GenRequest& r, std::string_view) { r.quiet = true; }},
    {"--min-gap", nullptr, N_("COMPR"), N_("menor distância entre cobres de pads, na --unit"), "0.2 mm",
     [](GenRequest& r, std::string_view v) { r.minGap = limitValue("--min-gap", v); }},
    {"--min-web", nullptr, N_("COMPR"), N_("menor faixa de máscara entre aberturas, na --unit"), "0.1 mm",
     [](GenRequest& r, std::string_view v) { r.minWeb = limitValue("--min-web", v); }},
    {"--lead-span", nullptr, "MIN:MAX", N_("IPC-7351B: largura total L sobre os terminais"), nullptr,
     [](GenRequest& r, std::string_view v) { r.calculator.leadSpan = v; }},
    {"--lead-length", nullptr, "MIN:MAX", N_("IPC-7351B: comprimento T do terminal"), nullptr,
     [](GenRequest& r, std::string_view v) { r.calculator.leadLength = v; }},
    {"--lead-width", nullptr, "MIN:MAX", N_("IPC-7351B: largura W do terminal"), nullptr,
     [](GenRequest& r, std::string_view v) { r.calculator.leadWidth = v; }},
    {"--lead-inner-span", nullptr, "MIN:MAX",
     N_("IPC-7351B: vão interno S entre as pontas dos terminais (no lugar de --lead-length)"), nullptr,
     [](GenRequest& r, std::string_view v) { r.calculator.innerSpan = v; }},
    {"--fine-pitch-fillets", nullptr, nullptr,
     N_("IPC-7351B: filete lateral da tabela de passo ≤ 0.625 mm, como a biblioteca do KiCad"), nullptr,
     [](GenRequest& r, std::string_view) { r.calculator.finePitchFillets = true; }},
    {"--ball", nullptr, "D", N_("IPC-7351B: diâmetro nominal da esfera (bga, xbga)"), nullptr,
     [](GenRequest& r, std::string_view v) { r.calculator.ball = v; }},
    {"--ball-kind", nullptr, "collapsible|non-collapsible", N_("IPC-7351B: tipo de esfera"),
     "collapsible", setBallKind},
    {"--density", nullptr, "A|B|C", N_("IPC-7351B: nível de densidade"), "B", setDensity},
    {"--fab-tol", nullptr, "F", N_("IPC-7351B: tolerância de fabricação"), "0.1 mm",
     [](GenRequest& r, std::string_view v) { r.calculator.fabTol = v; }},
    {"--place-tol", nullptr, "P", N_("IPC-7351B: tolerância de montagem"), "0.05 mm",
     [](GenRequest& r, std::string_view v) { r.calculator.placeTol = v; }},
    {"--lead-form", nullptr, "gull-wing|j-lead|no-lead|pullback|flat",
     N_("IPC-7351B: tipo de terminal"), N_("j-lead em soj, gull-wing em qfp"), setLeadForm},
    {"--pullback", nullptr, "D", N_("IPC-7351B: recuo dos terminais desde a borda do corpo"), nullptr,
     [](GenRequest& r, std::string_view v) { r.calculator.pullback = v; }},
    {"--ep", nullptr, N_("LxC"), N_("pad exposto central, na --unit (soj, qfp a 0 graus)"), nullptr,
     setExposedPad},
    {"--ep-paste-grid", nullptr, N_("CxL"), N_("aberturas de pasta do pad exposto no KiCad"),
     N_("1 a cada 1.5 mm de lado"), setPasteGrid},
    {"--ep-paste-coverage", nullptr, N_("FRAÇÃO"), N_("parte do pad exposto coberta de pasta no KiCad"),
     "0.65", setPasteCoverage},
    {"--package", nullptr, N_("NOME"),
     N_("palavra do encapsulamento no nome do footprint (SOIC, QFN; R, C, L, D, Fuse, CP)"),
     N_("segue a família e o terminal"), setPackage},
    {"--size", nullptr, N_("CÓDIGO"), N_("chip: tamanho padrão em polegadas (como 0603)"), nullptr,
     [](GenRequest& r, std::string_view v) { setSizeCode(r.figureOptions.size, v); }},
    {"--size-metric", nullptr, N_("CÓDIGO"), N_("chip: tamanho padrão métrico (como 1608)"), nullptr,
     [](GenRequest& r, std::string_view v) { setSizeCode(r.figureOptions.sizeMetric, v); }},
    {"--pitch", nullptr, N_("COMPR"), N_("sot, tab: passo C dos terminais, na --unit"), N_("o da família"),
     [](GenRequest& r, std::string_view v) { setLength(r.figureOptions.pitch, "--pitch", v); }},
    {"--lead-land", nullptr, NC_("--lead-land", "CxL"), N_("tab: ilha dos terminais do padrão recomendado do datasheet"),
     nullptr,
     [](GenRequest& r, std::string_view v) { setLandSize(r.figureOptions.leadLand, "--lead-land", v); }},
    {"--tab-land", nullptr, NC_("--tab-land", "CxL"), N_("tab: ilha da aba do padrão recomendado do datasheet"), nullptr,
     [](GenRequest& r, std::string_view v) { setLandSize(r.figureOptions.tabLand, "--tab-land", v); }},
    {"--land-length", nullptr, "Z",
     N_("tab: da borda externa das ilhas dos terminais à borda externa da ilha da aba"), nullptr,
     [](GenRequest& r, std::string_view v) { setLength(r.figureOptions.landLength, "--land-length", v); }},
    {"--cut-leads", nullptr, "N[,N…]", N_("tab: posições de terminais cortadas do quadro"), nullptr,
     setCutLeads},
    {"--tab-pin", nullptr, "N", N_("tab: número do pino da aba"),
     N_("a posição cortada, senão o número de posições + 1"), setTabPin},
    {"--tab-overhang", nullptr, N_("COMPR"), N_("tab: quanto a aba passa do corpo"), nullptr,
     [](GenRequest& r, std::string_view v) { setLength(r.figureOptions.tabOverhang, "--tab-overhang", v); }},
    {"--tab-length", nullptr, "MIN:MAX", N_("tab, IPC-7351B: comprimento da parte plana da aba, da ponta para dentro"),
     nullptr, [](GenRequest& r, std::string_view v) { r.figureOptions.tabLength = v; }},
    {"--tab-width", nullptr, "MIN:MAX", N_("tab, IPC-7351B: largura da aba"), nullptr,
     [](GenRequest& r, std::string_view v) { r.figureOptions.tabWidth = v; }},
    {"--show-entries", nullptr, nullptr, N_("mostra na saída padrão as entradas A, B, C e D usadas"),
     nullptr, [](GenRequest& r, std::string_view) { r.showEntries = true; }},
    {"--parts", nullptr, N_("ARQUIVO.yaml"), N_("gera todas as peças de um arquivo de peças"), nullptr,
     [](GenRequest& r, std::string_view v) { r.parts = v; }},
    {"--tango-dir", nullptr, N_("PASTA"), N_("com --parts: o .PCB de cada peça sem --output, nesta pasta"),
     nullptr, [](GenRequest& r, std::string_view v) { r.tangoDir = v; }},
    {"--jobs", "-j", "N", N_("com --parts: peças geradas ao mesmo tempo"), N_("os núcleos da máquina"),
     setJobs},
    {"--no-wait", nullptr, nullptr, N_("com --parts: sai se outra execução grava nas mesmas pastas"),
     N_("espera por ela"), [](GenRequest& r, std::string_view) { r.noWait = true; }},
    {"--report", nullptr, N_("ARQUIVO.html"), N_("com --parts: grava um relatório com a figura de cada peça"),
     nullptr, [](GenRequest& r, std::string_view v) { setOutputPath(r.report, "--report", v); }},
    {"--help", "-h", nullptr, N_("mostra esta ajuda"), nullptr,
     [](GenRequest& r, std::string_view) { r.help = true; }},
    {"--version", nullptr, nullptr, N_("mostra a versão"), nullptr,
     [](GenRequest& r, std::string_view) { r.version = true; }},
};
// clang-format on

bool isGrid(const Job& j) { return ferrolay::isGrid(j.family); }

// Without leads the span is the body: --body must lie within it.
void checkBodyAgainstSpan(const GenRequest& r)
{
    const auto& c = r.calculator;
    // Applies just to a lead form that was typed and has no leads. When the form is left to the
    // family's default, body and span are not compared.
    if (!r.body || !c.leadSpan || !c.leadForm || !ipc::leadFormName(*c.leadForm).noLead)
        return;
    auto colon = c.leadSpan->find(':');
    if (colon == std::string::npos)
        return; // refused on its own
    // The body and the span are both in the typed unit, so they are compared without conversion.
    auto lo = positiveNumber(std::string_view(*c.leadSpan).substr(0, colon));
    auto hi = positiveNumber(std::string_view(*c.leadSpan).substr(colon + 1));
    if (!lo || !hi)
        return;
    // Two rows are measured across the width alone. With a span of 3.9:4.1, a 4x5 body passes for
    // two rows, but for four rows the length is tested too and 5 is refused.
    std::vector<double> across = {r.body->width};
    if (padRowsOf(r.job.family) == 4)
        across.push_back(r.body->length);
    for (const double v : across) {
        if (v < *lo || v > *hi)
            throw UsageError{said(
                "--body %1 não concorda com --lead-span %2: sem terminais, "
                "--lead-span é o corpo (mín:máx)",
                {quoted(std::string_view(r.body->text)), quoted(std::string_view(*c.leadSpan))})};
    }
}

void checkCalculatorUse(const GenRequest& r)
{
    // With none of these options the calculator is not in use and nothing is checked. A single one
    // commits the call to a full set: --density C alone on a soj goes on to be refused for its
    // missing --lead-span.
    const auto& c = r.calculator;
    const bool rows = c.leadSpan || c.leadLength || c.leadWidth || c.leadForm || c.pullback
        || c.innerSpan || c.finePitchFillets;
    const bool balls = c.ball || c.kindGiven;
    if (!rows && !balls && !c.fabTol && !c.placeTol && !c.densityGiven)
        return;
    // An empty optional differs from any value, so --pullback without a --lead-form is refused
    // here too.
    if (c.pullback && c.leadForm != ipc::LeadForm::PullBack)
        throw UsageError{_("--pullback é dos terminais recuados: use-o com --lead-form pullback")};
    // Grids are left out so that their own refusal, further down, gives the reason.
    if (c.leadForm == ipc::LeadForm::PullBack && !c.pullback && !isGrid(r.job))
        throw UsageError{_("--lead-form pullback precisa de --pullback, o recuo dos terminais")};
    // The flag is set by --a, --b and --d but not by --c or --ny: the calculator replaces the
    // first three, while it reads the pitch, and a grid still needs its line count.
    if (r.dimensionsGiven)
        throw UsageError{_("as medidas do componente (IPC-7351B) substituem --a, --b e --d; "
                           "indique umas ou outras")};
    checkBodyAgainstSpan(r);
    if (isGrid(r.job)) {
        // Tested before the general refusal below, because a lead form also counts in "rows" and
        // would otherwise get the message about spans.
        if (c.leadForm && !ipc::takesLeadForm(r.job.family, *c.leadForm))
            throw UsageError{_("--lead-form é de fileiras de pinos: uma grade de esferas não tem "
                               "terminais")};
        if (rows)
            throw UsageError{_("--lead-span, --lead-length, --lead-inner-span, --lead-width e "
                               "--fine-pitch-fillets são de fileiras de pinos; em bga e xbga use "
                               "--ball")};
        // Reached, for instance, by --ball-kind or --density on a grid with no diameter.
        // applyCalculator dereferences the ball without a test when there is no lead span.
        if (!c.ball)
            throw UsageError{_("para bga e xbga a calculadora precisa de --ball")};
        if (c.fabTol || c.placeTol)
            throw UsageError{_("--fab-tol e --place-tol são de fileiras de pinos; em bga e xbga a "
                               "ilha sai da tabela de esferas, sem tolerâncias")};
    } else {
        if (balls)
            throw UsageError{_("--ball e --ball-kind são de bga e xbga; em soj e qfp use "
                               "--lead-span, --lead-length e --lead-width")};
        // The terminal may be given by its length or by the gap between the rows, so one of the
        // two is enough. applyCalculator reads the lead width without testing it, which this makes
        // valid.
        if (!c.leadSpan || !(c.leadLength || c.innerSpan) || !c.leadWidth)
            throw UsageError{_("a calculadora precisa de --lead-span, --lead-length (ou "
                               "--lead-inner-span) e --lead-width")};
    }
}

void checkExposedPadUse(const GenRequest& r)
{
    if (!r.exposedPad) {
        // The paste options shape the opening of an exposed pad and mean nothing without one, so
        // they are refused rather than dropped in silence.
        if (r.pasteGrid || r.pasteCoverage)
            throw UsageError{_("--ep-paste-grid e --ep-paste-coverage são do pad exposto: indique "
                               "--ep")};
        return;
    }
    if (auto why = exposedPadRefusal(isGrid(r.job), r.job.turned))
        throw UsageError{"--ep: " + i18n::text(*why)};
    // The test needs the entries as the run will read them, not the numbers of --ep, so the state
    // and the values are built here in the same way.
    const FootprintState s = stateFor(r.job);
    // The last two arguments say whether a drawing output and whether a KiCad output was asked
    // for, so the answer can depend on the kind of file being written.
    if (auto why = vanishingExposedPad(s, readEntries(s, r.job.entries), r.output || r.svg || r.pdf,
                                       r.kicad || r.kicadLib))
        throw UsageError{"--ep: " + i18n::text(*why)};
}

void checkBody3dUse(const GenRequest& r)
{
    const auto& b = r.body3d;
    if (!b.make) {
        // Runs for families with a record. Those without one take --height with no --3d, because
        // figuresOf uses it as one of their figures.
        if (b.height || b.standoff || b.leadThickness || b.modelRoot)
            throw UsageError{
                _("--height, --standoff, --lead-thickness e --model-root são do modelo "
                  "3D: indique --3d")};
        return;
    }
    if (!b.height)
        throw UsageError{_("--3d precisa de --height, a altura A do componente assentado")};
    if (r.model)
        throw UsageError{_("--3d grava e liga o seu próprio modelo; --model liga um modelo feito "
                           "fora: indique um ou outro")};
    // writeFiles names the model after the library file or after *r.kicad, which it dereferences
    // untested; this check ensures that one of them exists.
    if (!r.kicad && !r.kicadLib)
        throw UsageError{_("--3d grava o modelo ao lado do footprint do KiCad: indique --kicad ou "
                           "--kicad-lib")};
}

// Gives each family its own bit, so a set of families fits in one unsigned. The enum's values must
// stay below the number of bits in it.
constexpr unsigned familyBit(Family f) { return 1u << static_cast<unsigned>(f); }
constexpr unsigned kRecordFamilies = familyBit(Family::Soj) | familyBit(Family::Qfp)
    | familyBit(Family::Bga) | familyBit(Family::Xbga);

// The options that only some families take; the others refuse them by name.
struct FamilyOption {
    // Must be the main name of the row in kOptions, not its alias, since it is compared with the
    // names that parseArguments records.
    const char* option;
    // Mask made with familyBit; a family whose bit is missing refuses the option.
    unsigned families;
};

// clang-format off
constexpr FamilyOption kFamilyOptionsTaken[] = {
    {"--a", kRecordFamilies}, {"--ny", kRecordFamilies}, {"--b", kRecordFamilies},
    {"--c", kRecordFamilies}, {"--d", kRecordFamilies}, {"--swell", kRecordFamilies},
    {"--angle", kRecordFamilies}, {"--ep", kRecordFamilies}, {"--ep-paste-grid", kRecordFamilies},
    {"--ep-paste-coverage", kRecordFamilies}, {"--ball", kRecordFamilies},
    {"--ball-kind", kRecordFamilies}, {"--lead-form", kRecordFamilies},
    {"--pullback", kRecordFamilies}, {"--fine-pitch-fillets", kRecordFamilies},
    {"--show-entries", kRecordFamilies}, {"--kicad-orientation", kRecordFamilies},
    {"--3d", kRecordFamilies}, {"--standoff", kRecordFamilies},
    {"--lead-thickness", kRecordFamilies}, {"--model-root", kRecordFamilies},
    {"--size", familyBit(Family::Chip)}, {"--size-metric", familyBit(Family::Chip)},
    {"--pitch", familyBit(Family::Sot) | familyBit(Family::Tab)},
    {"--lead-land", familyBit(Family::Tab)}, {"--tab-land", familyBit(Family::Tab)},
    {"--land-length", familyBit(Family::Tab)}, {"--cut-leads", familyBit(Family::Tab)},
    {"--tab-pin", familyBit(Family::Tab)}, {"--tab-overhang", familyBit(Family::Tab)},
    {"--tab-length", familyBit(Family::Tab)}, {"--tab-width", familyBit(Family::Tab)},
};
// clang-format on

Message familiesOf(unsigned families)
{
    // Collected in the order of kFamilies, so a message lists the families the same way whatever
    // order the mask was written in.
    std::vector<Message> names;
    for (const FamilyRow& f : kFamilies)
        if (families & familyBit(f.family))
            names.push_back(f.option);
    return listed(std::move(names));
}

void checkFamilyOptions(const GenRequest& r, const std::vector<std::string>& given)
{
    const Family family = r.job.family;
    // An option missing from the table is open to every family. With several unfit options, the
    // first in the table is reported, not the first typed.
    for (const FamilyOption& o : kFamilyOptionsTaken)
        if (!(o.families & familyBit(family))
            && std::find(given.begin(), given.end(), o.option) != given.end())
            throw UsageError{
                usage(Message(MessageId::OptionOfFamilies,
                              {o.option, familiesOf(o.families), familyRow(family).option}))};
    // The record families read the pin count later as entry text, so the limits below are not for
    // them.
    if (hasRecord(family))
        return;
    // Without --n the entry still holds the default pin text, which need not suit these families,
    // so just a typed count is tested.
    const bool countGiven = std::find(given.begin(), given.end(), "--n") != given.end();
    const std::string& n = r.job.entries.Text2;
    if (countGiven && (family == Family::Chip || family == Family::Molded))
        throw UsageError{
            usage(Message(MessageId::TwoTerminalPinCount, {familyRow(family).option}))};
    // Compared as text, so "03" is refused although it reads as 3. figuresOf can then convert the
    // count without testing it.
    if (countGiven && family == Family::Sot && n != "3" && n != "5" && n != "6")
        throw UsageError{usage(Message(MessageId::SotPinCount, {quoted(std::string_view(n))}))};
    if (countGiven && family == Family::Tab) {
        const auto leads = positionNumber(n);
        if (!leads || *leads < 2 || *leads > 16)
            throw UsageError{
                usage(Message(MessageId::TabLeadCount, {quoted(std::string_view(n))}))};
    }
}

// "MIN:MAX" as a span in millimetres; a height may be one value, as --3d takes it.
ipc::Span spanOf(const std::string& text, const ipc::FieldName& field, double unit,
                 bool oneValue = false)
{
    ipc::Span s;
    // "1.1" gives a span with both ends at 1.1, while "1.0:1.2" goes through readSpan. Without
    // oneValue, text with no colon is left to readSpan.
    if (oneValue && text.find(':') == std::string::npos)
        s.min = s.max = ipc::readNumber(text, field.caption);
    else
        s = ipc::readSpan(text, field.caption);
    // Scaled after reading: with --unit mils, "100:200" becomes 2.54 to 5.08 mm.
    return {s.min * unit, s.max * unit};
}

// The figures of a family without a record, in millimetres.
LandFigures figuresOf(const GenRequest& r)
{
    const double unit = r.job.millimetres ? 1.0 : kMmPerMil;
    const auto& c = r.calculator;
    const auto& o = r.figureOptions;
    LandFigures f;
    // A reference into f, so what is written to d below is part of the result.
    ipc::CalculatorInputs& d = f.datasheet;
    // The family's defaults go in first and the typed values replace them one by one. Moved
    // further down, this would wipe out what the user gave.
    d = ipc::defaultInputs(r.job.family);
    // Once the defaults are in, a typed span looks like a default one; these three flags keep the
    // difference.
    f.leadSpanGiven = c.leadSpan.has_value();
    f.terminalGiven = c.leadLength.has_value();
    f.leadWidthGiven = c.leadWidth.has_value();
    if (c.leadSpan)
        d.leadSpan = spanOf(*c.leadSpan, ipc::kLeadSpanField, unit);
    if (c.leadLength)
        d.terminalLength = spanOf(*c.leadLength, ipc::kTerminalLengthField, unit);
    if (c.innerSpan)
        d.innerSpan = spanOf(*c.innerSpan, ipc::kInnerSpanField, unit);
    if (c.leadWidth)
        d.leadWidth = spanOf(*c.leadWidth, ipc::kLeadWidthField, unit);
    // setLength has already checked this as a positive number, so it needs scaling but no reading.
    if (o.pitch)
        d.pitch = *o.pitch * unit;
    d.level = c.density;
    if (c.fabTol)
        d.fabricationTolerance = ipc::readNumber(*c.fabTol, ipc::kFabricationField.caption) * unit;
    if (c.placeTol)
        d.placementTolerance = ipc::readNumber(*c.placeTol, ipc::kPlacementField.caption) * unit;
    // The caption and option are given here so that a height that cannot be read is reported under
    // its own name.
    if (o.height)
        d.height = spanOf(*o.height, {N_("Altura A"), "--height"}, unit, true);
    f.size = o.size.value_or("");
    f.sizeMetric = o.sizeMetric.value_or("");
    const bool counted = r.job.family == Family::Sot || r.job.family == Family::Tab;
    f.leads
        = counted ? (r.job.entries.Text2 == kDefaultPins ? 3 : std::stoi(r.job.entries.Text2)) : 2;
    f.cutLeads = o.cutLeads;
    f.tabPin = o.tabPin;
    // A land that was not typed stays empty and does not become a size of zero.
    auto inMm = [&](const std::optional<TypedSize>& t) -> std::optional<BodySize> {
        if (!t)
            return std::nullopt;
        return BodySize{t->width * unit, t->length * unit};
    };
    f.leadLand = inMm(o.leadLand);
    f.tabLand = inMm(o.tabLand);
    if (o.landLength)
        f.landLength = *o.landLength * unit;
    if (o.tabOverhang)
        f.tabOverhang = *o.tabOverhang * unit;
    if (o.tabLength)
        f.tabLength = spanOf(*o.tabLength, ipc::kTabLengthField, unit);
    if (o.tabWidth)
        f.tabWidth = spanOf(*o.tabWidth, ipc::kTabWidthField, unit);
    f.name = r.name.value_or("");
    f.package = r.package.value_or("");
    return f;
}

} // namespace

PartDescription describePart(const GenRequest& r, const FootprintState& s, const EntryValues& e)
{
    const double unit = r.job.millimetres ? 1.0 : kMmPerMil;
    if (r.figures) {
        // The figures are already in millimetres, so the part is marked so even when the user
        // typed mils. The body and the height are not among the converted figures and are scaled
        // here.
        PartDescription part;
        part.family = r.job.family;
        part.millimetres = true;
        part.unitMm = 1;
        if (r.body)
            part.body = BodySize{r.body->width * unit, r.body->length * unit};
        // A height that was not given becomes zero, so zero has to be read as unknown further on.
        part.height = r.body3d.height.value_or(0) * unit;
        part.density = r.calculator.density;
        part.package = r.package.value_or("");
        part.figures = r.figures;
        return part;
    }
    // This is the overload that takes the state and the entries; what they cannot tell is added
    // from the request below.
    PartDescription part = describePart(s, e);
    if (r.body)
        part.body = BodySize{r.body->width * unit, r.body->length * unit};
    part.height = r.body3d.height.value_or(0) * unit;
    part.standoff = r.body3d.standoff.value_or(0) * unit;
    // Filled in by applyCalculator, which therefore has to run on the request before this does;
    // otherwise it is empty.
    part.calculated = r.calculated;
    part.density = r.calculator.density;
    // The grid may stay empty, while the coverage falls back to its default.
    part.paste = {r.pasteGrid, r.pasteCoverage.value_or(kDefaultPasteCoverage)};
    part.leadForm = r.calculator.leadForm;
    part.package = r.package.value_or("");
    return part;
}

// A calculator input that was never given reads as none.
bool GenRequest::usesCalculator() const
{
    const auto& c = calculator;
    // Tolerances, density or a lead form alone do not count. For families with a record,
    // checkCalculatorUse has already refused them without the component's measures.
    return c.leadSpan || c.leadLength || c.leadWidth || c.ball;
}

bool takesPath(const GenOption& o)
{
    // Judged by the untranslated placeholder of the table: "CAMINHO|-", "PASTA.pretty" and
    // "ARQUIVO.yaml" match by their first word. Rewording a placeholder there changes the answer
    // here. Flags have none and give false.
    const std::string_view v = o.valueName ? o.valueName : "";
    return v.starts_with("CAMINHO") || v.starts_with("PASTA") || v.starts_with("ARQUIVO")
        || v.starts_with("DIR");
}

const GenOption* optionNamed(std::string_view name)
{
    // The pointer goes into a static table, so it stays valid for the whole run; an unknown name
    // gives null, which the caller must test.
    for (const GenOption& o : kOptions)
        if (name == o.name || (o.alias && name == o.alias))
            return &o;
    return nullptr;
}

namespace {

// What a value looks like in the help, in the run's language; one option
// can give a shared name ("CxL") a reading of its own.
std::string valueText(const GenOption& o) { return i18n::translatedIn(o.name, o.valueName); }

} // namespace

namespace {

// What a batch call may say besides the file: the rest goes in the file.
constexpr std::string_view kBatchOptions[]
    = {"--parts", "--tango-dir", "--jobs", "--report", "--quiet", "--kicad-lib", "--no-wait"};

std::string signature(const GenOption& o)
{
    std::string s = o.name;
    if (o.alias)
        s += std::string(", ") + o.alias;
    if (o.valueName)
        s += std::string(" ") + valueText(o);
    return s;
}

} // namespace

GenRequest parseArguments(std::span<const std::string> args)
{
    GenRequest r;
    // Names as the table spells them, kept for the checks that ask whether an option was typed at
    // all, which a stored value equal to its default cannot tell.
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Splits at the first "=", so "--model=a=b" has the value "a=b". Short names are not
        // split: "-o=x" is looked up whole and refused as unknown.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            // "--svg=" holds an empty value, which is not the same as none: the next argument is
            // not taken and the setter refuses the empty path.
            value = arg.substr(eq + 1);
        }
        const GenOption* o = optionNamed(name);
        if (!o)
            throw UsageError{said("opção desconhecida %1", {quoted(arg)})};
        // The table's name is recorded, not the typed one, so "--nx" counts as "--n" in the later
        // checks.
        given.push_back(o->name);
        if (!o->valueName) {
            if (value)
                throw UsageError{said("a opção %1 não leva valor", {std::string(name)})};
            o->apply(r, {});
            continue;
        }
        if (!value) {
            if (i + 1 >= args.size())
                throw UsageError{said("a opção %1 precisa de um valor", {std::string(name)})};
            // The next argument is taken whatever it looks like, which lets "-o -" and "--swell
            // -5" work. Advancing i keeps it from being read again as an option.
            value = args[++i];
        }
        // Setters overwrite, so when an option is repeated the last value stands.
        o->apply(r, *value);
    }
    // Skips the checks between options, so --help works with an incomplete call. The arguments
    // themselves have all been read by now, and a bad one has already been refused.
    if (r.help || r.version)
        return r;
    if (r.parts) {
        // Looks at what was typed, so an option set to its default value is refused as well.
        for (const std::string& name : given)
            if (std::find(std::begin(kBatchOptions), std::end(kBatchOptions), name)
                == std::end(kBatchOptions))
                throw UsageError{said(
                    "com --parts, %1 vai no arquivo de peças (em defaults: ou na peça)", {name})};
        // Returns before the family checks, since a batch describes no part of its own; each
        // part's arguments are parsed by a later call.
        return r;
    }
    if (r.tangoDir || r.jobs || r.report || r.noWait)
        throw UsageError{_("--tango-dir, --jobs, --report e --no-wait só valem com --parts")};
    // Has to come before figuresOf, which converts the pin count trusting the limits set here.
    checkFamilyOptions(r, given);
    if (hasRecord(r.job.family)) {
        checkExposedPadUse(r);
        checkCalculatorUse(r);
        checkBody3dUse(r);
    } else {
        // Datasheets give these parts in millimetres.
        if (!r.unitGiven)
            r.job.millimetres = true;
        try {
            // Built last, from values that passed their own checks. From here on, r.figures being
            // set is what marks a family without a record for applyCalculator, describePart and
            // writeFiles.
            r.figures = figuresOf(r);
        } catch (const RunError& e) {
            // readSpan and readNumber report bad text as a RunError. Here that is a fault of the
            // call, so it is turned into a UsageError, which the caller answers with status 2.
            throw UsageError{i18n::text(e.message())};
        }
    }
    // --show-entries counts as an output by itself, so a call may print the entries and write no
    // file.
    if (!r.output && !r.svg && !r.pdf && !r.kicad && !r.kicadLib && !r.showEntries)
        throw UsageError{
            _("indique --output, --svg, --kicad, --kicad-lib, --pdf ou --show-entries")};
    if (r.name && !r.kicadLib)
        throw UsageError{_("--name é o nome do footprint em --kicad-lib; com --kicad o nome é o do "
                           "arquivo")};
    // An output that was not given is an empty optional and does not equal "-", so this refuses
    // just the two together.
    if (r.showEntries && r.output == "-")
        throw UsageError{_("--show-entries e --output - iriam ambos para a saída padrão")};
    return r;
}

std::string usageText()
{
    std::string s = _("uso: ferrolay-gen");
    // The options wrap under the first, below the program's name.
    const std::size_t indent = s.size();
    // The indent is measured on the translated text: "uso: ferrolay-gen" gives 17, and another
    // language gives its own. Sizes here are in bytes, so an accented letter counts as two.
    std::size_t column = indent;
    for (const GenOption& o : kOptions) {
        std::string item = std::string(" [") + o.name
            + (o.valueName ? std::string(" ") + valueText(o) : "") + "]";
        // An item that would pass 79 goes whole to a new line. It keeps its leading space, so it
        // lines up under the first option.
        if (column + item.size() > 79) {
            s += "\n" + std::string(indent, ' ');
            column = indent;
        }
        s += item;
        column += item.size();
    }
    return s
        + _("\n       (ao menos uma de --output, --svg, --kicad, --kicad-lib, --pdf\n        e "
            "--show-entries; ou --parts)\n");
}

std::string helpText()
{
    std::string s = usageText()
        + _("\nGrava o padrão de pads de um componente de montagem em superfície\n"
            "como arquivo ASCII do Tango-PCB PLUS.\n\n");
    for (const GenOption& o : kOptions) {
        std::string line = "  " + signature(o);
        // Help texts start at column 30, or two spaces after a longer signature. "  --unit
        // mils|mm" is 16 long and is padded with 14 spaces.
        line.resize(std::max<std::size_t>(line.size() + 2, 30), ' ');
        // The table holds text that N_ only marks for translation; the lookup happens here, in the
        // language of the run.
        line += _(o.help);
        if (o.defaultText)
            line += said(" (padrão: %1)", {_(o.defaultText)});
        s += line + "\n";
    }
    s += _("\nTEXTO é lido como a janela lê suas caixas: o número do início, com \".\"\n"
           "como ponto decimal (\"12,5\" é 12). Saída: 0 gravado, 1 a geração falhou\n"
           "(nada é gravado), 2 erro de uso. Os avisos de projeto não mudam a saída.\n");
    return s;
}

namespace {

// Text for roff: backslashes and hyphens escaped, no line starting a request.
std::string roff(std::string_view text)
{
    std::string out;
    // Done in a single pass over the source, so the backslashes it adds are not escaped a second
    // time.
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // roff takes a line beginning with a dot or an apostrophe as a request. The inserted escape
    // prints nothing but keeps the line as text.
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

} // namespace

std::string manOptions()
{
    std::string s;
    for (const GenOption& o : kOptions) {
        // In roff the line after .TP is the tag and the next one starts its indented text, so the
        // names, alias and value have to stay on one line.
        s += ".TP\n\\fB" + roff(o.name) + "\\fR";
        // The pieces are escaped one by one and the font changes are added outside roff(), which
        // would otherwise escape their backslashes too.
        if (o.alias)
            s += ", \\fB" + roff(o.alias) + "\\fR";
        if (o.valueName)
            s += " \\fI" + roff(valueText(o)) + "\\fR";
        s += "\n" + roff(_(o.help));
        if (o.defaultText)
            s += said(" (padrão: %1)", {roff(_(o.defaultText))});
        // The full stop closes the help text on the same line, so roff does not take it for a
        // request.
        s += ".\n";
    }
    return s;
}

} // namespace ferrolay::cli
