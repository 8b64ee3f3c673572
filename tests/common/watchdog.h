#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace ferrolay::test {

// Watches a step that might block forever: unless disarmed within `limit`,
// `onHang` runs on the watchdog's own thread (to unblock the step, say), so
// that the test ends on an assertion that names the hang rather than on
// the test run's timeout. The limit is for a hang, never for speed.
class Watchdog {
public:
    Watchdog(std::chrono::seconds limit, std::function<void()> onHang)
        : thread_([this, limit, hang = std::move(onHang)] {
              std::unique_lock lock(mutex_);
              if (wake_.wait_for(lock, limit, [this] { return disarmed_; }))
                  return;
              fired_ = true;
              lock.unlock();
              hang();
          })
    {
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() { disarm(); }

    // Ends the watch; true when the step came back in time.
    bool disarm()
    {
        {
            std::lock_guard lock(mutex_);
            disarmed_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return !fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool disarmed_ = false;
    bool fired_ = false;
    std::thread thread_; // last: it starts once the rest is made
};

// For a step nothing can unblock: the test program ends, failing, naming it.
inline std::function<void()> failTheRun(std::string what)
{
    return [what = std::move(what)] {
        std::fprintf(stderr, "hang: %s did not come back in time\n", what.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    };
}

} // namespace ferrolay::test
