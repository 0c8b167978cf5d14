#pragma once
// The command line of `pawpath`. Parsing is pure: it returns the options or a message naming
// what is wrong, and main decides what to print and which exit code to use.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pawpath {

struct Options {
    bool headless = false;
    std::string scene = "Title";
    bool sceneGiven = false;
    std::optional<long> frames;            // quit after this many frames
    std::optional<float> fixedDt;          // seconds per frame instead of the wall clock
    std::optional<std::uint64_t> seed;     // shared random generator seed
    int screenWidth = 750;
    int screenHeight = 1334;
    std::string screenshot;                // PNG of the last frame, written at exit
    std::string dataDir;                   // empty: the user's data directory
    bool offline = false;
    std::string remoteConfigUrl;           // where the remote settings come from (http, https, file)
    std::string servicesFile;              // empty: the game's own assets/services.json
    bool stats = false;
    std::string frameLog;                  // each frame's figures and screen, written at exit
    bool verbose = false;                  // every log line on the terminal too
    bool fullRedraw = false;  // headless: no drawing of only what changed
    bool help = false;
    std::optional<int> previewLevel;       // lay out this level with the level preview
    bool autoplay = false;                 // a bot plays through the pointer
    std::optional<int> levels;             // autoplay: quit after this many clears
    std::string adsFile;                   // how the simulated ad networks behave; empty: assets/ads.json
    bool consentRegionEea = false;         // the consent SDK places the user in the EEA
    bool noAds = false;                    // no consent step and no ad network for the run
    bool reportState = false;              // a line describing the screen when it changes
    std::optional<int> battles;            // autoplay on the battle scene: quit after this many battles
    bool humanPace = false;                // the battle bot takes a person's time to find each pair
    std::string room;                      // a friend battle in this room (GameScene)
    std::string relay;                     // the relay, "HOST:PORT"; empty: the services file's
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace pawpath
