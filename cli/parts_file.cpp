#include "parts_file.h"

#include "side_by_side.h"

#include "gen_options.h"

#include "core/record/message_quote.h"
#include "core/save/errno_text.h"
#include "i18n/language.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrolay::cli {

using i18n::_;
using i18n::said;

namespace {

// Options that steer a batch or the program itself, never one part.
constexpr std::string_view kNotForAPart[]
    = {"--parts", "--tango-dir", "--jobs", "--no-wait", "--report", "--help", "--version"};

[[noreturn]] void refuse(const std::string& path, const YAML::Mark& at, const std::string& what)
{
    // A node made up by the library (no such key at all) has no place.
    throw UsageError{placeOf(path, std::max(at.line, 0) + 1, std::max(at.column, 0) + 1) + what};
}

std::string inQuotes(std::string_view v) { return "'" + messageExcerpt(v) + "'"; }

std::string shownFile(const std::string& path)
{
    return said("o arquivo de peças \"%1\"", {messageExcerpt(path, kPathCharacters)});
}

// A file's contents are one thing a name can stand for; the rest would
// block (a FIFO), never end (/dev/zero) or mean nothing.
const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return N_("uma pasta");
    if (S_ISFIFO(mode))
        return N_("um FIFO (pipe nomeado)");
    if (S_ISCHR(mode))
        return N_("um dispositivo de caracteres");
    if (S_ISBLK(mode))
        return N_("um dispositivo de blocos");
    if (S_ISSOCK(mode))
        return N_("um soquete");
    return nullptr;
}

std::string megabytes(unsigned long long bytes)
{
    const unsigned long long tenths = bytes * 10 / (1u << 20);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

std::string unreadable(const std::string& file, int err)
{
    return said("%1 não pode ser lido: %2", {file, i18n::text(errnoMessage(err))});
}

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

// The whole file, opened without waiting for anything and read no further
// than the limit.
std::string readBounded(const std::string& path)
{
    const std::string file = shownFile(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && kindOf(st.st_mode))
            throw UsageError{said("%1 é %2, não um arquivo", {file, _(kindOf(st.st_mode))})};
        if (err == ENOENT)
            throw UsageError{said("%1 não existe", {file})};
        if (err == EACCES || err == EPERM)
            throw UsageError{said("%1 não pode ser lido: sem permissão de leitura", {file})};
        throw UsageError{unreadable(file, err)};
    }
    const Descriptor closing{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw UsageError{unreadable(file, errno)};
    if (const char* kind = kindOf(st.st_mode))
        throw UsageError{said("%1 é %2, não um arquivo", {file, _(kind)})};
    const auto tooLarge = [&](unsigned long long size) {
        return UsageError{said("%1 tem %2, mais que o limite de %3",
                               {file, megabytes(size), megabytes(kPartsFileLimit)})};
    };
    if (static_cast<unsigned long long>(st.st_size) > kPartsFileLimit)
        throw tooLarge(static_cast<unsigned long long>(st.st_size));
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == text.size()) {
            if (text.size() > kPartsFileLimit)
                throw tooLarge(text.size()); // it grew while being read
            text.resize(std::min(text.size() * 2 + 4096, kPartsFileLimit + 1));
        }
        const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw UsageError{unreadable(file, errno)};
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    text.resize(have);
    return text;
}

