// Fuzzes the screen's redrawing of changed rows. The input is a run of frames,
// each a few flags and a list of drawings (text, lines, boxes, rings with any
// coordinates and colours). After every frame the painter's picture must be
// what the frame draws on its own (over the last picture when it does not
// clear), and every row outside the spans it reports must be as it was.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/screen/painter.h"

namespace {

using tavrin::Canvas;
using tavrin::GlyphMask;
using tavrin::Painter;
using tavrin::Pixel;
using tavrin::PlacedGlyph;
using tavrin::RowSpan;

// Checks, over a run of frames, that a painter keeping its picture between frames matches a fresh
// painter drawing the same frame alone. The fresh painter starts from the previous picture. Each
// input frame is built by editing the step list left over from the previous frame, then played on
// the long-lived painter and finished. The result is compared row by row against the fresh
// painter's picture and against the previous picture outside the reported spans. Fail reports the
// first broken rule with its frame and row and aborts, so the fuzzer records the input.
[[noreturn]] void Fail(const char* what, int frame, int row) {
  std::fprintf(stderr, "painter: %s (frame %d, row %d)\n", what, frame, row);
  std::abort();
}

// Reads the input front to back; past the end every read gives 0, so a step cut short is still
// filled in.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Example: bytes 0x00 0x00 give -16384 % 800 = -384; with the top bit set, 0xFF 0xFF gives 16383
  // * 40000 = 655320000, still within int.
  int Coordinate() {  // mostly on or near the screen, now and then far off
    const int high = Byte(), low = Byte();
    const int value = ((high & 0x7F) << 8 | low) - 16384;
    return (high & 0x80) ? value * 40000 : value % 800;
  }
  Pixel Colour() { return tavrin::PackedPixel(Byte(), Byte(), Byte()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Four masks of growing size (5x7, 8x11, 11x15, 14x19), each cell either 255 or a value below 200,
// so glyphs mix full and partial coverage.
std::vector<GlyphMask> MakeMasks() {
  std::vector<GlyphMask> masks;
  for (int g = 0; g < 4; ++g) {
    const int w = 5 + 3 * g, h = 7 + 4 * g;
    std::vector<std::uint8_t> cell(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) cell[i] = static_cast<std::uint8_t>((i * (37 + g) + g) % 5 == 0 ? 255 : (i * 29) % 200);
    masks.push_back(tavrin::TrimmedMask(cell.data(), w, h, w));
  }
  return masks;
}

struct Step {
  std::uint8_t kind;
  int a, b, c, d;
  Pixel colour, fill;
  std::uint8_t glyphs;
};

struct Frame {
  bool clear = true;
  bool readBack = false;
  std::vector<Step> steps;
};

// The same function drives both painters, so any difference between them comes from the painter's
// memory of earlier frames, not from how steps are read.
void Play(Painter& painter, const Frame& frame, const std::vector<GlyphMask>& masks) {
  if (frame.clear) painter.Clear();
  std::vector<PlacedGlyph> run;
  for (const Step& s : frame.steps) {
    switch (s.kind % 4) {
      case 0:
        run.clear();
        // Glyph i sits 9 pixels right of glyph i-1, and the masks cycle starting from s.c, so a
        // run of 0 to 7 glyphs can overlap or reach off screen.
        for (int i = 0; i < s.glyphs % 8; ++i) run.push_back({&masks[(s.c + i) % masks.size()], s.a + 9 * i});
        painter.Text(s.a, s.b, s.colour, run);
        break;
      case 1: painter.Line(s.a, s.b, s.c, s.d, s.colour); break;
      case 2: painter.Box(s.a, s.b, s.c, s.d, s.fill, s.colour); break;
      case 3: painter.Ring(s.a, s.b, s.c % 300, s.colour); break;
    }
  }
}

std::vector<Pixel> Pixels(const Canvas& canvas) {
  std::vector<Pixel> out;
  out.reserve(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight);
  for (int y = 0; y < Canvas::kHeight; ++y) out.insert(out.end(), canvas.Row(y), canvas.Row(y) + Canvas::kWidth);
  return out;
}

// The frame drawn by a painter that knows nothing of earlier frames.
std::vector<Pixel> Alone(const Frame& frame, const std::vector<Pixel>& under, const std::vector<GlyphMask>& masks) {
  Painter fresh;
  Canvas& canvas = const_cast<Canvas&>(fresh.Picture());
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) canvas.Point(x, y, under[static_cast<std::size_t>(y) * Canvas::kWidth + x]);
  }
  Play(fresh, frame, masks);
  fresh.Finish();
  return Pixels(fresh.Finished());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<GlyphMask> masks = MakeMasks();
  Bytes in(data, size);
  Painter painter;
  Frame frame;
  // The picture before the first frame is taken as all zero pixels.
  std::vector<Pixel> shown(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight, 0);
  for (int n = 0; n < 24 && !in.empty(); ++n) {
    // Each frame changes the last one's drawing a little, as the game's do.
    const std::uint8_t flags = in.Byte();
    // Clears unless the low three bits are all zero. Reads back only when bits 3 to 5 are all set.
    // Edits run from 1 to 4, taken from the top two bits.
    frame.clear = (flags & 0x07) != 0;
    frame.readBack = (flags & 0x38) == 0x38;
    const int edits = 1 + (flags >> 6);
    for (int e = 0; e < edits && !in.empty(); ++e) {
      const std::uint8_t what = in.Byte();
      Step step{in.Byte(), in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Colour(), in.Colour(), in.Byte()};
      // at runs from 0 to size, so an insert may append, while the other edits ignore at == size.
      const std::size_t at = frame.steps.empty() ? 0 : what % (frame.steps.size() + 1);
      switch ((what >> 5) % 4) {
        case 0: if (frame.steps.size() < 64) frame.steps.insert(frame.steps.begin() + static_cast<long>(at), step); break;
        case 1: if (at < frame.steps.size()) frame.steps.erase(frame.steps.begin() + static_cast<long>(at)); break;
        case 2: if (at < frame.steps.size()) frame.steps[at] = step; break;
        case 3: if (at < frame.steps.size()) frame.steps[at].a += (what & 1) ? 1 : -1; break;
      }
    }
    Play(painter, frame, masks);
    // Calls Picture in the middle of a frame, before Finish, and drops its result.
    if (frame.readBack) painter.Picture();
    const std::vector<RowSpan> spans = painter.Finish();
    const std::vector<Pixel> now = Pixels(painter.Finished());
    const std::vector<Pixel> expected = Alone(frame, shown, masks);
    for (int y = 0; y < Canvas::kHeight; ++y) {
      const auto row = static_cast<long>(y) * Canvas::kWidth;
      if (!std::equal(now.begin() + row, now.begin() + row + Canvas::kWidth, expected.begin() + row)) {
        Fail("the picture differs from the frame drawn alone", n, y);
      }
      // A span covers rows first up to, but not including, last.
      const bool inSpan = std::any_of(spans.begin(), spans.end(), [y](RowSpan s) { return y >= s.first && y < s.last; });
      if (!inSpan && !std::equal(now.begin() + row, now.begin() + row + Canvas::kWidth, shown.begin() + row)) {
        Fail("a row changed outside the reported spans", n, y);
      }
    }
    int last = -1;
    for (const RowSpan& s : spans) {
      // Because s.first must exceed the previous last, spans must be strictly ascending with a gap
      // between them: [0,5) followed by [5,9) fails.
      if (s.first <= last || s.last <= s.first || s.first < 0 || s.last > Canvas::kHeight) {
        Fail("spans out of order, empty or off the screen", n, s.first);
      }
      last = s.last;
    }
    // The finished picture becomes the baseline for the next frame's checks and for its drawing
    // alone.
    shown = now;
  }
  return 0;
}
