/*
 * Checks reading files as lines and replacing them so that a failed write leaves the old contents
 * whole. Reading splits bytes into lines under limits on length and count. Writing goes through a
 * temporary beside the target and a rename or, for a file with several hard links, in place with a
 * backup. The cases work on real files in a temp folder, use SetWriteFaultHook to make a chosen
 * WriteStep fail, and compare bytes, modes and folder entries. A hook outlives the test that set
 * it, so it has to be cleared.
 */
#include "engine/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "engine/text.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// 1 when check() holds, run by an ordinary user: in this process when it is one, else in
// a child that drops root for "nobody" first. 0 when it fails, -1 when no child ran.
int AsOrdinaryUser(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check() ? 1 : 0;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The group goes first, because a process that has given up root may no longer change its
    // group. Status 2 sets a child that could not drop root apart from one whose check failed,
    // which ends with 1. _exit skips the exit handlers and stream flushing that belong to the
    // parent process.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  // Status 0 becomes 1, status 1 becomes 0, and anything else, such as 2, becomes -1, so a caller
  // that expects 1 also fails when the check never ran.
  return WEXITSTATUS(status) == 0 ? 1 : (WEXITSTATUS(status) == 1 ? 0 : -1);
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The literals with Ctrl-Z are split in two because a hex escape takes in each hex digit that
// follows: written in one piece, \x1A and cd would be read as a single escape.
TEST(SplitLines, LineEndsCtrlZAndFinalLine) {
  struct Row {
    const char* name;
    std::string bytes;
    Lines lines;
  } rows[] = {
      {"crlf_lone_cr_lone_lf", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"final_line_end_opens_no_line", "a\r\n", {"a"}},
      {"empty_text", "", {}},
      {"empty_lines_kept", "\r\n\r\n", {"", ""}},
      {"lf_then_cr_are_two_ends", "a\n\rb", {"a", "", "b"}},
      {"cr_cr_lf", "a\r\r\nb", {"a", "", "b"}},
      {"ctrl_z_ends_text_mid_line",
       std::string("ab\x1A"
                   "cd\r\nef"),
       {"ab"}},
      {"ctrl_z_at_start",
       std::string("\x1A"
                   "abc"),
       {}},
      {"other_controls_stay", "a\tb\x01", {"a\tb\x01"}},
  };
  for (const Row& r : rows) {
    LinesResult got = SplitLines(r.bytes);
    EXPECT_TRUE(got.ok()) << r.name;
    EXPECT_EQ(got.lines, r.lines) << r.name;
  }
}

TEST(SplitLines, LongLinesAreCutThenRefused) {
  LinesResult cut = SplitLines(std::string(300, 'x') + "\r\nnext");
  ASSERT_TRUE(cut.ok());
  EXPECT_EQ(cut.lines, (Lines{std::string(kMaxText, 'x'), "next"}));
  // A UTF-8 list's line keeps whole letters; an 8-bit line keeps its 255 bytes.
  std::string bets = "00001=";
  // The prefix takes 6 bytes, so 124 two-byte letters end at byte 254 and the next one would need
  // bytes 255 and 256; the cut falls at 254.
  for (int i = 0; i < 150; ++i) bets += "\xD7\x91";
  EXPECT_EQ(SplitLines(bets).lines, Lines{bets.substr(0, 254)});
  // Here E9 A9 x is no whole UTF-8 sequence, so the line counts as 8-bit text and the cut keeps
  // the E9 at byte 255.
  const std::string latin1 = std::string(254, 'x') + "\xE9\xA9x";
  EXPECT_EQ(SplitLines(latin1).lines, Lines{latin1.substr(0, 255)});

  EXPECT_TRUE(SplitLines(std::string(kMaxLineBytes, 'x')).ok());
  LinesResult tooLong = SplitLines("first\n" + std::string(kMaxLineBytes + 1, 'x') + "\nlast");
  EXPECT_EQ(tooLong.status, ReadStatus::LineTooLong);
  EXPECT_EQ(tooLong.lines, Lines{"first"});
}

TEST(SplitLines, LineCountLimit) {
  // The last line end opens no further line, so this text has exactly kMaxListEntries lines and
  // must pass; the text added below is one line too many.
  std::string full;
  for (std::size_t i = 0; i < kMaxListEntries; ++i) full += "l\r\n";
  LinesResult atLimit = SplitLines(full);
  EXPECT_TRUE(atLimit.ok());
  EXPECT_EQ(atLimit.lines.size(), kMaxListEntries);

  LinesResult over = SplitLines(full + "one more");
  EXPECT_EQ(over.status, ReadStatus::TooManyLines);
  EXPECT_EQ(over.lines.size(), kMaxListEntries);

  EXPECT_EQ(SplitLines("a\nb\nc", 2).status, ReadStatus::TooManyLines);
}

TEST(ReadLines, MissingAndDirectory) {
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir.Path("sub.tab"));
  EXPECT_EQ(ReadLines(dir.Path("none.tab")).status, ReadStatus::Missing);
  EXPECT_EQ(ReadLines(dir.Path("sub.tab")).status, ReadStatus::Unreadable);
  EXPECT_EQ(ReadFileBytes(dir.Path("sub.tab")), std::nullopt);
  // A pipe without a writer would block the open for ever; a device may never end.
  ASSERT_EQ(::mkfifo(dir.Path("pipe.tab").c_str(), 0600), 0);
  EXPECT_EQ(ReadLines(dir.Path("pipe.tab")).status, ReadStatus::Unreadable);
  EXPECT_EQ(ReadFileBytes(dir.Path("pipe.tab")), std::nullopt);
  std::filesystem::create_symlink("/dev/zero", dir.Path("zero.pad"));
  EXPECT_EQ(ReadFileBytes(dir.Path("zero.pad")), std::nullopt);
}

