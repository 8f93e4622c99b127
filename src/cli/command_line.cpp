#include "cli/command_line.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/entry_text.h"
#include "cli/program_lock.h"
#include "engine/errors.h"
#include "engine/evaluation_table.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/lines.h"
#include "engine/text.h"
#include "engine/utf8.h"
#include "engine/word_entry.h"
#include "engine/workspace.h"
#include "numoria_version.h"
#include "platform/collation.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "platform/profile_file.h"
#include "platform/script_conversion.h"
#include "shell/settings.h"

namespace cli {

namespace {

constexpr const char* kTableOverflow = "Table Overflow, Reduce the size of your Table!";
constexpr const char* kWordListOverflow = "Table Overflow, Reduce the size of your Word WDB File!";
constexpr const char* kNoTables = "You have no tables! Select Tables/New";

// The first errno of a failed write to standard output (a full disk, a closed descriptor):
// the command then fails, since its answers did not all get out.
int outputError = 0;

void NoteOutputError() {
  if (outputError == 0) outputError = errno != 0 ? errno : EIO;
}

void Out(std::string_view s) {
  if (std::fwrite(s.data(), 1, s.size(), stdout) != s.size()) NoteOutputError();
}

void FlushOut() {
  if (std::fflush(stdout) != 0) NoteOutputError();
}

void Error(std::string_view message) {
  FlushOut();
  std::string line = "numoria: ";
  line.append(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int UsageError(std::string_view message) {
  Error(message);
  std::fputs("Try 'numoria --help' for more information.\n", stderr);
  return kExitUsage;
}

struct Table {
  std::string file;
  std::string name;  // as in the program directory's table list
  engine::EvaluationTable table;
  bool utf8 = false;
  std::string loadError;  // --all-tables: why it did not load, shown in its line as Compare does
};

// What the window says at a load of a table that looks like UTF-8 but is read as 8-bit:
// for the commands that value text under it.
void WarnIfNotUtf8(const Table& t) {
  if (const std::size_t line = t.table.NonUtf8Line())
    Error(engine::NonUtf8TableMessage(t.name, line));
}

// Loads a table as the window does; the message says why it could not, and reason, when
// given, gets the words Compare shows in the table's row.
std::optional<Table> LoadTable(const std::string& file, std::string* message,
                               std::string* reason = nullptr) {
  std::string bytes;
  const engine::ReadStatus read = engine::ReadTextFile(file, bytes);
  if (read == engine::ReadStatus::Missing || read == engine::ReadStatus::Unreadable) {
    *message = engine::CannotOpenMessage(file);
    if (reason) *reason = *message;
    return std::nullopt;
  }
  Table t;
  if (read != engine::ReadStatus::Ok ||
      engine::EvaluationTable::FromBytes(bytes, t.table) != engine::ReadStatus::Ok) {
    *message = engine::NamePart(file) + ": " + kTableOverflow;
    if (reason) *reason = kTableOverflow;
    return std::nullopt;
  }
  t.file = file;
  t.name = engine::NamePart(file);
  t.utf8 = IsUtf8Table(bytes);
  return t;
}

bool IsPath(std::string_view name) {
  return name.find('/') != std::string_view::npos;
}

// --table NAME: a table of the program directory (letter case ignored, ".tab" optional),
// else a path to a table file. Empty when there is none.
std::string NamedTableFile(const std::string& programDir, const std::string& name) {
  if (!IsPath(name)) {
    const std::vector<std::string> tables = engine::ListFiles(programDir, "*.tab");
    for (const std::string& candidate : {name, name + ".tab"}) {
      for (const std::string& t : tables)
        if (t == candidate) return engine::JoinPath(programDir, t);
      const std::string lower = engine::AsciiLower(candidate);
      for (const std::string& t : tables)
        if (engine::AsciiLower(t) == lower) return engine::JoinPath(programDir, t);
    }
  }
  return engine::FileExists(name) ? name : std::string();
}

// The table the window would open, by the same two steps. Empty when the directory has no
// tables.
std::string DefaultTableFile(const std::string& programDir) {
  const shell::Settings settings =
      shell::ReadSettings(platform::ProfileFile(platform::settingsFilePath()));
  return engine::ExistingTableFile(shell::LastTablePath(settings.LastTable, programDir),
                                   programDir);
}

// The file of the table the command works on, or the usage status with its message given.
std::optional<std::string> ChosenTableFile(const std::string& programDir,
                                           const std::optional<std::string>& name) {
  if (name) {
    std::string file = NamedTableFile(programDir, *name);
    if (file.empty()) Error(engine::CannotOpenMessage(*name));
    if (file.empty()) return std::nullopt;
    return file;
  }
  std::string file = DefaultTableFile(programDir);
  if (file.empty()) {
    Error(kNoTables);
    return std::nullopt;
  }
  return file;
}

// The table the command works on, loaded; empty, with its message given, when there is none.
std::optional<Table> LoadChosenTable(const std::string& programDir,
                                     const std::optional<std::string>& name) {
  const std::optional<std::string> file = ChosenTableFile(programDir, name);
  if (!file) return std::nullopt;
  std::string message;
  std::optional<Table> t = LoadTable(*file, &message);
  if (!t) Error(message);
  return t;
}

// Calls fn(InputEntry) for each entry: the arguments, or standard input line by line, while fn
// returns true. A line ends at CR LF, a lone CR or a lone LF, as in the program's files. The
// input is taken as it arrives, and beforeWait() runs before each read that may wait for more,
// so a script that feeds one line and waits for its answer gets it.
template <class Fn, class Wait>
void ForEachEntry(const QStringList& texts, Fn&& fn, Wait&& beforeWait) {
  if (!texts.isEmpty()) {
    for (const QString& t : texts)
      if (!fn(InputEntry(t))) return;
    return;
  }
  std::vector<char> chunk(std::size_t{1} << 16);
  std::string pending;   // the start of a line whose end has not come yet
  bool afterCr = false;  // the last read ended in a CR: an LF opening the next is its pair
  for (;;) {
    beforeWait();
    const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    std::string_view data(chunk.data(), static_cast<std::size_t>(got));
    if (afterCr && data.front() == '\n') data.remove_prefix(1);
    afterCr = false;
    for (std::size_t pos = 0; pos < data.size();) {
      const engine::Line line = engine::LineAt(data, pos);
      pos += line.Length();
      if (line.end.empty()) {
        pending.append(line.text);
        break;
      }
      afterCr = line.end == "\r" && pos == data.size();
      std::string_view text = line.text;
      if (!pending.empty()) {
        pending.append(text);
        text = pending;
      }
      const bool more = fn(InputEntry(text));
      pending.clear();
      if (!more) return;
    }
  }
  if (!pending.empty()) fn(InputEntry(pending));
}

template <class Fn>
void ForEachEntry(const QStringList& texts, Fn&& fn) {
  ForEachEntry(texts, std::forward<Fn>(fn), [] {});
}

// The value Calc shows for an entry: the word before ":" under the table.
std::int16_t CalcValue(const Table& t, const std::string& entry) {
  return t.table.EvaluateText(engine::TextBefore(entry, ":"));
}

int Eval(const std::string& programDir, const std::optional<std::string>& tableName, bool allTables,
         const QStringList& texts) {
  std::vector<Table> tables;
  int status = kExitOk;
  if (allTables) {
    for (const std::string& name : engine::ListFiles(programDir, "*.tab")) {
      const std::string file = engine::JoinPath(programDir, name);
      std::string message;
      std::string reason;
      std::optional<Table> t = LoadTable(file, &message, &reason);
      if (t) {
        WarnIfNotUtf8(*t);
        tables.push_back(std::move(*t));
        continue;
      }
      Error(message);
      status = kExitUsage;
      // Still listed, as Compare keeps its row: every text gets a line for every table.
      Table broken;
      broken.file = file;
      broken.name = name;
      broken.loadError = std::move(reason);
      tables.push_back(std::move(broken));
    }
    if (tables.empty()) {
      Error(kNoTables);
      return kExitUsage;
    }
  } else {
    std::optional<Table> t = LoadChosenTable(programDir, tableName);
    if (!t) return kExitUsage;
    WarnIfNotUtf8(*t);
    tables.push_back(std::move(*t));
  }

  std::string out;
  const auto flush = [&out] {
    Out(out);
    out.clear();
  };
  const auto eval = [&](const InputEntry& text) {
    for (const Table& t : tables) {
      if (!t.loadError.empty()) {
        out += t.name + '\t' + t.loadError + '\n';
        continue;
      }
      std::string value;
      try {
        int dropped = 0;
        std::optional<int> kept;
        const std::string entry = EntryBytes(text, platform::formOf(t.table), &dropped, &kept);
        if (dropped > 0 || kept) {
          // As Calc's status line; the values before it are out first, so the lines keep
          // their order.
          const std::string said = (dropped > 0 ? platform::droppedCharactersText(dropped)
                                                : platform::cutEntryText(*kept))
                                       .toStdString();
          flush();
          Error(allTables ? t.name + ": " + said : said);
        }
        value = std::to_string(CalcValue(t, entry));
      } catch (const engine::EngineError& e) {
        const std::string said = DisplayText(e.what(), t.utf8);
        flush();
        Error(allTables ? t.name + ": " + said : said);
        status = std::max(status, kExitFailed);
        // One table: its first failure ends the run. All tables: the failing one's line
        // holds the error, as its row in Compare does, and the others still get theirs.
        if (!allTables) return false;
        value = said;
      }
      if (allTables) {
        out += t.name;
        out += '\t';
      }
      out += value;
      out += '\n';
    }
    if (out.size() >= 1 << 16) flush();
    return true;
  };
  // The answers so far are out before the input is waited for.
  ForEachEntry(texts, eval, [&] {
    flush();
    FlushOut();
  });
  flush();
  return status;
}

int Add(const std::string& programDir, const std::optional<std::string>& tableName,
        const QStringList& texts) {
  const std::optional<Table> t = LoadChosenTable(programDir, tableName);
  if (!t) return kExitUsage;
  WarnIfNotUtf8(*t);
  const std::unique_ptr<platform::ProgramDirLock> lock = LockProgramDirectory(programDir);
  if (!lock) {
    Error(platform::alreadyRunningMessage());
    return kExitFailed;
  }

  // The order of the window's word list: a UTF-8 table's entries compared as UTF-8.
  engine::Workspace workspace(t->utf8 ? platform::utf8LocaleCompare() : platform::localeCompare());
  workspace.activeTableFile = t->file;
  switch (workspace.LoadEvalTable(programDir)) {
    case engine::LoadResult::Loaded:
      break;
    case engine::LoadResult::WordListOverflow:
      Error(kWordListOverflow);
      Error(engine::NamePart(workspace.activeWordListFile) +
            " was not read in full: nothing is written.");
      return kExitFailed;
    default:
      Error(kTableOverflow);
      return kExitUsage;
  }
  if (workspace.WordListOwner() != workspace.activeWordListFile) {
    Error(engine::NamePart(workspace.activeWordListFile) +
          " was not read in full: nothing is written.");
    return kExitFailed;
  }

  int added = 0;
  bool failed = false;
  ForEachEntry(texts, [&](const InputEntry& text) {
    const std::string entry = EntryBytes(text, platform::formOf(t->table));
    try {
      const std::int16_t value = CalcValue(*t, entry);
      // As Add: entries worth nothing are not stored, and the stored line carries the value
      // of its own text.
      if (value != 0) {
        const platform::StoredTableEntry stored = StoredEntryOf(text, t->table);
        if (stored.entry.value != value && stored.keptCharacters)
          Error(platform::storedCutText(*stored.keptCharacters).toStdString());
        if (stored.entry.value != 0 && workspace.wordList.Add(stored.entry.line)) ++added;
      }
    } catch (const engine::EngineError& e) {
      Error(e.what());
      failed = true;
      return false;
    }
    return true;
  });
  // All or nothing: a failed entry leaves the file as it was.
  if (failed) return kExitFailed;
  if (added > 0) {
    engine::WriteError error;
    switch (workspace.SaveWordList(&error)) {
      case engine::SaveResult::Saved:
      case engine::SaveResult::Unchanged:  // a plain save always writes
        break;
      case engine::SaveResult::Refused:
        Error(engine::NamePart(workspace.activeWordListFile) +
              " was not read in full: nothing is written.");
        return kExitFailed;
      case engine::SaveResult::WriteFailed:
        Error(engine::CannotCreateMessage(workspace.activeWordListFile, error.Reason()));
        return kExitFailed;
    }
  }
  Out(std::to_string(added) + (added == 1 ? " entry" : " entries") + " added to " +
      engine::NamePart(workspace.activeWordListFile) + "\n");
  return kExitOk;
}

int List(const std::string& programDir, const std::optional<std::string>& tableName) {
  const std::optional<Table> t = LoadChosenTable(programDir, tableName);
  if (!t) return kExitUsage;
  const std::string wordList = engine::DeriveWordListName(t->file);
  std::string bytes;
  const engine::ReadStatus read = engine::ReadTextFile(wordList, bytes);
  if (read == engine::ReadStatus::Missing) return kExitOk;  // no words yet
  if (read != engine::ReadStatus::Ok) {
    Error(engine::CannotOpenMessage(wordList));
    return kExitFailed;
  }
  std::string out;
  const engine::ReadStatus split =
      engine::ForEachLine(bytes, engine::kMaxListEntries, [&](std::string_view line) {
        out += DisplayText(line, t->utf8);
        out += '\n';
      });
  Out(out);
  if (split != engine::ReadStatus::Ok) {
    Error(kWordListOverflow);
    return kExitFailed;
  }
  return kExitOk;
}

// The arguments as the parser gets them, each decoded as input lines are, so a Latin-1
// argument is not lost to the locale.
QStringList DecodedArguments(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << DecodeInput(argv[i]);
  return args;
}

int RunCommand(int argc, char** argv, const platform::ProgramLocation& location) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("numoria"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(numoria::kVersion));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Gematria calculator: the values of words under letter-value tables.\n"
      "Without arguments, or with --window as its desktop entry starts it, numoria opens "
      "its window."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  const QCommandLineOption eval({QStringLiteral("e"), QStringLiteral("eval")},
                                QStringLiteral("Print the value of each TEXT (or of each line of "
                                               "standard input) under the table."));
  const QCommandLineOption add({QStringLiteral("a"), QStringLiteral("add")},
                               QStringLiteral("Add each TEXT (or each line of standard input) to "
                                              "the table's word list and save it."));
  const QCommandLineOption list({QStringLiteral("l"), QStringLiteral("list")},
                                QStringLiteral("Print the table's word list."));
  const QCommandLineOption table({QStringLiteral("t"), QStringLiteral("table")},
                                 QStringLiteral("The table: a name in the program directory "
                                                "(letter case ignored, \".tab\" optional) or a "
                                                "path. Default: the last table of the window."),
                                 QStringLiteral("NAME"));
  const QCommandLineOption allTables(QStringLiteral("all-tables"),
                                     QStringLiteral("With --eval: every table of the program "
                                                    "directory, one line \"name<TAB>value\" per "
                                                    "table."));
  parser.addOptions({help, version, eval, add, list, table, allTables});
  parser.addPositionalArgument(QStringLiteral("TEXT"),
                               QStringLiteral("Entries; without any, lines of standard input."),
                               QStringLiteral("[TEXT...]"));

  if (!parser.parse(DecodedArguments(argc, argv)))
    return UsageError(parser.errorText().toStdString());
  if (parser.isSet(help)) {
    Out(parser.helpText().toStdString());
    return kExitOk;
  }
  if (parser.isSet(version)) {
    Out(std::string("numoria ") + numoria::kVersion + "\n");
    return kExitOk;
  }

  const int verbs = int(parser.isSet(eval)) + int(parser.isSet(add)) + int(parser.isSet(list));
  if (verbs == 0) return UsageError("Give one of --eval, --add or --list.");
  if (verbs > 1) return UsageError("Give only one of --eval, --add or --list.");
  if (parser.isSet(allTables) && !parser.isSet(eval))
    return UsageError("--all-tables goes with --eval only.");
  if (parser.isSet(allTables) && parser.isSet(table))
    return UsageError("Give either --table or --all-tables.");
  if (parser.values(table).size() > 1) return UsageError("Give --table once.");
  if (parser.isSet(list) && !parser.positionalArguments().isEmpty())
    return UsageError("--list takes no TEXT.");

  std::optional<std::string> tableName;
  if (parser.isSet(table))
    tableName = platform::FilePath::fromUserText(parser.value(table)).bytes();
  const QStringList texts = parser.positionalArguments();

  std::string message;
  if (!platform::prepareProgramDirectory(location, &message)) Error(message);
  const std::string& programDir = location.programDir;
  if (parser.isSet(eval)) return Eval(programDir, tableName, parser.isSet(allTables), texts);
  if (parser.isSet(add)) return Add(programDir, tableName, texts);
  return List(programDir, tableName);
}

}  // namespace

int RunCommandLine(int argc, char** argv, const platform::ProgramLocation& location) {
  outputError = 0;
  int status = RunCommand(argc, argv, location);
  FlushOut();
  if (outputError != 0) {
    Error("Cannot write the output: " + std::string(std::strerror(outputError)));
    status = std::max(status, kExitFailed);
  }
  return status;
}

}  // namespace cli
