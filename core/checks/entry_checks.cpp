#include "entry_checks.h"

#include "core/record/conversions.h"

#include <cmath>
#include <exception>
#include <string>
#include <string_view>

namespace ferrolay {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the entry reading stops, by the same steps as `entryValue`: blanks
// anywhere, a sign, digits and one point.
struct Reading {
    std::size_t end = 0; // first character the reading did not take
    bool digits = false;
};

Reading readingOf(std::string_view text)
{
    Reading r;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    skip();
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    bool point = false;
    for (;;) {
        skip();
        if (i >= text.size())
            break;
        if (isDigit(text[i]))
            r.digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
        ++i;
    }
    r.end = r.digits ? i : 0;
    return r;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

enum class Rounding { None, Count, WholeMils };

struct EntryRule {
    std::uint8_t box;
    const char* caption;
    Rounding rounding;
    // What a negative value does to the part, for the entries whose sign
    // mirrors it rather than failing the run.
    const char* whenNegative = nullptr;
};

class EntryChecker {
public:
    EntryChecker(const FootprintState& s, std::vector<Finding>& out)
        : unit_(s.Unit), mm_(s.Unit != 1), out_(out)
    {
    }

    void check(const std::string& text, const EntryRule& rule)
    {
        const std::string caption = rule.caption;
        const std::string_view typed = trimmed(text);
        if (typed.empty()) {
            add(rule.box, caption + " está vazio e foi lido como 0.");
            return;
        }
        double v = 0;
        try {
            v = entryValue(text, rule.caption);
        } catch (const std::exception&) {
            return; // the run fails and says so itself
        }
        const Reading r = readingOf(text);
        const std::string quoted = "\"" + std::string(typed) + "\"";
        if (!r.digits) {
            add(rule.box, caption + ": " + quoted + " não começa com um número e foi lido como 0.");
            return;
        }
        const std::string_view rest = trimmed(std::string_view(text).substr(r.end));
        if (!rest.empty())
            add(rule.box,
                caption + ": " + quoted + " foi lido como " + plainNumber(v, 6) + "; o texto \""
                    + std::string(rest) + "\" depois do número foi ignorado.");
        if (rule.whenNegative && v < 0)
            mirrored(rule);
        if (rule.rounding == Rounding::Count)
            count(v, caption, rule.box);
        else if (rule.rounding == Rounding::WholeMils)
            wholeMil(v, caption, rule.box);
    }

private:
    void add(std::uint8_t box, std::string message)
    {
        Finding f;
        f.kind = CheckKind::Entry;
        f.count = 1;
        f.entry = box;
        f.message = std::move(message);
        out_.push_back(std::move(f));
    }

    void mirrored(const EntryRule& rule)
    {
        add(rule.box, std::string(rule.caption) + " " + rule.whenNegative);
        out_.back().kind = CheckKind::Mirrored;
    }

    void count(double v, const std::string& caption, std::uint8_t box)
    {
        const double r = std::nearbyint(v);
        if (r != v && std::fabs(v) <= 32767)
            add(box,
                caption + ": " + plainNumber(v, 6) + " foi arredondado para " + plainNumber(r, 0)
                    + ".");
    }

    void wholeMil(double v, const std::string& caption, std::uint8_t box)
    {
        const double exact = v * unit_;
        if (!std::isfinite(exact) || exact == 0)
            return;
        const double written = wholeMils(exact);
        const double change = (written - exact) / std::fabs(exact);
        if (std::fabs(change) <= 0.01)
            return;
        const LengthUnit shown = mm_ ? LengthUnit::Millimetres : LengthUnit::Mils;
        std::string text = caption + ": " + plainNumber(v, 6)
            + (mm_ ? " mm" : (v == 1 ? " mil" : " mils")) + " foi escrito como "
            + shownLength(written, LengthUnit::Mils, LengthUnit::Mils);
        if (mm_)
            text += " (" + shownLength(written, LengthUnit::Mils, shown) + ")";
        text += ", " + plainNumber(std::fabs(change) * 100, 1) + " % a "
            + (change > 0 ? "mais" : "menos")
            + " (arredondamento para milésimos de polegada inteiros).";
        add(box, std::move(text));
    }

    double unit_;
    bool mm_;
    std::vector<Finding>& out_;
};

} // namespace

std::vector<Finding> entryFindings(const FootprintState& s, const EntryTexts& e,
                                   bool padsInWholeMils)
{
    const Rounding pads = padsInWholeMils ? Rounding::WholeMils : Rounding::None;
    std::vector<Finding> out;
    EntryChecker c(s, out);
    if (s.bga == 1) {
        c.check(e.Text2, {2, "No. Colunas Nx", Rounding::Count});
        c.check(e.Text3, {3, "No. Linhas  Ny", Rounding::Count});
        c.check(e.Text5,
                {5, "Passo  C", Rounding::None,
                 "negativo: a grade sai espelhada e a bola A1 muda de canto."});
        c.check(e.Text6, {6, "Largura  D", Rounding::None});
        return out;
    }
    c.check(e.Text2, {2, "No. Pinos", Rounding::Count});
    c.check(e.Text3,
            {3, "Dimensão  A", Rounding::None,
             "negativa: as fileiras trocam de lado e a ordem dos pinos muda."});
    c.check(e.Text4, {4, "Comprimento  B", pads});
    c.check(e.Text5,
            {5, "Passo  C", Rounding::None,
             "negativo: cada fileira é percorrida ao contrário e a ordem dos pinos muda."});
    c.check(e.Text6, {6, "Largura  D", pads});
    if (s.angle == 1 && e.Text7)
        c.check(*e.Text7, {7, "Swell Masc. Solda", Rounding::WholeMils});
    return out;
}

} // namespace ferrolay