// Root reads any file, so as root the read runs in a child that has given up root.
TEST(ReadLines, FileWithoutReadPermission) {
  // The folder is opened to others so that the child can look up the file; otherwise the refusal
  // might come from the folder and not from the file's mode 0.
  testing_support::TempDir dir;
  ::chmod(dir.Dir().c_str(), 0755);
  dir.Write("locked.tab", "a=1\r\n");
  ::chmod(dir.Path("locked.tab").c_str(), 0);
  const std::string path = dir.Path("locked.tab");
  EXPECT_EQ(AsOrdinaryUser([&] { return ReadLines(path).status == ReadStatus::Unreadable; }), 1);
}

TEST(WriteLines, CrLfAfterEveryLineAndReadsBack) {
  testing_support::TempDir dir;
  const Lines lines{"00005=e", "", "a\tb"};
  ASSERT_TRUE(WriteLines(dir.Path("w.wdb"), lines));
  EXPECT_EQ(dir.Read("w.wdb"), "00005=e\r\n\r\na\tb\r\n");
  EXPECT_EQ(ReadLines(dir.Path("w.wdb")).lines, lines);

  ASSERT_TRUE(WriteLines(dir.Path("w.wdb"), {}));
  EXPECT_EQ(dir.Read("w.wdb"), "");
  EXPECT_EQ(dir.EntryCount(), 1u);
}

class AtomicWrite : public ::testing::Test {
 protected:
  // Several hooks here are lambdas that capture locals by reference. Left in place, one would be
  // called by a later test's write after those locals are gone.
  void TearDown() override { SetWriteFaultHook({}); }
  std::string Locked(const std::string& name, mode_t mode) {
    const std::string path = dir.Write(name, "old");
    ::chmod(path.c_str(), mode);
    return path;
  }
  testing_support::TempDir dir;
};

