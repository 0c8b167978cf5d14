#pragma once
// A plain breadth-first path finder for the connection rule: a path of at most three straight
// segments through empty cells and the one-cell border around the board. It knows nothing of
// the three searches the game uses; tests hold them against it and the benchmarks compare speed.
#include <vector>

#include "board/rules/Board.h"

namespace pawpath {

// The search with its buffers kept from one call to the next, as a search run many times over
// one board would be written: after the first call on a board size it allocates nothing.
class BreadthFirstSearch {
public:
    // The fewest straight segments joining tile1 to tile2, or 0 when more than three are needed.
    int FewestSegments(const Board& board, CellPos tile1, CellPos tile2);

private:
    struct State {
        int r, c, dir;
    };
    std::vector<int> segments_;  // per padded cell and heading: fewest segments reaching it
    std::vector<State> ring_;    // the 0-1 search's double-ended queue
};

// The same search with fresh buffers on every call.
int FewestSegments(const Board& board, CellPos tile1, CellPos tile2);

inline bool ConnectsWithinThreeSegments(const Board& board, CellPos tile1, CellPos tile2) {
    return FewestSegments(board, tile1, tile2) != 0;
}

}  // namespace pawpath
