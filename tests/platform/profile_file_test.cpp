/*
 * Tests how platform::ProfileFile reads and writes INI-style settings, and how the path of the
 * settings file is chosen. Most tests put raw bytes into a temporary directory, act through
 * ProfileFile and compare the file's bytes with the expected ones, so a changed line end or a
 * moved line shows up. Tables of cases fix the rules for reading and writing; later tests cover
 * the length limit, refusals, injected write faults, size and random bytes. The location tests use
 * no fixture and depend on state of the whole process: Qt's test mode and the environment.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "engine/file_io.h"
#include "support/scoped_environment.h"

namespace {

// GoogleTest builds a new fixture for each test, so dir_ starts empty and no file of one test
// reaches another.
class ProfileFileTest : public ::testing::Test {
 protected:
  // Only builds the name and creates nothing, so it also serves for files that must not exist yet.
  std::string Path(const std::string& name = "numoria.INI") const {
    return dir_.path().toStdString() + "/" + name;
  }
  // Replaces an earlier file of that name. The stream is a temporary, closed at the end of its
  // statement, so the bytes are on file before the path is returned. Binary mode keeps every line
  // end as given.
  std::string Write(const std::string& bytes, const std::string& name = "numoria.INI") const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // Goes round ProfileFile to get the bytes as stored. A file that can't be opened gives an empty
  // string, just as an empty file does.
  std::string Read(const std::string& name = "numoria.INI") const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The hook is set for the engine, not for one ProfileFile. Clearing it here keeps it from
  // failing the writes of later tests, even when an ASSERT ends a test early.
  void TearDown() override { engine::SetWriteFaultHook({}); }

  QTemporaryDir dir_;
};

// A key that is present with no value must give "", not "dflt", so the two results tell an empty
// value from a missing one.
struct ReadCase {
  const char* name;
  std::string file;
  std::string section;
  std::string key;
  std::string expected;  // "dflt" is the default handed in
};

TEST_F(ProfileFileTest, ReadStringFindsSectionsAndKeysByTheirRules) {
  // 130 bytes in the file against 128 in the request: they differ only after byte 127, so they
  // must count as the same key.
  const std::string longKey(130, 'k');
  const std::string longValue(300, 'v');
  const ReadCase cases[] = {
      {"plain", "[Tables]\nLast Table=simple.tab\n", "Tables", "Last Table", "simple.tab"},
      {"section_ignores_case", "[tables]\nLast Table=a.tab\n", "TABLES", "Last Table", "a.tab"},
      {"key_ignores_case", "[Tables]\nLAST TABLE=a.tab\n", "Tables", "last table", "a.tab"},
      {"blanks_around_names_and_value", "  [ Tables ]  \r\n\t Last Table \t=  a b.tab \r\n",
       "Tables", "Last Table", "a b.tab"},
      {"lone_cr_line_ends", "[A]\rx=1\r[B]\rx=2\r", "B", "x", "2"},
      {"value_keeps_further_equals", "[A]\nx=a=b\n", "A", "x", "a=b"},
      {"empty_value_is_found", "[A]\nx=\n", "A", "x", ""},
      {"key_in_other_section_is_not_found", "[A]\nx=1\n[B]\ny=2\n", "B", "x", "dflt"},
      {"key_before_any_section_is_not_found", "x=1\n[A]\ny=2\n", "A", "x", "dflt"},
      {"section_name_is_not_a_prefix_match", "[Tables2]\nx=1\n", "Tables", "x", "dflt"},
      {"missing_section", "[A]\nx=1\n", "Z", "x", "dflt"},
      {"first_of_two_equal_keys", "[A]\nx=1\nX=2\n", "A", "x", "1"},
      {"value_cut_to_255_bytes", "[A]\nx=" + longValue + "\n", "A", "x", std::string(255, 'v')},
      {"names_compared_on_127_bytes", "[A]\n" + longKey + "=long\n", "A", std::string(128, 'k'),
       "long"},
      {"file_without_final_line_end", "[A]\nx=last", "A", "x", "last"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases overwrite the same file, so a new object is made after each write and nothing read
    // for an earlier case can carry over.
    platform::ProfileFile profile(Write(c.file));
    EXPECT_EQ(profile.ReadString(c.section, c.key, "dflt"), c.expected);
  }
}

TEST_F(ProfileFileTest, MissingFileGivesDefaults) {
  platform::ProfileFile profile(Path("absent.INI"));
  EXPECT_EQ(profile.ReadString("Tables", "Last Table", "simple.tab"), "simple.tab");
  EXPECT_EQ(profile.ReadInteger("Options", "Show Hints", 7), 7);
}

// The default -9 is spelled by no case, so a refused text can't pass for a parsed one. Hex fills
// 32 bits, so 0xFFFFFFFF is -1, while 0x100000000 needs a 33rd bit and gives the default. Decimal
// 2147483648 is one above the signed range and must not wrap. Blanks around the number are
// dropped; blanks inside it, as in "- 1", spoil it.
TEST_F(ProfileFileTest, ReadIntegerTakesTheWholeValueAsANumber) {
  const struct {
    const char* value;  // nullptr: key missing
    std::int32_t expected;
  } cases[] = {
      {"1", 1},
      {" -42 ", -42},
      {"+5", 5},
      {"0x1F", 31},
      {"0X1f", 31},
      {"0xFFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", -9},
      {"0x100000000", -9},
      {"yes", -9},
      {"", -9},
      {"12abc", -9},
      {"1 2", -9},
      {"0x", -9},
      {"0xG", -9},
      {"- 1", -9},
      {"$1F", -9},
      {nullptr, -9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(missing)");
    // A null value leaves out the key's line, while "" writes "k=" with nothing after it. Both
    // must give the default.
    platform::ProfileFile profile(
        Write(c.value ? std::string("[O]\nk=") + c.value + "\n" : "[O]\n"));
    EXPECT_EQ(profile.ReadInteger("O", "k", -9), c.expected);
  }
}

// Holds the whole file before and after one write, so a change to any other line shows too. An
// empty "before" means that no file exists yet.
struct WriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

// Added lines take the line end the file already uses, and a new file gets \n. A new key goes
// right after the section's last key, ahead of any blank line that follows. A new section goes to
// the end behind one blank line, which is not doubled if already there. An unterminated last line
// stays so when a key is replaced or added: "[A]\nx=1" becomes "[A]\nx=1\ny=2".
TEST_F(ProfileFileTest, WriteStringChangesOnlyItsOwnLine) {
  const WriteCase cases[] = {
      {"new_file", "", "Tables", "Last Table", "simple.tab", "[Tables]\nLast Table=simple.tab\n"},
      {"replace_writes_key_as_given_and_keeps_crlf",
       "; note\r\n[tables]\r\n  last table = old.tab \r\nLast WDB=old.wdb\r\n", "Tables",
       "Last Table", "new.tab", "; note\r\n[tables]\r\nLast Table=new.tab\r\nLast WDB=old.wdb\r\n"},
      {"append_after_last_key_of_section", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "a", "z", "3",
       "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
      {"append_under_header_of_empty_section", "[A]\n[B]\ny=2\n", "A", "z", "3",
       "[A]\nz=3\n[B]\ny=2\n"},
      {"new_section_after_blank_line", "[A]\r\nx=1\r\n", "Options", "Style", "Extended",
       "[A]\r\nx=1\r\n\r\n[Options]\r\nStyle=Extended\r\n"},
      {"new_section_no_second_blank_line", "[A]\nx=1\n\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
      {"new_section_after_unterminated_last_line", "[A]\nx=1", "B", "y", "2",
       "[A]\nx=1\n\n[B]\ny=2\n"},
      {"unterminated_last_key_replaced", "[A]\nx=1", "A", "x", "9", "[A]\nx=9"},
      {"append_after_unterminated_last_key", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2"},
      {"lone_cr_file_gets_cr", "[A]\rx=1\r", "A", "y", "2", "[A]\rx=1\ry=2\r"},
      {"only_first_of_equal_keys_replaced", "[A]\nx=1\nx=2\n", "A", "X", "9", "[A]\nX=9\nx=2\n"},
      {"only_first_matching_section", "[A]\nx=1\n[a]\nx=2\n", "A", "x", "9",
       "[A]\nx=9\n[a]\nx=2\n"},
      {"value_cut_to_255", "", "A", "x", std::string(300, 'v'),
       "[A]\nx=" + std::string(255, 'v') + "\n"},
      {"junk_lines_kept", "\x01\xff junk\n[A]\nno equals here\nx=1\n", "A", "x", "2",
       "\x01\xff junk\n[A]\nno equals here\nx=2\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a file name of its own, so a case without earlier bytes really starts with no
    // file.
    const std::string path = c.before.empty() ? Path(std::string(c.name) + ".INI")
                                              : Write(c.before, std::string(c.name) + ".INI");
    platform::ProfileFile profile(path);
    ASSERT_TRUE(profile.WriteString(c.section, c.key, c.value));
    EXPECT_EQ(Read(std::string(c.name) + ".INI"), c.after);
    // The value was cut when written, so it is compared with the same cut; substr leaves shorter
    // values whole.
    EXPECT_EQ(profile.ReadString(c.section, c.key, "dflt"), c.value.substr(0, 255));
  }
}

// One object makes all five writes, so each must build on the result of the one before. Keys stay
// in the order they were written.
TEST_F(ProfileFileTest, SettingsSurviveAWriteAndReadCycle) {
  platform::ProfileFile profile(Path());
  ASSERT_TRUE(profile.WriteString("Tables", "Last Table", "/p/hebrew.tab"));
  ASSERT_TRUE(profile.WriteString("Tables", "Last WDB", "/p/hebrew.wdb"));
  ASSERT_TRUE(profile.WriteString("Options", "Add Word on Calc", "1"));
  ASSERT_TRUE(profile.WriteString("Options", "Style", "Calculator"));
  ASSERT_TRUE(profile.WriteString("Options", "Show Hints", "0"));
  EXPECT_EQ(Read(),
            "[Tables]\nLast Table=/p/hebrew.tab\nLast WDB=/p/hebrew.wdb\n\n"
            "[Options]\nAdd Word on Calc=1\nStyle=Calculator\nShow Hints=0\n");
  EXPECT_EQ(profile.ReadInteger("Options", "Add Word on Calc", 0), 1);
  EXPECT_EQ(profile.ReadString("Options", "Style", "Extended"), "Calculator");
}

std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// The kept text must be found both in the file and in the value read back.
struct CutCase {
  const char* name;
  std::string value;
  std::string kept;
};

// Values are 255 characters: a UTF-8 value (a path in a folder named in Greek, say) keeps
// 255 whole characters however many bytes they take; any other value keeps 255 bytes.
TEST_F(ProfileFileTest, ValuesKeep255CharactersWritten) {
  const std::string alpha = "\xCE\xB1";         // 2 bytes
  const std::string euro = "\xE2\x82\xAC";      // 3 bytes
  const std::string clef = "\xF0\x9D\x84\x9E";  // 4 bytes
  // 171 characters but 351 bytes: a cut at 255 bytes would lose the end of the path.
  const std::string path = "/home/" + Repeat(alpha, 140) + "/" + Repeat(euro, 20) + ".tab";
  // In the mixed case 1 + 200 + 54 characters make 255, though they take 817 bytes. In the broken
  // case the lone \xCE at the end makes the value invalid UTF-8, so bytes count: 127 letters take
  // 254, and byte 255 is the first half of the next letter.
  const CutCase cases[] = {
      {"ascii_at_255_bytes", std::string(300, 'v'), std::string(255, 'v')},
      {"utf8_path_under_255_characters_whole", path, path},
      {"two_byte_letters", Repeat(alpha, 300), Repeat(alpha, 255)},
      {"mixed_widths_keep_whole_characters", "a" + Repeat(euro, 200) + Repeat(clef, 100),
       "a" + Repeat(euro, 200) + Repeat(clef, 54)},
      {"exactly_255_characters", Repeat(clef, 255), Repeat(clef, 255)},
      {"latin1_bytes_at_255_bytes", std::string(300, '\xE9'), std::string(255, '\xE9')},
      {"broken_utf8_at_255_bytes", Repeat(alpha, 200) + "\xCE", Repeat(alpha, 127) + "\xCE"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string(c.name) + ".INI";
    platform::ProfileFile written(Path(name));
    ASSERT_TRUE(written.WriteString("Tables", "Last Table", c.value));
    EXPECT_EQ(Read(name), "[Tables]\nLast Table=" + c.kept + "\n");
    EXPECT_EQ(written.ReadString("Tables", "Last Table", ""), c.kept);
    // A longer value in the file (written by hand) reads as the same cut.
    platform::ProfileFile byHand(Write("[Tables]\nLast Table=" + c.value + "\n", name));
    // This file replaced the one written above with the uncut value, so here the cut has to happen
    // on reading.
    EXPECT_EQ(byHand.ReadString("Tables", "Last Table", ""), c.kept);
  }
}

// A line end in a value, key or section would start a line of its own; "A]\n[B" would even add a
// header. A key of blanks has no name left once they are trimmed. Each refusal must leave the file
// alone, which the one Read at the end checks for all four.
TEST_F(ProfileFileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
  const std::string before = "[A]\nx=1\n";
  platform::ProfileFile profile(Write(before));
  EXPECT_FALSE(profile.WriteString("A", "x", "two\nlines"));
  EXPECT_FALSE(profile.WriteString("A", "x\r", "1"));
  EXPECT_FALSE(profile.WriteString("A]\n[B", "x", "1"));
  EXPECT_FALSE(profile.WriteString("A", "  ", "1"));
  EXPECT_EQ(Read(), before);
}

// New content goes to a temporary file that takes the old one's place only at the Rename step, so
// a fault at any of the four steps must leave the old bytes readable.
TEST_F(ProfileFileTest, FailedWriteReportsFalseAndLeavesTheOldFileWhole) {
  const std::string before = "[Tables]\r\nLast Table=old.tab\r\n";
  for (engine::WriteStep failing : {engine::WriteStep::CreateTemp, engine::WriteStep::Write,
                                    engine::WriteStep::Flush, engine::WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    platform::ProfileFile profile(Write(before));
    // Returning true makes that step fail; the other steps go on as usual.
    engine::SetWriteFaultHook(
        [failing](const std::string&, engine::WriteStep step) { return step == failing; });
    EXPECT_FALSE(profile.WriteString("Tables", "Last Table", "new.tab"));
    // Limits the fault to the single WriteString above.
    engine::SetWriteFaultHook({});
    EXPECT_EQ(Read(), before);
    // The one entry allowed is the settings file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path().toStdString()),
                            std::filesystem::directory_iterator{}),
              1)
        << "no temporary file left behind";
  }
}

TEST_F(ProfileFileTest, CreatesMissingDirectoriesButFailsOnWhatItCannotRead) {
  platform::ProfileFile nested(Path("config/deeper/numoria.INI"));
  EXPECT_TRUE(nested.WriteString("A", "x", "1"));
  EXPECT_EQ(nested.ReadString("A", "x", ""), "1");

  // Something exists under this name but can't be read as a file. It must not be treated like a
  // missing file, which would be created.
  std::filesystem::create_directory(Path("a_directory.INI"));
  platform::ProfileFile unreadable(Path("a_directory.INI"));
  EXPECT_FALSE(unreadable.WriteString("A", "x", "1"));
  EXPECT_TRUE(std::filesystem::is_directory(Path("a_directory.INI")));

  // A plain file stands where a folder is needed, so the folder can't be made and the file must
  // keep its content.
  Write("a plain file", "blocker");
  platform::ProfileFile blocked(Path("blocker/numoria.INI"));
  EXPECT_FALSE(blocked.WriteString("A", "x", "1"));
  EXPECT_EQ(Read("blocker"), "a plain file");
}

// The first read asks for the last section, so a search from the top passes all the others. One
// write changes a line in the middle, the other adds a section after finding none of that name.
// The time limit covers all four calls together.
TEST_F(ProfileFileTest, TenThousandSectionsAreQuick) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i)
    bytes += "[Section" + std::to_string(i) + "]\r\nkey=" + std::to_string(i) + "\r\n";
  platform::ProfileFile profile(Write(bytes));
  // A steady clock is not moved by changes to the system time. It starts after the large file has
  // been written, so that work is not counted.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(profile.ReadInteger("SECTION9999", "KEY", -1), 9999);
  ASSERT_TRUE(profile.WriteString("Section5000", "key", "x"));
  ASSERT_TRUE(profile.WriteString("Tables", "Last Table", "a.tab"));
  EXPECT_EQ(profile.ReadString("Tables", "Last Table", ""), "a.tab");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Built from the input, not from the result: only one value changes, and the new section follows
  // a blank line with the file's own \r\n.
  std::string expected = bytes;
  const std::string old = "[Section5000]\r\nkey=5000\r\n";
  expected.replace(expected.find(old), old.size(), "[Section5000]\r\nkey=x\r\n");
  expected += "\r\n[Tables]\r\nLast Table=a.tab\r\n";
  EXPECT_EQ(Read(), expected);
}

TEST_F(ProfileFileTest, JunkBytesNeitherCrashNorGetLost) {
  // The fixed seed repeats the same junk on each run with the same library, so a failing round can
  // be run again.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::string junk(4096, '\0');
    for (char& c : junk) {
      // Draws below 16 turn into one of five marks by b % 5: 0 gives '[', 7 gives '=', 13 gives
      // '\r'. Other draws stay as they are, so a zero byte never occurs.
      const int b = byte(random);
      // Plenty of the bytes the reader looks for.
      c = static_cast<char>(b < 16 ? "[]=\r\n"[b % 5] : b);
    }
    platform::ProfileFile profile(Write(junk));
    (void)profile.ReadString("Tables", "Last Table", "");
    (void)profile.ReadInteger("Options", "Style", 0);
    ASSERT_TRUE(profile.WriteString("Numoria Test", "Marker", "42"));
    EXPECT_EQ(profile.ReadInteger("Numoria Test", "Marker", 0), 42);
    // The marker's section is new and goes to the end, so the first 4096 bytes must be the junk
    // exactly, broken lines and invalid UTF-8 included.
    EXPECT_EQ(Read().substr(0, junk.size()), junk) << "earlier bytes changed";
  }
}

TEST(ProfileFileLocations, SettingsFileIsNamedAfterTheExecutableInTheConfigLocation) {
  // On Linux this link names the running binary, which gives a reference that doesn't come from Qt
  // or from the functions under test.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string stem = std::filesystem::path(exe).stem().string();
  const std::string config =
      QStandardPaths::writableLocation(QStandardPaths::ConfigLocation).toStdString();
  EXPECT_EQ(platform::settingsFilePath(), config + "/" + stem + ".INI");
  EXPECT_EQ(platform::programDirectory(), std::filesystem::path(exe).parent_path().string());
}

// Only the last extension is dropped, so numoria.1.65 gives numoria.1. A slash at the end of the
// folder is not doubled, and \xe9 bytes pass through unchanged although they are not valid UTF-8
// here.
TEST(ProfileFileLocations, SettingsFileIsTheExecutablesCompleteBaseNameDotINI) {
  struct {
    const char* folder;
    const char* executable;
    const char* expected;
  } cases[] = {
      {"/home/u/.config", "/usr/bin/numoria", "/home/u/.config/numoria.INI"},
      {"/home/u/.config/", "/opt/n/numoria.bin", "/home/u/.config/numoria.INI"},
      {"/c", "/opt/n/numoria.1.65", "/c/numoria.1.INI"},
      {"/home/jos\xe9/.config", "/home/jos\xe9/bin/num\xe9ria",
       "/home/jos\xe9/.config/num\xe9ria.INI"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::settingsFilePathIn(c.folder, c.executable), c.expected) << c.executable;
}

// Outside Qt's test mode the folder comes from the environment's bytes: as Qt named it for
// UTF-8, the very folder for a HOME or XDG_CONFIG_HOME of other bytes.
TEST(ProfileFileLocations, SettingsFileFollowsTheEnvironmentsBytes) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  // The lone \xe9 is not valid UTF-8, so this name would not come back with the same bytes after
  // decoding to a QString as UTF-8.
  const std::string latin1 = root + "/jos\xe9";
  const std::string name =
      QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".INI";
  // An absolute XDG_CONFIG_HOME goes before HOME. When it is absent or relative, as in the last
  // case, the folder is .config under HOME. No case creates its folder, since only names are
  // compared.
  struct {
    std::optional<std::string> home, xdgConfig;
    std::string expected;  // empty: as Qt's QStandardPaths and QFileInfo name it
  } cases[] = {
      {root + "/u", std::nullopt, ""},
      {root + "/u\xc3\xa9/", root + "/conf", ""},
      {latin1, std::nullopt, latin1 + "/.config/" + name},
      {root + "/u", latin1 + "/c", latin1 + "/c/" + name},
      {latin1, "relative", latin1 + "/.config/" + name},
  };
  // In test mode Qt uses a separate folder and ignores XDG_CONFIG_HOME, so the mode must be off
  // for these cases. The loop uses EXPECT, not ASSERT, so a mismatch still reaches the line that
  // turns it on again for later tests.
  QStandardPaths::setTestModeEnabled(false);
  for (const auto& c : cases) {
    testing_support::ScopedEnvironment environment;
    environment.Set("HOME", c.home);
    environment.Set("XDG_CONFIG_HOME", c.xdgConfig);
    // Asked for after the variables are set, because Qt reads them at each call. It is the
    // reference only for cases with no expected path of their own.
    const std::string qt = (QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) +
                            QStringLiteral("/") + QString::fromStdString(name))
                               .toStdString();
    EXPECT_EQ(platform::settingsFilePath(), c.expected.empty() ? qt : c.expected) << *c.home;
  }
  QStandardPaths::setTestModeEnabled(true);
  // With test mode on again, the path must follow Qt back to its test folder.
  EXPECT_EQ(
      platform::settingsFilePath(),
      QStandardPaths::writableLocation(QStandardPaths::ConfigLocation).toStdString() + "/" + name);
}

}  // namespace