TEST_F(AtomicWrite, FailureAtAnyStepLeavesOldFileWholeAndNoTemporary) {
  const std::string path = dir.Write("list.wdb", "old\r\n");
  for (WriteStep failing :
       {WriteStep::CreateTemp, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
    std::vector<WriteStep> seen;
    // The hook is told the path the caller asked to write, not the temporary's, and its true makes
    // that step fail. Recording the steps lets the check below show that no further step follows
    // the failed one.
    SetWriteFaultHook([&](const std::string& p, WriteStep step) {
      EXPECT_EQ(p, path);
      seen.push_back(step);
      return step == failing;
    });
    EXPECT_FALSE(WriteFileAtomic(path, "new contents\r\n")) << static_cast<int>(failing);
    EXPECT_EQ(dir.Read("list.wdb"), "old\r\n") << static_cast<int>(failing);
    EXPECT_EQ(dir.EntryCount(), 1u)
        << "temporary left behind at step " << static_cast<int>(failing);
    EXPECT_EQ(seen.back(), failing);
  }
  // The last hook refers to seen and failing, which ended with the loop, so it must go before the
  // next write.
  SetWriteFaultHook({});
  EXPECT_TRUE(WriteFileAtomic(path, "new\r\n"));
  EXPECT_EQ(dir.Read("list.wdb"), "new\r\n");
  EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST_F(AtomicWrite, KeepsPermissionsAndFailsWithoutDirectory) {
  const std::string path = dir.Write("t.tab", "a=1\r\n");
  ::chmod(path.c_str(), 0640);
  // The temporary is a new file with a mode of its own, so the target's 0640 has to be carried
  // over, or a save would change who may read the file.
  ASSERT_TRUE(WriteFileAtomic(path, "a=2\r\n"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  EXPECT_FALSE(WriteFileAtomic(dir.Path("no/such/dir.tab"), "x"));
  std::filesystem::create_directory(dir.Path("d.wdb"));
  EXPECT_FALSE(WriteFileAtomic(dir.Path("d.wdb"), "x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("d.wdb")));
  EXPECT_EQ(dir.EntryCount(), 2u);
}

TEST_F(AtomicWrite, ThroughALinkReplacesTheFileItPointsTo) {
  const std::string real = dir.Write("real.wdb", "old\r\n");
  std::filesystem::create_symlink(real, dir.Path("link.wdb"));
  ASSERT_TRUE(WriteFileAtomic(dir.Path("link.wdb"), "new\r\n"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.wdb")));
  EXPECT_EQ(dir.Read("real.wdb"), "new\r\n");
}

// The temporary's name does not grow with the target's, so the longest name the file
// system takes can be saved; while it exists it is one of our fixed-pattern names.
TEST_F(AtomicWrite, TemporaryHasAShortFixedName) {
  // 255 bytes is the longest file name on the usual Linux file systems; a temporary named after
  // the target plus a suffix could not be created for it.
  const std::string longest(255, 'w');
  dir.Write(longest, "old");
  std::vector<std::string> during;
  SetWriteFaultHook([&](const std::string&, WriteStep step) {
    // At the rename step the temporary still has its own name, so this is the moment to list the
    // folder. Returning false lets the write go on.
    if (step == WriteStep::Rename)
      for (const auto& e : std::filesystem::directory_iterator(dir.Dir()))
        during.push_back(e.path().filename().string());
    return false;
  });
  ASSERT_TRUE(WriteFileAtomic(dir.Path(longest), "new"));
  EXPECT_EQ(dir.Read(longest), "new");
  ASSERT_EQ(during.size(), 2u);
  const std::string temp = during[0] == longest ? during[1] : during[0];
  EXPECT_TRUE(IsWriteTemporary(temp)) << temp;
  EXPECT_EQ(temp.size(), std::string(kTemporaryPrefix).size() + 6);
  EXPECT_EQ(dir.EntryCount(), 1u);
}

// A failure carries the system's reason; a refused or failed write leaves everything as
// it was. The modes refused here are refused for root as well (no write bit at all).
// CanWriteFile foresees each refusal with the same reason, all but the disk's own fault.
TEST_F(AtomicWrite, FailuresCarryTheSystemsReason) {
  // Each row arranges its own path inside the loop, so files of earlier rows are still there and
  // the entry count is compared with the count just before the write, not with a fixed number. The
  // long name has 252 + 4 = 256 bytes, one over the usual limit of 255.
  struct Row {
    const char* name;
    std::function<std::string()> arrange;  // returns the path to write
    int code;
    bool foreseen = true;
  } rows[] = {
      {"read_only_0444", [&] { return Locked("ro.wdb", 0444); }, EACCES},
      {"owner_read_only_0400", [&] { return Locked("r.wdb", 0400); }, EACCES},
      {"no_bits_at_all", [&] { return Locked("none.wdb", 0); }, EACCES},
      {"dangling_link",
       [&] {
         std::filesystem::create_symlink(dir.Path("gone.wdb"), dir.Path("dangling.wdb"));
         return dir.Path("dangling.wdb");
       },
       ENOENT},
      {"link_loop",
       [&] {
         std::filesystem::create_symlink(dir.Path("loop2"), dir.Path("loop1"));
         std::filesystem::create_symlink(dir.Path("loop1"), dir.Path("loop2"));
         return dir.Path("loop1");
       },
       ELOOP},
      {"directory",
       [&] {
         std::filesystem::create_directory(dir.Path("d.wdb"));
         return dir.Path("d.wdb");
       },
       EISDIR},
      {"no_such_folder", [&] { return dir.Path("no/such.wdb"); }, ENOENT},
      {"a_file_for_a_folder", [&] { return dir.Write("plain", "old") + "/x.wdb"; }, ENOTDIR},
      {"name_too_long", [&] { return dir.Path(std::string(252, 'n') + ".wdb"); }, ENAMETOOLONG},
      {"injected_fault",
       [&] {
         SetWriteFaultHook([](const std::string&, WriteStep s) { return s == WriteStep::Flush; });
         return dir.Write("f.wdb", "old");
       },
       EIO, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = r.arrange();
    std::error_code ec;
    const auto before = std::filesystem::symlink_status(path, ec).type();
    const std::optional<std::string> bytes = ReadFileBytes(path);
    const std::size_t entries = dir.EntryCount();
    WriteError foreseen;
    EXPECT_EQ(CanWriteFile(path, &foreseen), !r.foreseen);
    EXPECT_EQ(foreseen.code, r.foreseen ? r.code : 0);
    WriteError error;
    EXPECT_FALSE(WriteFileAtomic(path, "new", &error));
    EXPECT_EQ(error.code, r.code);
    EXPECT_EQ(error.Reason(), std::generic_category().message(r.code));
    EXPECT_EQ(std::filesystem::symlink_status(path, ec).type(), before);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(dir.EntryCount(), entries);
    SetWriteFaultHook({});
  }
  EXPECT_EQ(WriteError{EROFS}.Reason(), "Read-only file system");
  EXPECT_EQ(WriteError{ENOSPC}.Reason(), "No space left on device");
  EXPECT_EQ(WriteError{}.Reason(), "");
  // Starting with an old code shows that a success resets the caller's error to 0 and does not
  // merely leave it alone.
  WriteError cleared{EIO};
  EXPECT_TRUE(CanWriteFile(dir.Path("fine.wdb"), &cleared));
  EXPECT_EQ(cleared.code, 0);
  EXPECT_TRUE(WriteFileAtomic(dir.Path("fine.wdb"), "x", &cleared));
  EXPECT_EQ(cleared.code, 0);
  EXPECT_TRUE(CanWriteFile(dir.Path("fine.wdb")));  // now there, and still writable
}

TEST_F(AtomicWrite, WritableModesAreWrittenAndKept) {
  // 0200 has no read bit, so for an ordinary user the write has to manage without reading the old
  // contents. Removing the file after each round lets the next mode start on a new one.
  for (mode_t mode : {0644u, 0600u, 0200u, 0666u}) {
    const std::string path = Locked("m.wdb", mode);
    EXPECT_TRUE(WriteFileAtomic(path, "new")) << std::oct << mode;
    EXPECT_EQ(ModeOf(path), mode);
    std::filesystem::remove(path);
  }
}

// Without root, the folder's permission alone must not let a read-only file be replaced.
TEST_F(AtomicWrite, ReadOnlyFileInAWritableFolderAsAnOrdinaryUser) {
  ::chmod(dir.Dir().c_str(), 0777);
  // Others may write in the folder and the file is given to the ordinary user, so a bare rename
  // over it would succeed; only the missing write bit in 0444 can lead to the EACCES expected
  // below.
  const std::string path = Locked("ro.wdb", 0444);
  ::chown(path.c_str(), 65534, 65534);
  EXPECT_EQ(AsOrdinaryUser([&] {
              WriteError error;
              return !WriteFileAtomic(path, "new", &error) && error.code == EACCES;
            }),
            1);
  EXPECT_EQ(dir.Read("ro.wdb"), "old");
}

// Folder permissions, which root passes, foreseen for an ordinary user: a folder that takes
// no new file refuses a new name and the replacement of a writable file alike.
TEST_F(AtomicWrite, ReadOnlyFolderForeseenAsAnOrdinaryUser) {
  // Any user may write this file, so the EACCES for it can only come from the folder's mode 0555,
  // which forbids creating the temporary. The folder gets 0755 back at the end, since an ordinary
  // user cannot remove entries from a folder without write permission.
  const std::string writable = dir.Write("w.wdb", "old");
  ::chmod(writable.c_str(), 0666);
  ::chmod(dir.Dir().c_str(), 0555);
  EXPECT_EQ(AsOrdinaryUser([&] {
              for (const std::string& path : {dir.Path("new.wdb"), writable}) {
                WriteError foreseen, error;
                if (CanWriteFile(path, &foreseen) || foreseen.code != EACCES) return false;
                if (WriteFileAtomic(path, "new", &error) || error.code != EACCES) return false;
              }
              return true;
            }),
            1);
  ::chmod(dir.Dir().c_str(), 0755);
  EXPECT_EQ(dir.Read("w.wdb"), "old");
}

TEST_F(AtomicWrite, ThroughALinkChainTheTargetIsReplacedBesideItself) {
  std::filesystem::create_directory(dir.Path("shared"));
  const std::string real = dir.Write("shared/real.wdb", "old");
  ::chmod(real.c_str(), 0640);
  // A relative link counts from the folder that holds the link, not from the working directory;
  // list.wdb leads by an absolute link to hop.wdb and from there to shared/real.wdb.
  std::filesystem::create_symlink("shared/real.wdb", dir.Path("hop.wdb"));  // relative
  std::filesystem::create_symlink(dir.Path("hop.wdb"), dir.Path("list.wdb"));
  std::vector<std::string> temps;
  SetWriteFaultHook([&](const std::string&, WriteStep step) {
    if (step == WriteStep::Rename)
      for (const auto& e : std::filesystem::directory_iterator(dir.Path("shared")))
        temps.push_back(e.path().filename().string());
    return false;
  });
  ASSERT_TRUE(WriteFileAtomic(dir.Path("list.wdb"), "new"));
  // The two are real.wdb and the temporary. A rename works only within one file system, so the
  // temporary has to be made in the target's folder and not beside the link.
  EXPECT_EQ(temps.size(), 2u) << "the temporary is beside the target";
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("list.wdb")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("hop.wdb")));
  EXPECT_EQ(dir.Read("shared/real.wdb"), "new");
  EXPECT_EQ(ModeOf(real), 0640u);
  EXPECT_EQ(dir.EntryCount(), 3u);
}

// A FIFO, or a link to a device, in the file's place is no file to replace: the write is
// refused with its reason, and the node stays what it was.
TEST_F(AtomicWrite, NoFileIsWrittenOverAFifoOrADevice) {
  const std::string fifo = dir.Path("fifo.wdb");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string device = dir.Path("null.wdb");
  std::filesystem::create_symlink("/dev/null", device);
  for (const std::string& path : {fifo, device}) {
    SCOPED_TRACE(path);
    WriteError error;
    // Opening these would not fail by itself: /dev/null takes writes, and a plain open for writing
    // waits until a FIFO has a reader. The refusal has to come from a look at the file type.
    EXPECT_FALSE(WriteFileAtomic(path, "00001=a\r\n", &error));
    EXPECT_EQ(error.Reason(), "Not a regular file");
    WriteError asked;
    EXPECT_FALSE(CanWriteFile(path, &asked));
    EXPECT_EQ(asked.code, kNotRegularFile);
  }
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(device));
  EXPECT_EQ(dir.EntryCount(), 2u) << "no temporary left";
}

// Two names for one file. Replacing by rename would give the first name a new inode and leave the
// second with the old contents, so the writer must take another way here.
class HardLinkedWrite : public AtomicWrite {
 protected:
  void SetUp() override {
    first = dir.Write("a.wdb", "old\r\n");
    second = dir.Path("b.wdb");
    std::filesystem::create_hard_link(first, second);
  }
  ino_t Inode(const std::string& p) const {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
  }
  std::string first, second;
};

TEST_F(HardLinkedWrite, WrittenInPlaceSoTheLinksStayOneFile) {
  const ino_t inode = Inode(first);
  ASSERT_TRUE(WriteFileAtomic(first, "a longer new text\r\n"));
  EXPECT_EQ(dir.Read("b.wdb"), "a longer new text\r\n");
  ASSERT_TRUE(WriteFileAtomic(second, "s\r\n"));  // shorter: the rest is cut
  EXPECT_EQ(dir.Read("a.wdb"), "s\r\n");
  EXPECT_EQ(Inode(first), inode);
  EXPECT_EQ(std::filesystem::hard_link_count(first), 2u);
  EXPECT_EQ(dir.EntryCount(), 2u) << "the backup is removed";
}

TEST_F(HardLinkedWrite, FailureAtAnyStepPutsTheOldBytesBack) {
  for (WriteStep failing :
       {WriteStep::CreateTemp, WriteStep::Backup, WriteStep::Write, WriteStep::Flush}) {
    std::vector<WriteStep> seen;
    SetWriteFaultHook([&](const std::string& p, WriteStep step) {
      EXPECT_EQ(p, first);
      seen.push_back(step);
      return step == failing;
    });
    WriteError error;
    EXPECT_FALSE(WriteFileAtomic(first, "new contents\r\n", &error)) << static_cast<int>(failing);
    EXPECT_EQ(error.code, EIO);
    EXPECT_EQ(dir.Read("a.wdb"), "old\r\n") << static_cast<int>(failing);
    EXPECT_EQ(dir.Read("b.wdb"), "old\r\n");
    EXPECT_EQ(dir.EntryCount(), 2u) << static_cast<int>(failing);
    // A rename would split the two names, so this step must not turn up however far the write got.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), WriteStep::Rename), seen.end());
  }
}

TEST_F(HardLinkedWrite, BackupStaysWhenTheOldBytesCannotBePutBack) {
  // Two faults are needed: the failed Write makes the writer put the old bytes back, and the
  // failed Restore stops that, so the backup is the last whole copy.
  SetWriteFaultHook([&](const std::string&, WriteStep step) {
    return step == WriteStep::Write || step == WriteStep::Restore;
  });
  EXPECT_FALSE(WriteFileAtomic(first, "new"));
  std::vector<std::string> backups;
  for (const auto& e : std::filesystem::directory_iterator(dir.Dir())) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(kBackupPrefix)) backups.push_back(name);
  }
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(dir.Read(backups[0]), "old\r\n");
  std::vector<InterruptedRewrite> cut;
  // The call counts only what it removed, and the backup must stay; it is reported through cut
  // instead, as a pair of file name and backup name.
  EXPECT_EQ(RemoveLeftoverTemporaries(dir.Dir(), &cut), 0u) << "a backup is no left-over";
  // Named after its file, so a later start can say which file may be half written.
  EXPECT_TRUE(backups[0].ends_with(".a.wdb")) << backups[0];
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].file, "a.wdb");
  EXPECT_EQ(cut[0].backup, backups[0]);
  // The next whole write of the file leaves nothing to tell.
  SetWriteFaultHook({});
  // A successful write of a.wdb also removes the earlier backup: at the end only a.wdb and b.wdb
  // are left in the folder.
  ASSERT_TRUE(WriteFileAtomic(first, "newer\r\n"));
  EXPECT_EQ(dir.Read("a.wdb"), "newer\r\n");
  cut.clear();
  RemoveLeftoverTemporaries(dir.Dir(), &cut);
  EXPECT_TRUE(cut.empty());
  EXPECT_EQ(dir.EntryCount(), 2u);
}

// Only a backup named after a file that is there tells of a cut rewrite; the others are
// left alone and said nothing of.
TEST(InterruptedRewritesTest, OnlyBackupsOfFilesThatAreThere) {
  testing_support::TempDir dir;
  // Only the second name has all parts: the ~ prefix, six letters or digits, a dot and the name of
  // an existing file. Those after it fail by a file that is gone, by lacking the file's name, by
  // keep having four characters, and by - in place of ~.
  for (const char* name : {"a.wdb", ".numoria~Ab12Yz.a.wdb", ".numoria~Cd34Ef.gone.wdb",
                           ".numoria~Ab12Yz", ".numoria~keep", ".numoria-Ab12Yz.a.wdb"})
    dir.Write(name, "x");
  std::vector<InterruptedRewrite> cut;
  RemoveLeftoverTemporaries(dir.Dir(), &cut);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].file, "a.wdb");
  EXPECT_EQ(cut[0].backup, ".numoria~Ab12Yz.a.wdb");
}

