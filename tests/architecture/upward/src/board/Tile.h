#pragma once
// Sideways: the board includes the battle.
#include "battle/Battle.h"
