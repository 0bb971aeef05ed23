// The ranking file: reading its cells and numbers, and writing it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "datafiles/player_files.h"
#include "datafiles/ranking.h"
#include "device/recording/recording_device.h"
#include "support/file_writes.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

using test::EmptyRankingBytes;

// A ranking file from its 40 cells given as UTF-8, in file order.
std::string RankingFile(const std::vector<std::string>& cells) {
  // The file is a header line "B" followed by one line per cell; each cell is converted to CP932
  // bytes and ends in a comma and CR LF, so 40 cells give 41 lines.
  std::string out = "B\r\n";
  for (const std::string& cell : cells) out += test::Cp932(cell) + ",\r\n";
  return out;
}

// The name passed with the bytes is the one a DataFileError message carries, as
// BrokenFilesFailNamingTheFile checks.
std::unique_ptr<GameState> Loaded(const std::string& bytes) {
  auto g = std::make_unique<GameState>();
  LoadRankingBytes(*g, bytes, "rank.txt");
  return g;
}

TEST(RankingRead, EmptyFileGivesEmptyNamesAndZeroValues) {
  auto g = Loaded(EmptyRankingBytes());
  // The four tables are walked through pointers so one loop covers them all; an empty file gives
  // every row an empty name and the value text "0", not an empty value.
  for (const RankTable* t : {&g->Rank10Speed, &g->Rank10Acc, &g->Rank20Speed, &g->Rank20Acc}) {
    for (const RankRow& row : *t) {
      EXPECT_EQ(row.name, U"");
      EXPECT_EQ(row.value, U"0");
    }
  }
}

TEST(RankingRead, CellsFollowTheirOrderAndValuesAreNormalised) {
  // Cells run eight to a row in the order name, value of Rank10Speed, Rank10Acc, Rank20Speed and
  // then Rank20Acc. So cell 8 is the name of Rank10Speed row 1, and cell 39 (4*8+7) is the value
  // of Rank20Acc row 4.
  std::vector<std::string> cells(40, "");
  cells[0] = "たろう";   // Rank10Speed row 0 name
  cells[1] = "98.70";    // its value
  cells[3] = "120.0";    // Rank10Acc row 0 value
  cells[5] = "12abc";    // Rank20Speed row 0 value
  cells[7] = " 1 2.5";   // Rank20Acc row 0 value: spaces skipped anywhere
  cells[8] = "二位";     // Rank10Speed row 1 name
  cells[39] = "7";       // Rank20Acc row 4 value
  auto g = Loaded(RankingFile(cells));
  EXPECT_EQ(g->Rank10Speed[0].name, U"たろう");
  // Values are read as numbers and kept in shortest form: "98.70" becomes "98.7", "120.0" becomes
  // "120", and "12abc" keeps only its leading number 12.
  EXPECT_EQ(g->Rank10Speed[0].value, U"98.7");
  EXPECT_EQ(g->Rank10Acc[0].value, U"120");
  EXPECT_EQ(g->Rank20Speed[0].value, U"12");
  EXPECT_EQ(g->Rank20Acc[0].value, U"12.5");
  EXPECT_EQ(g->Rank10Speed[1].name, U"二位");
  EXPECT_EQ(g->Rank20Acc[4].value, U"7");
}

TEST(RankingRead, NumbersAsTheRankingReadsThem) {
  struct Case {
    const char32_t* text;
    double value;
    const char32_t* shortest;
  };
  // Each case gives a text, the number ValueOf reads from it, and ShortestText of that number.
  // Text with no number reads 0, a stray character ends the number ("1.5e2x" is 150), and tabs and
  // newlines are skipped anywhere like spaces. A large value comes out in exponent form, "1E+20".
  for (const Case& c : std::vector<Case>{{U"", 0, U"0"},
                                         {U"abc", 0, U"0"},
                                         {U"-3.50", -3.5, U"-3.5"},
                                         {U".5", 0.5, U"0.5"},
                                         {U"1.5e2x", 150, U"150"},
                                         {U"1\t0\n0", 100, U"100"},
                                         {U"1e20", 1e20, U"1E+20"},
                                         {U"66.67", 66.67, U"66.67"}}) {
    EXPECT_DOUBLE_EQ(ValueOf(c.text), c.value) << ToUtf8(c.text);
    EXPECT_EQ(ShortestText(ValueOf(c.text)), c.shortest) << ToUtf8(c.text);
  }
}

