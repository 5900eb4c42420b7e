/* The bare SDL program the start-up and memory figures are set beside: a
   window of the game's size, a renderer, one cleared frame a vsync; prints
   "startup: renderer" once the renderer is made and "startup: first frame"
   once the first frame is presented. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    int w = argc > 1 ? atoi(argv[1]) : 450, h = argc > 2 ? atoi(argv[2]) : 800;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("raw", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w,
                                       h, SDL_WINDOW_RESIZABLE);
    if (!win) return 1;
    const char* software = getenv("SL_SOFTWARE");
    SDL_Renderer* r = SDL_CreateRenderer(
        win, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) return 1;
    fprintf(stderr, "startup: renderer\n");
    int first = 1;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        if (first) {
            fprintf(stderr, "startup: first frame\n");
            first = 0;
        }
        SDL_Delay(16);
    }
}
