#pragma once
// Form1: the game's one window. It owns GameState, runs the start-up, the
// frame loop and the shut-down, and arms the two failure traps.

#include <optional>
#include <string>

#include "device/device.h"
#include "shell/places.h"
#include "state/game_state.h"

namespace tavrin {

inline constexpr const char* kMusicTrapTitle = "DirectMusicの読み込みに失敗したんだと思います。";
inline constexpr const char* kMusicTrapMessage =
    "Windows95/98では日本語パスでは動作しません。ファイルを他の場所に移動してから再度実行してください。";
inline constexpr const char* kGeneralTrapTitle = "作者が予期しないエラー";
inline constexpr const char* kGeneralTrapMessage = "エラーしちゃいました。ごめんなさい。";

class Form1 {
 public:
  // places: where the program and the player's files are. romaji: how keys
  // are judged, for the program's life.
  Form1(Device& device, Places places, RomajiMode romaji = RomajiMode::Standard);
  // A program with its data folder beside it and no player's folder: every
  // file in the data folder.
  Form1(Device& device, std::string programFolder, RomajiMode romaji = RomajiMode::Standard);

  // The load event: start-up, then the frame loop until the program ends.
  // Returns the exit status.
  int Run();

  // Start-up alone. The exit status when the program ended during it.
  std::optional<int> Start();
  // One frame under the general trap. The exit status when the program ended.
  std::optional<int> Frame();

  GameState& State() { return g_; }

  // The player's progress (docs/history.md), before Start: the product name
  // each game's record carries, whether practice games drill the weak keys,
  // and whether the games are kept in a history at all (on for the programs;
  // without it the weak-key page counts the game just played alone).
  struct Progress {
    std::string edition = "Tavrin";
    bool drill = false;
    bool keepHistory = true;
  };
  void SetProgress(Progress progress);

 private:
  void PlaceFiles();
  void OpenHistory();
  void StartMusic();
  void StartDisplayAndSound();
  void DeliverEvents();
  void FollowNameEntry();
  void RunScreenState();
  int GeneralTrap();

  Device& device_;
  Places places_;
  GameState g_;
  bool nameInput_ = false;  // as last told to the device
  bool keepHistory_ = true;
};

}  // namespace tavrin
