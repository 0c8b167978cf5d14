#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/Resources.h"

namespace pawpath::sdl {
namespace {
namespace fs = std::filesystem;

// A copy of a resources folder: a picture, a font and a clip inside, a secret outside, and links
// that point inside and out.
class SdlResources : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root() / "Animals");
        fs::create_directories(root() / "Fonts");
        fs::create_directories(root() / "Audios");
        test::WritePng(root() / "Animals" / "Bat.png", 6, 4, {10, 20, 30, 255});
        test::WritePng(dir_.Path() / "Outside.png", 2, 2, {1, 2, 3, 255});
        fs::copy_file(test::TestFont(), root() / "Fonts" / "Round.ttf");
        test::WriteWav(root() / "Audios" / "SE_Button.wav", 0.1);
        fs::create_symlink(dir_.Path() / "Outside.png", root() / "Animals" / "Escape.png");
        fs::create_symlink(root() / "Animals" / "Bat.png", root() / "Animals" / "Alias.png");
        display_ = Display::Open({.width = 16, .height = 16, .headless = true});
        ASSERT_NE(display_, nullptr);
    }

    fs::path root() const { return dir_.Path() / "Resources"; }

    test::TempDir dir_;
    std::unique_ptr<Display> display_;
};

TEST_F(SdlResources, NamesLeavingTheFolderAreRefusedWithOneErrorLine) {
    Resources resources(root(), display_.get(), nullptr);
    for (const char* name : {"../x", "/etc/passwd", "Animals/../../Outside", "Animals/Escape", ""}) {
        Log::Capture log;
        EXPECT_EQ(resources.LoadTexture(name), nullptr) << name;
        ASSERT_EQ(log.Lines().size(), 1u) << name;
        EXPECT_TRUE(log.ContainsError(std::string("Resource refused, it leaves the resource folder: ") + name));
    }
}

TEST_F(SdlResources, MissingResourceLogsOnceAndYieldsNothing) {
    Resources resources(root(), display_.get(), nullptr);
    Log::Capture log;
    EXPECT_EQ(resources.LoadTexture("Animals/Whale"), nullptr);
    EXPECT_EQ(resources.LoadTexture("Animals/Whale"), nullptr);
    EXPECT_EQ(log.Count("Resource not found: Animals/Whale"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A missing or unreadable font leaves no text blank: the system's font stands in, told once.
TEST_F(SdlResources, AMissingOrDamagedFontIsStoodInForByTheSystemFont) {
    test::WritePng(root() / "Fonts" / "Broken.ttf", 4, 4, {1, 2, 3, 255});
    Resources resources(root(), display_.get(), nullptr);
    for (const char* name : {"Fonts/Casual Softcore", "Fonts/Broken"}) {
        Log::Capture log;
        const FontPtr font = resources.LoadFont(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(font->File(), Resources::kSystemFonts[0]);
        EXPECT_NE(font->AtSize(24), nullptr);
        EXPECT_EQ(resources.LoadFont(name), font);
        ASSERT_EQ(log.Lines().size(), 2u) << name;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(name), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[1].text, std::string("Font ") + name + " stands in as " + Resources::kSystemFonts[0]);
    }
}

TEST_F(SdlResources, KindsResolveByTheirExtensionsAndAreCached) {
    AudioDevice audio({.headless = true});
    Resources resources(root(), display_.get(), &audio);
    Log::Capture log;
    TexturePtr bat = resources.LoadTexture("Animals/Bat");
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(bat->Width(), 6);
    EXPECT_EQ(bat->Height(), 4);
    EXPECT_EQ(resources.LoadTexture("Animals/Bat"), bat);
    EXPECT_NE(resources.LoadTexture("Animals/Bat.png"), nullptr);
    EXPECT_NE(resources.LoadTexture("Animals/Alias"), nullptr);  // a link that stays inside is fine
    EXPECT_NE(resources.LoadFont("Fonts/Round"), nullptr);
    AudioClipPtr clip = resources.LoadClip("Audios/SE_Button");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.1, 0.01);
    EXPECT_EQ(resources.LoadClip("Animals/Bat"), nullptr);  // a picture is no sound
    EXPECT_TRUE(log.ContainsError("Resource not found: Animals/Bat"));
}

TEST_F(SdlResources, FolderComesFromTheEnvironment) {
    const char* before = std::getenv("PAWPATH_ASSETS");
    const std::string saved = before ? before : "";
    setenv("PAWPATH_ASSETS", dir_.Path().c_str(), 1);
    EXPECT_EQ(ResourcesFolder(), root());
    Resources resources(display_.get(), nullptr);
    EXPECT_NE(resources.LoadTexture("Animals/Bat"), nullptr);
    unsetenv("PAWPATH_ASSETS");
    EXPECT_EQ(ResourcesFolder(), fs::path(PAWPATH_ASSETS_DIR) / "Resources");
    if (before) setenv("PAWPATH_ASSETS", saved.c_str(), 1);
}

TEST(SdlLruCache, DropsTheLeastRecentlyUsedEntryWhenFull) {
    LruCache<std::string, int, StringHash, std::equal_to<>> cache(2);
    cache.Insert("a", 1);
    cache.Insert("b", 2);
    ASSERT_NE(cache.Find(std::string_view("a")), nullptr);  // a is now the fresher one
    cache.Insert("c", 3);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Find(std::string_view("b")), nullptr);
    ASSERT_NE(cache.Find(std::string_view("a")), nullptr);
    EXPECT_EQ(*cache.Find(std::string_view("c")), 3);
}

// Costs against a budget: over it the entries used least recently go, but not those used in the
// current or the last frame.
TEST(SdlLruCache, KeepsToItsBudgetExceptForWhatWasJustUsed) {
    LruCache<std::string, int, StringHash, std::equal_to<>> cache(10, 100);
    cache.Insert("a", 1, 60, 1);
    cache.Insert("b", 2, 30, 1);
    cache.Insert("c", 3, 30, 2);  // over budget, but a and b were used a frame ago
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Cost(), 120u);
    cache.FitBudget(3);  // b and c could stay; a is the oldest of those not used lately
    EXPECT_EQ(cache.Find(std::string_view("a")), nullptr);
    EXPECT_EQ(cache.Cost(), 60u);
    ASSERT_NE(cache.Find(std::string_view("b"), 5), nullptr);
    cache.Insert("d", 4, 50, 5);  // c (used at 2) goes, b (used now) stays
    EXPECT_EQ(cache.Find(std::string_view("c")), nullptr);
    EXPECT_NE(cache.Find(std::string_view("b")), nullptr);
    cache.DropUsedBefore(5);
    EXPECT_EQ(cache.Find(std::string_view("b")), nullptr);  // the plain Find above counts as frame 0
    EXPECT_EQ(cache.Size(), 1u);
}

}  // namespace
}  // namespace pawpath::sdl