// NUL bytes and text that is not UTF-8 are found in the raw file, where
// the place is exact, before the library sees them.
void checkBytes(const std::string& path, const std::string& text)
{
    const std::size_t nul = text.find('\0');
    const std::size_t bad = std::min(nul, invalidUtf8At(text));
    if (bad == std::string::npos)
        return;
    const std::size_t lineStart = bad == 0 ? 0 : text.rfind('\n', bad - 1) + 1;
    const int line = static_cast<int>(std::count(text.begin(), text.begin() + bad, '\n')) + 1;
    int column = 1;
    for (std::size_t i = lineStart; i < bad; ++i)
        column += (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80;
    const std::size_t from = std::max(lineStart, bad >= 12 ? bad - 12 : 0);
    const std::size_t lineEnd = std::min(text.find('\n', bad), from + 120);
    const std::string excerpt
        = "\"" + messageExcerpt(std::string_view(text).substr(from, lineEnd - from), 30) + "\"";
    throw UsageError{
        placeOf(path, line, column)
        + (bad == nul ? said("byte nulo no arquivo de peças: %1", {excerpt})
                      : said("o arquivo de peças não é UTF-8: %1; grave-o em UTF-8", {excerpt}))};
}

// What an escape in a quoted value makes ("\0", a lone surrogate) is
// checked after the library.
void checkScalar(const std::string& path, const YAML::Node& node, const std::string& what)
{
    const std::string& s = node.Scalar();
    if (s.find('\0') != std::string::npos)
        refuse(path, node.Mark(),
               said("%1 tem um byte nulo, que nenhum arquivo guarda: \"%2\"",
                    {what, messageExcerpt(s)}));
    if (invalidUtf8At(s) != std::string::npos)
        refuse(path, node.Mark(), said("%1 não é UTF-8: \"%2\"", {what, messageExcerpt(s)}));
}

// The line where a second document starts ("---" after content, or
// content after "..."), or 0. Document markers stand at the start of a
// line, where no scalar's text may put them.
int secondDocumentLine(std::string_view text)
{
    bool content = false, ended = false;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const auto nl = text.find('\n');
        std::string_view l = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        const auto marker = [&](std::string_view m) {
            return l.starts_with(m) && (l.size() == 3 || l[3] == ' ' || l[3] == '\t');
        };
        if (marker("---")) {
            if (content || ended)
                return line;
            l.remove_prefix(3);
        } else if (marker("...")) {
            ended = content || ended;
            continue;
        }
        const auto first = l.find_first_not_of(" \t");
        const bool blank
            = first == std::string_view::npos || l[first] == '#' || (first == 0 && l[0] == '%');
        if (!blank && ended)
            return line;
        content = content || !blank;
    }
    return 0;
}

// A long list is most of the reading: when `parts:` is the file's last key
// and its items start at one indent, the items are read in pieces side by
// side. Each piece keeps its lines' numbers (blank lines stand for the
// ones before it). Anything a piece cannot hold on its own (an alias of an
// earlier anchor, a quote or a bracket open across items) fails to read,
// and then the whole file is read at once, as are short files: returns
// nothing for that.
std::optional<YAML::Node> splitLoad(const std::string& text, unsigned threads,
                                    std::vector<YAML::Node>& more)
{
    constexpr std::size_t kPieceLines = 4096;
    std::vector<std::size_t> starts; // offsets of the item lines
    std::string indent;
    std::size_t itemsFrom = std::string::npos, lines = 0;
    std::vector<std::size_t> lineOf;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        const std::size_t nl = std::min(text.find('\n', at), text.size());
        const std::string_view l(text.data() + at, nl - at);
        const bool content = !l.empty() && l[0] != ' ' && l[0] != '#' && l[0] != '\r';
        if (content && itemsFrom != std::string::npos)
            return std::nullopt; // a key after the list
        if (content && l.starts_with("parts:")
            && l.find_first_not_of(" \r", 6) == std::string_view::npos)
            itemsFrom = nl + 1;
        else if (itemsFrom != std::string::npos) {
            if (indent.empty()) {
                const std::size_t dash = l.find_first_not_of(' ');
                if (dash != std::string_view::npos && dash > 0 && l[dash] == '-'
                    && l.substr(dash).starts_with("- "))
                    indent = std::string(l.substr(0, dash)) + "- ";
                else if (dash != std::string_view::npos && l[dash] != '#' && l[dash] != '\r')
                    return std::nullopt;
            }
            if (!indent.empty() && l.starts_with(indent)) {
                starts.push_back(at);
                lineOf.push_back(lines);
            }
        }
        at = nl + 1;
    }
    const std::size_t pieces = std::min<std::size_t>(threads, lines / kPieceLines);
    if (pieces < 2 || starts.size() < pieces * 2)
        return std::nullopt;
    std::vector<std::size_t> cut; // item index where each piece starts
    for (std::size_t p = 0; p < pieces; ++p)
        cut.push_back(starts.size() * p / pieces);
    cut.push_back(starts.size());
    std::vector<YAML::Node> read(pieces);
    std::vector<std::exception_ptr> failed(pieces);
    onThreads(pieces, [&](std::size_t p) {
        try {
            const std::size_t from = p == 0 ? 0 : starts[cut[p]];
            const std::size_t to = cut[p + 1] < starts.size() ? starts[cut[p + 1]] : text.size();
            std::string piece(p == 0 ? 0 : lineOf[cut[p]], '\n');
            piece.append(text, from, to - from);
            read[p] = YAML::Load(piece);
        } catch (...) {
            failed[p] = std::current_exception();
        }
    });
    for (std::size_t p = 0; p < pieces; ++p)
        if (failed[p] || (p > 0 && !read[p].IsSequence()))
            return std::nullopt;
    more.assign(read.begin() + 1, read.end());
    return read[0];
}

