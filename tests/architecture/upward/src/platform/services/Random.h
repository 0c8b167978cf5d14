#pragma once
// Up: the services include the board.
#include "board/Board.h"
