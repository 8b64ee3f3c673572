#include "parts_batch.h"

#include "batch_folders.h"
#include "ferrolay_gen.h"
#include "gen_options.h"
#include "parts_file.h"
#include "parts_report.h"
#include "side_by_side.h"

#include "core/record/entry_texts.h"
#include "core/record/message_quote.h"
#include "core/save/atomic_file_output.h"
#include "core/save/errno_text.h"
#include "i18n/language.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>

namespace ferrolay::cli {

namespace fs = std::filesystem;
using i18n::_;
using i18n::said;

namespace {

constexpr const char* kProgram = "ferrolay-gen: ";

// A rate or a time for the progress line ("." as the point: the C
// library's numeric locale is never set).
std::string fixedText(double v, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// The keys whose values name files the part writes.
constexpr const char* kFileKeys[] = {"output", "svg", "kicad", "pdf"};

// ASCII only and free of the locale, so the bytes of an accented letter pass through unchanged and
// legalDosCharacter then refuses them.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Expects a character already through upper(): a small letter is refused here.
bool legalDosCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Tango PCB opens only what DOS can name.
bool isDosName(const std::string& file)
{
    const auto dot = file.find('.');
    const std::string stem = file.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
    // The split is at the first dot, so a second one lands in ext: "A.B.C" gives ext "B.C", short
    // enough at 3 but refused for its dot. "SOIC-8.PCB" passes with 6 and 3.
    if (stem.empty() || stem.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos)
        return false;
    return std::all_of(file.begin(), file.end(),
                       [](char c) { return c == '.' || legalDosCharacter(upper(c)); });
}

std::string upperCase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), upper);
    return s;
}

bool isDosDevice(const std::string& file)
{
    // Only what comes before the first dot counts, so "con.pcb" is as much a device as "CON".
    const std::string stem = upperCase(file.substr(0, file.find('.')));
    static const std::unordered_set<std::string> devices = [] {
        std::unordered_set<std::string> d{"CON", "PRN", "AUX", "NUL"};
        for (char k = '1'; k <= '9'; ++k) {
            d.insert(std::string("COM") + k);
            d.insert(std::string("LPT") + k);
        }
        return d;
    }();
    return devices.count(stem) > 0;
}

std::string shown(const std::string& value) { return "\"" + messageExcerpt(value) + "\""; }

std::string shownPath(const std::string& path)
{
    return "\"" + messageExcerpt(path, kPathCharacters) + "\"";
}

std::string describe(const PartCall& c, const std::string& file)
{
    const std::string where = messageExcerpt(file, kPathCharacters);
    if (c.name.empty())
        return said("peça %1 (%2, linha %3)",
                    {std::to_string(c.index), where, std::to_string(c.line)});
    return said("peça %1 %2 (%3, linha %4)",
                {std::to_string(c.index), shown(c.name), where, std::to_string(c.line)});
}

