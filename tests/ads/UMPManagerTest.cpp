// The consent gate over a scripted consent SDK: what it asks, and the one delivery at the next
// frame for each outcome (or none).
#include <gmock/gmock.h>

#include <thread>

#include "AdapterFixture.h"
#include "ads/UMPManager.h"

namespace pawpath::test {
namespace {

class ConsentGateTest : public AdapterTest {
protected:
    ConsentGateTest() {
        gate.CheckConsentForm([this](bool value) { answers.push_back(value); });
    }
    UMPManager& gate = host.AddComponent<UMPManager>(consentSdk);
    std::vector<bool> answers;
};

TEST_F(ConsentGateTest, AsksAsAnAdultOutsideTheAreaWithNoTestDevices) {
    EXPECT_FALSE(consentSdk.parameters.tagForUnderAgeOfConsent);
    EXPECT_EQ(consentSdk.parameters.debugSettings.geography, consent::DebugGeography::NotEEA);
    EXPECT_TRUE(consentSdk.parameters.debugSettings.testDeviceHashedIds.empty());
}

struct OutcomeCase {
    const char* name;
    std::optional<consent::FormError> updateError;
    std::optional<consent::FormError> formError;
    bool canRequestAds;
    std::vector<bool> answers;
    const char* line;  // the delivery's log line, or the error line, or none
};

class ConsentOutcome : public ConsentGateTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ConsentOutcome, IsDeliveredOnceAtTheNextFrame) {
    const OutcomeCase& c = GetParam();
    consentSdk.canRequestAds = c.canRequestAds;
    // The refresh answers from the SDK's own thread.
    std::thread([&] { consentSdk.update(c.updateError); }).join();
    if (consentSdk.form) consentSdk.form(c.formError);
    EXPECT_TRUE(answers.empty()) << "nothing before the frame step";
    Frame();
    EXPECT_EQ(answers, c.answers);
    if (c.line) {
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    if (c.answers.empty()) {
        Seconds(5);
        EXPECT_TRUE(answers.empty()) << "ads not allowed: the callback never comes";
        return;
    }
    // The step is off for good: a late outcome is never delivered.
    EXPECT_FALSE(gate.Enabled());
    gate._LoadType = UMPManager::Type::Gathered;
    Frame();
    EXPECT_EQ(answers, c.answers);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ConsentOutcome,
    ::testing::Values(
        OutcomeCase{"NoFormNeeded", std::nullopt, std::nullopt, true, {true}, "QV_UMP_CallBackDone_Gathered"},
        OutcomeCase{"RefreshFailed", consent::FormError{2, "offline"}, std::nullopt, true, {false},
                    "QV_UMP_ConsentError_ offline"},
        OutcomeCase{"FormFailed", std::nullopt, consent::FormError{4, "broken form"}, true, {false},
                    "QV_UMP_FormError_ broken form"},
        OutcomeCase{"AdsNotAllowed", std::nullopt, std::nullopt, false, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pawpath::test
