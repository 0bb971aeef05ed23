/*
 * RecordingDevice stands in for a real Device by adding one Call to a log for each operation,
 * stamped with the number of flips so far and the fore colour, fill colour and font size in
 * effect. Every operation goes through Record, which first throws any failure scripted by
 * FailNext. The read-back methods then filter that log by frame or by op. Tune and effect loads
 * check that the file can be read and hand out handles equal to index plus one. Describe and
 * OpName turn calls into one-line text for SoundTrail and DescribeFrame.
 */
#include "device/recording/recording_device.h"

#include <fstream>
#include <sstream>

#include "device/rnd.h"

namespace tavrin {

// Indexed by the enum's underlying value, so this list must keep exactly the order in which Op
// declares its members; adding an op means adding its name at the same place.
const char* OpName(Op op) {
  static constexpr const char* kNames[] = {
      "Randomize", "ShowWarning", "ReportError", "SetNameInput",
      "OpenMusic", "LoadTune", "SetRepeats", "PlayTune", "StopTune",
      "SetMasterVolume", "CloseMusic",
      "ShowWindow", "TakeOverDisplay", "OpenSoundDevice", "LoadEffect", "RestartEffect",
      "OpenScreen", "GiveBackDisplay", "Release",
      "ClearBackBuffer", "SetFontSize", "SetForeColor", "SetFillColor", "DrawText", "DrawLine",
      "DrawBox", "DrawCircle", "Flip"};
  return kNames[static_cast<int>(op)];
}

static std::string RgbText(Rgb c) {
  std::ostringstream s;
  s << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ')';
  return s.str();
}

// Drawing ops and their state setters get their own formats; every other op prints its name, then
// detail if there is any, then value only for SetRepeats and SetMasterVolume.
std::string Describe(const Call& call) {
  std::ostringstream s;
  switch (call.op) {
    case Op::DrawText:
      s << "text " << call.size << ' ' << RgbText(call.fore) << ' ' << call.x1 << ',' << call.y1
        << ' ' << ToUtf8(call.text);
      break;
    case Op::DrawLine:
      s << "line " << RgbText(call.fore) << ' ' << call.x1 << ',' << call.y1 << ' ' << call.x2
        << ',' << call.y2;
      break;
    case Op::DrawBox:
      s << "box " << RgbText(call.fore) << " fill " << RgbText(call.fill) << ' ' << call.x1 << ','
        << call.y1 << ' ' << call.x2 << ',' << call.y2;
      break;
    case Op::DrawCircle:
      // A circle keeps its radius in x2, printed after "r", so a circle at 10,20 of radius 5 reads
      // "circle (r,g,b) 10,20 r5".
      s << "circle " << RgbText(call.fore) << ' ' << call.x1 << ',' << call.y1 << " r" << call.x2;
      break;
    case Op::SetFontSize: s << "font " << call.value; break;
    case Op::SetForeColor: s << "fore " << RgbText(call.fore); break;
    case Op::SetFillColor: s << "fill " << RgbText(call.fill); break;
    case Op::SetNameInput:
      s << "name input " << (call.value ? "on " : "off ") << call.x1 << ',' << call.y1 << ' ' << call.x2 << ','
        << call.y2;
      break;
    default:
      s << OpName(call.op);
      if (!call.detail.empty()) s << ' ' << call.detail;
      if (call.op == Op::SetRepeats || call.op == Op::SetMasterVolume) s << ' ' << call.value;
      break;
  }
  return s.str();
}

RecordingDevice::RecordingDevice(std::uint32_t seed) : engine_(seed) {}

// The scripted failure is erased as it fires, so only the next call of that op throws, and nothing
// is logged for it. The reference returned points into log_ and holds only until the next Record,
// so callers fill it in at once.
Call& RecordingDevice::Record(Op op) {
  if (failNext_.erase(op) > 0) {
    throw DeviceFailure(std::string("scripted failure of ") + OpName(op));
  }
  Call call;
  call.op = op;
  // The call is stamped with the flips done so far, before Flip increments them, so a Flip call
  // belongs to the frame it ends.
  call.frame = flips_;
  call.fore = fore_;
  call.fill = fill_;
  call.size = fontSize_;
  log_.push_back(std::move(call));
  return log_.back();
}

void RecordingDevice::RequireReadable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char c;
  // Needs at least one byte, so an empty file fails just as a missing one does.
  if (!in || !in.get(c)) throw DeviceFailure("cannot read " + path);
}

