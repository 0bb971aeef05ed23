// The message box as the game draws it, laid out and painted onto a canvas
// with a stand-in font whose glyphs are solid blocks, so every pixel of the
// box can be checked: the wrapped message, the caption bar and the button.

#include "device/dialog/message_box_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/utf8.h"

namespace tavrin {
namespace {

// The canvas is cleared to this colour before the box is drawn, so any pixel still holding it
// afterwards is one the box never painted.
constexpr Pixel kUntouched = PackedPixel(255, 0, 255);

// The box font's widths (8 pixels half-width, 16 full-width); each glyph a
// block of ink inside its 16-pixel-high cell, a pixel in from the left and
// two from the top, the width of its advance less two.
class BlockFont {
 public:
  BlockFont() {
    narrow_ = Block(6);
    wide_ = Block(14);
  }
  // Any character BreaksAnywhere accepts, and the ellipsis the layout adds when it cuts text,
  // takes 16 pixels; everything else, spaces included, takes 8.
  static int Advance(char32_t c) { return BreaksAnywhere(c) || c == U'\u2026' ? 16 : 8; }
  AdvanceOf Advances() const { return Advance; }
  // The shaper places glyphs with the same Advance the layout measured with, so drawn ink lands
  // exactly where Inked predicts. The lambda keeps a pointer to this font, which must outlive it.
  ShapeText Shaper() const {
    return [this](int x, std::u32string_view text, std::vector<PlacedGlyph>& out) {
      out.clear();
      for (char32_t c : text) {
        // A space yields no glyph but still moves the pen on.
        if (c != U' ') out.push_back(PlacedGlyph{Advance(c) == 16 ? &wide_ : &narrow_, x});
        x += Advance(c);
      }
    };
  }
  // Whether the line's ink covers (x, y).
  static bool Inked(const PlacedLine& line, int x, int y) {
    // Ink fills rows line.y + 2 to line.y + 13, the twelve rows of each block.
    if (y < line.y + 2 || y >= line.y + 14) return false;
    int pen = line.x;
    for (char32_t c : line.text) {
      // A glyph at pen p with advance a inks columns p + 1 to p + a - 2, so 8-pixel glyphs ink six
      // columns and 16-pixel ones fourteen.
      if (c != U' ' && x >= pen + 1 && x < pen + Advance(c) - 1) return true;
      pen += Advance(c);
    }
    return false;
  }

