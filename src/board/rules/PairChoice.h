#pragma once
// How a bot (the autoplay, the battle's practice opponent) picks its next pair: as a player who
// looks at the whole board, any two equal animals that a path can join, one of them at random.
#include <optional>
#include <random>
#include <vector>

#include "board/rules/Board.h"

namespace pawpath {

// Every pair of remaining tiles that the connection test joins, each once, in board order.
std::vector<TilePair> ConnectablePairs(const Board& board);
// One of them, uniformly; none when the board has no connectable pair.
std::optional<TilePair> ChoosePair(const Board& board, std::mt19937_64& random);
// A partner that `tile` connects with, or none.
std::optional<CellPos> ChoosePartner(const Board& board, CellPos tile, std::mt19937_64& random);

}  // namespace pawpath
