/*
 * Turns the current screen into one line of JSON and hands it out when it differs from the last
 * one. Describe gathers the scene, the controls, the board and the battle result afresh at each
 * call, with null for what is not there. Next compares the finished text with last_, so whatever
 * goes into the description also decides when a new line is printed.
 */
#include "bot/ScreenReport.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "board/AnimalTileOffline.h"
#include "board/GameManagerOffline.h"
#include "battle/EndingManger.h"
#include "bot/ScreenPoint.h"
#include "core/CommonDefine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/CrossPromotionButton.h"

namespace pawpath {
namespace {

using nlohmann::json;

bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }

json Point(std::optional<sdl::PointF> at) {
    if (!at) return nullptr;
    // Whole pixels keep tiny movements from changing the text that Next compares: 100.2 and 100.4
    // both give 100.
    return json::array({std::lround(at->x), std::lround(at->y)});
}

// The centre of a button that takes touches now, or null.
json ButtonPoint(GameObject* object) {
    const Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button || !Shown(object) || !button->interactable) return nullptr;
    return Point(ScreenPoint(*button));
}

json DescribeBoard(GameManagerOffline& board) {
    const Board& model = board.BoardModel();
    json tiles = json::array();
    for (const CellPos p : model.RemainingTiles()) {
        const std::optional<sdl::PointF> at = ScreenPoint(board.TileAt(p));
        // A tile without a screen point is left out, so the list can be shorter than the model's
        // remaining tiles.
        if (!at) continue;
        tiles.push_back({p.Row, p.Column, model.At(p).AnimalIndex, std::lround(at->x), std::lround(at->y)});
    }
    return {{"level", board._currentLevel},
            {"score", board._lblScore ? board._lblScore->Text() : std::string()},
            {"canTouch", board._canTouch()},
            {"settled", board.PendingClears() == 0},
            {"rows", model.Rows()},
            {"cols", model.Cols()},
            {"tiles", std::move(tiles)}};
}

// The store links the screen shows (our other games), each where a touch opens it.
json LinkPoints() {
    // Starts as an explicit array so that a screen without links gives [] and not null.
    json points = json::array();
    for (CrossPromotionButton* link : FindObjectsOfType<CrossPromotionButton>()) {
        json at = ButtonPoint(&link->GetGameObject());
        if (!at.is_null()) points.push_back(std::move(at));
    }
    return points;
}

// The battle result's share control and the note it shows once touched, when the result shows.
json DescribeResult() {
    EndingManger* ending = FindObjectOfType<EndingManger>();
    if (!ending || !Shown(ending->_content.Get())) return nullptr;
    const Label* note = ending->_lblNote.Get();
    return {{"share", ButtonPoint(ending->_content->FindChild("Share"))},
            {"note", note && Shown(&note->GetGameObject()) ? json(note->Text()) : json(nullptr)}};
}

}  // namespace

// json keeps its keys sorted and dump without an indent writes a single line, so equal screens
// give equal text. The saved level comes from the store and is separate from the level in "board".
std::string ScreenReport::Describe() {
    GameManagerOffline* board = FindObjectOfType<GameManagerOffline>();
    json state = {{"scene", SceneManager::ActiveSceneName()},
                  {"savedLevel", CommonDefine::CurrentLevel()},
                  {"play", ButtonPoint(GameObject::Find("BtnSinglePlay"))},
                  {"tapToStart", board ? ButtonPoint(board->_tapToStart().Get()) : json(nullptr)},
                  {"links", LinkPoints()},
                  {"board", board ? DescribeBoard(*board) : json(nullptr)},
                  {"result", DescribeResult()}};
    return state.dump();
}

std::string ScreenReport::Next() {
    std::string now = Describe();
    // last_ starts empty and a description never is, so the first call returns a line. The text is
    // kept without the prefix, as Describe returns it.
    if (now == last_) return {};
    last_ = now;
    return kPrefix + now;
}

}  // namespace pawpath