TEST(RankingRead, FirstLineIsNotTestedAndLinesAfterTheLastCellAreIgnored) {
  std::string bytes = EmptyRankingBytes();
  // Only the first byte of the header is changed, yet the file loads. Bytes after the fortieth
  // cell, including a lone 0x82 byte, cause no error.
  bytes[0] = 'X';
  auto g = Loaded(bytes + "trailing junk \x82\r\n");
  EXPECT_EQ(g->Rank20Acc[4].value, U"0");
}

TEST(RankingRead, BrokenFilesFailNamingTheFile) {
  // There are four broken inputs. thirtyNine drops the last ",\r\n" and so holds 39 cells, and
  // shortCell turns the first cell's ",\r\n" at offset 3 into ",\n". The other two are the empty
  // string and lf, a full file with LF line ends only.
  std::string thirtyNine = EmptyRankingBytes();
  thirtyNine.resize(thirtyNine.size() - 3);
  std::string shortCell = EmptyRankingBytes();
  shortCell.replace(3, 3, ",\n");  // the first cell's line break lost its CR
  std::string lf = "B\n";
  for (int i = 0; i < 40; ++i) lf += ",\n";
  for (const std::string& bytes : {thirtyNine, shortCell, std::string(), lf}) {
    GameState g;
    try {
      LoadRankingBytes(g, bytes, "rank.txt");
      // Reaching here means the bytes loaded, so the failure prints them.
      ADD_FAILURE() << "loaded: " << bytes;
    } catch (const DataFileError& e) {
      EXPECT_NE(std::string(e.what()).find("rank.txt"), std::string::npos);
    }
  }
}

TEST(RankingWrite, RoundTripKeepsNamesExactlyAndNormalisesValues) {
  GameState g;
  LoadRankingBytes(g, EmptyRankingBytes(), "rank.txt");
  // Full-width letters, an ideographic space and spaces at the ends of a name must survive
  // unchanged. A comma inside a name would split the cell, so it must come back as a full-width
  // comma without shifting later cells.
  g.Rank10Speed[0] = {U"ＡＢＣ　ｄｅ", U"120.0"};
  g.Rank20Acc[4] = {U" sp ace ", U"99.50"};
  g.Rank10Acc[2] = {U"a,b", U"1"};
  const std::string written = RankingFileBytes(g);
  EXPECT_EQ(written.substr(0, 3), "B\r\n");
  // Right after assignment the value is written as entered, "120.0"; only reading it back gives
  // "120".
  EXPECT_NE(written.find(test::Cp932("ＡＢＣ　ｄｅ,\r\n120.0,\r\n")), std::string::npos)
      << "a value entered in this run keeps its display form";

  // Reading back what was written shows the name kept byte for byte and the value normalised.
  auto again = Loaded(written);
  EXPECT_EQ(again->Rank10Speed[0].name, U"ＡＢＣ　ｄｅ");
  EXPECT_EQ(again->Rank10Speed[0].value, U"120");
  EXPECT_EQ(again->Rank20Acc[4].name, U" sp ace ");
  EXPECT_EQ(again->Rank10Acc[2].name, U"a，b") << "a comma is kept as a full-width comma";
  EXPECT_EQ(again->Rank10Acc[3].name, U"") << "no later cell shifted";
  // Saving what was read gives the same file, values in their read form.
  EXPECT_EQ(RankingFileBytes(*again), RankingFileBytes(*Loaded(RankingFileBytes(*again))));
}

// Loads rank.txt from a temporary program folder with a recording device attached, then changes
// one row so SaveRank has something new to write.
class RankingFileOnDisk : public ::testing::Test {
 protected:
  test::TempProgramFolder folder;
  RecordingDevice dev;
  GameState g;
  void SetUp() override {
    g.Dx = &dev;
    g.RankingFile = folder.DataPath() + "rank.txt";
    LoadRanking(g);
    g.Rank10Speed[0] = {U"saved", U"1.5"};
  }
};

TEST_F(RankingFileOnDisk, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
  SaveRank(g);
  EXPECT_NE(folder.Read("rank.txt").find("saved,\r\n1.5,\r\n"), std::string::npos);
  // No temporary of rank.txt may remain after the save, and in normal romaji mode the free ranking
  // file is not created.
  EXPECT_TRUE(test::TemporariesOf(g.RankingFile).empty());
  EXPECT_FALSE(folder.Exists("rank-free.txt"));
}

