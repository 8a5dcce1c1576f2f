/*
 * Checks the text log of what a run showed and which keys led there. ScreenRecord turns a
 * ScreenModel into one heading line and one line for each row. TranscriptRecorder puts that record
 * into a file below the screen number, the keys and the bell count, but only when the screen or
 * the bell count has changed. When the file cannot be opened or would outgrow its bound, it throws
 * ProgramEnd with the message and exit status.
 */
#include "frontends/headless/transcript.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "frontends/headless/key_script.h"
#include "scratch_path.h"

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

// The newline that ends the text adds no empty last line, so a record splits into its heading plus
// exactly its rows.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

const std::string kBlankRow(kTextColumns, ' ');

TEST(ScreenRecordTest, TextScreenRowsCarryTheirColoursInRuns) {
  ScreenModel screen;
  screen.SetText(2, 1, {'A', 15, 1});
  screen.SetText(2, 2, {0xEA, 15, 1});  // the ohm sign of code page 437
  screen.SetText(2, 80, {'z', 0, 7});
  screen.SetCursor(17, 46);
  screen.SetCursorVisible(true);
  const auto lines = Lines(ScreenRecord(screen));
  ASSERT_EQ(lines.size(), 1u + kTextRows);
  EXPECT_EQ(lines[0], "text screen, cursor 17,46 shown");
  EXPECT_EQ(lines[1], "01|" + kBlankRow + "|7/0*80");
  EXPECT_EQ(lines[2],
            "02|A\u03A9" + std::string(77, ' ') + "z|15/1*2 7/0*77 0/7*1");
  EXPECT_EQ(lines[25], "25|" + kBlankRow + "|7/0*80");
}

// Here a run gives only the text colour, and a dash stands for cells without text. The space
// written in column 6 looks like any blank among the characters, but its run 15*1 shows that text
// was put there: 2 + 2 + 1 + 1 + 74 = 80 cells.
TEST(ScreenRecordTest, GraphicsScreenShowsItsTextGridAndWhereTextIs) {
  ScreenModel screen;
  screen.SetText(1, 1, {'X', 15, 1});  // under the graphics, not shown
  screen.SetMode(ScreenMode::kGraphics);
  screen.SetGraphicsText(19, 3, {true, 'R', 14});
  screen.SetGraphicsText(19, 4, {true, '1', 14});
  screen.SetGraphicsText(19, 6, {true, ' ', 15});
  screen.SetCursor(30, 61);
  const auto lines = Lines(ScreenRecord(screen));
  ASSERT_EQ(lines.size(), 1u + kGraphicsRows);
  EXPECT_EQ(lines[0], "graphics screen, cursor 30,61 hidden");
  EXPECT_EQ(lines[1], "01|" + kBlankRow + "|-*80");
  EXPECT_EQ(lines[19],
            "19|  R1" + std::string(76, ' ') + "|-*2 14*2 -*1 15*1 -*74");
  EXPECT_EQ(lines[30], "30|" + kBlankRow + "|-*80");
}

class TranscriptTest : public ::testing::Test {
 protected:
  TranscriptTest() : path(testing::ScratchPath("kelvanor-transcript-")) {}
  ~TranscriptTest() override { fs::remove(path); }

  // The lines of the file that head each entry, without the screen rows.
  std::vector<std::string> Headings() const {
    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    std::vector<std::string> headings;
    for (const std::string& line : Lines(contents.str())) {
      // Screen rows start with two digits and a bar; no heading has a bar in third place.
      const bool screenRow = line.size() > 2 && line[2] == '|';
      if (!screenRow) headings.push_back(line);
    }
    return headings;
  }

  fs::path path;
};

