#include "tables/text_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <vector>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/text.h"
#include "engine/utf8.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"
#include "tables/live_value.h"

namespace tables {

namespace {

// "-32768": the longest value field a 16-bit value makes.
constexpr std::size_t kWidestValueField = 6;

std::string TooLargeMessage(const std::string& path, std::uintmax_t size) {
  char mb[32];
  std::snprintf(mb, sizeof mb, "%.1f", static_cast<double>(size) / (1024.0 * 1024.0));
  return "Cannot import " + path + ": the file is " + mb + " MB, more than 64 MB";
}

// "Cannot open file <path>", and on a second line the system's reason where it tells one: a
// missing file, a folder, a file its user may not read.
std::string CannotOpenImportMessage(const std::string& path) {
  std::string message = engine::CannotOpenMessage(path);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  std::string reason;
  if (ec) {
    reason = ec.message();
  } else if (std::filesystem::is_directory(status)) {
    reason = std::generic_category().message(EISDIR);
  } else if (!std::filesystem::is_regular_file(status)) {
    reason = "Not a regular file";
  } else if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd < 0) {
    reason = std::generic_category().message(errno);
  } else {
    ::close(fd);
  }
  if (!reason.empty()) message += "\n" + reason;
  return message;
}

// The pieces of text between separators, empty ones left out.
std::vector<QStringView> SplitEntries(const QString& text, SplitMode mode) {
  std::vector<QStringView> out;
  const QStringView all(text);
  const qsizetype n = all.size();
  qsizetype start = 0;
  auto separates = [mode](QChar c) {
    return mode == SplitMode::Words ? c.isSpace() : c == u'\r' || c == u'\n';
  };
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && !separates(all[i])) continue;
    if (i > start) out.push_back(all.sliced(start, i - start));
    start = i + 1;
  }
  return out;
}

enum class Outcome { Added, AlreadyListed, NothingToStore, BeyondLimit };

}  // namespace

ImportText readImportText(const std::string& path) {
  ImportText result;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::is_regular_file(status)) {
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > static_cast<std::uintmax_t>(kMaxImportBytes)) {
      result.error = TooLargeMessage(path, size);
      return result;
    }
  }
  std::string bytes;
  if (engine::ReadTextFile(path, bytes) != engine::ReadStatus::Ok) {
    result.error = CannotOpenImportMessage(path);
    return result;
  }
  // Grown since its size was taken.
  if (bytes.size() > static_cast<std::size_t>(kMaxImportBytes)) {
    result.error = TooLargeMessage(path, bytes.size());
    return result;
  }
  if (bytes.find('\0') != std::string::npos) {
    result.error =
        "Cannot import " + path + ": the file holds NUL bytes, as UTF-16 and binary files do";
    return result;
  }
  std::string_view view(bytes);
  if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  result.text = engine::IsValidUtf8(view)
                    ? QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()))
                    : platform::toQt(view);
  return result;
}

