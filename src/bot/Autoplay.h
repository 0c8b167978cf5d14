#pragma once
// The autoplay bot for QA and soak runs (`pawpath --autoplay`). It plays the board the way a
// player does: it looks at the screen (the board's model, the popups on show) and touches it
// through the pointer, at a human pace of three touches a second, one tile at a time, choosing
// pairs that connect. It taps the tap-to-start overlay, declines the continue offer, goes on from
// the clear content with the plain continue, retries after a game over, resumes a pause and
// closes message boxes. It agrees to the consent form, and closes a full-screen ad once its close
// control appears (a video that may be skipped it watches to the end).
//
// Each level end is reported once, as "level N cleared in T s, score S" or "level N over,
// score S" (T: the level clock's seconds of play). With a level limit the bot is done after that
// many clears.
//
//   Autoplay bot(inject, report, seed, levels);
//   every frame, before its input is read: bot.Tick(); if (bot.Done()) quit.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "board/GameManagerOffline.h"
#include "platform/engine/Object.h"
#include "platform/sdl/Input.h"

namespace pawpath {

// What the app runs before each frame with --autoplay.
class AutoplayBot {
public:
    virtual ~AutoplayBot() = default;
    virtual void Tick() = 0;
    virtual bool Done() const = 0;
};

class Autoplay : public AutoplayBot {
public:
    static constexpr double kTouchSeconds = 1.0 / 3;  // from one touch to the next

    // A touch of the primary pointer at a screen point, as the display reports real input.
    using Inject = std::function<void(sdl::InputType type, sdl::PointF screen)>;
    using Report = std::function<void(const std::string& line)>;

    // levels: done after this many clears; 0 plays on.
    Autoplay(Inject inject, Report report, std::uint64_t seed, int levels = 0);

    void Tick() override;
    bool Done() const override { return levels_ > 0 && clears_ >= levels_; }
    int Clears() const { return clears_; }
    int GameOvers() const { return overs_; }

    // What lies over every scene and takes the touch first: a full-screen ad's close control once
    // it is there (a video that may be skipped is watched to its end), the consent form's agree.
    static std::optional<sdl::PointF> NextTouchOverGame();
    // Whether anything of the above is on screen, so the game under it waits.
    static bool SomethingOverGame();

private:
    // Where the next touch goes, if the screen asks for one now.
    std::optional<sdl::PointF> NextTouch(GameManagerOffline& board);
    void Touch(sdl::PointF at, double now);
    std::optional<sdl::PointF> NextTile(GameManagerOffline& board);
    void ReportLevelEnd(const GameManagerOffline& board);

    Inject inject_;
    Report report_;
    std::mt19937_64 random_;
    int levels_;
    int clears_ = 0;
    int overs_ = 0;
    Ref<GameManagerOffline> attempt_;  // the board of the attempt being played
    bool reported_ = false;            // its end has been reported
    std::optional<CellPos> partner_;   // the second tile of the pair begun
    double nextTouchAt_ = 0;
    bool holding_ = false;
    sdl::PointF heldAt_{};
};

}  // namespace pawpath
