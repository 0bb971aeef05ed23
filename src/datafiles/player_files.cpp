#include "datafiles/player_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafiles/data_file_error.h"
#include "datafiles/file_lock.h"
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

void PlacePlayerFiles(GameState& g, const std::string& playerFolder, bool dataFolderWritable,
                      const std::string& rankingsFolder) {
  const bool own = !dataFolderWritable && !playerFolder.empty();
  g.PlayerPath = own ? playerFolder : g.DataPath;
  g.RankingPath = rankingsFolder.empty() ? g.PlayerPath : rankingsFolder;
  g.RankingFile = g.RankingPath + RankingFileOf(g.Romaji);
  const std::string playersBank = g.PlayerPath + kQuestionBankFile;
  g.BankFile = own && SomethingAt(playersBank) ? playersBank : g.DataPath + kQuestionBankFile;
}

void CheckRankingsFolder(const std::string& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) {
    throw DataFileError(folder + ": cannot keep the rankings there (" + std::strerror(errno) + ")");
  }
  if (!S_ISDIR(info.st_mode)) throw DataFileError(folder + ": cannot keep the rankings there (not a folder)");
  if (!CanCreateFilesIn(folder)) {
    throw DataFileError(folder + ": cannot keep the rankings there (" + std::strerror(errno) + ")");
  }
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
  const FileLock lock = LockForWriting(file);
  // Another copy may have made it while this one waited.
  if (!SomethingAt(file)) ReplaceFile(file, bytes, file);
}

}  // namespace tavrin
