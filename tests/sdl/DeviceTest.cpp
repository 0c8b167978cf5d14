/*
 * Checks vibration, link opening and the system name through return values and log lines, so no
 * rumble hardware is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "platform/sdl/Device.h"

namespace pawpath::sdl {
namespace {

TEST(SdlDevice, VibrationWithoutRumbleIsDescribedInTheLog) {
    Vibrator vibrator;
    if (vibrator.HasRumble()) GTEST_SKIP() << "this machine has a rumble device";
    Log::Capture log;
    vibrator.Vibrate(20, 40);
    const std::vector<VibrationSegment> success{{0, 0}, {20, 40}, {20, 0}, {80, 255}};
    vibrator.VibrateWaveform(success);
    // Update adds no line of its own: the log holds one for each vibration call.
    vibrator.Update();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "Vibrate 20 ms at amplitude 40");
    EXPECT_EQ(log.Lines()[1].text, "Vibrate waveform: 0 ms at 0, 20 ms at 40, 20 ms at 0, 80 ms at 255");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Info);
}

TEST(SdlDevice, MalformedLinksAreRefused) {
    // Among these are a missing scheme, an empty one, one starting with a digit, and a space or
    // line break inside the link.
    for (const char* url : {"", "no scheme here", "details?id=x", "://x", "1http://x", "https://a b", "https://a\nb"}) {
        Log::Capture log;
        EXPECT_FALSE(OpenLink(url)) << url;
        EXPECT_TRUE(log.ContainsError("Link refused: \"" + std::string(url) + "\"")) << url;
    }
}

TEST(SdlDevice, OperatingSystemIsNamed) {
#if defined(__linux__)
    EXPECT_EQ(OperatingSystemName(), "Linux");
#else
    EXPECT_FALSE(OperatingSystemName().empty());
#endif
}

}  // namespace
}  // namespace pawpath::sdl
