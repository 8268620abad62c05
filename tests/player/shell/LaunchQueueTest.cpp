// The requests of later starts wait while the player is busy and are then applied in
// arrival order, one per turn of the event loop, so that the loop answers the next starts
// between two; a full or closed queue says so before its sender is told the request was
// taken.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/shell/LaunchQueue.h"

namespace {

class LaunchQueueTest : public ::testing::Test {
protected:
    void Offer(const std::string& path) { queue_.Offer(*MakeLaunchRequest(kLaunchPath, path)); }
    // Runs what waited for the next turn of the loop; false when nothing did.
    bool NextTurn() {
        if (turns_.empty()) return false;
        const auto turn = std::move(turns_.front());
        turns_.erase(turns_.begin());
        turn();
        return true;
    }

    std::vector<std::string> applied_;
    std::vector<std::function<void()>> turns_;
    LaunchQueue queue_{[this](const LaunchRequest& request) { applied_.push_back(request.path); },
                       [this](std::function<void()> next) { turns_.push_back(std::move(next)); }};
};

using Paths = std::vector<std::string>;

TEST_F(LaunchQueueTest, WaitingRequestsAreAppliedInOrderOnePerTurn) {
    Offer("/m/a.avi");
    Offer("/m/b.avi");
    EXPECT_EQ(applied_, Paths{});  // the player starts busy
    queue_.SetBusy(false);
    queue_.ApplyPending();
    queue_.ApplyPending();  // the same turn: the next one waits
    EXPECT_EQ(applied_, Paths{"/m/a.avi"});
    Offer("/m/c.avi");
    EXPECT_EQ(applied_, Paths{"/m/a.avi"});
    EXPECT_EQ(queue_.Pending(), 2u);
    while (NextTurn()) {
    }
    EXPECT_EQ(applied_, (Paths{"/m/a.avi", "/m/b.avi", "/m/c.avi"}));
    EXPECT_EQ(queue_.Pending(), 0u);

    // A request applies itself at once on a turn that applied nothing yet.
    Offer("/m/d.avi");
    EXPECT_EQ(applied_.back(), "/m/d.avi");
}

TEST_F(LaunchQueueTest, AFullOrClosedQueueHasNoRoomAndTakesNothingMore) {
    for (size_t n = 0; n < LaunchQueue::kMaxPending; ++n) {
        EXPECT_TRUE(queue_.HasRoom());
        Offer("/m/" + std::to_string(n) + ".avi");
    }
    EXPECT_FALSE(queue_.HasRoom());
    Offer("/m/late.avi");
    EXPECT_EQ(queue_.Pending(), LaunchQueue::kMaxPending);

    queue_.SetBusy(false);
    queue_.ApplyPending();
    EXPECT_TRUE(queue_.HasRoom());
    EXPECT_EQ(applied_, Paths{"/m/0.avi"});
    queue_.Close();
    EXPECT_FALSE(queue_.HasRoom());
    while (NextTurn()) {
    }
    EXPECT_EQ(applied_, Paths{"/m/0.avi"});
    EXPECT_EQ(queue_.Pending(), 0u);
}

}  // namespace
