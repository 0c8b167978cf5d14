#include "bot/Autoplay.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "bot/ScreenPoint.h"
#include "board/rules/PairChoice.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/ConsentForm.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "screens/EndingManagerOffline.h"
#include "screens/PauseManager.h"

namespace pawpath {
namespace {

bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }

// The button at a path of child names below `root`, when it is on screen.
Button* ShownButton(GameObject* root, std::initializer_list<std::string_view> path = {}) {
    GameObject* at = root;
    for (std::string_view name : path) at = at ? at->FindChild(name) : nullptr;
    Button* button = at ? at->GetComponent<Button>() : nullptr;
    return button && Shown(&button->GetGameObject()) && button->interactable ? button : nullptr;
}

std::optional<sdl::PointF> Press(const Button* button) {
    if (!button) return std::nullopt;
    return ScreenPoint(*button);
}

std::string OneDecimal(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(seconds));
    return text;
}

}  // namespace

Autoplay::Autoplay(Inject inject, Report report, std::uint64_t seed, int levels)
    : inject_(std::move(inject)), report_(std::move(report)), random_(seed), levels_(levels) {}

void Autoplay::Tick() {
    // A touch lasts one frame: down in one, up in the next.
    if (holding_) {
        inject_(sdl::InputType::PointerUp, heldAt_);
        holding_ = false;
    }
    if (Done()) return;
    const double now = Time::UnscaledElapsed();
    // A touch during the tap guard would land on nothing: wait it out, as a player would.
    const UISystem* ui = UISystem::Current();
    const bool guarded = ui && ui->HoldingPresses();
    if (now >= nextTouchAt_ && !guarded) {
        if (const std::optional<sdl::PointF> at = NextTouchOverGame()) {
            Touch(*at, now);
            return;
        }
    }
    GameManagerOffline* board = FindObjectOfType<GameManagerOffline>();
    if (!board) return;  // between scenes
    if (!attempt_.Is(board) || !attempt_) {
        attempt_ = board;
        reported_ = false;
        partner_.reset();
    }
    ReportLevelEnd(*board);
    if (Done()) return;

    if (guarded || now < nextTouchAt_ || SomethingOverGame()) return;
    if (const std::optional<sdl::PointF> at = NextTouch(*board)) Touch(*at, now);
}

void Autoplay::Touch(sdl::PointF at, double now) {
    inject_(sdl::InputType::PointerDown, at);
    holding_ = true;
    heldAt_ = at;
    nextTouchAt_ = now + kTouchSeconds;
}

bool Autoplay::SomethingOverGame() { return AdOverlay::AnyOnScreen() || ConsentForm::Open(); }

std::optional<sdl::PointF> Autoplay::NextTouchOverGame() {
    // A video that may be skipped is watched to its end, so a reward it carries is earned.
    if (AdOverlay* ad = AdOverlay::Top()) {
        if (ad->Skippable() && !ad->VideoEnded()) return std::nullopt;
        return Press(ad->CloseControl());
    }
    if (ConsentForm* form = ConsentForm::Open()) return Press(form->agreeButton.Get());
    return std::nullopt;
}

void Autoplay::ReportLevelEnd(const GameManagerOffline& board) {
    if (reported_) return;
    const auto* ending = FindObjectOfType<EndingManagerOffline>();
    if (!ending) return;
    if (Shown(ending->_clearContent.Get())) {
        ++clears_;
        // What the pacing of the level table is measured with: the time used, the time still on
        // the clock, and how often the board got stuck.
        report_("level " + std::to_string(board._currentLevel) + " cleared in " + OneDecimal(board._TimeCount()) +
                " s, score " + std::to_string(board._desiredScore()) + ", " + OneDecimal(board._timeCount()) +
                " s left, " + std::to_string(board.AutoShuffles()) + " shuffles");
        reported_ = true;
    } else if (Shown(ending->_gameOverContent.Get())) {
        ++overs_;
        report_("level " + std::to_string(board._currentLevel) + " over, score " + std::to_string(board._desiredScore()));
        reported_ = true;
    }
}

std::optional<sdl::PointF> Autoplay::NextTouch(GameManagerOffline& board) {
    // Whatever lies on top takes the touch first, as on a phone.
    if (MessageBox* box = FindObjectOfType<MessageBox>(); box && !box->IsClosing()) return Press(box->okButton.Get());
    if (auto* pause = FindObjectOfType<PauseManager>()) return Press(ShownButton(&pause->GetGameObject(), {"Panel", "Resume"}));
    if (auto* ending = FindObjectOfType<EndingManagerOffline>()) {
        if (Shown(ending->_clearContent.Get())) return Press(ShownButton(ending->_Btnx1.Get()));
        if (Shown(ending->_gameOverContent.Get()))
            return Press(ShownButton(ending->_gameOverContent.Get(), {"Panel", "Retry"}));
    }
    if (Shown(board._continuePopup().Get())) return Press(ShownButton(board._continuePopup().Get(), {"Panel", "Decline"}));
    if (Shown(board._tapToStart().Get())) return Press(ShownButton(board._tapToStart().Get()));
    return NextTile(board);
}

std::optional<sdl::PointF> Autoplay::NextTile(GameManagerOffline& board) {
    // A removal slides the board: look again once it has settled.
    if (!board._canTouch() || board.PendingClears() > 0) return std::nullopt;
    const Board& model = board.BoardModel();
    if (const AnimalTileOffline* selected = board._lastTileSelected.Get()) {
        const CellPos first = selected->Position();
        if (!partner_ || !checkConnect(model, first, *partner_).Connected()) partner_ = ChoosePartner(model, first, random_);
        // No partner for the tile held: touching it again lets it go.
        const CellPos target = partner_.value_or(first);
        partner_.reset();
        return ScreenPoint(board.TileAt(target));
    }
    const std::optional<TilePair> pair = ChoosePair(model, random_);
    if (!pair) return std::nullopt;  // nothing connects (a manual shuffle): wait for the clock
    partner_ = pair->second;
    return ScreenPoint(board.TileAt(pair->first));
}

}  // namespace pawpath
