#pragma once

#include <atomic>
#include <functional>
#include <string>

// Work for a thread of its own, such as reading the inputs of a job of thousands of
// fragments: it counts the items it has done in done, of total, and ends early once stop
// turns true.
struct BackgroundWork {
    std::string caption;  // the wait window's title
    std::string item;     // what an item is: "file" gives "Reading file 3 of 10..."
    int total = 0;
    std::function<void(const std::atomic<bool>& stop, std::atomic<int>& done)> run;
};