// An entry for each new screen or new bell, with the keys typed since the
// last entry, also those typed while the screen stayed the same.
TEST_F(TranscriptTest, WritesAnEntryForEachNewScreenOrBell) {
  const auto keys = ParseKeyScript("1,{Left}\n{{");
  ASSERT_TRUE(keys.has_value());
  // The script gives five keys, and each call passes just the ones new since the call before. The
  // 1 arrives while the screen is unchanged, so it waits and comes out in entry 2 together with
  // the comma and Left. The bell number is a running total: going from 0 to 1 makes entry 3, and
  // entry 4 repeats the 1 though nothing rang again.
  const std::span<const Key> typed(*keys);
  {
    TranscriptRecorder transcript(path);
    ScreenModel screen;
    transcript.Record(screen, typed.first(0), 0);
    transcript.Record(screen, typed.subspan(0, 1), 0);  // the same screen
    screen.SetText(1, 1, {'1', 7, 0});
    transcript.Record(screen, typed.subspan(1, 2), 0);
    transcript.Record(screen, typed.subspan(3, 1), 1);  // only the bell rang
    screen.SetMode(ScreenMode::kGraphics);
    transcript.Record(screen, typed.subspan(4), 1);
  }
  EXPECT_EQ(Headings(), (std::vector<std::string>{
                            "=== screen 1",
                            "keys \"\"",
                            "bells 0",
                            "text screen, cursor 1,1 hidden",
                            "=== screen 2",
                            "keys \"1,{Left}\"",
                            "bells 0",
                            "text screen, cursor 1,1 hidden",
                            "=== screen 3",
                            "keys \"{Enter}\"",
                            "bells 1",
                            "text screen, cursor 1,1 hidden",
                            "=== screen 4",
                            "keys \"{{\"",
                            "bells 1",
                            "graphics screen, cursor 1,1 hidden",
                        }));
}

TEST_F(TranscriptTest, EndsTheProgramWhenTheFileCannotBeWritten) {
  // The constructor already opens the file, so it throws before anything is recorded.
  const fs::path missing = path / "no-such-directory" / "t.txt";
  try {
    TranscriptRecorder transcript(missing);
    ADD_FAILURE() << "the transcript was opened";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, kExitFatalError);
    EXPECT_EQ(end.message, "kelvanor: cannot write " + missing.string() +
                               ": No such file or directory");
  }
}

// A log the caller opened, named by its descriptor, keeps what it held and
// gets the entries after it; a read-only file is refused (also for root)
// and left as it was.
TEST_F(TranscriptTest, WritesADescriptorAsItIsAndRefusesAReadOnlyFile) {
  std::ofstream(path) << "old line\n";
  const int log = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(log, 0);
  // Both names lead to the same open descriptor, which must outlive the first recorder for the
  // second to use it. Each recorder counts from 1, so the file holds the old line and two entries
  // headed "screen 1", at indexes 1 and 5.
  for (const char* directory : {"/proc/self/fd/", "/dev/fd/"}) {
    TranscriptRecorder transcript(directory + std::to_string(log));
    transcript.Record(ScreenModel(), {}, 0);
  }
  ::close(log);
  const auto headings = Headings();
  ASSERT_EQ(headings.size(), 9u) << "the old line and two entries";
  EXPECT_EQ(headings[0], "old line");
  EXPECT_EQ(headings[1], "=== screen 1");
  EXPECT_EQ(headings[5], "=== screen 1");

  // The read bit stays on because Headings() still has to read the file below.
  fs::permissions(path, fs::perms::owner_read);
  try {
    TranscriptRecorder transcript(path);
    ADD_FAILURE() << "a read-only transcript was opened";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, kExitFatalError);
    EXPECT_EQ(end.message, "kelvanor: cannot write " + path.string() +
                               ": Permission denied");
  }
  EXPECT_EQ(Headings().size(), 9u) << "the read-only file as it was";
}

// An entry that would take the file past its bound ends the run; the
// entries before it stay whole.
TEST_F(TranscriptTest, EndsTheProgramAtItsBound) {
  ScreenModel screen;
  // The size is taken while the recorder is still open, so this relies on Record() having written
  // the entry out before it returns.
  const std::size_t entryBytes = [&] {
    TranscriptRecorder transcript(path);
    transcript.Record(screen, {}, 0);
    return fs::file_size(path);
  }();
  // Opening the path again starts the file afresh, or the measured entry would count towards the
  // bound. The changed cell keeps the default colours 7/0, so the second entry is as long as the
  // first, and the 10 bytes left over cannot hold a third.
  TranscriptRecorder transcript(path, 2 * entryBytes + 10);
  transcript.Record(screen, {}, 0);
  screen.SetText(1, 1, {'1', 7, 0});
  transcript.Record(screen, {}, 0);
  screen.SetText(1, 1, {'2', 7, 0});
  try {
    transcript.Record(screen, {}, 0);
    ADD_FAILURE() << "a third entry was written";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, kExitFatalError);
    EXPECT_EQ(end.message, "kelvanor: the transcript " + path.string() +
                               " has reached its bound of " +
                               std::to_string(2 * entryBytes + 10) + " bytes");
  }
  EXPECT_EQ(Headings().size(), 8u) << "two entries of four headings";
}

}  // namespace
}  // namespace kelvanor::testing