ImportResult importText(const QString& text, SplitMode mode, const engine::EvaluationTable& table,
                        engine::WordList& list, const ImportControl& control) {
  ImportResult result;
  const bool utf8 = table.Utf8();
  const platform::TableForm form = platform::formOf(table);
  const std::vector<QStringView> entries = SplitEntries(text, mode);

  // The work is done on a copy, so a cancel or a failure leaves the list as it was.
  engine::WordList work = list;
  // An unsorted list takes duplicates; the import stores each entry once all the same,
  // and a full list still tells a duplicate from an entry that no longer fits.
  const engine::CompareFn& compare = work.Compare();
  auto less = [&compare](std::string_view a, std::string_view b) { return compare(a, b) < 0; };
  std::set<std::string, decltype(less)> present(less);
  for (std::string_view e : work.Items()) present.emplace(e);
  // Texts repeat in any real text: each distinct one is converted and valued once.
  QHash<QStringView, Outcome> seen;
  // The new entries, none equal to another or to one listed: added in one merge at the end,
  // which gives the list one Add after another would, without an insert each.
  std::vector<std::string> fresh;

  const std::size_t total = entries.size();
  int lastPercent = -1;
  auto cancelled = [&] { return control.cancel && control.cancel->load(); };
  for (std::size_t i = 0; i < total; ++i) {
    if (control.progress) {
      const int percent = static_cast<int>(i * 100 / total);
      if (percent != lastPercent) {
        lastPercent = percent;
        control.progress(percent);
      }
    }
    if (cancelled()) {
      result.status = ImportResult::Status::Cancelled;
      return result;
    }
    const QStringView raw = entries[i];
    if (const auto it = seen.constFind(raw); it != seen.constEnd()) {
      if (*it == Outcome::NothingToStore)
        ++result.nothingToStore;
      else if (*it == Outcome::BeyondLimit)
        ++result.beyondLimit;
      else
        ++result.alreadyListed;
      continue;
    }
    const platform::TableBytes converted = entryBytes(raw.toString(), form);
    result.droppedCharacters += converted.dropped;
    const std::string trimmed =
        utf8 ? engine::TrimUtf8Text(converted.bytes) : engine::TrimText(converted.bytes);
    const std::optional<std::int16_t> value = entryValue(table, trimmed);
    if (!value && result.limitReached) {
      // The import stopped at the limit: past it, an entry is only told apart, not stored.
      seen.insert(raw, Outcome::BeyondLimit);
      ++result.beyondLimit;
      continue;
    }
    if (!value) {
      result.status = ImportResult::Status::Failed;
      try {  // the message Calc would show
        table.EvaluateText(trimmed.substr(0, trimmed.find(':')));
      } catch (const engine::EngineError& e) {
        result.error = e.what();
      }
      return result;
    }
    if (trimmed.empty() || *value == 0) {
      seen.insert(raw, Outcome::NothingToStore);
      ++result.nothingToStore;
      continue;
    }
    // Only a text too long to fit beside the widest value field is cut again, so the stored
    // line carries its own text's value.
    bool storedCut = false;
    std::string entry;
    if (trimmed.size() + kWidestValueField + 1 <= engine::kMaxText) {
      entry = engine::MakeTableWordEntry(*value, trimmed, utf8);
    } else {
      platform::StoredTableEntry stored;
      try {
        stored = platform::storedEntry(table, raw.toString());
      } catch (const engine::EngineError& e) {
        result.status = ImportResult::Status::Failed;
        result.error = e.what();
        return result;
      }
      if (stored.entry.value == 0) {
        seen.insert(raw, Outcome::NothingToStore);
        ++result.nothingToStore;
        continue;
      }
      storedCut = stored.entry.value != *value;
      entry = std::move(stored.entry.line);
    }
    if (present.count(entry) != 0) {
      seen.insert(raw, Outcome::AlreadyListed);
      ++result.alreadyListed;
      continue;
    }
    // Full: the rest is still gone through, so an entry listed already is counted as such
    // and not as one left out.
    if (work.Count() + fresh.size() >= engine::kMaxListEntries) {
      result.limitReached = true;
      seen.insert(raw, Outcome::BeyondLimit);
      ++result.beyondLimit;
      continue;
    }
    present.insert(entry);
    fresh.push_back(std::move(entry));
    seen.insert(raw, Outcome::Added);
    ++result.added;
    if (storedCut) ++result.storedCut;
  }
  if (control.progress) control.progress(100);
  if (cancelled()) {
    result.status = ImportResult::Status::Cancelled;
    return result;
  }
  if (!fresh.empty()) {
    std::vector<std::string_view> merged;
    merged.reserve(work.Count() + fresh.size());
    if (work.Sorted()) {
      std::stable_sort(fresh.begin(), fresh.end(), less);
      std::merge(work.Items().begin(), work.Items().end(), fresh.begin(), fresh.end(),
                 std::back_inserter(merged), less);
    } else {
      merged = work.Items();
      merged.insert(merged.end(), fresh.begin(), fresh.end());
    }
    work.AssignViews(merged);
  }
  list = std::move(work);
  return result;
}

ImportResult importTextFile(const std::string& path, SplitMode mode,
                            const engine::EvaluationTable& table, engine::WordList& list,
                            const ImportControl& control) {
  const ImportText read = readImportText(path);
  if (!read.error.empty()) {
    ImportResult failed;
    failed.status = ImportResult::Status::Failed;
    failed.error = read.error;
    return failed;
  }
  return importText(read.text, mode, table, list, control);
}

}  // namespace tables