constexpr std::size_t kAllValuesLimit = kPartsFileLimit * 4;
std::string tooMuchHeld()
{
    return said("os valores das peças somam mais de %1 MB: use defaults: para o que todas "
                "repetem, não âncoras (*)",
                {std::to_string(kAllValuesLimit >> 20)});
}

std::vector<PartKey> keysOf(const std::string& path, const YAML::Node& map, const char* what);

// The parts of one piece of the list, up to its first mistake.
struct Walked {
    struct Item {
        PartEntry part;
        YAML::Mark at;
    };
    std::vector<Item> items;
    std::exception_ptr error;
};

// An alias (*name) repeats a value without its bytes in the file: the
// walk stops where this piece alone holds more than all parts may.
Walked walk(const std::string& path, YAML::Node list)
{
    Walked w;
    w.items.reserve(list.size());
    std::size_t held = 0;
    try {
        for (const YAML::Node& node : list) {
            Walked::Item item{{}, node.Mark()};
            item.part.line = node.Mark().line + 1;
            item.part.own = keysOf(path, node, _("cada peça"));
            for (const PartKey& k : item.part.own)
                held += k.value.size();
            w.items.push_back(std::move(item));
            if (held > kAllValuesLimit)
                break;
        }
    } catch (...) {
        w.error = std::current_exception();
    }
    return w;
}

bool partsOnly(const std::string& key)
{
    return std::find(std::begin(kPartsOnlyKeys), std::end(kPartsOnlyKeys), key)
        != std::end(kPartsOnlyKeys);
}

std::vector<PartKey> keysOf(const std::string& path, const YAML::Node& map, const char* what)
{
    if (!map.IsMap())
        refuse(path, map.Mark(), said("%1 deve ser um mapa de chaves e valores", {what}));
    std::vector<PartKey> keys;
    for (const auto& item : map) {
        const YAML::Node& k = item.first;
        const YAML::Node& v = item.second;
        if (!k.IsScalar())
            refuse(path, k.Mark(), _("a chave deve ser um nome de opção"));
        checkScalar(path, k, _("a chave"));
        const GenOption* option = partsOnly(k.Scalar()) ? nullptr : optionNamed("--" + k.Scalar());
        if (!option && !partsOnly(k.Scalar()))
            refuse(path, k.Mark(), said("chave desconhecida %1", {inQuotes(k.Scalar())}));
        // An alias ("nx") stands for its option, so a part's "nx" wins over
        // the defaults' "n".
        const std::string key = option ? std::string(option->name).substr(2) : k.Scalar();
        if (std::find(std::begin(kNotForAPart), std::end(kNotForAPart), "--" + key)
            != std::end(kNotForAPart))
            refuse(path, k.Mark(),
                   said("a opção '%1' não vale dentro de um arquivo de peças", {key}));
        for (const PartKey& seen : keys)
            if (seen.key == key)
                refuse(path, k.Mark(), said("a chave '%1' aparece duas vezes", {key}));
        if (!v.IsScalar())
            refuse(path, v.IsNull() ? k.Mark() : v.Mark(),
                   said("a chave '%1' precisa de um valor, como na linha de comando", {key}));
        checkScalar(path, v, said("o valor de '%1'", {key}));
        std::string value = v.Scalar();
        // A file's or a part's name is shown and typed again: a control
        // byte in it is a slip, and would reach the terminal.
        if ((partsOnly(key) || (option && takesPath(*option)))
            && std::any_of(value.begin(), value.end(), [](char c) {
                   return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
               }))
            refuse(path, v.Mark(),
                   said("o valor de '%1' tem caracteres de controle: \"%2\"",
                        {key, messageExcerpt(value)}));
        if (option && !option->valueName && value != "true" && value != "false")
            refuse(path, v.Mark(),
                   said("a chave '%1' leva true ou false, não %2", {key, inQuotes(value)}));
        keys.push_back({key, std::move(value), v.Mark().line + 1, v.Mark().column + 1});
    }
    return keys;
}

} // namespace

