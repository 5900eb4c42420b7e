/* The bare SDL program a level's CPU is set beside: the same window, the same
   number of textured quads of the same sizes and places (read from a file of
   "x y w h opaque" lines in window pixels), drawn 60 times a second with the
   same pacing as the game's loop, until killed. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

#define MAX_QUADS 20000

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    static SDL_FRect quads[MAX_QUADS];
    static int opaque[MAX_QUADS];
    int n = 0;
    FILE* f = fopen(argv[1], "r");
    if (!f) return 2;
    while (n < MAX_QUADS &&
           fscanf(f, "%f %f %f %f %d", &quads[n].x, &quads[n].y, &quads[n].w, &quads[n].h,
                  &opaque[n]) == 5)
        ++n;
    fclose(f);
    int w = argc > 2 ? atoi(argv[2]) : 450, h = argc > 3 ? atoi(argv[3]) : 800;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("raw", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w,
                                       h, 0);
    SDL_Renderer* r = SDL_CreateRenderer(
        win, -1,
        getenv("SL_SOFTWARE") ? SDL_RENDERER_SOFTWARE
                              : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!win || !r) return 1;
    /* One 64 x 64 picture with a soft round edge, like the game's tokens. */
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    static Uint8 px[64 * 64 * 4];
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Uint8* p = &px[(y * 64 + x) * 4];
            int dx = x - 32, dy = y - 32;
            p[0] = (Uint8)(x * 4);
            p[1] = (Uint8)(y * 4);
            p[2] = 128;
            p[3] = dx * dx + dy * dy < 30 * 30 ? 255 : 0;
        }
    SDL_UpdateTexture(tex, NULL, px, 64 * 4);
    Uint64 freq = SDL_GetPerformanceFrequency(), next = SDL_GetPerformanceCounter();
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            Uint32 ms = (Uint32)((next - now) * 1000 / freq);
            SDL_Delay(ms > 0 ? ms : 1);
            continue;
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < n; ++i) {
            SDL_SetTextureBlendMode(tex, opaque[i] ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(r, tex, NULL, &quads[i]);
        }
        SDL_RenderPresent(r);
        next += freq / 60;
        if (SDL_GetPerformanceCounter() > next + freq / 4) next = SDL_GetPerformanceCounter();
    }
}