// What a path stands for: an existing file by device and inode, so a
// symbolic or hard link to it is the same; a new one by its folder,
// resolved once for a whole library, and its name.
class FileIdentities {
public:
    std::string of(const std::string& path)
    {
        struct stat st {};
        // stat follows links, so two paths to one inode give one key. The "@" keeps these keys
        // apart from the path keys, which begin with a folder.
        if (::stat(path.c_str(), &st) == 0)
            return "@" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
        const fs::path p(path);
        const fs::path name = p.filename();
        // A path with no proper last name, or a link whose target does not exist (stat fails,
        // lstat does not), is resolved whole instead of through the folder cache.
        if (name.empty() || name == "." || name == ".."
            || (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
            return lexical(path);
        const std::string parent = p.parent_path().string();
        // Keyed by the folder as written, so a thousand new files in one folder resolve it once.
        // An empty parent stands for the current folder.
        auto known = folders_.find(parent);
        if (known == folders_.end())
            known
                = folders_.emplace(parent, fs::path(lexical(parent.empty() ? "." : parent))).first;
        return (known->second / name).string();
    }

private:
    static std::string lexical(const std::string& path)
    {
        std::error_code ec;
        // weakly_canonical accepts a path whose tail does not exist yet. If it fails all the same,
        // the path is only made absolute and tidied as text.
        fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
        return (ec ? fs::absolute(path).lexically_normal() : p).string();
    }
    std::map<std::string, fs::path> folders_;
};

// The key whose value becomes the part's argument, path made relative to
// the parts file's folder.
std::optional<std::string> argumentOf(const PartKey& k, const std::string& folder)
{
    // A key that matches no option gives no argument. The result is built from o->name, so a key
    // written as an alias comes out under the option's main name.
    const GenOption* o = optionNamed("--" + k.key);
    // The part's name reaches the run only as its library footprint's
    // name; tango-name is the file's own.
    if (!o || k.key == "name")
        return std::nullopt;
    // A flag is passed bare, and only for the exact value "true"; with another value it is left
    // out.
    if (!o->valueName)
        return k.value == "true" ? std::optional<std::string>(o->name) : std::nullopt;
    std::string value = k.value;
    // "${KICAD9_3DMODEL_DIR}/…" is KiCad's to resolve, not ours.
    if (takesPath(*o) && value != "-" && !value.starts_with("$") && fs::path(value).is_relative())
        value = (fs::path(folder) / value).string();
    // Name and value share one string, and partCalls relies on it: it gets the path back by
    // cutting at the first "=". With folder "libs", output "out/a.pcb" becomes
    // "--output=libs/out/a.pcb".
    return std::string(o->name) + "=" + value;
}

} // namespace

std::string tangoNameFault(const std::string& name)
{
    if (name.empty())
        return _("tango-name não pode ser vazio");
    if (name.find_first_of("/\\") != std::string::npos)
        return said("tango-name %1 é um nome de arquivo, sem / nem \\", {shown(name)});
    if (name.size() > 255)
        return said("tango-name %1 é longo demais para um nome de arquivo", {shown(name)});
    if (name == "." || name == "..")
        return said("tango-name %1 não é um nome de arquivo", {shown(name)});
    if (name.front() == '.')
        return said("tango-name %1 não pode começar com ponto (seria um arquivo oculto)",
                    {shown(name)});
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return said("tango-name %1 tem caracteres de controle", {shown(name)});
    if (isDosDevice(name))
        return said("tango-name %1 é o nome de um dispositivo do DOS (CON, PRN, AUX, NUL, COMn, "
                    "LPTn)",
                    {shown(name)});
    return {};
}

std::string tangoFileName(const std::string& name, TangoNames& names)
{
    // Illegal characters are dropped, not replaced, and the count of 8 runs over the kept ones:
    // "SOIC-8 wide" gives "SOIC-8WI". A name with no legal character at all becomes "PART".
    std::string base;
    for (char c : name)
        if (legalDosCharacter(upper(c)) && base.size() < 8)
            base += upper(c);
    if (base.empty())
        base = "PART";
    std::string stem = base;
    // The counter belongs to the base and lasts from call to call, so the next part of the same
    // name goes on from the last suffix tried.
    int& k = names.next[base];
    // The base is shortened to make room for the suffix: after "SOIC-8WI" come "SOIC-8_1" and, at
    // the tenth, "SOIC-_10". Different bases can meet at one shortened stem, so each try is looked
    // up in taken again. A device name goes the same way: "COM1" becomes "COM1_1".
    while (names.taken.count(stem) || isDosDevice(stem)) {
        const std::string suffix = "_" + std::to_string(++k);
        stem = base.substr(0, 8 - std::min<std::size_t>(8, suffix.size())) + suffix;
    }
    names.taken.insert(stem);
    return stem + ".PCB";
}

std::vector<std::string> partArguments(const PartCall& call)
{
    std::vector<std::string> args;
    for (const PartKey* k : call.entry->keys())
        if (auto arg = argumentOf(*k, call.folder))
            args.push_back(std::move(*arg));
    // Used twice for a part bound for a library: while planning, to learn its footprint's file,
    // and again when it runs. Both must see the same batchArgs, or the planned path would not be
    // the one written.
    args.insert(args.end(), call.batchArgs.begin(), call.batchArgs.end());
    return args;
}

std::vector<PartCall> partCalls(const PartsFile& file, const GenRequest& batch)
{
    std::vector<PartCall> calls;
    // The user's own Tango names first, so a made-up one never takes theirs;
    // each must be a file name, and one file even on DOS, where case is
    // not seen.
    TangoNames names;
    std::unordered_map<std::string, std::size_t> givenNames;
    for (std::size_t i = 0; i < file.parts.size(); ++i) {
        const PartEntry& part = file.parts[i];
        const PartKey* t = part.find("tango-name");
        if (!t || part.find("output"))
            continue;
        if (const std::string fault = tangoNameFault(t->value); !fault.empty())
            throw UsageError{placeOf(file.path, t->line, t->column) + fault};
        const std::string dosName
            = upperCase(fs::path(t->value).has_extension() ? t->value : t->value + ".PCB");
        if (batch.tangoDir) {
            auto [at, fresh] = givenNames.emplace(dosName, i);
            if (!fresh)
                throw UsageError{placeOf(file.path, t->line, t->column)
                                 + said("a peça %1 e a peça %2 dão nomes que só diferem em "
                                        "maiúsculas (%3): no DOS, um arquivo só",
                                        {std::to_string(i + 1), std::to_string(at->second + 1),
                                         shown(t->value)})};
        }
        names.taken.insert(upperCase(fs::path(t->value).stem().string()));
    }

    // One plan for every file the batch touches: what it reads and the
    // folders it fills are in it too, so nothing writes over them.
    struct Writer {
        std::size_t part; // npos: the batch's own
        std::string what;
        std::string path;
    };
    constexpr std::size_t kBatch = std::string::npos;
    std::unordered_map<std::string, Writer> writers;
    FileIdentities identities;
    const auto claimAs = [&](const std::string& id, const std::string& path, const Writer& w,
                             const std::string& place) {
        auto [at, fresh] = writers.emplace(id, w);
        if (fresh)
            return;
        const Writer& first = at->second;
        const std::string who
            = w.part == kBatch ? w.what : said("a peça %1", {std::to_string(w.part + 1)});
        const std::string other = first.part == kBatch
            ? first.what
            : said("o mesmo arquivo que a peça %1", {std::to_string(first.part + 1)});
        const std::string both = first.path == path
            ? shownPath(path)
            : said("%1 e %2", {shownPath(path), shownPath(first.path)});
        throw UsageError{place + said("%1 gravaria %2 (%3)", {who, other, both})};
    };
    const auto claim = [&](const std::string& path, const Writer& w, const std::string& place) {
        claimAs(identities.of(path), path, w, place);
    };
    claim(file.path, {kBatch, _("o arquivo de peças"), file.path}, "");
    if (batch.report)
        claim(*batch.report, {kBatch, _("o relatório --report"), *batch.report}, "");
    if (batch.tangoDir)
        claim(*batch.tangoDir, {kBatch, _("a pasta --tango-dir"), *batch.tangoDir}, "");
    if (batch.kicadLib)
        claim(*batch.kicadLib, {kBatch, _("a biblioteca --kicad-lib"), *batch.kicadLib}, "");

    // What each part writes, claimed once every part's footprint is named.
    struct Plan {
        std::vector<std::pair<const PartKey*, std::string>> writes;
        bool intoLibrary = false;
    };
    std::vector<Plan> plans(file.parts.size());
    for (std::size_t i = 0; i < file.parts.size(); ++i) {
        const PartEntry& part = file.parts[i];
        PartCall call;
        call.index = static_cast<int>(i) + 1;
        call.line = part.line;
        call.name = part.name;
        call.entry = &part;
        call.folder = file.folder;
        std::vector<std::pair<const PartKey*, std::string>> writes;
        for (const PartKey* k : part.keys()) {
            if (std::find(std::begin(kFileKeys), std::end(kFileKeys), k->key) == std::end(kFileKeys)
                || k->value == "-")
                continue;
            if (auto arg = argumentOf(*k, file.folder))
                writes.emplace_back(k, arg->substr(arg->find('=') + 1));
            call.pdf = call.pdf || k->key == "pdf";
        }
        if (batch.tangoDir && !part.find("output")) {
            std::string dosName;
            if (const PartKey* t = part.find("tango-name")) {
                dosName = fs::path(t->value).has_extension() ? t->value : t->value + ".PCB";
                if (!isDosName(dosName))
                    call.warnings.push_back(
                        said("o nome %1 não é um nome 8.3 do DOS; o Tango PCB não abre o arquivo",
                             {shown(dosName)}));
            } else {
                const PartKey* n = part.find("n");
                const PartKey* f = part.find("family");
                dosName = tangoFileName(part.name.empty() ? (f ? f->value : std::string("soj"))
                                                + (n ? n->value : std::string(kDefaultPins))
                                                          : part.name,
                                        names);
            }
            const std::string path = (fs::path(*batch.tangoDir) / dosName).string();
            writes.emplace_back(part.find("tango-name"), path);
            call.batchArgs.push_back("--output=" + path);
        }
        const bool intoLibrary = part.find("kicad-lib") || (batch.kicadLib && !part.find("kicad"));
        if (batch.kicadLib && !part.find("kicad") && !part.find("kicad-lib"))
            call.batchArgs.push_back("--kicad-lib=" + *batch.kicadLib);
        if (intoLibrary && !part.name.empty())
            call.batchArgs.push_back("--name=" + part.name);
        if (batch.quiet && !part.find("quiet"))
            call.batchArgs.push_back("--quiet");
        calls.push_back(std::move(call));
        plans[i] = {std::move(writes), intoLibrary};
    }

    // The footprint's file too, so two parts never land on one name. Its
    // name comes from the part's land pattern: the slow step of the plan,
    // worked out side by side.
    // What each file stands for is asked of the disk on the same threads.
    std::vector<std::vector<std::string>> ids(calls.size());
    std::atomic<std::size_t> next{0};
    onThreads(std::min<std::size_t>(jobsOf(batch.jobs), std::max<std::size_t>(calls.size(), 1)),
              [&](std::size_t) {
                  FileIdentities mine;
                  for (std::size_t i; (i = next++) < calls.size();) {
                      auto& writes = plans[i].writes;
                      if (plans[i].intoLibrary)
                          if (auto footprint = libraryFileOf(partArguments(calls[i])))
                              writes.emplace_back(file.parts[i].find("name"),
                                                  std::move(*footprint));
                      for (const auto& write : writes)
                          ids[i].push_back(mine.of(write.second));
                  }
              });
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const PartEntry& part = file.parts[i];
        const auto& writes = plans[i].writes;
        for (std::size_t k = 0; k < writes.size(); ++k) {
            const auto& [key, path] = writes[k];
            const int line = key ? key->line : part.line;
            const int column = key ? key->column : 1;
            claimAs(ids[i][k], path, {i, "", path}, placeOf(file.path, line, column));
            calls[i].files.push_back(path);
        }
    }
    return calls;
}