const PartKey* PartEntry::find(const std::string& key) const
{
    for (const PartKey& k : own)
        if (k.key == key)
            return &k;
    if (defaults)
        for (const PartKey& k : *defaults)
            if (k.key == key)
                return &k;
    return nullptr;
}

std::vector<const PartKey*> PartEntry::keys() const
{
    std::vector<const PartKey*> all;
    const auto ownKey = [&](const std::string& key) -> const PartKey* {
        for (const PartKey& k : own)
            if (k.key == key)
                return &k;
        return nullptr;
    };
    if (defaults)
        for (const PartKey& k : *defaults) {
            const PartKey* mine = ownKey(k.key);
            all.push_back(mine ? mine : &k);
        }
    for (const PartKey& k : own)
        if (std::find_if(all.begin(), all.end(), [&](const PartKey* p) { return p == &k; })
            == all.end())
            all.push_back(&k);
    return all;
}

std::string placeOf(const std::string& path, int line, int column)
{
    return messageExcerpt(path, kPathCharacters) + ":" + std::to_string(line) + ":"
        + std::to_string(column) + ": ";
}

PartsFile readPartsFile(const std::string& path, unsigned threads)
{
    return parsePartsFile(path, readBounded(path), threads);
}

PartsFile parsePartsFile(const std::string& path, const std::string& text, unsigned threads)
{
    checkBytes(path, text);
    PartsFile file;
    file.path = path;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    file.folder = folder.empty() ? "." : folder.string();

    // One document only: its parts would be dropped with it. (The
    // library's own LoadAll never returns on some inputs, such as a lone
    // ",", so the markers are found here.)
    if (const int line = secondDocumentLine(text))
        throw UsageError{placeOf(path, line, 1)
                         + _("um segundo documento YAML; o arquivo de peças é um só")};
    std::vector<YAML::Node> more; // the list's later items, when read apart
    YAML::Node root;
    if (std::optional<YAML::Node> read = splitLoad(text, std::max(1u, threads), more))
        root = *read;
    else {
        more.clear();
        try {
            root = YAML::Load(text);
        } catch (const YAML::Exception& e) {
            refuse(path, e.mark, _("erro de sintaxe YAML"));
        }
    }
    if (!root.IsMap())
        refuse(path, root.Mark(),
               _("o arquivo de peças deve ter a lista parts: (e, se quiser, defaults:)"));
    auto defaults = std::make_shared<std::vector<PartKey>>();
    YAML::Node parts;
    int partsLine = 0, defaultsLine = 0; // where each key was first seen
    for (const auto& item : root) {
        const std::string key = item.first.IsScalar() ? item.first.Scalar() : "";
        int* seen = key == "defaults" ? &defaultsLine : key == "parts" ? &partsLine : nullptr;
        if (!seen)
            refuse(
                path, item.first.Mark(),
                said("chave desconhecida %1 (o arquivo tem defaults: e parts:)", {inQuotes(key)}));
        if (*seen)
            refuse(path, item.first.Mark(),
                   said("%1: aparece de novo (a primeira está na linha %2)",
                        {key, std::to_string(*seen)}));
        *seen = item.first.Mark().line + 1;
        if (key == "defaults")
            *defaults = keysOf(path, item.second, "defaults:");
        else
            parts = item.second;
    }
    if (!parts || !parts.IsSequence() || parts.size() == 0)
        refuse(path, parts ? parts.Mark() : root.Mark(), _("parts: deve ser uma lista de peças"));
    // An alias (*name) repeats a value without its bytes in the file: the
    // parts' own values together stay within a bound of the file's size.
    std::vector<YAML::Node> lists{parts};
    lists.insert(lists.end(), more.begin(), more.end());
    more.clear();
    std::vector<Walked> walked(lists.size());
    // Each piece is walked, and its tree let go, on a thread of its own.
    onThreads(lists.size(), [&](std::size_t p) { walked[p] = walk(path, std::move(lists[p])); });
    std::size_t held = 0;
    for (Walked& w : walked) {
        for (Walked::Item& item : w.items) {
            for (const PartKey& k : item.part.own)
                held += k.value.size();
            if (held > kAllValuesLimit)
                refuse(path, item.at, tooMuchHeld());
            item.part.defaults = defaults;
            if (const PartKey* name = item.part.find("name"))
                item.part.name = name->value;
            file.parts.push_back(std::move(item.part));
        }
        if (w.error)
            std::rethrow_exception(w.error);
    }
    return file;
}

} // namespace ferrolay::cli
