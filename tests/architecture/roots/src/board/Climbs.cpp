// Up: the board includes the screens above it.
#include "screens/Screen.h"
int BoardClimbs() { return ScreenValue(); }
