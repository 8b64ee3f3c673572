/*
 * Works out which folders a batch will write into, from the arguments of its parts and from the
 * batch's own options, and locks them together before anything is generated. Missing library
 * folders are made first, and those made here are remembered. When the object goes, the remembered
 * folders that are still empty are removed, so it has to outlive the writing.
 */
#include "batch_folders.h"

#include "core/record/message_quote.h"
#include "i18n/language.h"

#include <filesystem>
#include <set>
#include <string_view>

namespace ferrolay::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileOptions[] = {"--output=", "--svg=", "--kicad=", "--pdf="};
constexpr std::string_view kLibraryOption = "--kicad-lib=";

// "out/a.svg" gives "out"; a bare "a.svg" has an empty parent and gives ".", the current folder.
std::string folderOf(const std::string& file)
{
    const fs::path parent = fs::path(file).parent_path();
    return parent.empty() ? "." : parent.string();
}

} // namespace

BatchFolders::~BatchFolders()
{
    // The error_code overloads keep this destructor from throwing; is_empty gives false on an
    // error, so such a folder is left in place.
    for (const std::string& folder : made_) {
        std::error_code ignored;
        if (fs::is_empty(folder, ignored))
            fs::remove(folder, ignored);
    }
}

bool BatchFolders::take(const GenRequest& batch, const std::vector<PartCall>& calls,
                        std::ostream& err)
{
    // Sets, because many parts usually name the same folder and it should be locked once.
    std::set<std::string> folders, libraries;
    for (const PartCall& c : calls)
        for (const std::string_view a : partArguments(c)) {
            // Matches the joined form, as in "--svg=out/a.svg". A value of "-" is standard output
            // and has no folder to lock.
            for (const std::string_view o : kFileOptions)
                if (a.starts_with(o) && a.substr(o.size()) != "-")
                    folders.insert(folderOf(std::string(a.substr(o.size()))));
            if (a.starts_with(kLibraryOption))
                libraries.insert(std::string(a.substr(kLibraryOption.size())));
        }
    if (batch.tangoDir)
        folders.insert(*batch.tangoDir);
    if (batch.report)
        folders.insert(folderOf(*batch.report));
    // A library's folder is locked itself, so it must exist before the run
    // that fills it; the run would make it anyway.
    for (const std::string& library : libraries) {
        std::error_code ec;
        // create_directories returns true just when it made a folder, so a library that existed
        // before is not recorded and the destructor leaves it alone.
        if (fs::create_directories(library, ec))
            made_.push_back(library);
        folders.insert(library);
    }
    // The callback is told of a folder held elsewhere and answers whether to wait for it. A folder
    // name coming back means the wait was refused.
    const std::string givenUp
        = locks_.lock({folders.begin(), folders.end()}, [&](const std::string& folder) {
              const std::vector<std::string> shown = {messageExcerpt(folder, kPathCharacters)};
              err << "ferrolay-gen: "
                  << (batch.noWait ? i18n::said("outra execução está gravando em \"%1\"; nada "
                                                "foi gravado (--no-wait)",
                                                shown)
                                   : i18n::said("outra execução está gravando em \"%1\"; "
                                                "esperando",
                                                shown))
                  << '\n'
                  << std::flush;
              return !batch.noWait;
          });
    if (!givenUp.empty())
        return false;
    // Done after the locks are held: before that, a temporary could still belong to another run
    // that is writing.
    locks_.removeStaleTemporaries();
    return true;
}

} // namespace ferrolay::cli
