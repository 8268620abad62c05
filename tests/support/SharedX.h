#pragma once

// One X server for a whole test program: SharedXMain.cpp's main() starts it and a QApplication
// on it before the tests run, so each test skips with the reason when there is none.

#include <cstdint>
#include <string>

namespace sharedx {

// Empty when the server runs, else why it does not.
const std::string& Missing();
// The window that window is transient for, 0 when none.
uint32_t TransientFor(uint32_t window);

}  // namespace sharedx

#define KALVOR_REQUIRE_SHARED_X() \
    if (!sharedx::Missing().empty()) GTEST_SKIP() << "no X server: " << sharedx::Missing()