// Free romaji keeps its results in rank-free.txt, by the same rules, except
// that it may be missing: the first free game starts from no result.
class FreeRankingFile : public ::testing::Test {
 protected:
  test::TempProgramFolder folder;
  RecordingDevice dev;
  GameState g;
  // Free romaji mode is chosen before PlacePlayerFiles. rank.txt is filled with text that is no
  // ranking, so reading it by mistake would show.
  void SetUp() override {
    g.Dx = &dev;
    g.DataPath = folder.DataPath();
    g.Romaji = RomajiMode::Free;
    PlacePlayerFiles(g, "", true);
    folder.Write("rank.txt", "not read in free romaji");
  }
};

TEST_F(FreeRankingFile, MissingIsARankingWithoutAnyResultWrittenOnTheFirstSave) {
  // A stale row set before loading shows that a missing rank-free.txt resets every row instead of
  // leaving old contents.
  g.Rank10Speed[0] = {U"stale", U"9"};
  LoadRanking(g);
  for (const RankTable* t : {&g.Rank10Speed, &g.Rank10Acc, &g.Rank20Speed, &g.Rank20Acc}) {
    for (const RankRow& row : *t) {
      EXPECT_EQ(row.name, U"");
      EXPECT_EQ(row.value, U"0");
    }
  }
  EXPECT_FALSE(folder.Exists("rank-free.txt")) << "loading writes nothing";
  g.Rank20Acc[0] = {U"free", U"99.5"};
  SaveRank(g);
  // The saved file must equal RankingFileBytes for the current tables exactly. Neither a ".new"
  // temporary nor any change to rank.txt may follow.
  EXPECT_EQ(folder.Read("rank-free.txt"), RankingFileBytes(g, g.RankingFile));
  EXPECT_FALSE(folder.Exists("rank-free.txt.new"));
  EXPECT_EQ(folder.Read("rank.txt"), "not read in free romaji");
  LoadRanking(g);
  EXPECT_EQ(g.Rank20Acc[0].name, U"free");
}

TEST_F(FreeRankingFile, ThereItIsReadAndFailsByTheRankingFilesRules) {
  // Cells 0 and 1 are the name and value of Rank10Speed row 0; the loop adds 38 empty cells to
  // make 40.
  std::string cells = "B\r\nfree,\r\n420.5,\r\n";
  for (int i = 2; i < 40; ++i) cells += ",\r\n";
  folder.Write("rank-free.txt", cells);
  LoadRanking(g);
  EXPECT_EQ(g.Rank10Speed[0].name, U"free");
  EXPECT_EQ(g.Rank10Speed[0].value, U"420.5");

  folder.Write("rank-free.txt", cells.substr(0, cells.size() - 3));  // 39 commas
  try {
    LoadRanking(g);
    ADD_FAILURE() << "a rank-free.txt of 39 commas loaded";
  } catch (const DataFileError& e) {
    // The message must start with the full path followed by ": "; rfind at position 0 checks the
    // prefix.
    EXPECT_EQ(std::string(e.what()).rfind(folder.DataPath() + "rank-free.txt: ", 0), 0u) << e.what();
  }
  // Something in its place that is no file is no missing file.
  folder.Remove("rank-free.txt");
  // A directory standing at the file's name is not treated as missing, so loading throws.
  std::filesystem::create_directory(folder.DataPath() + "rank-free.txt");
  EXPECT_THROW(LoadRanking(g), DataFileError);
}

TEST_F(FreeRankingFile, ADanglingLinkIsNoFileYetAndTheSaveReplacesIt) {
  // A symbolic link whose target is absent loads as an empty ranking. The save must put a regular
  // file in place of the link and must not create the link's target.
  std::filesystem::create_symlink(folder.Path() + "/nowhere", folder.DataPath() + "rank-free.txt");
  LoadRanking(g);
  EXPECT_EQ(g.Rank10Speed[0].name, U"");
  SaveRank(g);
  EXPECT_FALSE(std::filesystem::is_symlink(folder.DataPath() + "rank-free.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/nowhere")) << "the link was not followed";
}

}  // namespace
}  // namespace tavrin