TEST(LeftoverTemporaries, OnlyOurFixedPatternIsRemoved) {
  testing_support::TempDir dir;
  // A name matches with the prefix at its start and exactly six letters or digits after it, which
  // only the first two have.
  for (const char* name :
       {".numoria-Ab12Yz", ".numoria-000000", ".numoria-Ab12Y", ".numoria-Ab12Yz0",
        ".numoria-Ab_2Yz", ".numoria~Ab12Yz", "x.numoria-Ab12Yz", "a.wdb"})
    dir.Write(name, "x");
  // dirdir and linkto fit the six-character pattern, yet a folder and a link must stay: only
  // regular files are removed.
  std::filesystem::create_directory(dir.Path(".numoria-dirdir"));
  std::filesystem::create_symlink(dir.Path("a.wdb"), dir.Path(".numoria-linkto"));
  EXPECT_EQ(RemoveLeftoverTemporaries(dir.Dir()), 2u);
  EXPECT_FALSE(dir.Exists(".numoria-Ab12Yz"));
  EXPECT_FALSE(dir.Exists(".numoria-000000"));
  EXPECT_EQ(dir.EntryCount(), 8u);
  EXPECT_EQ(dir.Read("a.wdb"), "x");
  EXPECT_EQ(RemoveLeftoverTemporaries(dir.Path("missing")), 0u);
}

