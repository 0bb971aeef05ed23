#pragma once
// The tunes' way into SDL_mixer's output.

#include <SDL.h>

namespace tavrin {

// The music hook SDL_mixer calls on its audio thread before it mixes the
// effects in: the synthesiser's output, or silence.
void SDLCALL MixMusic(void* synthesiser, Uint8* stream, int bytes);

}  // namespace tavrin
