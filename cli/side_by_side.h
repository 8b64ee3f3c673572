#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ferrolay::cli {

// `count` threads running work(1) … work(count), which start together or
// not at all: when the system will not start one, the constructor throws
// std::system_error before any has begun its work, so a run never goes on
// with fewer hands than it was given. The destructor waits for them.
class SideBySide {
public:
    SideBySide(std::size_t count, std::function<void(std::size_t)> work);
    ~SideBySide();
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

private:
    std::function<void(std::size_t)> work_;
    std::mutex mutex_;
    std::condition_variable gate_;
    bool go_ = false, abandoned_ = false;
    std::vector<std::jthread> threads_;
};

// Runs work(0) … work(count - 1), work(0) on this thread and the others
// side by side; throws std::system_error as above, and once all are done
// the first exception any of them threw.
void onThreads(std::size_t count, const std::function<void(std::size_t)>& work);

// The number of threads a batch may use: --jobs, else the machine's cores.
unsigned jobsOf(const std::optional<unsigned>& jobs);

} // namespace ferrolay::cli
