#pragma once
// The choice of the way to the display, made when the window is shown.

namespace tavrin {

// Whether the screen goes to the window through SDL's GPU renderer rather
// than the CPU's own scaling onto the window surface: when a render driver is
// named (SDL_RENDER_DRIVER), only if it is not "software"; otherwise only
// where there is a GPU to render on (a DRI render node) and a real display.
// Without a GPU, OpenGL is a software rasteriser that costs far more.
bool UseGpuRenderer(const char* renderDriverHint, const char* videoDriver, bool hasRenderNode);
bool HasRenderNode();

}  // namespace tavrin
