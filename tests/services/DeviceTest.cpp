/*
 * Checks the screen size, platform text and network state that the services keep as static,
 * process-wide values. A test changes them through setters and reads back what the other calls
 * then return. The fixture resets both classes after each test, which is why the tests can start
 * by expecting defaults.
 */
#include "platform/services/Device.h"

#include <gtest/gtest.h>

#include "platform/services/Log.h"
#include "platform/services/Reachability.h"

namespace pawpath {
namespace {

class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override {
        Device::Reset();
        Reachability::Reset();
    }
};

TEST_F(DeviceTest, ScreenSizeDefaultsAndRejectsNonPositiveSides) {
    EXPECT_EQ(Device::ScreenWidth(), 750);
    EXPECT_EQ(Device::ScreenHeight(), 1334);
    ASSERT_TRUE(Device::SetScreenSize(1080, 2340));

    // Each refused size logs one line; with the echo off these stay out of the test output while
    // Capture still collects all three.
    Log::SetEchoToStderr(false);
    Log::Capture log;
    for (auto [w, h] : {std::pair{0, 100}, {100, 0}, {-5, 100}}) EXPECT_FALSE(Device::SetScreenSize(w, h));
    Log::SetEchoToStderr(true);
    EXPECT_EQ(log.Lines().size(), 3u);
    // A refused size leaves the last accepted one in place, not the default 750 by 1334.
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(Device::ScreenHeight(), 2340);
}

TEST_F(DeviceTest, OperatingSystemTextCarriesTheApiLevel) {
    EXPECT_EQ(Device::ApiLevel(), Device::kDefaultApiLevel);
    EXPECT_EQ(Device::OperatingSystem(), Device::PlatformName() + " / API-34");

    Device::SetApiLevel(25);
    EXPECT_EQ(Device::OperatingSystem(), Device::PlatformName() + " / API-25");

    Device::SetOperatingSystem("Android OS 10 / API-29 (QKQ1/V12)");
    EXPECT_EQ(Device::OperatingSystem(), "Android OS 10 / API-29 (QKQ1/V12)");
    // Setting the level discards the explicit text given above, so the text is composed again from
    // platform name and level.
    Device::SetApiLevel(30);
    EXPECT_EQ(Device::OperatingSystem(), Device::PlatformName() + " / API-30");

    Device::SetPlatformName("Mac OS X");
    EXPECT_EQ(Device::OperatingSystem(), "Mac OS X / API-30");
}

TEST_F(DeviceTest, ReachabilityFollowsOfflineAndTests) {
    EXPECT_EQ(Reachability::Current(), Connection::LocalAreaNetwork);
    Reachability::SetOffline(true);
    EXPECT_EQ(Reachability::Current(), Connection::None);
    EXPECT_FALSE(Reachability::IsOnline());
    Reachability::Set(Connection::CarrierData);
    EXPECT_TRUE(Reachability::IsOnline());
    // Leaving offline mode gives the default LocalAreaNetwork, not the CarrierData that was set in
    // between.
    Reachability::SetOffline(false);
    EXPECT_EQ(Reachability::Current(), Connection::LocalAreaNetwork);
}

}  // namespace
}  // namespace pawpath
