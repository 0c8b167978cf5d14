#pragma once
// Dealing a fresh board. Every draw goes through the generator the caller gives, in the order the
// layout makes them (the level's tile colour first, then the animals), so a seed reproduces a
// board: the single-player board passes the game's shared stream, a battle its own seeded one.
#include <vector>

#include "board/rules/Board.h"
#include "board/rules/RandomSource.h"

namespace pawpath {

// The highest tile colour the board chooses; colour sets are numbered from 1.
inline constexpr int Max_TileColor = 5;

// The one colour of a level's tiles, 1 to Max_TileColor.
int DrawLevelColor(RandomSource rng);

struct AnimalDeal {
    std::vector<int> animals;     // per cell, row-major
    std::vector<TilePair> pairs;  // in deal order: the earliest remaining cell, then its partner
};

// Deals animals in pairs over the cells of a rows x cols board, taken in row-major order. The id
// list is first filled with one id per four cells drawn from all animals; every refill draws
// from animal 1 up, so "Bat" only comes from the first fill. Boards of fewer than 4 cells (which
// the level table refuses) draw each pair's id from all animals; an odd cell count leaves the
// last cell with an animal of its own and no entry in `pairs`.
AnimalDeal DealAnimals(int rows, int cols, RandomSource rng);

// A full board of rows x cols tiles with freshly dealt animals.
Board DealBoard(int rows, int cols, RandomSource rng);

}  // namespace pawpath
