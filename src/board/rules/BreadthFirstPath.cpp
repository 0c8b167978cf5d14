#include "board/rules/BreadthFirstPath.h"

#include <array>

namespace pawpath {

int BreadthFirstSearch::FewestSegments(const Board& board, CellPos tile1, CellPos tile2) {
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

    // segments_[(r * cols + c) * 4 + dir]: fewest segments reaching (r, c) heading dir.
    const std::size_t states = static_cast<std::size_t>(rows * cols * 4);
    segments_.assign(states, kUnseen);
    // A state is queued again only when its count drops, from at most 3 to at least 1.
    const std::size_t capacity = states * 3 + 4;
    if (ring_.size() < capacity) ring_.resize(capacity);
    std::size_t head = 0, size = 0;
    const auto pushFront = [&](State s) {
        head = (head + capacity - 1) % capacity;
        ring_[head] = s;
        ++size;
    };
    const auto pushBack = [&](State s) {
        ring_[(head + size) % capacity] = s;
        ++size;
    };
    const auto slot = [cols](int r, int c, int dir) {
        return static_cast<std::size_t>((r * cols + c) * 4 + dir);
    };
    // 0-1 search: going straight costs nothing, a turn one segment.
    for (int dir = 0; dir < 4; ++dir) {
        const int r = tile1.Row + 1 + dRow[dir];
        const int c = tile1.Column + 1 + dCol[dir];
        if (r < 0 || c < 0 || r >= rows || c >= cols || !open(r, c)) continue;
        segments_[slot(r, c, dir)] = 1;
        pushBack({r, c, dir});
    }
    while (size > 0) {
        const State s = ring_[head];
        head = (head + 1) % capacity;
        --size;
        const int here = segments_[slot(s.r, s.c, s.dir)];
        if (s.r == tile2.Row + 1 && s.c == tile2.Column + 1) return here <= 3 ? here : 0;
        for (int dir = 0; dir < 4; ++dir) {
            const int cost = here + (dir == s.dir ? 0 : 1);
            if (cost > 3) continue;
            const int r = s.r + dRow[dir];
            const int c = s.c + dCol[dir];
            if (r < 0 || c < 0 || r >= rows || c >= cols || !open(r, c)) continue;
            int& best = segments_[slot(r, c, dir)];
            if (cost >= best) continue;
            best = cost;
            if (dir == s.dir) {
                pushFront({r, c, dir});
            } else {
                pushBack({r, c, dir});
            }
        }
    }
    return 0;
}

int FewestSegments(const Board& board, CellPos tile1, CellPos tile2) {
    BreadthFirstSearch search;
    return search.FewestSegments(board, tile1, tile2);
}

}  // namespace pawpath
