#include "gen_options.h"

#include "core/entry_texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace ferrolay::cli {

namespace {

std::string quoted(std::string_view v) { return "'" + std::string(v) + "'"; }

std::optional<i16> wholeNumber(std::string_view text)
{
    i16 v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

void setFamily(GenRequest& r, std::string_view v)
{
    auto f = familyNamed(v);
    if (!f)
        throw UsageError{"família desconhecida " + quoted(v) + " (soj, qfp, bga ou xbga)"};
    r.job.family = *f;
}

void setUnit(GenRequest& r, std::string_view v)
{
    if (v != "mils" && v != "mm")
        throw UsageError{"unidade desconhecida " + quoted(v) + " (mils ou mm)"};
    r.job.millimetres = v == "mm";
}

void setAngle(GenRequest& r, std::string_view v)
{
    if (v != "0" && v != "45")
        throw UsageError{"o ângulo deve ser 0 ou 45, não " + quoted(v)};
    r.job.turned = v == "45";
}

void setPaper(GenRequest& r, std::string_view v)
{
    r.paper = paperNamed(v);
    if (!r.paper)
        throw UsageError{"papel desconhecido " + quoted(v) + " (a4 ou letter)"};
}

void setSwell(GenRequest& r, std::string_view v)
{
    auto n = wholeNumber(v);
    if (!n)
        throw UsageError{"o swell deve ser um número inteiro de mils de -32768 a 32767, não "
                         + quoted(v)};
    r.job.swell = *n;
}

// clang-format off
constexpr std::array<GenOption, 15> kOptions = {{
    {"--family", nullptr, "soj|qfp|bga|xbga", "família do encapsulamento", "soj", setFamily},
    {"--unit", nullptr, "mils|mm", "unidade das dimensões A a D", "mils", setUnit},
    {"--angle", nullptr, "0|45", "orientação em graus", "0", setAngle},
    {"--n", "--nx", "TEXTO", "número de pinos; colunas em bga e xbga", kDefaultPins,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text2 = v; }},
    {"--a", "--ny", "TEXTO", "dimensão A; linhas em bga e xbga", kDefaultDimensionA,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text3 = v; }},
    {"--b", nullptr, "TEXTO", "comprimento B do pad", kDefaultLengthB,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text4 = v; }},
    {"--c", nullptr, "TEXTO", "passo C", kDefaultPitchC,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text5 = v; }},
    {"--d", nullptr, "TEXTO", "largura D do pad, ou diâmetro do pad da esfera", kDefaultWidthD,
     [](GenRequest& r, std::string_view v) { r.job.entries.Text6 = v; }},
    {"--swell", nullptr, "N", "expansão da máscara de solda em mils inteiros", kDefaultSwellText,
     setSwell},
    {"--output", "-o", "CAMINHO|-", "o arquivo .PCB a gravar, ou - para a saída padrão", nullptr,
     [](GenRequest& r, std::string_view v) { r.output = v; }},
    {"--svg", nullptr, "CAMINHO", "grava também (ou só) o desenho do footprint em SVG", nullptr,
     [](GenRequest& r, std::string_view v) { r.svg = v; }},
    {"--pdf", nullptr, "CAMINHO", "grava também a folha de conferência 1:1 em PDF", nullptr,
     [](GenRequest& r, std::string_view v) { r.pdf = v; }},
    {"--paper", nullptr, "a4|letter", "papel da folha 1:1", "o do idioma do sistema", setPaper},
    {"--help", "-h", nullptr, "mostra esta ajuda", nullptr,
     [](GenRequest& r, std::string_view) { r.help = true; }},
    {"--version", nullptr, nullptr, "mostra a versão", nullptr,
     [](GenRequest& r, std::string_view) { r.version = true; }},
}};
// clang-format on

const GenOption* optionNamed(std::string_view name)
{
    for (const GenOption& o : kOptions)
        if (name == o.name || (o.alias && name == o.alias))
            return &o;
    return nullptr;
}

std::string signature(const GenOption& o)
{
    std::string s = o.name;
    if (o.alias)
        s += std::string(", ") + o.alias;
    if (o.valueName)
        s += std::string(" ") + o.valueName;
    return s;
}

} // namespace

GenRequest parseArguments(std::span<const std::string> args)
{
    GenRequest r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const GenOption* o = optionNamed(name);
        if (!o)
            throw UsageError{"opção desconhecida " + quoted(arg)};
        if (!o->valueName) {
            if (value)
                throw UsageError{"a opção " + std::string(name) + " não leva valor"};
            o->apply(r, {});
            continue;
        }
        if (!value) {
            if (i + 1 >= args.size())
                throw UsageError{"a opção " + std::string(name) + " precisa de um valor"};
            value = args[++i];
        }
        o->apply(r, *value);
    }
    if (r.help || r.version)
        return r;
    if (!r.output && !r.svg && !r.pdf)
        throw UsageError{"indique --output, --svg ou --pdf"};
    return r;
}

std::string usageText()
{
    std::string s = "uso: ferrolay-gen";
    std::size_t column = s.size();
    for (const GenOption& o : kOptions) {
        std::string item = std::string(" [") + o.name
            + (o.valueName ? std::string(" ") + o.valueName : "") + "]";
        if (column + item.size() > 79) {
            s += "\n                 ";
            column = 17;
        }
        s += item;
        column += item.size();
    }
    return s + "\n       (ao menos uma de --output, --svg e --pdf)\n";
}

std::string helpText()
{
    std::string s = usageText()
        + "\nGrava o padrão de pads de um componente de montagem em superfície\n"
          "como arquivo ASCII do Tango-PCB PLUS.\n\n";
    for (const GenOption& o : kOptions) {
        std::string line = "  " + signature(o);
        line.resize(std::max<std::size_t>(line.size() + 2, 30), ' ');
        line += o.help;
        if (o.defaultText)
            line += std::string(" (padrão: ") + o.defaultText + ")";
        s += line + "\n";
    }
    s += "\nTEXTO é lido como a janela lê suas caixas: o número do início, com \".\"\n"
         "como ponto decimal (\"12,5\" é 12). Saída: 0 gravado, 1 a geração falhou\n"
         "(nada é gravado), 2 erro de uso. Os avisos de projeto não mudam a saída.\n";
    return s;
}

} // namespace ferrolay::cli
