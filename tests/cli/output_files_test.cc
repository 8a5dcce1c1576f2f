/*
 * Exercises OutputFiles on real files, links, descriptors, pipes, sockets and devices. Stage takes
 * a path and a text and returns a fault or nothing; Commit then makes the staged texts visible,
 * and an object destroyed without it leaves no trace. Ordinary files are prepared in temporary
 * files beside their targets, while descriptors and special files are written in place. Most tests
 * work in a ScratchDirectory of their own and count its entries afterwards, so that a forgotten
 * temporary file shows up. RepeatedOutputFile, tested near the end, finds two paths that lead to
 * one output.
 */
#include "cli/output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "platform/temporary_files.h"
#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

namespace fs = std::filesystem;
using kelvanor::testing::ScratchDirectory;

// Reads to the end of the file, which on a FIFO means waiting until a writer has opened and closed
// it. A file that cannot be opened gives "", the same as an empty one.
std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The stream is a temporary, so the text is flushed and the file closed when the statement ends,
// before a test goes on to stage over it.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Counts the directory's direct entries, links and subdirectories included, without descending.
int EntryCount(const fs::path& directory) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) {
    ++count;
  }
  return count;
}

TEST(OutputFilesTest, NothingChangesBeforeTheCommit) {
  ScratchDirectory scratch;
  const fs::path path = scratch.path() / "filter.cir";
  WriteText(path, "old");
  OutputFiles files;
  ASSERT_EQ(files.Stage(path, "new netlist\n"), std::nullopt);
  EXPECT_EQ(Contents(path), "old");
  ASSERT_EQ(files.Commit(), std::nullopt);
  EXPECT_EQ(Contents(path), "new netlist\n");
  // One entry means that the temporary file is gone as well as that the new text is in place.
  EXPECT_EQ(EntryCount(scratch.path()), 1);
}

// Both faults come from Stage, before a Commit could have changed anything: a missing parent
// directory, and a target that is itself a directory.
TEST(OutputFilesTest, AFileThatCannotBeWrittenStopsEveryFile) {
  ScratchDirectory scratch;
  OutputFiles files;
  ASSERT_EQ(files.Stage(scratch.path() / "bom.csv", "a"), std::nullopt);
  const fs::path missing = scratch.path() / "no-such-directory" / "plot.svg";
  EXPECT_EQ(files.Stage(missing, "b"),
            "cannot write " + missing.string() + ": No such file or directory");
  EXPECT_EQ(files.Stage(scratch.path(), "c"),
            "cannot write " + scratch.path().string() + ": Is a directory");
}

TEST(OutputFilesTest, UncommittedFilesLeaveNothingBehind) {
  ScratchDirectory scratch;
  {
    // The inner block destroys the object without a Commit, so the count after it sees what the
    // destructor left.
    OutputFiles files;
    ASSERT_EQ(files.Stage(scratch.path() / "bom.csv", "a"), std::nullopt);
  }
  EXPECT_EQ(EntryCount(scratch.path()), 0);
}

