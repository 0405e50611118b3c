#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a message when the scope it guards has not finished in time. A
// loop that spins on the audio thread would otherwise hold the whole run until an outer timeout
// (or forever, for a program started by hand), and a spinning thread cannot be stopped.
class HangGuard
{
public:
    HangGuard (std::string whatRuns, std::chrono::seconds limit)
        : what (std::move (whatRuns)),
          watcher ([this, limit] {
              std::unique_lock lock (mutex);
              if (! finished.wait_for (lock, limit, [this] { return done; }))
              {
                  std::fprintf (stderr, "%s did not return within %lld s: it hangs\n", what.c_str(),
                                (long long) limit.count());
                  std::fflush (stderr);
                  std::_Exit (1);
              }
          })
    {
    }

    ~HangGuard()
    {
        {
            const std::scoped_lock lock (mutex);
            done = true;
        }
        finished.notify_one();
        watcher.join();
    }

private:
    std::string what;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watcher;
};
