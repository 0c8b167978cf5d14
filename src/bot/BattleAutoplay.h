#pragma once
// The autoplay bot on the battle scene (`pawpath --scene GameScene --autoplay --battles N`): it
// plays the player's side against the practice bot through the pointer, at the autoplay's pace
// of three touches a second, choosing pairs that connect. When a battle ends it reports it as
// "battle N won|lost, your time T s, opponent time U s", closes a rate prompt, and retries. Like
// the board's bot it agrees to the consent form and closes full-screen ads.
#include <cstdint>
#include <optional>
#include <random>

#include "battle/GameManager.h"
#include "bot/Autoplay.h"

namespace pawpath {

class BattleAutoplay : public AutoplayBot {
public:
    BattleAutoplay(Autoplay::Inject inject, Autoplay::Report report, std::uint64_t seed, int battles = 0);

    void Tick() override;
    bool Done() const override { return battles_ > 0 && played_ >= battles_ && !toTitle_; }
    int Played() const { return played_; }
    int Won() const { return won_; }

    // Finds each pair at a person's pace: 1.8 to 5.6 s from the start of its turn, drawn from
    // its seed, instead of at once.
    bool humanPace = false;
    static constexpr double kFindMin = 1.8, kFindMax = 5.6;

private:
    std::optional<sdl::PointF> NextTouch(GameManager& battle);
    std::optional<sdl::PointF> NextTile(GameManager& battle);
    void Touch(sdl::PointF at, double now);
    void ReportEnd(const GameManager& battle);

    Autoplay::Inject inject_;
    Autoplay::Report report_;
    std::mt19937_64 random_;
    int battles_;
    int played_ = 0;
    int won_ = 0;
    Ref<GameManager> battle_;          // the battle being played
    bool reported_ = false;
    bool toTitle_ = false;             // a stopped battle: done once the title is back
    std::optional<CellPos> partner_;
    double nextTouchAt_ = 0;
    bool holding_ = false;
    sdl::PointF heldAt_{};
    int pacedTurn_ = 0;       // the turn whose finding time is drawn
    double foundAt_ = 0;      // when the pair of that turn is found
};

}  // namespace pawpath
