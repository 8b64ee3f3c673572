/*
 * Runs numbered work on several threads that are all held at a gate until the last one exists. The
 * constructor opens the gate or, on failure, sends the waiting threads home. onThreads adds the
 * calling thread as number 0 and carries exceptions back to it.
 */
#include "side_by_side.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <system_error>

namespace ferrolay::cli {

namespace {

// Test builds can refuse threads past a number (FERROLAY_TEST_HOOK_THREADS),
// as a system at its limit of processes does.
void checkTestLimit([[maybe_unused]] std::size_t started)
{
#ifdef FERROLAY_TEST_HOOKS
    if (const char* v = std::getenv("FERROLAY_TEST_HOOK_THREADS"))
        if (started >= std::strtoull(v, nullptr, 10))
            throw std::system_error(EAGAIN, std::generic_category(), "thread");
#endif
}

} // namespace

SideBySide::SideBySide(std::size_t count, std::function<void(std::size_t)> work)
    : work_(std::move(work))
{
    // Reserved outside the try: a failure here leaves no threads to release.
    threads_.reserve(count);
    try {
        for (std::size_t k = 1; k <= count; ++k) {
            checkTestLimit(threads_.size());
            threads_.emplace_back([this, k] {
                {
                    std::unique_lock lock(mutex_);
                    // The predicate also covers a gate opened before this thread began waiting.
                    gate_.wait(lock, [this] { return go_ || abandoned_; });
                    if (abandoned_)
                        return;
                }
                work_(k);
            });
        }
    } catch (...) {
        {
            std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
        gate_.notify_all();
        // Joins the threads, so the flag must be set and the mutex released first, or this would
        // wait forever.
        threads_.clear();
        throw;
    }
    {
        std::lock_guard lock(mutex_);
        go_ = true;
    }
    gate_.notify_all();
}

SideBySide::~SideBySide() { threads_.clear(); }

void onThreads(std::size_t count, const std::function<void(std::size_t)>& work)
{
    // Zero would wrap around in count - 1 below.
    if (count == 0)
        return;
    // What one thread throws (no memory, say) is thrown here, once all end.
    std::mutex mutex;
    std::exception_ptr first;
    const auto guarded = [&](std::size_t k) {
        try {
            work(k);
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!first)
                first = std::current_exception();
        }
    };
    {
        // Leaving this block joins the others, so `first` can be read without the lock.
        const SideBySide others(count - 1, guarded);
        guarded(0);
    }
    if (first)
        std::rethrow_exception(first);
}

unsigned jobsOf(const std::optional<unsigned>& jobs)
{
    // hardware_concurrency may return 0 when unknown; that, like an explicit 0, becomes 1.
    return jobs ? std::max(1u, *jobs) : std::max(1u, std::thread::hardware_concurrency());
}

} // namespace ferrolay::cli
