// Text on the back buffer: IPAGothic at 96 dpi, each glyph rendered once per
// size as a white texture and tinted by colour modulation when drawn, so a
// steady frame allocates nothing.

#include <algorithm>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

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

// Makes rows [from, to) of a page transparent, across its width.
void ClearRows(SDL_Texture* page, int from, int to) {
  int width = 0, height = 0;
  if (SDL_QueryTexture(page, nullptr, nullptr, &width, &height) != 0) {
    throw DeviceFailure(std::string("cannot clear a glyph page: ") + SDL_GetError());
  }
  to = std::min(to, height);
  if (from >= to) return;
  const std::vector<Uint32> clear(static_cast<std::size_t>(width) * (to - from), 0);
  const SDL_Rect rows{0, from, width, to - from};
  if (SDL_UpdateTexture(page, &rows, clear.data(), width * 4) != 0) {
    throw DeviceFailure(std::string("cannot clear a glyph page: ") + SDL_GetError());
  }
}

}  // namespace

namespace {

// Asking fontconfig takes about 10 ms (a process and its cache), so it runs
// beside the rest of the start-up.
const std::shared_future<std::string>& FontLookup() {
  static const std::shared_future<std::string> lookup =
      std::async(std::launch::async, [] {
        std::string found = AskFontconfig();
        return Readable(found) ? found : std::string(kFallbackFontFile);
      }).share();
  return lookup;
}

}  // namespace

void StartGameFontLookup() { FontLookup(); }

const std::string& GameFontFile() { return FontLookup().get(); }

void GlyphCache::Clear() {
  for (auto& [points, face] : faces_) {
    for (SDL_Texture* page : face.pages) SDL_DestroyTexture(page);
    if (face.font) TTF_CloseFont(face.font);
  }
  faces_.clear();
  lastFace_ = nullptr;
  lastPoints_ = 0;
  glyphs_ = 0;
  pages_ = 0;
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
    Face face;
    face.font = font;
    // Room for about eight lines of eight full-width glyphs a page at least.
    face.pageSize = 256;
    while (face.pageSize < 8 * (TTF_FontHeight(font) + 2) && face.pageSize < 2048) face.pageSize *= 2;
    it = faces_.emplace(points, std::move(face)).first;
  }
  lastFace_ = &it->second;
  lastPoints_ = points;
  return *lastFace_;
}

// Shelf packing: glyphs side by side in rows, a new row when one is full, a
// new page when the page is full. A glyph bigger than a page gets its own.
SDL_Rect GlyphCache::Place(Face& face, int w, int h) {
  const int gap = 1;  // keeps a neighbour's edge out of scaled draws
  if (!face.pages.empty() && face.shelfX + w > face.pageSize) {
    face.shelfY += face.shelfHeight + gap;
    face.shelfX = 0;
    face.shelfHeight = 0;
  }
  if (face.pages.empty() || face.shelfY + h > face.pageSize) {
    const int side = std::max({face.pageSize, w, h});
    SDL_Texture* page =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!page) throw DeviceFailure(std::string("cannot make a glyph page: ") + SDL_GetError());
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    face.pages.push_back(page);
    ++pages_;
    face.shelfX = face.shelfY = face.shelfHeight = 0;
  }
  SDL_Rect where{face.shelfX, face.shelfY, w, h};
  // A page is cleared a shelf at a time, as glyphs reach its rows: clearing
  // all of it at once uploaded 4 MB for a 1024-pixel page, most of it never
  // used, and made the first frame of a new size slow.
  const int clearedTo = face.shelfHeight > 0 ? face.shelfY + face.shelfHeight + gap : face.shelfY;
  face.shelfX += w + gap;
  face.shelfHeight = std::max(face.shelfHeight, h);
  ClearRows(face.pages.back(), clearedTo, face.shelfY + face.shelfHeight + gap);
  return where;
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
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
      SDL_FreeSurface(surface);
      throw DeviceFailure(std::string("cannot convert a glyph: ") + SDL_GetError());
    }
    try {
      glyph.source = Place(face, argb->w, argb->h);
    } catch (...) {
      if (argb != surface) SDL_FreeSurface(argb);
      SDL_FreeSurface(surface);
      throw;
    }
    glyph.page = face.pages.back();
    const int updated = SDL_UpdateTexture(glyph.page, &glyph.source, argb->pixels, argb->pitch);
    if (argb != surface) SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    if (updated != 0) throw DeviceFailure(std::string("cannot store a glyph: ") + SDL_GetError());
    ++glyphs_;
  }
  return face.glyphs.emplace(code, glyph).first->second;
}

void GlyphCache::Draw(int points, int x, int y, std::u32string_view text, SDL_Color colour) {
  if (points < 1 || text.empty()) return;  // no font is that small: nothing to see
  Face& face = FaceFor(points);
  // Every glyph of the text exists before the colour is set, so a page made
  // for this text is coloured too.
  for (char32_t code : text) {
    if (code <= 0x10FFFF) GlyphFor(face, code);
  }
  for (SDL_Texture* page : face.pages) SDL_SetTextureColorMod(page, colour.r, colour.g, colour.b);
  int penX = x;
  for (char32_t code : text) {
    if (code > 0x10FFFF) continue;
    const Glyph& glyph = face.glyphs.find(code)->second;
    if (glyph.page) {
      const SDL_Rect where{penX, y, glyph.source.w, glyph.source.h};
      if (SDL_RenderCopy(renderer_, glyph.page, &glyph.source, &where) != 0) {
        throw DeviceFailure(std::string("cannot draw text: ") + SDL_GetError());
      }
    }
    penX += glyph.advance;
  }
}

}  // namespace tavrin
