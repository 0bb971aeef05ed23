#include "datafiles/player_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "datafiles/player_folders.h"
#include "datafiles/question_bank.h"
#include "datafiles/ranking.h"
#include "datafiles/read_whole_file.h"
#include "datafiles/replace_file.h"

namespace tavrin {

namespace {

// Anything at the name, a dangling link too.
bool SomethingAt(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& file) { return file.substr(0, file.find_last_of('/') + 1); }

}  // namespace

bool CanCreateFilesIn(const std::string& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void PlacePlayerFiles(GameState& g, const std::string& playerFolder, bool dataFolderWritable) {
  const bool own = !dataFolderWritable && !playerFolder.empty();
  g.PlayerPath = own ? playerFolder : g.DataPath;
  g.RankingFile = g.PlayerPath + RankingFileOf(g.Romaji);
  const std::string playersBank = g.PlayerPath + kQuestionBankFile;
  g.BankFile = own && SomethingAt(playersBank) ? playersBank : g.DataPath + kQuestionBankFile;
}

void ProvideRankingFile(const GameState& g, const std::string& file) {
  if (SomethingAt(file)) return;
  if (g.Romaji == RomajiMode::Free) {
    // rank-free.txt starts without any result (LoadRanking) and is written
    // on the first save, which needs its folder.
    MakeFolders(FolderOf(file));
    return;
  }
  const std::string shipped = g.DataPath + kRankingFile;
  // In the data folder there is nothing to make it from: a missing file
  // there is reported when it is read.
  if (file == shipped) return;
  const std::string bytes = ReadWholeFile(shipped, shipped);
  MakeFolders(FolderOf(file));
  ReplaceFile(file, bytes, file);
}

}  // namespace tavrin
