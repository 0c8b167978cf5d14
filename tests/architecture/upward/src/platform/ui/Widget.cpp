// SDL outside the SDL layer.
#include <SDL.h>
