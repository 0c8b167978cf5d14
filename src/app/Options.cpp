/*
 * Turns the words of the command line into an Options value, or into a message about the first
 * word it cannot accept. ParseOptions walks the arguments once from left to right; an option that
 * carries a value pulls in the next argument and puts it through a strict number parser or a name
 * or URL check. A field is written only after its value has passed, so the defaults in Options
 * hold for whatever is not given. Usage states the same ranges and defaults as text, so a change
 * to one side has to be made on the other.
 */
#include "app/Options.h"

#include "net/RoomName.h"
#include "platform/net/HostPort.h"

#include "platform/cloud/ServicesFile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pawpath {
namespace {

// The whole text must be the number. from_chars skips no spaces and takes no plus sign, and it
// reports overflow through ec; for "12x" it succeeds but stops at the x, which the ptr == end test
// refuses. In that case out already holds 12, so callers parse into a local and copy it only on
// success.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The empty text needs its own test: strtof would convert nothing and leave end at the start,
// which is also the end of an empty string, so it would pass as 0. isfinite refuses "inf", "nan"
// and numbers too large for a float.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Splits at the first small x: "750x1334" gives 750 and 1334. "x1334" fails on its empty width and
// "750x13x4" on the rest "13x4". The size range is left to the caller, so a negative number gets
// through here.
bool ParseScreen(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInteger(text.substr(0, x), w) && ParseInteger(text.substr(x + 1), h);
}

}  // namespace

std::string Usage() {
    return "usage: pawpath [options]\n"
           "\n"
           "Pawpath, a casual puzzle game: clear the board by joining two equal animals with a path of\n"
           "at most three straight lines. With no options it opens a window on the title screen.\n"
           "\n"
           "Options (a number outside its range is refused):\n"
           "  --headless            no window and no sound device; draw offscreen\n"
           "  --scene NAME          first scene: Title (default), GameOffline (the board) or GameScene\n"
           "                        (the battle)\n"
           "  --frames N            quit after N frames, 1 to 9223372036854775807 (default: run until\n"
           "                        the window closes)\n"
           "  --fixed-dt SECONDS    advance the game, and the device's clock, by this step per frame,\n"
           "                        above 0 and at most 1 (default: the real time between frames)\n"
           "  --seed N              seed the shared random generator, 0 to 18446744073709551615\n"
           "                        (default: a new seed each run, written to the log)\n"
           "  --screen WxH          the phone's screen size in pixels, each 100 to 8192 (default\n"
           "                        750x1334)\n"
           "  --screenshot FILE     write a PNG of the last frame at exit\n"
           "  --data-dir DIR        where the saved progress, the log and the analytics live (default\n"
           "                        below)\n"
           "  --offline             the device reports no network\n"
           "  --remote-config URL   fetch the remote settings from URL: http://, https:// or file://\n"
           "                        (default: the services file's)\n"
           "  --services FILE       the services file (default: services.json in the game's data)\n"
           "  --stats               print frame time percentiles and heap allocations per frame at exit\n"
           "  --frame-log FILE      write each frame's times, allocations and screen to FILE at exit\n"
           "  --full-redraw         headless, draw the whole screen every frame (not only what changed)\n"
           "  --preview-level N     lay out level N for a designer's look, 1 to 2147483647\n"
           "  --autoplay            a bot plays the board through the pointer\n"
           "  --levels N            with --autoplay: quit after N cleared levels, 1 to 2147483647\n"
           "  --battles N           with --autoplay on GameScene: quit after N battles, 1 to 2147483647\n"
           "  --human-pace          with --autoplay on GameScene: take 1.8 to 5.6 s to find each pair,\n"
           "                        as a person does\n"
           "  --room NAME           on GameScene: a friend battle in room NAME, through the relay\n"
           "  --relay HOST:PORT     the friend battle's relay (default: the services file's, else\n"
           "                        127.0.0.1:7777); in the browser build a ws:// or wss:// URL (the\n"
           "                        relay's --ws-port)\n"
           "  --ads FILE            how the simulated ad networks behave (default: ads.json in the\n"
           "                        game's data)\n"
           "  --consent-region R    eea or other (default other): where the consent step places the user\n"
           "  --no-ads              no consent step and no ads for the run\n"
           "  --report-state        print the screen's scene, controls and tiles when they change\n"
           "  --verbose             every log line on the terminal (the log file keeps them all)\n"
           "  --help                this text\n"
           "\n"
           "In the window, Escape (or the phone's back key) closes a popup, and on the title screen\n"
           "quits; so does closing the window.\n"
           "\n"
           "Files:\n"
           "  The game's data (levels.json, services.json, ads.json and the pictures, sounds and font\n"
           "  under Resources/): /usr/share/pawpath when installed from the package (share/pawpath\n"
           "  beside the folder of the binary), else the source tree's assets/ folder;\n"
           "  PAWPATH_ASSETS=DIR points the game at another copy.\n"
           "  The player's data (pawpath.db, pawpath.log, analytics.jsonl): --data-dir DIR, else\n"
           "  $XDG_DATA_HOME/pawpath, else ~/.local/share/pawpath.\n"
           "\n"
           "Exit status: 0 done, 1 a file or device could not be used, 2 a bad option or game data.\n";
}

