#pragma once

// The launch requests of later instances, applied in arrival order once the player is not
// busy. The player is busy while it starts and while it applies a request: applying can run
// the event loop (a file that takes its time to open), which may bring the next request, and
// that one waits here for the loop below to take it. One request is applied per turn of the
// event loop, so that a crowd of starts is received and answered while the player works
// through what came before.

#include <cstddef>
#include <deque>
#include <functional>

#include "player/shell/LaunchRequest.h"

class LaunchQueue {
public:
    // Requests held at once: the files of a large selection, opened together, all wait their
    // turn; a start beyond them is told that the player is busy.
    static constexpr size_t kMaxPending = 256;

    // later: runs what it is given on a later turn of the event loop.
    LaunchQueue(std::function<void(const LaunchRequest&)> apply,
                std::function<void(std::function<void()>)> later)
        : apply_(std::move(apply)), later_(std::move(later)) {}

    // Whether Offer would take a request now.
    bool HasRoom() const { return !closed_ && pending_.size() < kMaxPending; }
    // Refused, and said on standard error, once closed or while kMaxPending wait.
    void Offer(const LaunchRequest& request);
    // Applies the oldest waiting request, unless busy or one was applied on this turn of the
    // loop already; the next waits for the next turn. Nothing once the queue is closed.
    void ApplyPending();
    // While busy, requests wait; the caller applies them when the busy time ends.
    void SetBusy(bool busy) { busy_ = busy; }
    bool Busy() const { return busy_; }
    size_t Pending() const { return pending_.size(); }
    // The player is ending: what waits is dropped (and said), nothing more is taken.
    void Close();

private:
    std::function<void(const LaunchRequest&)> apply_;
    std::function<void(std::function<void()>)> later_;
    std::deque<LaunchRequest> pending_;
    bool busy_ = true;  // the player starts busy
    bool turnTaken_ = false;  // a request was applied on this turn of the loop
    bool closed_ = false;
};
