#pragma once
// The path of a joined pair, drawn for a moment: one stretched copy of a line template per
// segment. The single-player board and the battle board draw their paths through here.
#include <functional>

#include "board/rules/PathSearch.h"
#include "platform/engine/Math.h"
#include "platform/engine/SpriteCopies.h"
#include "platform/engine/SpriteRenderer.h"

namespace pawpath {

// One segment between two world points (straight across or up), a copy of `prefab` beside it,
// gone after `seconds`: destroyed, or kept by `copies` for the next path when given.
// Returns the copy (null when none could be made).
SpriteRenderer* CreatePathLine(const SpriteRenderer& prefab, Vec3 from, Vec3 to, float seconds,
                               SpriteCopies* copies = nullptr);
// Every segment of a connected result; `point` places a path point (a cell or a border point).
void DrawPathLines(const SpriteRenderer& prefab, const ConnectResult& result,
                   const std::function<Vec3(CellPos)>& point, float seconds, SpriteCopies* copies = nullptr);
// A copy of `joint` (a disc as wide as the line) on each turn of the path, so its segments meet
// in round joins instead of square ends; none on a straight line, none under the two tiles.
void DrawPathJoints(const SpriteRenderer& joint, const ConnectResult& result,
                    const std::function<Vec3(CellPos)>& point, float seconds, SpriteCopies* copies = nullptr);

}  // namespace pawpath
