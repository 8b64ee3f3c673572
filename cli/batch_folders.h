#pragma once

#include "gen_request.h"
#include "parts_batch.h"

#include "core/save/folder_locks.h"

#include <ostream>
#include <string>
#include <vector>

namespace ferrolay::cli {

// The folders a batch writes into, held for the whole run so that two
// batches into one library never mix their files; a run killed earlier
// has its temporaries removed from them.
class BatchFolders {
public:
    BatchFolders() = default;
    ~BatchFolders(); // library folders made here that stayed empty go again
    BatchFolders(const BatchFolders&) = delete;
    BatchFolders& operator=(const BatchFolders&) = delete;

    // Makes the KiCad library folders, then waits for every folder another
    // run holds, telling `err` so. Returns false when --no-wait gave up
    // (also told); nothing was written then.
    bool take(const GenRequest& batch, const std::vector<PartCall>& calls, std::ostream& err);

private:
    FolderLocks locks_;
    std::vector<std::string> made_;
};

} // namespace ferrolay::cli
