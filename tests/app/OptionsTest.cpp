/*
 * Feeds ParseOptions argument lists and checks the ParseResult: either ok() with the options
 * filled in, or an error text. The cases run from no arguments, through one call that sets every
 * value at once, to single bad inputs. Each call starts from a fresh result, so no state passes
 * between the tests.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace pawpath {
namespace {

TEST(Options, DefaultsWithNoArguments) {
    const ParseResult r = ParseOptions({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.scene, "Title");
    EXPECT_EQ(r.options.screenWidth, 750);
    EXPECT_EQ(r.options.screenHeight, 1334);
    // The frame count stays an empty optional when not given, so unset can be told apart from a
    // number.
    EXPECT_FALSE(r.options.frames.has_value());
}

TEST(Options, ReadsEveryValueOption) {
    const ParseResult r = ParseOptions({"--headless", "--scene", "GameOffline", "--frames", "60", "--fixed-dt",
                                        "0.0166667", "--seed", "7", "--screen", "1080x2340", "--screenshot",
                                        "x.png", "--data-dir", "/tmp/d", "--offline", "--stats", "--autoplay",
                                        "--levels", "12", "--preview-level", "100", "--ads", "a.json",
                                        "--consent-region", "eea", "--no-ads"});
    // Stops here on a failed parse, so the optionals below are not dereferenced while empty.
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "GameOffline");
    EXPECT_EQ(*o.frames, 60);
    EXPECT_FLOAT_EQ(*o.fixedDt, 0.0166667f);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 2340);
    EXPECT_EQ(o.screenshot, "x.png");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.offline && o.stats && o.autoplay);
    EXPECT_EQ(*o.levels, 12);
    EXPECT_EQ(*o.previewLevel, 100);
    EXPECT_EQ(o.adsFile, "a.json");
    EXPECT_TRUE(o.consentRegionEea && o.noAds);
    // "other" is accepted as a region and leaves the flag false, unlike "mars" below, which is an
    // error.
    EXPECT_FALSE(ParseOptions({"--consent-region", "other"}).options.consentRegionEea);
}

TEST(Options, RejectsBadInputWithAMessageNamingTheOption) {
    // Each entry pairs the arguments with the option its error must name. They cover an unknown
    // option, a missing value, and values malformed or out of range.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--fixed-dt", "-1"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--screen", "1080"}, "--screen"},
        {{"--screen", "1080x"}, "--screen"},
        {{"--screen", "10x10"}, "--screen"},
        {{"--seed", "-3"}, "--seed"},
        {{"--levels", "x"}, "--levels"},
        {{"--scene"}, "--scene"},
        {{"--ads"}, "--ads"},
        {{"--consent-region", "mars"}, "--consent-region"},
    };
    for (const auto& [args, name] : cases) {
        const ParseResult r = ParseOptions(args);
        EXPECT_FALSE(r.ok()) << args[0];
        EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace pawpath
