#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <cstdlib>

#include "support/SharedX.h"
#include "support/Xvfb.h"

namespace {
std::string g_missing = "not started";
}  // namespace

namespace sharedx {

const std::string& Missing() { return g_missing; }

uint32_t TransientFor(uint32_t window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    uint32_t owner = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        owner = *static_cast<uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return owner;
}

}  // namespace sharedx

int main(int argc, char** argv) {
    Xvfb xvfb;
    std::string error;
    if (xvfb.Start(1024, 768, &error)) {
        g_missing.clear();
        setenv("DISPLAY", xvfb.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        g_missing = error.empty() ? "Xvfb did not start" : error;
    }
    unsetenv("KALVOR_MESSAGES");  // the real boxes
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
