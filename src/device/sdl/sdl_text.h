#pragma once
// Text on the screen: IPAGothic at 96 dpi through SDL_ttf, each glyph's
// coverage rendered once per size.

#include <SDL_ttf.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "device/screen/glyph.h"

namespace tavrin {

// The IPAGothic file, asked of fontconfig once; the Debian path if that fails.
// StartGameFontLookup asks in the background; GameFontFile waits for it.
void StartGameFontLookup();
const std::string& GameFontFile();

// Glyph coverage, rendered once per font size and code point and blended onto
// the screen in any colour, so a steady frame allocates nothing. The font
// opens once and is set to each size as glyphs of that size are rendered:
// a font opened for each size would read the 6 MB font's tables again.
class GlyphCache {
 public:
  GlyphCache() = default;
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;
  ~GlyphCache() { Clear(); }

  // The glyphs of a text starting at x, each at its pen position, in `out`
  // (emptied first). Glyphs without ink are left out.
  void Shape(int points, int x, std::u32string_view text, std::vector<PlacedGlyph>& out);
  // How far a character moves the pen at a size, in pixels.
  int Advance(int points, char32_t code);
  // Forgets every glyph and closes the font.
  void Clear();

  std::size_t Glyphs() const { return glyphs_; }  // glyphs with ink, all sizes
  std::size_t Sizes() const { return faces_.size(); }
  bool FontOpen() const { return font_ != nullptr; }
  std::size_t CoverageBytes() const { return coverageBytes_; }

 private:
  struct Glyph {
    GlyphMask mask;  // empty for glyphs without ink
    int advance = 0;
  };
  struct Face {
    int points = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
  };
  Face& FaceFor(int points);
  const Glyph& GlyphFor(Face& face, char32_t code);
  void UseSize(int points);

  TTF_Font* font_ = nullptr;
  int fontPoints_ = 0;  // the size the font is set to
  std::map<int, Face> faces_;
  Face* lastFace_ = nullptr;
  int lastPoints_ = 0;
  std::size_t glyphs_ = 0;
  std::size_t coverageBytes_ = 0;
};

}  // namespace tavrin
