/*
 * Lays out a message box the game draws itself, in coordinates relative to the box's top-left
 * corner. The message is wrapped and, if too tall, shortened; the width follows the widest line
 * and the caption within fixed bounds. The sign, the text and the OK button are then placed top to
 * bottom, each below the one before.
 */
#include "device/dialog/message_box_layout.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr int kMargin = 16;
constexpr int kMinWidth = 240;
constexpr int kCaptionBarHeight = 24;
constexpr int kCaptionPadding = 8;
constexpr int kSignSize = 32;
constexpr int kSignGap = 12;  // between the sign and the message
constexpr int kLinePitch = 20;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kButtonLabelPadding = 12;
constexpr std::u32string_view kButtonLabel = U"OK";

}  // namespace

MessageBoxLayout LayOutMessageBox(std::u32string_view caption, std::u32string_view message, bool drawCaption,
                                  const AdvanceOf& advance) {
  MessageBoxLayout box;
  // Without a caption bar the content starts at the box's top edge.
  const int top = drawCaption ? kCaptionBarHeight : 0;
  const int textLeft = kMargin + kSignSize + kSignGap;

  std::vector<std::u32string> lines = WrapText(message, kMessageBoxMaxTextWidth, advance);
  // Whatever the message, the box fits the tallest box: the full text is on
  // standard error too.
  const int fixedHeight = top + kMargin + kMargin + kButtonHeight + kMargin;
  // Solves top + three margins + button + (n - 1) pitches + one text height ≤ the maximum height
  // for n; with a caption the fixed part is 24 + 16 + 16 + 26 + 16 = 98 pixels.
  const std::size_t maxLines = static_cast<std::size_t>((kMessageBoxMaxHeight - fixedHeight + kLinePitch -
                                                         kMessageBoxTextHeight) / kLinePitch);
  if (lines.size() > maxLines) {
    lines.resize(maxLines);
    // The last line kept becomes a lone ellipsis, marking that text was dropped.
    lines.back().assign(1, U'\u2026');
  }

  int textWidth = 0;
  for (const std::u32string& line : lines) textWidth = std::max(textWidth, TextWidth(line, advance));
  int width = std::max(kMinWidth, textLeft + textWidth + kMargin);
  if (drawCaption) width = std::max(width, kCaptionPadding + TextWidth(caption, advance) + kCaptionPadding);
  // The cap can leave the box narrower than the caption, which is why the caption is cut to fit
  // below.
  width = std::min(width, kMessageBoxMaxWidth);
  box.width = width;
  if (drawCaption) {
    box.captionBar = BoxArea{0, 0, width, kCaptionBarHeight};
    box.caption = PlacedLine{kCaptionPadding, (kCaptionBarHeight - kMessageBoxTextHeight) / 2,
                             CutToWidth(caption, width - 2 * kCaptionPadding, advance)};
  }

  const int contentTop = top + kMargin;
  box.sign = BoxArea{kMargin, contentTop, kMargin + kSignSize, contentTop + kSignSize};
  // A short message stands level with the middle of the sign.
  const int textHeight = lines.empty() ? 0
                                       : static_cast<int>(lines.size() - 1) * kLinePitch + kMessageBoxTextHeight;
  // Two lines are one pitch plus one text height tall; the offset falls to zero once the text is
  // as tall as the sign.
  int y = contentTop + std::max(0, (kSignSize - textHeight) / 2);
  for (std::u32string& line : lines) {
    box.message.push_back(PlacedLine{textLeft, y, std::move(line)});
    y += kLinePitch;
  }

  const int contentBottom = contentTop + std::max(kSignSize, textHeight);
  const int labelWidth = TextWidth(kButtonLabel, advance);
  const int buttonWidth = std::max(kButtonWidth, labelWidth + 2 * kButtonLabelPadding);
  // Integer halving puts an odd leftover pixel on the right.
  const int buttonLeft = (width - buttonWidth) / 2;
  const int buttonTop = contentBottom + kMargin;
  box.button = BoxArea{buttonLeft, buttonTop, buttonLeft + buttonWidth, buttonTop + kButtonHeight};
  box.buttonLabel = PlacedLine{buttonLeft + (buttonWidth - labelWidth) / 2,
                               buttonTop + (kButtonHeight - kMessageBoxTextHeight) / 2, std::u32string(kButtonLabel)};
  box.height = box.button.bottom + kMargin;
  return box;
}

}  // namespace tavrin
