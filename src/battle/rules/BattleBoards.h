#pragma once
// The boards battles are played on: a fixed set of middle-size boards, 24 to 40 pairs, long
// enough for a contest of a dozen turns or more each. Each board carries the level whose slide
// it uses after every match, so the set goes through all eight slides; the seed of a battle
// picks its board, so two devices given the same seed play the same one. Every board stands at
// least as tall as it is wide, as the phone is held, so a tall screen's height is used.
#include <array>
#include <cstdint>

namespace pawpath {

struct BattleBoard {
    int rows = 0;
    int cols = 0;
    int level = 1;  // its slide: the single-player board's slide of this level
    int Pairs() const { return rows * cols / 2; }
};

inline constexpr std::array<BattleBoard, 8> kBattleBoards{{
    {8, 6, 2},
    {8, 7, 3},
    {8, 7, 4},
    {8, 8, 5},
    {10, 7, 6},
    {9, 8, 7},
    {10, 8, 8},
    {8, 6, 9},
}};

// Battle boards are numbered from 1; 0 and numbers past the set mean none.
inline constexpr int kBattleBoardCount = static_cast<int>(kBattleBoards.size());
constexpr bool IsBattleBoard(int number) { return number >= 1 && number <= kBattleBoardCount; }
constexpr const BattleBoard& BattleBoardNumber(int number) { return kBattleBoards[static_cast<std::size_t>(number - 1)]; }

// The board a battle with this seed is played on, 1 to kBattleBoardCount.
constexpr int BattleBoardForSeed(std::uint64_t seed) {
    // The seed's high bits: its low ones also draw the deal.
    return static_cast<int>((seed >> 40) % kBattleBoards.size()) + 1;
}

}  // namespace pawpath
