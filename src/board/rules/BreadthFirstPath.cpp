#include "board/rules/BreadthFirstPath.h"

#include <array>
#include <deque>
#include <vector>

namespace pawpath {

int FewestSegments(const Board& board, CellPos tile1, CellPos tile2) {
    // The board padded by the border: padded cell (r + 1, c + 1) is board cell (r, c).
    const int rows = board.Rows() + 2;
    const int cols = board.Cols() + 2;
    const auto open = [&](int r, int c) {
        if (r == tile2.Row + 1 && c == tile2.Column + 1) return true;
        if (r == 0 || c == 0 || r == rows - 1 || c == cols - 1) return true;
        return board.IsEmpty(r - 1, c - 1);
    };
    constexpr std::array<int, 4> dRow{-1, 1, 0, 0};
    constexpr std::array<int, 4> dCol{0, 0, -1, 1};
    constexpr int kUnseen = 1 << 20;

    struct State {
        int r, c, dir;
    };
    // segments[(r * cols + c) * 4 + dir]: fewest segments reaching (r, c) heading dir.
    std::vector<int> segments(static_cast<std::size_t>(rows * cols * 4), kUnseen);
    const auto slot = [cols](int r, int c, int dir) {
        return static_cast<std::size_t>((r * cols + c) * 4 + dir);
    };
    std::deque<State> queue;  // 0-1 search: going straight costs nothing, a turn one segment
    for (int dir = 0; dir < 4; ++dir) {
        const int r = tile1.Row + 1 + dRow[dir];
        const int c = tile1.Column + 1 + dCol[dir];
        if (r < 0 || c < 0 || r >= rows || c >= cols || !open(r, c)) continue;
        segments[slot(r, c, dir)] = 1;
        queue.push_back({r, c, dir});
    }
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        const int here = segments[slot(s.r, s.c, s.dir)];
        if (s.r == tile2.Row + 1 && s.c == tile2.Column + 1) return here <= 3 ? here : 0;
        for (int dir = 0; dir < 4; ++dir) {
            const int cost = here + (dir == s.dir ? 0 : 1);
            if (cost > 3) continue;
            const int r = s.r + dRow[dir];
            const int c = s.c + dCol[dir];
            if (r < 0 || c < 0 || r >= rows || c >= cols || !open(r, c)) continue;
            int& best = segments[slot(r, c, dir)];
            if (cost >= best) continue;
            best = cost;
            if (dir == s.dir) {
                queue.push_front({r, c, dir});
            } else {
                queue.push_back({r, c, dir});
            }
        }
    }
    return 0;
}

}  // namespace pawpath