namespace {

// One slot per part, filled by the thread that ran it and emptied by the calling thread.
struct Finished {
    bool done = false;
    int status = 0;
    std::string out;
    std::string err;
    PartRun run;
};

// One line on a terminal, redrawn in place.
class Progress {
public:
    Progress(std::ostream& err, bool shown, std::size_t total)
        : err_(err), shown_(shown), total_(total), start_(Clock::now())
    {
    }
    void clear()
    {
        if (drawn_)
            err_ << "\r\033[K" << std::flush;
        drawn_ = false;
    }
    void show(std::size_t done)
    {
        if (!shown_)
            return;
        const auto now = Clock::now();
        if (drawn_ && done < total_ && now - last_ < std::chrono::milliseconds(100))
            return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        std::string line = kProgram
            + said("%1/%2 peças, %3 peças/s",
                   {std::to_string(done), std::to_string(total_), fixedText(rate, 1)});
        // Before the first part there is no rate to tell the time left by.
        if (rate > 0)
            line
                += said(", faltam %1 s", {fixedText(static_cast<double>(total_ - done) / rate, 0)});
        err_ << "\r\033[K" << line << std::flush;
        drawn_ = true;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    bool shown_;
    std::size_t total_;
    Clock::time_point start_, last_;
    bool drawn_ = false;
};

// Ends in a newline even if the text does not: "a\nb" becomes "  a\n  b\n". Empty text stays
// empty.
std::string indented(const std::string& text)
{
    std::string s;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        s += "  " + text.substr(at, end - at);
        at = end;
    }
    if (!s.empty() && s.back() != '\n')
        s += '\n';
    return s;
}

} // namespace

