/*
 * Checks which platform request a vibration type turns into, how the API level that decides it is
 * parsed and kept, and what the desktop service logs. Most cases set a device level or text,
 * install a service, call CustomVibration::Do and compare the recorded strings. The level is kept
 * after its first reading until a service is installed again, so a case that changes the level
 * must also install a service before the next vibration. Device, service and vibrate switch are
 * shared state, which is why the scoped helpers and the fixture's destructor matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommonDefine.h"
#include "core/CustomVibration.h"
#include "platform/sdl/Device.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

// Puts the comma before every element but the first, so 0, 20, 80 becomes "0,20,80" and an empty
// span gives an empty string.
template <class T>
std::string Join(std::span<const T> values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

// Writes each request to the vibration service down as one line.
class RecordingVibration final : public VibrationService {
public:
    std::vector<std::string> calls;

    void OneShot(std::int64_t ms, int amplitude) override {
        calls.push_back("one-shot " + std::to_string(ms) + " @" + std::to_string(amplitude));
    }
    void Waveform(std::span<const std::int64_t> ms, std::span<const int> amplitudes, int repeat) override {
        calls.push_back("waveform " + Join(ms) + " @" + Join(amplitudes) + " repeat " + std::to_string(repeat));
    }
    void Vibrate(std::int64_t ms) override { calls.push_back("vibrate " + std::to_string(ms)); }
    void Vibrate(std::span<const std::int64_t> ms, int repeat) override {
        calls.push_back("pattern " + Join(ms) + " repeat " + std::to_string(repeat));
    }
    void DefaultVibrate() override { calls.push_back("default"); }
};

class CustomVibrationTest : public ::testing::Test {
protected:
    // The level and text set on Device outlive a single test, so they are cleared here to keep one
    // case from deciding the next one's result.
    ~CustomVibrationTest() override { Device::Reset(); }

    // Installing the service forgets the level read so far, so each case reads its own.
    std::vector<std::string> Run(int apiLevel, EVibrationType type) {
        Device::SetApiLevel(apiLevel);
        RecordingVibration service;
        // Declared after the recorder so that it is destroyed first; the recorder is still alive
        // while the scope ends.
        ScopedVibrationService scoped(service);
        CustomVibration::Do(type, false);
        return service.calls;
    }

    ScopedSharedStore store_;
};

using Calls = std::vector<std::string>;

TEST_F(CustomVibrationTest, EveryPatternOnDevicesWithAndWithoutAmplitudes) {
    struct Case {
        EVibrationType type;
        int apiLevel;
        Calls expected;
    };
    // Level 26 is the first with amplitudes; 25 and below get durations alone. Durations and
    // amplitudes pair up by index: Success at 26 is 0 ms at 0, 20 at 40, 20 at 0, 80 at 255. A
    // pattern without amplitudes alternates off and on, starting with off, so its leading 0 makes
    // it start at once. Repeat -1 plays it a single time. The values 7 and -1 lie outside the enum
    // and must request nothing.
    const std::vector<Case> cases{
        {EVibrationType::VibrateSuperLight_Peek, 26, {"one-shot 20 @40"}},
        {EVibrationType::VibrateSuperLight_Peek, 25, {"vibrate 20"}},
        {EVibrationType::VibrateLight_Pop, 34, {"one-shot 40 @120"}},
        {EVibrationType::VibrateLight_Pop, 21, {"vibrate 40"}},
        {EVibrationType::VibrateLightLong_Cancelled, 29, {"one-shot 80 @255"}},
        {EVibrationType::VibrateLightLong_Cancelled, 25, {"vibrate 80"}},
        {EVibrationType::Selection, 30, {"one-shot 20 @40"}},
        {EVibrationType::Selection, 19, {"vibrate 20"}},
        {EVibrationType::Success, 26, {"waveform 0,20,20,80 @0,40,0,255 repeat -1"}},
        {EVibrationType::Success, 25, {"pattern 0,20,20,80 repeat -1"}},
        {EVibrationType::Warning, 31, {"waveform 0,80,20,40 @0,255,0,120 repeat -1"}},
        {EVibrationType::Warning, 24, {"pattern 0,80,20,40 repeat -1"}},
        {EVibrationType::Failed, 33, {"waveform 0,40,20,40,20,80,20,20 @0,120,0,120,0,255,0,40 repeat -1"}},
        {EVibrationType::Failed, 23, {"pattern 0,40,20,40,20,80,20,20 repeat -1"}},
        {static_cast<EVibrationType>(7), 34, {}},
        {static_cast<EVibrationType>(-1), 34, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.apiLevel, c.type), c.expected) << "type " << int(c.type) << " at API " << c.apiLevel;
}

TEST_F(CustomVibrationTest, SwitchedOffNothingVibrates) {
    CommonDefine::setVibrate(false);
    RecordingVibration service;
    ScopedVibrationService scoped(service);
    for (int type = 0; type <= 6; ++type) CustomVibration::Do(static_cast<EVibrationType>(type));
    CustomVibration::Vibrate();
    EXPECT_EQ(service.calls, Calls{});

    // The same recorder is still empty here, so the single "default" proves that the switch takes
    // effect again without reinstalling the service.
    CommonDefine::setVibrate(true);
    CustomVibration::Vibrate();
    EXPECT_EQ(service.calls, Calls{"default"});
}

TEST(ApiLevelText, ParsesTheThreeCharactersAfterTheFirstDash) {
    struct Case {
        const char* text;
        std::optional<int> level;
    };
    // The text before the dash is not checked, and spaces around the digits are dropped: "API-29
    // (QKQ1" yields "29 ", hence 29. A fourth digit is cut off, so 1234 gives 123, while "2x" is
    // rejected whole instead of being read as 2.
    const std::vector<Case> cases{
        {"Linux / API-34", 34},
        {"Android OS 10 / API-29 (QKQ1.190910.002/V12.0.3.0.QFJMIXM)", 29},
        {"Android OS 7.1.2 / API-25 (N2G47H/V9.6.1.0.NCKMIFD)", 25},
        {"API- 9 ", 9},
        {"API-  7", 7},
        {"API-1234", 123},
        {"API-3", 3},
        {"Mac OS X-26", 26},
        {"Linux", std::nullopt},
        {"API-", std::nullopt},
        {"API-abc", std::nullopt},
        {"API-2x", std::nullopt},
        {"API-   ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CustomVibration::ParseApiLevel(c.text), c.level) << '"' << c.text << '"';
}

TEST_F(CustomVibrationTest, ApiLevelIsReadOnceAndAnUnreadableTextMeansNoAmplitudes) {
    RecordingVibration service;
    ScopedVibrationService scoped(service);
    Device::SetOperatingSystem("Android OS 10 / API-29 (QKQ1)");
    EXPECT_EQ(CustomVibration::ApiLevel(), 29);
    Device::SetOperatingSystem("Android OS 7 / API-25");
    EXPECT_EQ(CustomVibration::ApiLevel(), 29);  // kept for the run

    // Installing the service again drops the kept 29; otherwise "Desktop" would never be parsed.
    CustomVibration::SetService(&service);
    Device::SetOperatingSystem("Desktop");
    Log::Capture log;
    EXPECT_EQ(CustomVibration::ApiLevel(), 0);
    CustomVibration::Do(EVibrationType::VibrateLight_Pop);
    EXPECT_EQ(service.calls, Calls{"vibrate 40"});
    // The level is needed twice, by the direct call and by Do, yet one line is logged: the
    // fallback 0 is kept like a parsed level.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsError("No API level in the operating-system text \"Desktop\"; vibrating without amplitudes"));
}

// The default service is SDL's rumble device; without one each vibration is a log line.
TEST_F(CustomVibrationTest, DesktopServiceWithoutRumbleLogsWhatItWouldPlay) {
    if (sdl::Vibrator().HasRumble()) GTEST_SKIP() << "a rumble device is attached; its vibrations are not logged";
    struct Case {
        EVibrationType type;
        int apiLevel;
        const char* line;
    };
    // Durations sent without amplitudes are logged at full strength, 255. Warning at 25 therefore
    // ends with 40 ms at 255, where level 26 and up would ask for 120.
    const std::vector<Case> cases{
        {EVibrationType::VibrateSuperLight_Peek, 34, "Vibrate 20 ms at amplitude 40"},
        {EVibrationType::VibrateSuperLight_Peek, 25, "Vibrate 20 ms at amplitude 255"},
        {EVibrationType::Success, 34, "Vibrate waveform: 0 ms at 0, 20 ms at 40, 20 ms at 0, 80 ms at 255"},
        {EVibrationType::Warning, 25, "Vibrate waveform: 0 ms at 0, 80 ms at 255, 20 ms at 0, 40 ms at 255"},
    };
    for (const Case& c : cases) {
        Device::SetApiLevel(c.apiLevel);
        CustomVibration::SetService(nullptr);  // forgets the level read before
        Log::Capture log;
        CustomVibration::Do(c.type);
        // Together the two counts require the expected line and no other, such as a complaint
        // about the level.
        EXPECT_EQ(log.Count(c.line), 1) << c.line;
        EXPECT_EQ(log.Lines().size(), 1u) << c.line;
    }
    Log::Capture log;
    CustomVibration::Vibrate();
    EXPECT_TRUE(log.Contains("Vibrate 400 ms at amplitude 255"));
}

}  // namespace
}  // namespace pawpath
