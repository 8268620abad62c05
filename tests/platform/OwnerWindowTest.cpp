// korc's dialogs must sit on the player's window when it exists, and still show when the
// id it was given is stale. This program runs on a private X server of its own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <cstdlib>

#include "platform/ui/OwnerWindow.h"
#include "support/QtApp.h"
#include "support/SharedX.h"

namespace {

TEST(OwnerWindow, DialogsBecomeTransientForAnExistingWindowOnly) {
    KALVOR_REQUIRE_SHARED_X();
    QWidget player;  // stands in for the player's window in the other process
    player.show();
    const uint32_t playerId = static_cast<uint32_t>(player.winId());
    ASSERT_TRUE(ownerwindow::Exists(playerId));

    QDialog dialog;
    ownerwindow::MakeTransientFor(&dialog, playerId);
    dialog.show();
    ASSERT_TRUE(qttest::WaitUntil(
        [&] { return sharedx::TransientFor(static_cast<uint32_t>(dialog.winId())) == playerId; }));

    for (uint32_t stale : {0u, 0x3FFFFFF0u}) {
        EXPECT_FALSE(ownerwindow::Exists(stale));
        QDialog orphan;
        ownerwindow::MakeTransientFor(&orphan, stale);
        orphan.show();
        qttest::Pump(50);
        EXPECT_TRUE(orphan.isVisible());
        EXPECT_EQ(orphan.windowHandle()->transientParent(), nullptr);
    }
}

}  // namespace