TEST(FileIdentity, AnyWriteChangesIt) {
  testing_support::TempDir dir;
  const std::string path = dir.Write("a.wdb", "one");
  EXPECT_EQ(IdentityOf(dir.Path("none")), std::nullopt);
  const std::optional<FileIdentity> first = IdentityOf(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(IdentityOf(path), first);
  std::string bytes;
  FileIdentity read;
  ASSERT_EQ(ReadTextFile(path, bytes, &read), ReadStatus::Ok);
  EXPECT_EQ(read, *first);

  // Same size, same second: the inode (a replace) or the nanoseconds (in place) differ.
  ASSERT_TRUE(WriteFileAtomic(path, "two"));
  EXPECT_NE(IdentityOf(path), first);
  const std::optional<FileIdentity> replaced = IdentityOf(path);
  // UTIME_OMIT leaves the access time alone; the modification time keeps its second and gets 1 as
  // its nanoseconds, which imitates another write within the same second.
  struct timespec times[2] = {{0, UTIME_OMIT}, {replaced->modifiedSeconds, 1}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  EXPECT_NE(IdentityOf(path), replaced);
}

TEST(FileExists, RegularFilesAndLinksToThemOnly) {
  testing_support::TempDir dir;
  const std::string file = dir.Write("a.tab", "");
  std::filesystem::create_directory(dir.Path("d.tab"));
  std::filesystem::create_symlink(file, dir.Path("l.tab"));
  std::filesystem::create_symlink(dir.Path("gone"), dir.Path("dangling.tab"));
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(FileExists(dir.Path("l.tab")));
  EXPECT_FALSE(FileExists(dir.Path("d.tab")));
  EXPECT_FALSE(FileExists(dir.Path("dangling.tab")));
  EXPECT_FALSE(FileExists(dir.Path("none.tab")));
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace engine
