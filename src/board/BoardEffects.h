#pragma once
// What the board controller makes happen, or reads, outside the scene: sound effects and music,
// vibrations, analytics events, the saved progress and hint stock, the ad mediator's requests and
// the native message box with the network state it depends on. They all go through this one seam,
// so a test can record or replace any of them; the default plays them through the sound manager,
// the vibration patterns, the saved store, the ad mediator and the device services. The ad
// mediator's answers (a video's end, an interstitial's close) reach the board through this seam as
// well: the default waits for them on the mediator's class-level events.
#include <memory>
#include <string_view>

#include "core/CustomVibration.h"

namespace pawpath {

class GameManagerOffline;

class BoardEffects {
public:
    virtual ~BoardEffects() = default;

    // Every effect of the board is played at volume 1.
    virtual void PlaySound(std::string_view clip);
    virtual void Vibrate(EVibrationType type);
    virtual void LogEvent(std::string_view eventName);

    // The music.
    virtual void PlayMusic(std::string_view clip);
    virtual void PauseMusic();
    virtual void ResumeMusic();
    virtual void SetMusicVolume(float volume);

    // The saved progress and the hint stock.
    virtual int SavedLevel();
    virtual int SavedScore();
    virtual void SaveLevelAndScore(int level, int score);  // in one write
    virtual int Hints();
    virtual void SetHints(int count);

    // The ad mediator: board starts of this run (counted at each start; the count after it),
    // rewarded videos and the ending interstitial.
    virtual int CountBoardStart();
    virtual bool IsRewardVideoAvailable();
    virtual bool ShowRewardVideo();
    virtual void ShowEndingAds();

    // The ad mediator's answers the board waits for: a rewarded video's end (watched or not) and
    // the ending interstitial's close. The board puts its handler on before the request and takes
    // it off when the answer comes, or at once when none will come; the default puts it on the
    // mediator's events (OnRewardvideoCallback, CloseInterAds). A test replaces these to hold the
    // handlers and answer in the mediator's place.
    using VideoAnswer = void (GameManagerOffline::*)(bool isComplete);
    using CloseAnswer = void (GameManagerOffline::*)();
    virtual void AwaitVideoAnswer(GameManagerOffline& board, VideoAnswer handler);
    virtual void DropVideoAnswer(GameManagerOffline& board, VideoAnswer handler);
    virtual bool AwaitsVideoAnswer(GameManagerOffline& board, VideoAnswer handler);
    virtual void AwaitCloseAnswer(GameManagerOffline& board, CloseAnswer handler);
    virtual void DropCloseAnswer(GameManagerOffline& board, CloseAnswer handler);
    virtual bool AwaitsCloseAnswer(GameManagerOffline& board, CloseAnswer handler);

    // A popup came up by itself (the time's-up offer, the ending screen): a tap that begins in the
    // next moment was meant for the board and lands on nothing.
    virtual void HoldTaps();

    // Whether a full-screen ad covers the game now (what the board shows then goes unseen).
    virtual bool AdOnScreen();

    // The native message box, and whether the device has a network.
    virtual void ShowMessage(std::string_view title, std::string_view text);
    virtual bool IsOnline();

    // The default effects, shared by every board.
    static std::shared_ptr<BoardEffects> Default();
};

}  // namespace pawpath
