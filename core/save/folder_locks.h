#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ferrolay {

// The folders one batch writes into, held against every other batch for as
// long as this lives: an advisory lock on each folder itself (so no lock
// file is ever left in a library), released by the kernel however the run
// ends.
class FolderLocks {
public:
    FolderLocks() = default;
    ~FolderLocks();
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    // Takes every folder, always in one order so that two batches never
    // wait for each other. `busy` is told a folder another run holds; it
    // returns whether to wait for it. Returns the folder given up on, or ""
    // once all are held. A folder that cannot be opened or locked (missing,
    // unreadable, a file system without locks) is left out.
    std::string lock(const std::vector<std::string>& folders,
                     const std::function<bool(const std::string&)>& busy);

    // Removes, from the folders held, the hidden temporaries that runs of
    // this user left when they were killed: a name of the temporaries'
    // pattern whose process no longer exists. Returns how many went.
    std::size_t removeStaleTemporaries() const;

private:
    struct Held {
        std::string path;
        int fd;
    };
    std::vector<Held> held_;
};

// Whether `name` is a temporary's and the id of the process that made it.
bool isTemporaryName(const std::string& name, long* pid = nullptr);

} // namespace ferrolay
