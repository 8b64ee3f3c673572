#include "parts_batch.h"

#include "batch_folders.h"
#include "ferrolay_gen.h"
#include "gen_options.h"
#include "parts_file.h"
#include "parts_report.h"

#include "core/record/entry_texts.h"
#include "core/save/atomic_file_output.h"
#include "core/save/errno_text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace ferrolay::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "ferrolay-gen: ";

// The keys whose values name files the part writes.
constexpr const char* kFileKeys[] = {"output", "svg", "kicad", "pdf"};

bool takesPath(const GenOption& o)
{
    const std::string_view v = o.valueName ? o.valueName : "";
    return v.starts_with("CAMINHO") || v.starts_with("PASTA") || v.starts_with("ARQUIVO")
        || v.starts_with("DIR");
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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

std::string describe(const PartCall& c, const std::string& file)
{
    std::string s = "peça " + std::to_string(c.index);
    if (!c.name.empty())
        s += " \"" + c.name + "\"";
    return s + " (" + file + ", linha " + std::to_string(c.line) + ")";
}

// Lexically the same file, wherever the path was written from.
std::string fileIdentity(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return (ec ? fs::absolute(path).lexically_normal() : p).string();
}

// fileIdentity for a whole library: a folder is resolved once, not once
// for each of its thousand files.
class FileIdentities {
public:
    std::string of(const std::string& path)
    {
        const fs::path p(path);
        const fs::path name = p.filename();
        struct stat st {};
        if (name.empty() || name == "." || name == ".."
            || (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
            return fileIdentity(path);
        const std::string parent = p.parent_path().string();
        auto known = folders_.find(parent);
        if (known == folders_.end())
            known = folders_.emplace(parent, fs::path(fileIdentity(parent.empty() ? "." : parent)))
                        .first;
        return (known->second / name).string();
    }

private:
    std::map<std::string, fs::path> folders_;
};

} // namespace

std::string tangoFileName(const std::string& name, std::set<std::string>& taken)
{
    std::string base;
    for (char c : name)
        if (legalDosCharacter(upper(c)) && base.size() < 8)
            base += upper(c);
    if (base.empty())
        base = "PART";
    std::string stem = base;
    for (int k = 1; taken.count(stem); ++k) {
        const std::string suffix = "_" + std::to_string(k);
        stem = base.substr(0, 8 - std::min<std::size_t>(8, suffix.size())) + suffix;
    }
    taken.insert(stem);
    return stem + ".PCB";
}

std::vector<PartCall> partCalls(const PartsFile& file, const GenRequest& batch)
{
    std::vector<PartCall> calls;
    // The user's own Tango names first, so a made-up one never takes theirs.
    std::set<std::string> taken;
    for (const PartEntry& part : file.parts)
        if (const PartKey* t = part.find("tango-name"); t && !part.find("output"))
            taken.insert(upperCase(fs::path(t->value).stem().string()));

    struct Writer {
        std::size_t part;
        const PartKey* key;
    };
    std::map<std::string, Writer> writers;
    FileIdentities identities;
    for (std::size_t i = 0; i < file.parts.size(); ++i) {
        const PartEntry& part = file.parts[i];
        PartCall call;
        call.index = static_cast<int>(i) + 1;
        call.line = part.line;
        call.name = part.name;
        std::vector<std::pair<const PartKey*, std::string>> writes;
        for (const PartKey& k : part.keys) {
            const GenOption* o = optionNamed("--" + k.key);
            // The part's name reaches the run only as its library footprint's
            // name, below; tango-name is the file's own.
            if (!o || k.key == "name")
                continue;
            const std::string option = o->name;
            if (!o->valueName) {
                if (k.value == "true")
                    call.args.push_back(option);
                continue;
            }
            std::string value = k.value;
            // "${KICAD9_3DMODEL_DIR}/…" is KiCad's to resolve, not ours.
            if (takesPath(*o) && value != "-" && !value.starts_with("$")
                && fs::path(value).is_relative())
                value = (fs::path(file.folder) / value).string();
            if (std::find(std::begin(kFileKeys), std::end(kFileKeys), k.key) != std::end(kFileKeys)
                && value != "-")
                writes.emplace_back(&k, value);
            call.pdf = call.pdf || k.key == "pdf";
            call.args.push_back(option + "=" + value);
        }
        if (batch.tangoDir && !part.find("output")) {
            std::string dosName;
            if (const PartKey* t = part.find("tango-name")) {
                dosName = fs::path(t->value).has_extension() ? t->value : t->value + ".PCB";
                if (!isDosName(dosName))
                    call.warnings.push_back("o nome \"" + dosName
                                            + "\" não é um nome 8.3 do DOS; o Tango PCB não "
                                              "abre o arquivo");
            } else {
                const PartKey* n = part.find("n");
                const PartKey* f = part.find("family");
                dosName = tangoFileName(part.name.empty() ? (f ? f->value : std::string("soj"))
                                                + (n ? n->value : std::string(kDefaultPins))
                                                          : part.name,
                                        taken);
            }
            const std::string path = (fs::path(*batch.tangoDir) / dosName).string();
            writes.emplace_back(part.find("tango-name"), path);
            call.args.push_back("--output=" + path);
        }
        const bool intoLibrary = part.find("kicad-lib") || (batch.kicadLib && !part.find("kicad"));
        if (batch.kicadLib && !part.find("kicad") && !part.find("kicad-lib"))
            call.args.push_back("--kicad-lib=" + *batch.kicadLib);
        if (intoLibrary && !part.name.empty())
            call.args.push_back("--name=" + part.name);
        // The footprint's file too, so two parts never land on one name.
        if (intoLibrary)
            if (const auto footprint = libraryFileOf(call.args))
                writes.emplace_back(part.find("name"), *footprint);
        if (batch.quiet && !part.find("quiet"))
            call.args.push_back("--quiet");

        for (const auto& [key, path] : writes) {
            auto [at, fresh] = writers.emplace(identities.of(path), Writer{i, key});
            if (fresh)
                continue;
            const int line = key ? key->line : part.line;
            const int column = key ? key->column : 1;
            throw UsageError{placeOf(file.path, line, column) + "a peça " + std::to_string(i + 1)
                             + " gravaria o mesmo arquivo que a peça "
                             + std::to_string(at->second.part + 1) + " (\"" + path + "\")"};
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

namespace {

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
        char line[160];
        std::snprintf(line, sizeof line, "%s%zu/%zu peças, %.1f peças/s", kProgram, done, total_,
                      rate);
        char left[48] = "";
        // Before the first part there is no rate to tell the time left by.
        if (rate > 0)
            std::snprintf(left, sizeof left, ", faltam %.0f s",
                          static_cast<double>(total_ - done) / rate);
        err_ << "\r\033[K" << line << left << std::flush;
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

int runParts(const GenRequest& batch, Output& out, std::ostream& err, bool errIsTerminal)
{
    PartsFile file;
    std::vector<PartCall> calls;
    try {
        file = readPartsFile(*batch.parts);
        calls = partCalls(file, batch);
    } catch (const UsageError& e) {
        err << kProgram << e.message << '\n';
        return 2;
    }

    // The library's folder is made for it; a part's own folders are not.
    if (batch.tangoDir) {
        std::error_code ec;
        fs::create_directories(*batch.tangoDir, ec);
        if (ec) {
            err << kProgram << "não foi possível criar a pasta \"" << *batch.tangoDir
                << "\": " << describeErrno(ec.value()) << ".\n";
            return 1;
        }
    }

    BatchFolders held; // for the whole run, renames and report included
    if (!held.take(batch, calls, err))
        return 1;

    DeferredRenames renames;
    std::vector<Finished> results(calls.size());
    std::vector<std::atomic<bool>> claimed(calls.size());
    std::mutex m;
    std::condition_variable finished;
    auto runOne = [&](std::size_t i) {
        StringOutput partOut;
        std::ostringstream partErr;
        Finished f;
        f.run.picture = batch.report.has_value();
        f.run.renames = &renames;
        f.status = runPart(calls[i].args, partOut, partErr, f.run);
        f.out = std::move(partOut.text);
        f.err = partErr.str();
        f.done = true;
        std::lock_guard lock(m);
        results[i] = std::move(f);
        finished.notify_all();
    };

    // The page renderer belongs to this thread: parts with a PDF run here,
    // in their turn; the others on the workers.
    const unsigned jobs
        = batch.jobs ? *batch.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> workers;
    if (jobs > 1)
        for (unsigned w = 0; w < std::min<std::size_t>(jobs, calls.size()); ++w)
            workers.emplace_back([&] {
                for (std::size_t i; (i = next++) < calls.size();)
                    if (!calls[i].pdf && !claimed[i].exchange(true))
                        runOne(i);
            });

    Progress progress(err, errIsTerminal && !batch.quiet, calls.size());
    progress.show(0);
    std::size_t written = 0, unchanged = 0, failed = 0;
    std::vector<ReportPart> report;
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
            messages += kProgram + std::string("aviso: ") + w + '\n';
        messages += f.err;
        if (f.status != 0 || !messages.empty()) {
            progress.clear();
            err << kProgram << describe(c, file.path) << (f.status != 0 ? " falhou:" : ":") << '\n'
                << indented(messages) << std::flush;
        }
        if (!f.out.empty())
            out.write(f.out);
        if (f.status != 0)
            ++failed;
        for (const SavedFile& s : f.run.files)
            ++(s.unchanged ? unchanged : written);
        progress.show(i + 1);
        if (batch.report)
            report.push_back({c.index, c.name, c.line, f.status != 0, f.status != 0 ? f.err : "",
                              std::move(f.run)});
    }
    progress.clear();
    workers.clear();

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
            writeOutputs({{*batch.report, "o relatório",
                           [&](Output& o) {
                               o.open();
                               o.write(html);
                           }}},
                         nullptr, {.keepIdentical = true});
        } catch (const std::exception& e) {
            err << kProgram << e.what() << '\n';
            status = 1;
        }
    }
    err << kProgram << written << " gravados, " << unchanged << " sem mudança, " << failed
        << " com erro\n";
    return status;
}

} // namespace ferrolay::cli