 private:
  static GlyphMask Block(int width) {
    GlyphMask mask{1, 2, width, 12, {}};
    // Full coverage everywhere turns each inked pixel into exactly the ink colour, which lets the
    // picture test compare pixels for equality.
    mask.alpha.assign(static_cast<std::size_t>(width) * 12, 255);
    return mask;
  }
  GlyphMask narrow_, wide_;
};

// Converted to UTF-8 so a failed comparison prints readable lines.
std::vector<std::string> Texts(const std::vector<PlacedLine>& lines) {
  std::vector<std::string> texts;
  for (const PlacedLine& line : lines) texts.push_back(ToUtf8(line.text));
  return texts;
}

TEST(MessageBoxPicture, EveryPixelOfTheMessageIsWhereTheWrappedLinesPutIt) {
  struct Case {
    const char* what;
    std::u32string caption, message;
    bool drawCaption;
    std::vector<std::string> lines;
    int firstLineY;  // lines follow 20 pixels apart
    int width;
  };
  const std::string fifty(50, 'x');
  // Each width here is the larger of 240 and 60 + widest line + 16: the caption case gives 60 + 18
  // * 16 + 16 = 364, while "Disk full" at 9 * 8 pixels stays at 240. In the Japanese case the
  // first line's twelve ASCII characters and nineteen others come to 96 + 304 = 400 pixels, the
  // full line, so the break falls inside a word. The sixty x's become a full line of fifty (400
  // pixels) and a rest of ten.
  const Case cases[] = {
      {"short ASCII, level with the sign", U"Tavrin", U"Disk full", false, {"Disk full"}, 24, 240},
      {"long Japanese, wrapped at 400 pixels", U"DirectMusicの読み込みに失敗したんだと思います。",
       U"Windows95/98では日本語パスでは動作しません。ファイルを他の場所に移動してから再度実行してください。", false,
       {"Windows95/98では日本語パスでは動作しません。ファイ", "ルを他の場所に移動してから再度実行してください。"},
       16, 476},
      {"a word longer than a line, cut", U"Tavrin", U"open " + std::u32string(60, U'x'), false,
       {"open", fifty, std::string(10, 'x')}, 16, 476},
      {"explicit line breaks, an empty line kept", U"Tavrin", U"first\n\nthird", false, {"first", "", "third"}, 16,
       240},
      {"the caption drawn in a bar above", U"作者が予期しないエラー", U"エラーしちゃいました。ごめんなさい。", true,
       {"エラーしちゃいました。ごめんなさい。"}, 48, 364},
  };
  const BlockFont font;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // font.Advances() is the same static Advance the shaper uses, so layout and drawing measure
    // alike.
    const MessageBoxLayout box = LayOutMessageBox(c.caption, c.message, c.drawCaption, font.Advances());
    ASSERT_EQ(Texts(box.message), c.lines);
    for (std::size_t i = 0; i < box.message.size(); ++i) {
      EXPECT_EQ(box.message[i].x, 60) << "line " << i;
      EXPECT_EQ(box.message[i].y, c.firstLineY + 20 * static_cast<int>(i)) << "line " << i;
    }
    EXPECT_EQ(box.width, c.width);
    // The bar exists exactly when the game draws its own caption.
    EXPECT_EQ(box.captionBar.empty(), !c.drawCaption);

    Canvas canvas;
    canvas.Clear(kUntouched);
    // Drawn with the button up; the pressed look is tested below.
    DrawMessageBox(canvas, box, false, font.Shaper());
    int wrong = 0;
    // Counting stops at five wrong pixels, so a broken picture reports a few pixels rather than
    // thousands.
    for (int y = 0; y < Canvas::kHeight && wrong < 5; ++y) {
      for (int x = 0; x < Canvas::kWidth && wrong < 5; ++x) {
        if (box.sign.Contains(x, y) || box.button.Contains(x, y)) continue;  // tested on their own
        Pixel want = kMessageBoxBackground;
        // The box is drawn from the canvas origin, so everything right of it or below it must be
        // untouched.
        if (x >= box.width || y >= box.height) {
          want = kUntouched;
        } else if (c.drawCaption && (x == 0 || y == 0 || x == box.width - 1 || y == box.height - 1)) {
          want = kMessageBoxFrame;
        } else if (box.captionBar.Contains(x, y)) {
          want = BlockFont::Inked(box.caption, x, y) ? kMessageBoxCaptionText : kMessageBoxCaptionBar;
        } else {
          // Lines lie 20 pixels apart and their ink is only 12 rows tall, so no two lines can
          // claim the same pixel and the loop order does not matter.
          for (const PlacedLine& line : box.message) {
            if (BlockFont::Inked(line, x, y)) want = kMessageBoxText;
          }
        }
        if (canvas.At(x, y) != want) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << canvas.At(x, y) << ", expected "
                        << want;
          ++wrong;
        }
      }
    }
  }
}

TEST(MessageBoxPicture, TheCaptionBarHoldsTheCaptionOrAsMuchAsFits) {
  const BlockFont font;
  const MessageBoxLayout general = LayOutMessageBox(U"作者が予期しないエラー", U"x", true, font.Advances());
  // The caption's eleven 16-pixel characters (176 pixels) fit within the 240-pixel box, so the bar
  // spans the box's full width.
  EXPECT_EQ(general.captionBar, (BoxArea{0, 0, 240, 24}));
  EXPECT_EQ(general.caption, (PlacedLine{8, 4, U"作者が予期しないエラー"}));
  // Wider than the widest box: the box grows to it, the caption is cut.
  const std::u32string longCaption(40, U'長');
  const MessageBoxLayout cut = LayOutMessageBox(longCaption, U"x", true, font.Advances());
  EXPECT_EQ(cut.width, kMessageBoxMaxWidth);
  // The ellipsis also advances 16 under BlockFont, so the cut caption is 36 * 16 = 576 pixels.
  EXPECT_EQ(cut.caption.text, std::u32string(35, U'長') + U"\u2026");
  // A window manager draws the caption: no bar, and the caption does not
  // widen the box.
  const MessageBoxLayout managed = LayOutMessageBox(longCaption, U"x", false, font.Advances());
  EXPECT_TRUE(managed.captionBar.empty());
  EXPECT_TRUE(managed.caption.text.empty());
  // With no bar, only the message "x" sets the width, which stays at 240.
  EXPECT_EQ(managed.width, 240);
}

