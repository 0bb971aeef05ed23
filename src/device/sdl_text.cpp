// Text on the back buffer: IPAGothic at 96 dpi, each glyph rendered once per
// size as a white texture and tinted by colour modulation when drawn, so a
// steady frame allocates nothing.

#include <cstdio>
#include <string>

#include "device/sdl_backend.h"

namespace tavrin {

namespace {

constexpr const char* kFallbackFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr int kDpi = 96;

std::string AskFontconfig() {
  std::FILE* pipe = ::popen("fc-match -f '%{file}' IPAGothic 2>/dev/null", "r");
  if (!pipe) return "";
  std::string file;
  char buffer[512];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) file.append(buffer, n);
  if (::pclose(pipe) != 0) return "";
  return file;
}

bool Readable(const std::string& path) {
  if (path.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

const std::string& GameFontFile() {
  static const std::string file = [] {
    std::string found = AskFontconfig();
    return Readable(found) ? found : std::string(kFallbackFontFile);
  }();
  return file;
}

void GlyphCache::Clear() {
  for (auto& [points, face] : faces_) {
    for (auto& [code, glyph] : face.glyphs) {
      if (glyph.texture) SDL_DestroyTexture(glyph.texture);
    }
    if (face.font) TTF_CloseFont(face.font);
  }
  faces_.clear();
  lastFace_ = nullptr;
  lastPoints_ = 0;
  textures_ = 0;
}

GlyphCache::Face& GlyphCache::FaceFor(int points) {
  if (lastFace_ && lastPoints_ == points) return *lastFace_;
  auto it = faces_.find(points);
  if (it == faces_.end()) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
      throw DeviceFailure(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    const std::string& file = GameFontFile();
    TTF_Font* font = TTF_OpenFontDPI(file.c_str(), points, kDpi, kDpi);
    if (!font) {
      throw DeviceFailure("cannot open font " + file + " at " + std::to_string(points) +
                          " points: " + TTF_GetError());
    }
    // Light hinting keeps thin strokes: normal hinting flattens the
    // underscore to nothing at 12 points.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    it = faces_.emplace(points, Face{font, {}}).first;
  }
  lastFace_ = &it->second;
  lastPoints_ = points;
  return *lastFace_;
}

const GlyphCache::Glyph& GlyphCache::GlyphFor(Face& face, char32_t code) {
  auto it = face.glyphs.find(code);
  if (it != face.glyphs.end()) return it->second;

  Glyph glyph;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(face.font, code, &minx, &maxx, &miny, &maxy, &glyph.advance) != 0) {
    glyph.advance = 0;  // a code point the font cannot even measure takes no room
  }
  if (maxx > minx && maxy > miny) {
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(face.font, code, SDL_Color{255, 255, 255, 255});
    if (!surface) {
      throw DeviceFailure("cannot render glyph U+" + std::to_string(code) + ": " + TTF_GetError());
    }
    glyph.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    glyph.w = surface->w;
    glyph.h = surface->h;
    SDL_FreeSurface(surface);
    if (!glyph.texture) throw DeviceFailure(std::string("cannot make a glyph texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
    ++textures_;
  }
  return face.glyphs.emplace(code, glyph).first->second;
}

void GlyphCache::Draw(int points, int x, int y, std::u32string_view text, SDL_Color colour) {
  if (points < 1 || text.empty()) return;  // no font is that small: nothing to see
  Face& face = FaceFor(points);
  int penX = x;
  for (char32_t code : text) {
    if (code > 0x10FFFF) continue;
    const Glyph& glyph = GlyphFor(face, code);
    if (glyph.texture) {
      SDL_SetTextureColorMod(glyph.texture, colour.r, colour.g, colour.b);
      SDL_Rect where{penX, y, glyph.w, glyph.h};
      if (SDL_RenderCopy(renderer_, glyph.texture, nullptr, &where) != 0) {
        throw DeviceFailure(std::string("cannot draw text: ") + SDL_GetError());
      }
    }
    penX += glyph.advance;
  }
}

}  // namespace tavrin
