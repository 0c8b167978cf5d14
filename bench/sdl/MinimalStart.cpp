// The least an SDL program does to show a first frame on the game's headless driver: SDL's video
// on the dummy driver, a software renderer on a surface of the screen's size, one clear and a
// present. bench/game/measure.sh times it beside the game's own start to its first frame.
//
//   bench_minimal_start [WIDTHxHEIGHT]
#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
    int width = 750, height = 1334;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: bench_minimal_start [WIDTHxHEIGHT]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 40, 30, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    SDL_Quit();
    return 0;
}