static std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void RecordingDevice::Type(std::string_view utf8) {
  for (char32_t c : FromUtf8(utf8)) KeyPress(c);
}

void RecordingDevice::Randomize() { Record(Op::Randomize); }

float RecordingDevice::Rnd() {
  // Counts every draw, whether it comes from the queue or from the engine.
  ++randomsDrawn_;
  if (!randoms_.empty()) {
    float u = randoms_.front();
    randoms_.pop_front();
    return u;
  }
  return RndFromBits(engine_());
}

bool RecordingDevice::PollEvent(InputEvent& event) {
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.pop_front();
  return true;
}

void RecordingDevice::SetNameInput(bool on, int x1, int y1, int x2, int y2) {
  Call& call = Record(Op::SetNameInput);
  call.value = on ? 1 : 0;
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  nameInput_ = on;
}

void RecordingDevice::ShowWarning(const std::string& title, const std::string& message) {
  Record(Op::ShowWarning).detail = title + " | " + message;
}

void RecordingDevice::ReportError(const std::string& message) {
  Record(Op::ReportError).detail = message;
}

void RecordingDevice::OpenMusic() { Record(Op::OpenMusic); }

// The call is logged before the readability check, so a load that throws still appears in the log
// with its base name.
Tune RecordingDevice::LoadTune(const std::string& path) {
  Call& call = Record(Op::LoadTune);
  call.detail = BaseName(path);
  RequireReadable(path);
  for (std::size_t i = 0; i < tunes_.size(); ++i) {
    // Loading a path already loaded returns its existing handle instead of adding a new entry;
    // log_.back() is the call recorded above.
    if (tunes_[i] == path) return log_.back().handle = static_cast<Tune>(i + 1);
  }
  tunes_.push_back(path);
  return log_.back().handle = static_cast<Tune>(tunes_.size());
}

void RecordingDevice::SetRepeats(Tune tune, int repeats) {
  Call& call = Record(Op::SetRepeats);
  call.handle = tune;
  call.value = repeats;
  call.detail = BaseName(TuneFile(tune));
}

TunePlaying RecordingDevice::PlayTune(Tune tune) {
  Call& call = Record(Op::PlayTune);
  call.handle = tune;
  call.detail = BaseName(TuneFile(tune));
  playingTune_ = tune;
  // Each play gets a fresh number, starting at 1, whatever tune it is for.
  return ++nextPlaying_;
}

void RecordingDevice::StopTune(Tune tune, TunePlaying playing) {
  Call& call = Record(Op::StopTune);
  call.handle = tune;
  call.value = playing;
  call.detail = BaseName(TuneFile(tune));
  // Stopping a tune other than the one last played leaves playingTune_ as it is.
  if (tune == playingTune_) playingTune_ = kNoHandle;
}


void RecordingDevice::SetMasterVolume(int hundredthsOfDb) {
  Record(Op::SetMasterVolume).value = hundredthsOfDb;
  masterVolume_ = hundredthsOfDb;
}

void RecordingDevice::CloseMusic() {
  Record(Op::CloseMusic);
  playingTune_ = kNoHandle;
}

void RecordingDevice::ShowWindow() { Record(Op::ShowWindow); }
void RecordingDevice::TakeOverDisplay() { Record(Op::TakeOverDisplay); }
void RecordingDevice::OpenSoundDevice() { Record(Op::OpenSoundDevice); }

EffectBuffer RecordingDevice::LoadEffect(const std::string& path) {
  Call& call = Record(Op::LoadEffect);
  call.detail = BaseName(path);
  RequireReadable(path);
  // Unlike tunes, effects are never deduplicated, so loading one path twice yields two handles.
  effects_.push_back(path);
  return log_.back().handle = static_cast<EffectBuffer>(effects_.size());
}

void RecordingDevice::RestartEffect(EffectBuffer effect) {
  Call& call = Record(Op::RestartEffect);
  call.handle = effect;
  call.detail = BaseName(EffectFile(effect));
}

void RecordingDevice::OpenScreen() { Record(Op::OpenScreen); }
void RecordingDevice::GiveBackDisplay() { Record(Op::GiveBackDisplay); }
void RecordingDevice::Release() { Record(Op::Release); }

void RecordingDevice::ClearBackBuffer() { Record(Op::ClearBackBuffer); }

void RecordingDevice::SetFontSize(int points) {
  Record(Op::SetFontSize).value = points;
  fontSize_ = points;
  // Record stamped the previous size on this call, so it is overwritten with the new one.
  log_.back().size = points;
}