TEST(MessageBoxPicture, TheOkButtonIsCentredBelowTheTextAndSinksWhenPressed) {
  const BlockFont font;
  const MessageBoxLayout box = LayOutMessageBox(U"Tavrin", U"one\ntwo\nthree", false, font.Advances());
  const BoxArea& b = box.button;
  EXPECT_EQ(b.right - b.left, 80);
  EXPECT_EQ(b.bottom - b.top, 26);
  // For a 240-pixel box the button starts at x = 80.
  EXPECT_EQ(b.left, (box.width - 80) / 2);
  EXPECT_EQ(b.top, box.message.back().y + 16 + 16);
  EXPECT_EQ(box.height, b.bottom + 16);
  // Under BlockFont "OK" is 16 pixels wide and its cell 16 high, so offsets 32 and 5 centre it in
  // the 80 by 26 button: 32 + 16 + 32 = 80 and 5 + 16 + 5 = 26.
  EXPECT_EQ(box.buttonLabel, (PlacedLine{b.left + 32, b.top + 5, U"OK"}));

  for (bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "pressed" : "up");
    Canvas canvas;
    DrawMessageBox(canvas, box, pressed, font.Shaper());
    PlacedLine label = box.buttonLabel;
    if (pressed) {
      // A pressed button draws its label one pixel right and one down.
      ++label.x;
      ++label.y;
    }
    const Pixel face = pressed ? kMessageBoxButtonPressed : kMessageBoxButtonFace;
    for (int y = b.top; y < b.bottom; ++y) {
      for (int x = b.left; x < b.right; ++x) {
        // The outline is two pixels thick on every side; inside it each pixel is either label ink
        // or the face.
        const bool edge = x < b.left + 2 || x >= b.right - 2 || y < b.top + 2 || y >= b.bottom - 2;
        const Pixel want = edge ? kMessageBoxButtonOutline : BlockFont::Inked(label, x, y) ? kMessageBoxText : face;
        ASSERT_EQ(canvas.At(x, y), want) << "(" << x << ", " << y << ")";
      }
    }
  }
}

TEST(MessageBoxPicture, AnyMessageFitsTheTallestBoxAndEverythingLiesInside) {
  const BlockFont font;
  std::u32string hundredLines;
  for (int i = 0; i < 100; ++i) hundredLines += U"line\n";
  // An empty message, a single character, 2000 wide characters far beyond any box, and a hundred
  // explicit lines, each tried with and without the caption bar.
  const std::u32string messages[] = {U"", U"x", std::u32string(2000, U'あ'), hundredLines};
  for (const std::u32string& message : messages) {
    for (bool caption : {false, true}) {
      const MessageBoxLayout box = LayOutMessageBox(U"Tavrin", message, caption, font.Advances());
      SCOPED_TRACE(ToUtf8(message.substr(0, 10)));
      EXPECT_LE(box.width, kMessageBoxMaxWidth);
      EXPECT_LE(box.height, kMessageBoxMaxHeight);
      EXPECT_GE(box.sign.left, 0);
      EXPECT_LE(box.sign.bottom, box.button.top);
      for (const PlacedLine& line : box.message) {
        // Every placed line, the ellipsis line a cut adds included, stays inside the box and above
        // the button.
        EXPECT_LE(line.x + TextWidth(line.text, font.Advances()), box.width);
        EXPECT_LE(line.y + kMessageBoxTextHeight, box.button.top);
      }
      EXPECT_LE(box.button.bottom, box.height);
    }
  }
  // Cut short: the last line that fits says there was more.
  const MessageBoxLayout tall = LayOutMessageBox(U"Tavrin", hundredLines, false, font.Advances());
  // Twenty lines fit; the twentieth holds only the ellipsis, standing for the lines left out.
  EXPECT_EQ(tall.message.size(), 20u);
  EXPECT_EQ(tall.message.back().text, U"\u2026");
}

}  // namespace
}  // namespace tavrin
