#pragma once

// The graph's slow steps (discovery, preroll, state changes, seeks, the teardown of a graph)
// run here one after another on a thread of their own, so the window's thread never waits on
// a stream. A step's answer runs afterwards on the thread that made the worker, as a queued
// call. The order of the steps is the order they were given in.

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class GraphWorker : public QObject {
    Q_OBJECT
public:
    // What runs on the owner's thread afterwards; empty for nothing.
    using Answer = std::function<void()>;
    // Runs on the worker's thread; it must not touch the owner's objects, only what it holds.
    using Step = std::function<Answer()>;

    explicit GraphWorker(QObject* parent = nullptr);
    // Runs the steps still queued (each is bounded) and ends the thread; no answer runs.
    ~GraphWorker() override;
    GraphWorker(const GraphWorker&) = delete;
    GraphWorker& operator=(const GraphWorker&) = delete;

    // When no thread can be made, the step runs at once on the caller's thread: slower for
    // the window, but the graph still works.
    void Run(Step step);
    // A step is queued or running; the owner's thread only.
    bool Busy() const { return queued_ > 0; }

private:
    void Loop();

    int queued_ = 0;  // owner's thread: steps given whose answer has not been posted yet
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Step> steps_;
    bool stopping_ = false;
    std::thread thread_;  // started with the first step
};