void RecordingDevice::SetForeColor(Rgb colour) {
  // The colour is set before Record so the logged call carries the new colour; SetFillColor below
  // works the same way.
  fore_ = colour;
  Record(Op::SetForeColor);
}

void RecordingDevice::SetFillColor(Rgb colour) {
  fill_ = colour;
  Record(Op::SetFillColor);
}

void RecordingDevice::DrawText(int x, int y, std::u32string_view text) {
  Call& call = Record(Op::DrawText);
  call.x1 = x;
  call.y1 = y;
  call.text = text;
}

void RecordingDevice::DrawLine(int x1, int y1, int x2, int y2) {
  Call& call = Record(Op::DrawLine);
  call.x1 = x1; call.y1 = y1; call.x2 = x2; call.y2 = y2;
}

void RecordingDevice::DrawBox(int x1, int y1, int x2, int y2) {
  Call& call = Record(Op::DrawBox);
  call.x1 = x1; call.y1 = y1; call.x2 = x2; call.y2 = y2;
}

void RecordingDevice::DrawCircle(int x, int y, int radius) {
  Call& call = Record(Op::DrawCircle);
  call.x1 = x; call.y1 = y; call.x2 = radius;
}

// Flip is logged in the frame it closes; for example, the first Flip has frame 0, and calls after
// it have frame 1. The clock then moves on by msPerFlip_.
void RecordingDevice::Flip() {
  Record(Op::Flip);
  ++flips_;
  now_ += msPerFlip_;
}

// Scans the whole log each time, so the result follows log order and is empty for a frame with no
// calls.
std::vector<Call> RecordingDevice::FrameCalls(int frame) const {
  std::vector<Call> out;
  for (const Call& c : log_) {
    if (c.frame == frame) out.push_back(c);
  }
  return out;
}

static bool IsDrawing(Op op) {
  return op == Op::DrawText || op == Op::DrawLine || op == Op::DrawBox || op == Op::DrawCircle;
}

std::vector<Call> RecordingDevice::Drawn(int frame) const {
  std::vector<Call> out;
  for (const Call& c : log_) {
    if (c.frame == frame && IsDrawing(c.op)) out.push_back(c);
  }
  return out;
}

std::vector<Call> RecordingDevice::Texts(int frame) const {
  std::vector<Call> out;
  for (const Call& c : log_) {
    if (c.frame == frame && c.op == Op::DrawText) out.push_back(c);
  }
  return out;
}

// Compares the decoded code points exactly and returns the first match in log order.
std::optional<Call> RecordingDevice::FindText(int frame, std::string_view utf8) const {
  std::u32string wanted = FromUtf8(utf8);
  for (const Call& c : log_) {
    if (c.frame == frame && c.op == Op::DrawText && c.text == wanted) return c;
  }
  return std::nullopt;
}

std::vector<Call> RecordingDevice::CallsOf(Op op) const {
  std::vector<Call> out;
  for (const Call& c : log_) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

// Covers tune calls and effect restarts; OpenMusic, LoadEffect and OpenSoundDevice are left out.
std::vector<std::string> RecordingDevice::SoundTrail() const {
  std::vector<std::string> out;
  for (const Call& c : log_) {
    switch (c.op) {
      case Op::LoadTune: case Op::SetRepeats: case Op::PlayTune: case Op::StopTune:
      case Op::SetMasterVolume: case Op::CloseMusic:
      case Op::RestartEffect:
        out.push_back(Describe(c));
        break;
      default:
        break;
    }
  }
  return out;
}

std::vector<std::string> RecordingDevice::DescribeFrame(int frame, bool drawingOnly) const {
  std::vector<std::string> out;
  for (const Call& c : log_) {
    if (c.frame != frame) continue;
    if (drawingOnly && !IsDrawing(c.op)) continue;
    out.push_back(Describe(c));
  }
  return out;
}

std::string RecordingDevice::TuneFile(Tune tune) const {
  // Handles run from 1 up to the number of files loaded; with two tunes, handle 2 maps to
  // tunes_[1], while handle 0 or 3 maps to an empty string.
  if (tune < 1 || tune > static_cast<int>(tunes_.size())) return "";
  return tunes_[tune - 1];
}

std::string RecordingDevice::EffectFile(EffectBuffer effect) const {
  if (effect < 1 || effect > static_cast<int>(effects_.size())) return "";
  return effects_[effect - 1];
}

}  // namespace tavrin
