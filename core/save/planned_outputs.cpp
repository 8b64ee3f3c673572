/*
 * Writes a set of planned outputs so that a failure while producing any of them leaves no target
 * committed. It first rejects two outputs that lead to the same place, then runs each writer into
 * an uncommitted file or, for "-", into a discarding trial. Only when all have succeeded does it
 * commit the files and then run the "-" writers again for real. A failure during that last phase
 * is reported with what was already written and what was not.
 */
#include "planned_outputs.h"

#include "atomic_file_output.h"
#include "core/record/number_text.h"
#include "file_io.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrolay {

using namespace file_io;

namespace {

// Hands a planned output's bytes on and keeps its commit for later.
class DeferredCommit : public Output {
public:
    explicit DeferredCommit(Output& target) : target_(target) {}
    // Opens the target once, however often it is called: write() and commit() call it too, so a
    // writer may skip open().
    void open() override
    {
        if (!opened_)
            target_.open();
        opened_ = true;
    }
    void write(std::string_view bytes) override
    {
        open();
        target_.write(bytes);
    }
    // The writer's commit becomes ready(), which lets a file begin its flush while later outputs
    // are still being produced; writeOutputs() commits the file itself.
    void commit() override
    {
        open();
        target_.ready();
    }

private:
    Output& target_;
    bool opened_ = false;
};

// What a target is, for telling whether two of them are the same file.
struct TargetIdentity {
    bool standardOutput = false;
    bool exists = false;
    bool device = false;
    struct stat st {};
    std::string resolved; // for a file that does not exist yet
};

// Follows symbolic links by hand, since realpath() fails on a name that does not exist yet, then
// resolves only the folder. With out/link pointing to a.txt, the path becomes out/a.txt and then
// the absolute folder plus /a.txt. If the folder cannot be resolved, the path is compared as it
// stands.
std::string resolvedNewPath(std::string path)
{
    struct stat st {};
    // The limit ends a loop of links, which lstat() alone would follow forever.
    for (int hops = 0; hops < 40 && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
         ++hops) {
        std::string text(PATH_MAX, '\0');
        ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0)
            break;
        // readlink() adds no terminator, so its count sets the length.
        text.resize(static_cast<std::size_t>(n));
        path = text.starts_with('/') ? text : folderOf(path) + "/" + text;
    }
    if (char* real = ::realpath(folderOf(path).c_str(), nullptr)) {
        std::string folder = real;
        std::free(real);
        // The root folder is dropped to give "/a" rather than "//a".
        return (folder == "/" ? "" : folder) + "/" + baseOf(path);
    }
    return path;
}

TargetIdentity identify(const std::string& path)
{
    TargetIdentity id;
    struct stat out {};
    const bool haveStdout = ::fstat(STDOUT_FILENO, &out) == 0;
    if (path == "-") {
        id.standardOutput = true;
        return id;
    }
    if (::stat(path.c_str(), &id.st) == 0) {
        id.exists = true;
        // A path can reach standard output without being "-", for instance the file the shell
        // redirected it to.
        id.standardOutput = haveStdout && sameFile(id.st, out);
        // Character devices such as /dev/null may be the target of several outputs, so
        // checkDistinct() does not count them as one file.
        id.device = S_ISCHR(id.st.st_mode) && !id.standardOutput;
        return id;
    }
    id.resolved = resolvedNewPath(path);
    return id;
}

std::string sentence(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string named(const PlannedOutput& o) { return o.label + " (\"" + o.path + "\")"; }

void checkDistinct(const std::vector<PlannedOutput>& outputs)
{
    std::vector<TargetIdentity> ids;
    for (const PlannedOutput& o : outputs)
        ids.push_back(identify(o.path));
    // Each pair is compared once, with the earlier output named first; three outputs give the
    // pairs 0-1, 0-2 and 1-2.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const TargetIdentity& a = ids[j];
            const TargetIdentity& b = ids[i];
            const std::string first = sentence(outputs[j].label), second = outputs[i].label;
            if (a.standardOutput && b.standardOutput)
                throw OutputConflict(MessageId::BothToStandardOutput, {first, second});
            // Existing files are compared by identity, which also catches hard links, and new ones
            // by resolved path. A "-" has exists unset and no resolved path, so it must be kept
            // out of the second comparison.
            const bool same = a.exists && b.exists ? sameFile(a.st, b.st) && !a.device
                : !a.exists && !b.exists && !a.standardOutput && !b.standardOutput
                ? a.resolved == b.resolved
                : false;
            if (same)
                throw OutputConflict(MessageId::BothToOneFile,
                                     {first, second, outputs[j].path, outputs[i].path});
        }
    }
}

} // namespace

std::vector<SavedFile> writeOutputs(const std::vector<PlannedOutput>& outputs,
                                    Output* standardOutput, SaveOptions options)
{
    checkDistinct(outputs);

    // Prepare: every file complete in its temporary (or in memory), and
    // every standard-output run proved, before anything is committed.
    std::vector<std::unique_ptr<Output>> files(outputs.size());
    // An entry stays null for "-" and for a makeFile() output of another type; its SavedFile flags
    // are then false.
    std::vector<AtomicFileOutput*> saves(outputs.size(), nullptr);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].path == "-") {
            DiscardOutput trial;
            DeferredCommit deferred(trial);
            // The writer of a "-" output runs twice, here and again in the commit loop, so it must
            // be repeatable.
            outputs[i].write(deferred);
            continue;
        }
        if (options.makeFile) {
            files[i] = options.makeFile(outputs[i].path);
            saves[i] = dynamic_cast<AtomicFileOutput*>(files[i].get());
        } else {
            auto save = std::make_unique<AtomicFileOutput>(outputs[i].path);
            if (options.keepIdentical)
                save->keepIdentical();
            if (options.tellReplaced)
                save->tellReplaced();
            saves[i] = save.get();
            files[i] = std::move(save);
        }
        DeferredCommit deferred(*files[i]);
        outputs[i].write(deferred);
        // A writer that produced nothing may never have opened its file; this makes refusals
        // surface before the first commit and lets an empty file be saved.
        deferred.open();
    }

    // Commit files first: standard output is the one that cannot wait.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (files[i])
            order.push_back(i);
    // With the paths "-", "a" and "b", order becomes 1, 2, 0.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (!files[i])
            order.push_back(i);

    std::vector<std::string> written;
    std::vector<SavedFile> saved;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        try {
            if (files[i]) {
                files[i]->commit();
                saved.push_back({outputs[i].path, saves[i] && saves[i]->unchanged(),
                                 saves[i] && saves[i]->replaced()});
            } else {
                FdOutput processOutput(STDOUT_FILENO, MessageId::StandardOutput);
                // Only ready() reaches the output given here, so a caller's standardOutput does
                // not get its commit() from this function.
                DeferredCommit deferred(standardOutput ? *standardOutput : processOutput);
                outputs[i].write(deferred);
            }
        } catch (const RunError& e) {
            // With nothing written yet, the original error says it all.
            if (written.empty())
                throw;
            std::vector<std::string> missing;
            // The list starts at k because the output that failed counts as missing: with order 1,
            // 2, 0 and a failure at k = 1, output 1 is written and 2 and 0 are missing.
            for (std::size_t m = k; m < order.size(); ++m)
                missing.push_back(named(outputs[order[m]]));
            throw RunError(MessageId::PartlyWritten,
                           {e.message(), listed({written.begin(), written.end()}),
                            listed({missing.begin(), missing.end()})});
        }
        written.push_back(named(outputs[i]));
    }
    return saved;
}

} // namespace ferrolay
