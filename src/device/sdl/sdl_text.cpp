// Text on the screen: IPAGothic at 96 dpi, each glyph's coverage rendered
// once per size and blended in the text's colour when drawn, so a steady
// frame allocates nothing.

#include "device/sdl/sdl_text.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "device/device.h"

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
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  fontPoints_ = 0;
  faces_.clear();
  lastFace_ = nullptr;
  lastPoints_ = 0;
  glyphs_ = 0;
  coverageBytes_ = 0;
}

GlyphCache::Face& GlyphCache::FaceFor(int points) {
  if (lastFace_ && lastPoints_ == points) return *lastFace_;
  auto it = faces_.find(points);
  if (it == faces_.end()) {
    UseSize(points);  // fails here, before the size is taken, if the font will not open
    it = faces_.emplace(points, Face{points, {}}).first;
  }
  lastFace_ = &it->second;
  lastPoints_ = points;
  return *lastFace_;
}

void GlyphCache::UseSize(int points) {
  if (font_ && fontPoints_ == points) return;
  const std::string& file = GameFontFile();
  if (!font_) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
      throw DeviceFailure(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    font_ = TTF_OpenFontDPI(file.c_str(), points, kDpi, kDpi);
    if (!font_) {
      throw DeviceFailure("cannot open font " + file + " at " + std::to_string(points) +
                          " points: " + TTF_GetError());
    }
    // Light hinting keeps thin strokes: normal hinting flattens the
    // underscore to nothing at 12 points.
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  } else if (TTF_SetFontSizeDPI(font_, points, kDpi, kDpi) != 0) {
    fontPoints_ = 0;
    throw DeviceFailure("cannot set font " + file + " to " + std::to_string(points) +
                        " points: " + TTF_GetError());
  }
  fontPoints_ = points;
}

const GlyphCache::Glyph& GlyphCache::GlyphFor(Face& face, char32_t code) {
  auto it = face.glyphs.find(code);
  if (it != face.glyphs.end()) return it->second;

  UseSize(face.points);
  Glyph glyph;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(font_, code, &minx, &maxx, &miny, &maxy, &glyph.advance) != 0) {
    glyph.advance = 0;  // a code point the font cannot even measure takes no room
  }
  if (maxx > minx && maxy > miny) {
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, code, SDL_Color{255, 255, 255, 255});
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
    // The coverage is the alpha of the white glyph.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                        static_cast<std::ptrdiff_t>(y) * argb->pitch);
      for (int x = 0; x < argb->w; ++x) coverage[static_cast<std::size_t>(y) * argb->w + x] = row[x] >> 24;
    }
    const int width = argb->w, height = argb->h;
    if (argb != surface) SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    glyph.mask = TrimmedMask(coverage.data(), width, height, width);
    coverageBytes_ += glyph.mask.alpha.size();
    if (!glyph.mask.alpha.empty()) ++glyphs_;
  }
  return face.glyphs.emplace(code, std::move(glyph)).first->second;
}

int GlyphCache::Advance(int points, char32_t code) {
  if (points < 1 || code > 0x10FFFF) return 0;
  return GlyphFor(FaceFor(points), code).advance;
}

void GlyphCache::Shape(int points, int x, std::u32string_view text, std::vector<PlacedGlyph>& out) {
  out.clear();
  if (points < 1 || text.empty()) return;  // no font is that small: nothing to see
  Face& face = FaceFor(points);
  int penX = x;
  for (char32_t code : text) {
    if (code > 0x10FFFF) continue;
    const Glyph& glyph = GlyphFor(face, code);
    if (!glyph.mask.alpha.empty()) out.push_back(PlacedGlyph{&glyph.mask, penX});
    penX += glyph.advance;
  }
}

}  // namespace tavrin
