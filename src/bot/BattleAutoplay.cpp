/*
 * Plays battles through injected pointer touches and reports each result as a line of text. A Tick
 * first lifts the pointer pressed by the tick before, then answers whatever lies over the game,
 * reports a finished battle, and last asks NextTouch for a point to press. A pair takes two
 * touches: NextTile picks both tiles but presses one, keeping the other in partner_ until the
 * battle shows a selected tile.
 */
#include "bot/BattleAutoplay.h"

#include <cstdio>
#include <random>
#include <string_view>
#include <utility>

#include "board/rules/PairChoice.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UIRoot.h"
#include "screens/RateUsController.h"

namespace pawpath {
namespace {

bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }

// The first button named `name` below `root`, depth first, when it is on screen.
Button* FindButton(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (int i = 0; i < root->ChildCount(); ++i) {
        GameObject& child = root->Child(i);
        if (child.Name() == name) {
            auto* button = child.GetComponent<Button>();
            // A match that is hidden or not interactable does not end the search: it goes on below
            // that child, then among its siblings.
            if (button && Shown(&child) && button->interactable) return button;
        }
        if (Button* below = FindButton(&child, name)) return below;
    }
    return nullptr;
}

std::optional<sdl::PointF> Press(const Button* button) {
    if (!button) return std::nullopt;
    return UICanvas::Current().ToScreen(button->CanvasBounds().Center());
}

std::optional<sdl::PointF> ScreenPoint(const AnimalTile* tile) {
    const Camera* camera = Camera::Main();
    if (!tile || !camera) return std::nullopt;
    const UICanvas canvas = UICanvas::Current();
    const Vec2 at = camera->WorldToScreenPoint(tile->GetTransform().Position(), canvas.screenWidth, canvas.screenHeight);
    return sdl::PointF{at.x, at.y};
}

std::string OneDecimal(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(seconds));
    return text;
}

}  // namespace

BattleAutoplay::BattleAutoplay(Autoplay::Inject inject, Autoplay::Report report, std::uint64_t seed, int battles)
    : inject_(std::move(inject)), report_(std::move(report)), random_(seed), battles_(battles) {}

void BattleAutoplay::Tick() {
    // Down and up fall in different ticks. The release comes before every return below, or the
    // pointer would stay down once Done is true.
    if (holding_) {
        inject_(sdl::InputType::PointerUp, heldAt_);
        holding_ = false;
    }
    // A stopped battle is already counted, but Done holds back until the title scene is active,
    // which leaves time to answer the message box.
    if (toTitle_ && SceneManager::ActiveSceneName() == "Title") toTitle_ = false;
    if (Done()) return;
    const double now = Time::UnscaledElapsed();
    if (now >= nextTouchAt_) {
        if (const std::optional<sdl::PointF> at = Autoplay::NextTouchOverGame()) {
            Touch(*at, now);
            return;
        }
    }
    GameManager* battle = FindObjectOfType<GameManager>();
    if (!battle) return;  // between scenes
    if (!battle_.Is(battle) || !battle_) {
        battle_ = battle;
        reported_ = false;
        partner_.reset();
    }
    // Runs ahead of the touch timer, so the last report can end the run before Retry is pressed.
    ReportEnd(*battle);
    if (Done()) return;

    // An overlay may offer no point to touch yet, such as an ad still without its close control;
    // the game beneath has to wait all the same.
    if (now < nextTouchAt_ || Autoplay::SomethingOverGame()) return;
    if (const std::optional<sdl::PointF> at = NextTouch(*battle)) Touch(*at, now);
}

void BattleAutoplay::Touch(sdl::PointF at, double now) {
    inject_(sdl::InputType::PointerDown, at);
    holding_ = true;
    heldAt_ = at;
    nextTouchAt_ = now + Autoplay::kTouchSeconds;
}

void BattleAutoplay::ReportEnd(const GameManager& battle) {
    if (reported_ || !battle.IsGameEnd) return;
    if (battle.Stopped()) {
        // No result to count: the bot answers the message and goes back to the title with it.
        ++played_;
        report_("battle " + std::to_string(played_) + " stopped: " + battle.StopText());
        reported_ = true;
        toTitle_ = true;
        return;
    }
    const EndingManger* ending = battle._endingManager.Get();
    // reported_ stays false here, so the report is tried again on later ticks until the result
    // content is on screen.
    if (!ending || !Shown(ending->_content.Get())) return;
    const bool won = battle.YouWon().value_or(false);
    ++played_;
    if (won) ++won_;
    report_("battle " + std::to_string(played_) + (won ? " won" : " lost") + ", your time " +
            OneDecimal(battle._totalYourTime) + " s, opponent time " + OneDecimal(battle._totalOpponentTime) + " s" +
            (battle.IsPlayerLeftRoom ? " by forfeit" : "") + battle.Outcome().ReportTail());
    reported_ = true;
}

std::optional<sdl::PointF> BattleAutoplay::NextTouch(GameManager& battle) {
    // The order is the priority. A screen that matches but whose button is not found gives no
    // touch, and the checks below it are skipped for this tick.
    if (MessageBox* box = FindObjectOfType<MessageBox>(); box && !box->IsClosing()) return Press(box->okButton.Get());
    if (auto* rate = FindObjectOfType<RateUsController>(); rate && Shown(&rate->GetGameObject()))
        return Press(FindButton(&rate->GetGameObject(), "Cancel"));
    if (Shown(battle._rulesCard.Get())) return Press(FindButton(battle._rulesCard.Get(), "BtnRulesOk"));
    if (EndingManger* ending = battle._endingManager.Get(); ending && Shown(ending->_content.Get())) {
        if (Shown(ending->_endingPanel.Get())) return std::nullopt;  // on the way to the next battle
        return Press(FindButton(ending->_content.Get(), "Retry"));
    }
    return NextTile(battle);
}

std::optional<sdl::PointF> BattleAutoplay::NextTile(GameManager& battle) {
    const BattleMatch* match = battle.Match();
    if (!battle._canTouch || !match) return std::nullopt;
    const Board& model = match->GetBoard();
    if (const AnimalTile* selected = battle.Selected().Get()) {
        const CellPos first = selected->Position();
        // The remembered partner counts only while it still connects to the selected tile;
        // otherwise a new one is chosen. If there is none, the target falls back to the selected
        // tile itself.
        if (!partner_ || !checkConnect(model, first, *partner_).Connected())
            partner_ = ChoosePartner(model, first, random_);
        const CellPos target = partner_.value_or(first);
        partner_.reset();
        return ScreenPoint(battle.TileAt(target));
    }
    if (humanPace) {
        const double now = Time::UnscaledElapsed();
        const int turn = match->Turns().Turn();
        // The wait is drawn once per turn, when this point is first reached in it, and later ticks
        // compare with the same foundAt_. A draw of 2.5 at 20.0 s holds the first tile back until
        // 22.5 s; the second needs no such wait.
        if (pacedTurn_ != turn) {
            pacedTurn_ = turn;
            foundAt_ = now + std::uniform_real_distribution<double>(kFindMin, kFindMax)(random_);
        }
        if (now < foundAt_) return std::nullopt;
    }
    const std::optional<TilePair> pair = ChoosePair(model, random_);
    if (!pair) return std::nullopt;
    partner_ = pair->second;
    return ScreenPoint(battle.TileAt(pair->first));
}

}  // namespace pawpath