TEST(OutputFilesTest, ANewFileGetsThePermissionsTheUmaskAllows) {
  ScratchDirectory scratch;
  const fs::path path = scratch.path() / "parts.csv";
  // The umask belongs to the whole process, so it is put back after the Commit. With 022 the usual
  // creation mode 0666 becomes 0644, the value expected below; a temporary file's private mode
  // must not remain.
  const mode_t previous = ::umask(022);
  OutputFiles files;
  ASSERT_EQ(files.Stage(path, "x"), std::nullopt);
  ASSERT_EQ(files.Commit(), std::nullopt);
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(OutputFilesTest, WritesThroughASymbolicLink) {
  ScratchDirectory scratch;
  const fs::path target = scratch.path() / "real.csv";
  const fs::path link = scratch.path() / "link.csv";
  WriteText(target, "old");
  fs::create_symlink(target, link);
  OutputFiles files;
  ASSERT_EQ(files.Stage(link, "new"), std::nullopt);
  ASSERT_EQ(files.Commit(), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(target), "new");
}

ino_t InodeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

// The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID and
// sticky.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// A name of an open descriptor is the open file as it is: an output opened
// for appending gets the new text after the old, and the file stays the
// same file (a rename over it would leave the caller's descriptor writing
// into a file nobody can see).
TEST(OutputFilesTest, ADescriptorsNameWritesToTheDescriptorAsItIs) {
  for (const std::string prefix :
       {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
    ScratchDirectory scratch;
    const fs::path log = scratch.path() / "log.txt";
    WriteText(log, "old\n");
    const ino_t inode = InodeOf(log);
    // O_APPEND belongs to this open description. Opening log.txt anew by its name would lose it
    // and could overwrite "old\n".
    const int descriptor = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(descriptor, 0);
    {
      // The object ends before the descriptor is closed, so the checks below see the file after
      // both Commit and clean-up.
      OutputFiles files;
      ASSERT_EQ(files.Stage(prefix + std::to_string(descriptor), "new\n"),
                std::nullopt)
          << prefix;
      ASSERT_EQ(files.Commit(), std::nullopt) << prefix;
    }
    ::close(descriptor);
    EXPECT_EQ(Contents(log), "old\nnew\n") << prefix;
    EXPECT_EQ(InodeOf(log), inode) << prefix;
    EXPECT_EQ(EntryCount(scratch.path()), 1) << prefix;
  }
}

// /dev/null itself could be opened for writing, but the descriptor was opened read-only. Its own
// access mode decides, and already at Stage.
TEST(OutputFilesTest, ADescriptorNotOpenForWritingIsRefused) {
  const int descriptor = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(descriptor, 0);
  const std::string path = "/dev/fd/" + std::to_string(descriptor);
  OutputFiles files;
  EXPECT_EQ(files.Stage(path, "x"),
            "cannot write " + path + ": Bad file descriptor");
  ::close(descriptor);
}

// /dev/full takes no byte: the netlist staged before it must not replace
// the old one, and nothing may be left beside it.
TEST(OutputFilesTest, AFailedDirectWriteReplacesNoFile) {
  ScratchDirectory scratch;
  const fs::path netlist = scratch.path() / "good.cir";
  WriteText(netlist, "old");
  OutputFiles files;
  ASSERT_EQ(files.Stage(netlist, "new"), std::nullopt);
  // Staging succeeds because nothing is sent to the device yet; the lack of space appears only at
  // Commit. Direct writes must therefore come before any staged file replaces its target, even one
  // staged earlier.
  ASSERT_EQ(files.Stage("/dev/full", "bom"), std::nullopt);
  EXPECT_EQ(files.Commit(), "cannot write /dev/full: No space left on device");
  EXPECT_EQ(Contents(netlist), "old");
  EXPECT_EQ(EntryCount(scratch.path()), 1);
}

// What the stop and fatal signal handlers do: every staged temporary file
// goes, the old files stay.
TEST(OutputFilesTest, TheSignalHandlersRemoveTheStagedFiles) {
  ScratchDirectory scratch;
  WriteText(scratch.path() / "a.cir", "old");
  OutputFiles files;
  ASSERT_EQ(files.Stage(scratch.path() / "a.cir", "new"), std::nullopt);
  ASSERT_EQ(files.Stage(scratch.path() / "b.csv", "new"), std::nullopt);
  // Three entries: the old a.cir and one temporary file for each of the two outputs. b.csv itself
  // does not exist before a Commit.
  EXPECT_EQ(EntryCount(scratch.path()), 3);
  RemoveTemporaryFilesNow();
  EXPECT_EQ(EntryCount(scratch.path()), 1);
  EXPECT_EQ(Contents(scratch.path() / "a.cir"), "old");
}

TEST(OutputFilesTest, AReplacedFileKeepsItsMode) {
  // None of these is the 0644 that a new file gets under umask 022, so the mode has to be taken
  // from the old file.
  for (const mode_t mode : {0600, 0640, 0755}) {
    ScratchDirectory scratch;
    const fs::path path = scratch.path() / "bom.csv";
    WriteText(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    OutputFiles files;
    ASSERT_EQ(files.Stage(path, "new"), std::nullopt);
    ASSERT_EQ(files.Commit(), std::nullopt);
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(Contents(path), "new");
  }
}

// Refused even where the program could replace it (as root, say).
TEST(OutputFilesTest, AReadOnlyFileIsRefused) {
  ScratchDirectory scratch;
  const fs::path path = scratch.path() / "kept.cir";
  WriteText(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  OutputFiles files;
  // The refusal comes at Stage, and the count below shows that no temporary file was left by it.
  EXPECT_EQ(files.Stage(path, "new"),
            "cannot write " + path.string() + ": Permission denied");
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(EntryCount(scratch.path()), 1);
}

TEST(OutputFilesTest, ADanglingLinkMakesTheFileItNames) {
  ScratchDirectory scratch;
  const fs::path link = scratch.path() / "link.cir";
  fs::create_directory(scratch.path() / "out");
  // The link's text is relative, so it counts from the directory holding the link, not from the
  // working directory. The new file belongs in "out", and the link stays.
  fs::create_symlink("out/missing.cir", link);
  OutputFiles files;
  ASSERT_EQ(files.Stage(link, "new"), std::nullopt);
  ASSERT_EQ(files.Commit(), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(scratch.path() / "out" / "missing.cir"), "new");
}

// Following the link never reaches a file, so Stage must give up with the system's own message
// instead of looping.
TEST(OutputFilesTest, ALinkThatLeadsToItselfIsRefused) {
  ScratchDirectory scratch;
  const fs::path link = scratch.path() / "loop.cir";
  fs::create_symlink("loop.cir", link);
  OutputFiles files;
  EXPECT_EQ(
      files.Stage(link, "new"),
      "cannot write " + link.string() + ": Too many levels of symbolic links");
}

// The temporary name is longer than its target's; a name as long as the
// directory allows must still work.
TEST(OutputFilesTest, NamesUpToTheLongestTheSystemAllows) {
  ScratchDirectory scratch;
  const long longest = ::pathconf(scratch.path().c_str(), _PC_NAME_MAX);
  // pathconf gives -1 for an error or no fixed limit; the check also keeps every length below
  // positive.
  ASSERT_GT(longest, 8);
  // With a limit of 255 the lengths are 247, 248 and 255. A suffix added to the full name would no
  // longer fit at the longest.
  for (const long length : {longest - 8, longest - 7, longest}) {
    const fs::path path = scratch.path() / std::string(length, 'n');
    OutputFiles files;
    ASSERT_EQ(files.Stage(path, "whole"), std::nullopt) << length;
    ASSERT_EQ(files.Commit(), std::nullopt) << length;
    EXPECT_EQ(Contents(path), "whole") << length;
    fs::remove(path);
  }
  EXPECT_EQ(EntryCount(scratch.path()), 0);
}

TEST(OutputFilesTest, AFifoIsWrittenDirectly) {
  ScratchDirectory scratch;
  const fs::path fifo = scratch.path() / "netlist.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits for a reader, so the reader needs its own thread. It finishes
  // only when the writing end is closed, and as the object is still alive at read.get(), Commit
  // has to close it.
  auto read = std::async(std::launch::async, [&] { return Contents(fifo); });
  OutputFiles files;
  ASSERT_EQ(files.Stage(fifo, "through the pipe"), std::nullopt);
  ASSERT_EQ(files.Commit(), std::nullopt);
  EXPECT_EQ(read.get(), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(OutputFilesTest, ASocketIsConnectedToAndWritten) {
  ScratchDirectory scratch;
  const fs::path socketPath = scratch.path() / "s";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(
      ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address),
      0);
  // The socket listens before the thread starts, so a connection made by OutputFiles is queued
  // even if accept has not been reached yet.
  ASSERT_EQ(::listen(listener, 1), 0);
  auto received = std::async(std::launch::async, [&] {
    const int connection = ::accept(listener, nullptr, nullptr);
    std::string text;
    char bytes[64];
    // One read may return only part of the text, so the pieces are joined until the other side
    // closes, when read gives 0.
    for (ssize_t n; (n = ::read(connection, bytes, sizeof bytes)) > 0;) {
      text.append(bytes, static_cast<std::size_t>(n));
    }
    ::close(connection);
    return text;
  });
  OutputFiles files;
  ASSERT_EQ(files.Stage(socketPath, "over the socket"), std::nullopt);
  ASSERT_EQ(files.Commit(), std::nullopt);
  EXPECT_EQ(received.get(), "over the socket");
  ::close(listener);
}

// The expected pair holds indices into paths, the earlier first; nullopt means that all outputs
// differ.
struct RepeatCase {
  std::vector<fs::path> paths;
  std::optional<std::pair<std::size_t, std::size_t>> repeated;
};

TEST(OutputFilesTest, TwoOutputsOfOneFileAreFound) {
  ScratchDirectory scratch;
  const fs::path a = scratch.path() / "a.csv";
  WriteText(a, "");
  fs::create_symlink(a, scratch.path() / "link.csv");
  // A link to a file not made yet: both outputs would end in that file.
  fs::create_symlink("made.csv", scratch.path() / "dangling.csv");
  // Paths that name no existing file are compared after tidying: "x/../b.csv" and "b.csv" match as
  // entries 0 and 2, with "a.csv" between them. Existing files and links are matched by where they
  // lead, and descriptor names by their number.
  const RepeatCase kCases[] = {
      {{"a.csv", "b.csv", "c.csv"}, std::nullopt},
      {{"a.csv", "b.csv", "./a.csv"}, std::pair{0u, 2u}},
      {{"x/../b.csv", "a.csv", "b.csv"}, std::pair{0u, 2u}},
      {{"out//a.csv", "out/a.csv"}, std::pair{0u, 1u}},
      {{a, scratch.path() / "link.csv"}, std::pair{0u, 1u}},
      {{scratch.path() / "made.csv", scratch.path() / "dangling.csv"},
       std::pair{0u, 1u}},
      {{scratch.path() / "dangling.csv", scratch.path() / "other.csv"},
       std::nullopt},
      // A file not made yet, named relative and absolute.
      {{"never-made.csv", fs::current_path() / "never-made.csv"},
       std::pair{0u, 1u}},
      {{"/dev/stdout", "/dev/stderr"}, std::nullopt},
      {{"/dev/stdout", "/proc/self/fd/1"}, std::pair{0u, 1u}},
      {{}, std::nullopt},
  };
  for (const RepeatCase& c : kCases) {
    const auto found = RepeatedOutputFile(c.paths);
    ASSERT_EQ(found.has_value(), c.repeated.has_value()) << c.paths.back();
    if (!found) continue;
    EXPECT_EQ(found->earlier, c.repeated->first) << c.paths.back();
    EXPECT_EQ(found->later, c.repeated->second) << c.paths.back();
  }
}

// A rename over the device's name would leave a regular file there, so the type is checked after
// the Commit.
TEST(OutputFilesTest, WritesIntoADeviceWithoutReplacingIt) {
  OutputFiles files;
  ASSERT_EQ(files.Stage("/dev/null", "discarded"), std::nullopt);
  ASSERT_EQ(files.Commit(), std::nullopt);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace kelvanor
