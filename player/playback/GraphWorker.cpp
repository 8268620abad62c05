#include "player/playback/GraphWorker.h"

#include <system_error>
#include <utility>

GraphWorker::GraphWorker(QObject* parent) : QObject(parent) {}

GraphWorker::~GraphWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void GraphWorker::Run(Step step) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Loop(); });
        } catch (const std::system_error&) {
            lock.unlock();
            if (Answer answer = step()) answer();
            return;
        }
    }
    steps_.push_back(std::move(step));
    ++queued_;
    lock.unlock();
    wake_.notify_one();
}

void GraphWorker::Loop() {
    for (;;) {
        Step step;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !steps_.empty(); });
            // Teardowns still queued at the end run all the same: they release what they hold.
            if (steps_.empty()) return;
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        Answer answer = step();
        step = nullptr;  // what the step held goes here, not on the owner's thread
        QMetaObject::invokeMethod(
            this,
            [this, answer = std::move(answer)] {
                --queued_;
                if (answer) answer();
            },
            Qt::QueuedConnection);
    }
}