namespace {

// A failure's words with the part's own file names taken out: a read-only
// disk or a .pretty that is a file says the same for every part.
std::string causeOf(const PartCall& c, std::string err)
{
    for (const std::string& path : c.files) {
        const std::string base
            = messageExcerpt(fs::path(path).filename().string(), kPathCharacters);
        // An empty name would match at every position.
        if (base.empty())
            continue;
        // The search goes on after the "*" just put in, so it ends even for a file itself named
        // "*". Errors that differ only in SOP8.PCB and SOP14.PCB become one text.
        for (auto at = err.find(base); at != std::string::npos; at = err.find(base, at + 1))
            err.replace(at, base.size(), "*");
    }
    return err;
}

// A run on fewer threads than it was given would not be the run asked
// for: it ends before any part is written.
// (Threads fail to start for want of memory or under the user's limit of
// processes, which errno does not tell apart.)
std::string threadsRefused()
{
    return kProgram
        + std::string(_("o sistema não deixou começar as tarefas da execução (limite de "
                        "processos ou de memória); nada foi gravado"))
        + "\n";
}

// A report is written last: a mistake in its path is found before the
// first footprint.
std::string reportFault(const std::string& report)
{
    struct stat st {};
    if (::stat(report.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return said("--report %1 é uma pasta; indique um arquivo .html", {shownPath(report)});
    const fs::path folder = fs::path(report).parent_path();
    if (!folder.empty() && (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return said("--report %1: a pasta %2 não existe",
                    {shownPath(report), shownPath(folder.string())});
    return {};
}

// A library's files wait for the end nameless and open (see DeferredRenames):
// as many as the system lets this user hold.
// The table of descriptors is grown once for them all: grown step by step
// while the workers run, each step waits for every thread to pass a
// quiescent point.
void makeRoomForFiles(std::size_t files)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            (void)::getrlimit(RLIMIT_NOFILE, &limit);
    }
    const rlim_t want = std::min<rlim_t>({files + 64, limit.rlim_cur, rlim_t{1} << 16});
    if (want < 1024)
        return;
    const int high = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, static_cast<int>(want - 1));
    if (high >= 0)
        ::close(high);
}

} // namespace

int runParts(const GenRequest& batch, Output& out, std::ostream& err, bool errIsTerminal)
{
    PartsFile file;
    std::vector<PartCall> calls;
    try {
        file = readPartsFile(*batch.parts, jobsOf(batch.jobs));
        if (batch.report)
            if (const std::string fault = reportFault(*batch.report); !fault.empty())
                throw UsageError{fault};
        calls = partCalls(file, batch);
    } catch (const UsageError& e) {
        err << kProgram << e.message << '\n';
        return 2;
    } catch (const std::system_error&) {
        err << threadsRefused();
        return 1;
    }

    // The library's folder is made for it; a part's own folders are not.
    if (batch.tangoDir) {
        std::error_code ec;
        fs::create_directories(*batch.tangoDir, ec);
        if (ec) {
            err << kProgram
                << said("não foi possível criar a pasta %1: %2.",
                        {shownPath(*batch.tangoDir), i18n::text(errnoMessage(ec.value()))})
                << '\n';
            return 1;
        }
    }

    BatchFolders held; // for the whole run, renames and report included
    if (!held.take(batch, calls, err))
        return 1;

    std::size_t files = 0;
    for (const PartCall& c : calls)
        files += c.files.size();
    makeRoomForFiles(files);
    DeferredRenames renames;
    std::vector<Finished> results(calls.size());
    std::vector<std::atomic<bool>> claimed(calls.size());
    std::mutex m;
    std::condition_variable finished;
    auto runOne = [&](std::size_t i) {
        Finished f;
        f.run.picture = batch.report.has_value();
        f.run.renames = &renames;
        try {
            StringOutput partOut;
            std::ostringstream partErr;
            f.status = runPart(partArguments(calls[i]), partOut, partErr, f.run);
            f.out = std::move(partOut.text);
            f.err = partErr.str();
        } catch (const std::bad_alloc&) {
            f.status = 1;
            f.err = kProgram + std::string(_("não há memória suficiente para esta peça")) + "\n";
        }
        f.done = true;
        std::lock_guard lock(m);
        results[i] = std::move(f);
        finished.notify_all();
    };

    // The page renderer belongs to this thread: parts with a PDF run here,
    // in their turn; the others on the workers.
    const unsigned jobs = jobsOf(batch.jobs);
    std::atomic<std::size_t> next{0};
    std::optional<SideBySide> workers;
    try {
        workers.emplace(jobs > 1 ? std::min<std::size_t>(jobs, calls.size()) : 0, [&](std::size_t) {
            for (std::size_t i; (i = next++) < calls.size();)
                if (!calls[i].pdf && !claimed[i].exchange(true))
                    runOne(i);
        });
    } catch (const std::system_error&) {
        err << threadsRefused();
        return 1;
    }

    Progress progress(err, errIsTerminal && !batch.quiet, calls.size());
    progress.show(0);
    std::size_t written = 0, unchanged = 0, failed = 0;
    std::vector<ReportPart> report;
    // A cause that stops part after part is told once, then counted.
    struct Repeated {
        int first;
        std::size_t parts;
    };
    std::map<std::string, Repeated> causes;
    std::vector<const std::string*> causeOrder;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (!claimed[i].exchange(true))
            runOne(i);
        Finished f;
        {
            std::unique_lock lock(m);
            finished.wait(lock, [&] { return results[i].done; });
            f = std::move(results[i]);
        }
        const PartCall& c = calls[i];
        std::string messages;
        for (const std::string& w : c.warnings)
            messages += kProgram + std::string(_("aviso: ")) + w + '\n';
        messages += f.err;
        bool told = false;
        if (f.status != 0) {
            auto [at, fresh] = causes.emplace(causeOf(c, messages), Repeated{c.index, 0});
            if (fresh)
                causeOrder.push_back(&at->first);
            told = ++at->second.parts > 1;
        }
        if (!told && (f.status != 0 || !messages.empty())) {
            progress.clear();
            err << kProgram
                << (f.status != 0 ? said("%1 falhou:", {describe(c, file.path)})
                                  : describe(c, file.path) + ":")
                << '\n'
                << indented(messages) << std::flush;
        }
        if (!f.out.empty())
            out.write(f.out);
        if (f.status != 0)
            ++failed;
        // A failed part may have replaced some of its files before the
        // failure: they are counted too.
        for (const SavedFile& s : f.run.files)
            ++(s.unchanged ? unchanged : written);
        progress.show(i + 1);
        if (batch.report)
            report.push_back({c.index, c.name, c.line, f.status != 0, f.status != 0 ? f.err : "",
                              std::move(f.run)});
    }
    progress.clear();
    workers.reset();
    for (const std::string* cause : causeOrder)
        if (const Repeated& r = causes[*cause]; r.parts > 1)
            err << kProgram
                << said("o erro da peça %1 parou %2 peças ao todo, pela mesma causa",
                        {std::to_string(r.first), std::to_string(r.parts)})
                << '\n';

    int status = failed > 0 ? 1 : 0;
    for (const std::string& failure : renames.finish()) {
        err << kProgram << failure << '\n';
        --written;
        ++failed;
        status = 1;
    }
    if (batch.report) {
        const std::string html = reportHtml(file.path, report);
        try {
            writeOutputs({{*batch.report, _("o relatório"),
                           [&](Output& o) {
                               o.open();
                               o.write(html);
                           }}},
                         nullptr, {.keepIdentical = true});
        } catch (const RunError& e) {
            err << kProgram << i18n::text(e.message()) << '\n';
            status = 1;
        } catch (const std::exception& e) {
            err << kProgram << e.what() << '\n';
            status = 1;
        }
    }
    err << kProgram
        << said("%1 gravados, %2 sem mudança, %3 com erro",
                {std::to_string(written), std::to_string(unchanged), std::to_string(failed)})
        << '\n';
    return status;
}

} // namespace ferrolay::cli