// Stops at the first error, and then the options read so far stay in the result, so callers test
// ok() before using them. When an option is repeated the last one wins: "--seed 1 --seed 2" leaves
// 2.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // Returns a copy of the result with the error set. The message must not be empty, because ok()
    // takes an empty error for success.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound before value() can move i, so arg goes on naming the option while its value is
        // read.
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it again as an option. "--seed -1" therefore reaches the number parser and fails
        // with the message for --seed. Returns false when the option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--full-redraw") {
            o.fullRedraw = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--report-state") {
            o.reportState = true;
        } else if (arg == "--no-ads") {
            o.noAds = true;
        } else if (arg == "--ads") {
            // An empty name is refused because an empty adsFile means the default file; the option
            // would otherwise be dropped without a word. The same holds for --data-dir and
            // --services.
            if (!value(v) || v.empty()) return fail("--ads needs a file name");
            o.adsFile = v;
        } else if (arg == "--consent-region") {
            if (!value(v) || (v != "eea" && v != "other")) return fail("--consent-region needs eea or other");
            o.consentRegionEea = v == "eea";
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error,
            // and main reports that before it looks at help.
            o.help = true;
        } else if (arg == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
            // Tells an explicit "--scene Title" from the default, which has the same name. The
            // name itself is not checked against the known scenes here.
            o.sceneGiven = true;
        } else if (arg == "--frames") {
            long n = 0;
            if (!value(v) || !ParseInteger(v, n) || n < 1) return fail("--frames needs a whole number from 1 to 9223372036854775807");
            o.frames = n;
        } else if (arg == "--fixed-dt") {
            float dt = 0;
            // The range test alone would let a NaN through, since both comparisons are false for
            // it; ParseFloat has already refused it by then.
            if (!value(v) || !ParseFloat(v, dt) || dt <= 0 || dt > 1) {
                return fail("--fixed-dt needs seconds above 0 and at most 1");
            }
            o.fixedDt = dt;
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            // The type's own range is the allowed range, so no further test is needed: from_chars
            // refuses a minus sign for an unsigned type and reports overflow. Zero is a real seed,
            // kept apart from "not given" by the optional.
            if (!value(v) || !ParseInteger(v, seed)) return fail("--seed needs a whole number from 0 to 18446744073709551615");
            o.seed = seed;
        } else if (arg == "--screen") {
            int w = 0, h = 0;
            // Both sides are checked before either is stored, so a size such as 750x50 leaves the
            // default screen untouched.
            if (!value(v) || !ParseScreen(v, w, h) || w < 100 || h < 100 || w > 8192 || h > 8192) {
                return fail("--screen needs WIDTHxHEIGHT in pixels, each from 100 to 8192");
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (arg == "--remote-config") {
            if (!value(v) || !IsRemoteConfigUrl(v)) return fail("--remote-config needs an http://, https:// or file:// URL");
            o.remoteConfigUrl = v;
        } else if (arg == "--frame-log") {
            if (!value(v) || v.empty()) return fail("--frame-log needs a file name");
            o.frameLog = v;
        } else if (arg == "--services") {
            if (!value(v) || v.empty()) return fail("--services needs a file");
            o.servicesFile = v;
        } else if (arg == "--preview-level") {
            int n = 0;
            if (!value(v) || !ParseInteger(v, n) || n < 1) return fail("--preview-level needs a level number from 1 to 2147483647");
            o.previewLevel = n;
        } else if (arg == "--levels") {
            // That --autoplay is also given is not checked here, so the two may come in either
            // order.
            int n = 0;
            if (!value(v) || !ParseInteger(v, n) || n < 1) return fail("--levels needs a whole number from 1 to 2147483647");
            o.levels = n;
        } else if (arg == "--battles") {
            int n = 0;
            if (!value(v) || !ParseInteger(v, n) || n < 1) return fail("--battles needs a whole number from 1 to 2147483647");
            o.battles = n;
        } else if (arg == "--human-pace") {
            o.humanPace = true;
        } else if (arg == "--room") {
            if (!value(v)) return fail("--room needs a room name");
            // CheckRoomName answers with the reason for refusing, or with an empty string when the
            // name will do.
            if (const std::string why = net::CheckRoomName(v); !why.empty()) return fail("--room: " + why);
            o.room = v;
        } else if (arg == "--relay") {
            if (!value(v)) return fail("--relay needs HOST:PORT");
            // The desktop speaks ENet to HOST:PORT; the browser build a WebSocket URL.
            if (netio::IsWebSocketUrl(v)) {
                if (const std::string why = netio::CheckWebSocketUrl(v); !why.empty()) return fail("--relay: " + why);
            } else if (const netio::HostPort hp = netio::ParseHostPort(v); !hp.ok()) {
                // The parsed host and port serve only as a check; o.relay keeps the text as it was
                // typed.
                return fail("--relay: " + hp.error);
            }
            o.relay = v;
        } else {
            // Options are compared as whole words, so "--scene=Title" ends up here, as does a bare
            // file name.
            return fail("unknown option '" + arg + "'");
        }
    }
    return result;
}

}  // namespace pawpath
