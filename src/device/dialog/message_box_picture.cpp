/*
 * Paints a laid-out message box onto the canvas in a fixed order, each layer over the last:
 * background, then the caption bar, outer frame and caption only when the layout gives a caption
 * bar, then the warning sign, the message lines and the button. All text is shaped by the caller's
 * function into one glyph buffer that is reused for every line.
 */
#include "device/dialog/message_box_picture.h"

#include "device/dialog/warning_sign.h"

namespace tavrin {

namespace {

void DrawLine(Canvas& canvas, const PlacedLine& line, Pixel colour, const ShapeText& shape,
              std::vector<PlacedGlyph>& glyphs) {
  // The glyph x positions come back already counted from line.x; every glyph shares the line's y.
  shape(line.x, line.text, glyphs);
  for (const PlacedGlyph& glyph : glyphs) canvas.Blend(glyph.x, line.y, *glyph.mask, colour);
}

}  // namespace

void DrawMessageBox(Canvas& canvas, const MessageBoxLayout& box, bool pressed, const ShapeText& shape) {
  std::vector<PlacedGlyph> glyphs;
  canvas.FillRect(0, 0, box.width, box.height, kMessageBoxBackground);
  if (!box.captionBar.empty()) {
    // Without a window manager nothing else frames the box.
    canvas.FillRect(box.captionBar.left, box.captionBar.top, box.captionBar.right, box.captionBar.bottom,
                    kMessageBoxCaptionBar);
    canvas.OutlineRect(0, 0, box.width, box.height, kMessageBoxFrame);
    DrawLine(canvas, box.caption, kMessageBoxCaptionText, shape, glyphs);
  }
  // The sign's square is sized from the area's width alone.
  DrawWarningSign(canvas, box.sign.left, box.sign.top, box.sign.right - box.sign.left);
  for (const PlacedLine& line : box.message) DrawLine(canvas, line, kMessageBoxText, shape, glyphs);

  const BoxArea& b = box.button;
  canvas.FillRect(b.left, b.top, b.right, b.bottom, pressed ? kMessageBoxButtonPressed : kMessageBoxButtonFace);
  canvas.OutlineRect(b.left, b.top, b.right, b.bottom, kMessageBoxButtonOutline);
  // The second outline, one pixel inside the first, makes the button's border two pixels thick.
  canvas.OutlineRect(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, kMessageBoxButtonOutline);
  // A held button's label sinks by a pixel.
  PlacedLine label = box.buttonLabel;
  if (pressed) {
    ++label.x;
    ++label.y;
  }
  DrawLine(canvas, label, kMessageBoxText, shape, glyphs);
}

}  // namespace tavrin
