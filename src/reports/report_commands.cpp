/*
 * Runs the report commands: each takes the command guard, asks for its one criterion if it has
 * one, enters the busy state and calls runInquiry with the other criteria left empty. A cancelled
 * prompt ends the command without an inquiry. runInquiry first has the word list saved, then reads
 * the selected tables through an Inquiry, and either reports why there is nothing to show or hands
 * the rows to a new ResultsWindow. Word and description texts travel as SearchText, which holds
 * the same answer in the bytes of each kind of table.
 */
#include "reports/report_commands.h"

#include <algorithm>
#include <optional>

#include "engine/errors.h"
#include "engine/text.h"
#include "platform/dialogs.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "platform/override_cursor.h"
#include "platform/script_conversion.h"
#include "reports/inquiry.h"
#include "reports/results_window.h"

namespace reports {

ReportCommands::ReportCommands(host::Host& host) : host_(host) {}

void ReportCommands::allWords() {
  host::CommandScope guard(host_);
  if (!guard) return;
  host::BusyScope busy(host_);
  runInquiry("", {}, {});
}

namespace {

// The prompt comes before the busy state, which is entered even when it is cancelled.
std::optional<QString> PromptText(host::Host& host, const char* caption, const char* initial) {
  return platform::inputQuery(host.parentWindow(), QString::fromLatin1(caption), QString(),
                              QString::fromLatin1(initial), 255);
}

std::optional<std::string> Prompt(host::Host& host, const char* caption, const char* initial) {
  std::optional<QString> answer = PromptText(host, caption, initial);
  if (!answer) return std::nullopt;
  return engine::Cut(platform::fromQt(*answer));
}

// Letters or a description as typed, in the bytes of each kind of word list, through the
// conversion the entry box uses.
std::optional<SearchText> PromptSearch(host::Host& host, const char* caption, const char* initial) {
  std::optional<QString> answer = PromptText(host, caption, initial);
  if (!answer) return std::nullopt;
  SearchText search;
  // One character above U+00FF is enough: "é" (U+00E9) leaves script false, while a Hebrew alef
  // (U+05D0) sets it.
  search.script =
      std::any_of(answer->cbegin(), answer->cend(), [](QChar c) { return c > u'\xFF'; });
  // Text that fits Latin-1 is taken as it is; only script has to go through the conversion to
  // reach the 8-bit form.
  search.eightBit = search.script ? platform::toTableBytes(*answer, platform::kEightBitForm).bytes
                                  : engine::Cut(platform::fromQt(*answer));
  search.utf8 = platform::toTableBytes(*answer, platform::kUtf8LettersForm).bytes;
  // Left unset for Latin-1 text, so a search without script carries just the two forms above.
  if (search.script)
    search.utf8Spelled = platform::toTableBytes(*answer, platform::kUtf8SpelledForm).bytes;
  return search;
}

}  // namespace

void ReportCommands::byValue() {
  host::CommandScope guard(host_);
  if (!guard) return;
  std::optional<std::string> answer = Prompt(host_, "Enter Value or Value Range as X-Y", "Value");
  // A bound that would wrap to another value selects other words than asked for.
  if (answer && !ValueBoundsInRange(*answer)) {
    // Example: "40000" keeps its low 16 bits and would become -25536. The return comes before
    // BusyScope, so a refused value never enters the busy state.
    platform::showAppError(QString::fromLatin1(kValueOutOfRange));
    return;
  }
  host::BusyScope busy(host_);
  if (answer) runInquiry(*answer, {}, {});
}

void ReportCommands::byWord() {
  host::CommandScope guard(host_);
  if (!guard) return;
  std::optional<SearchText> answer = PromptSearch(host_, "Enter Word or first letters", "Word");
  host::BusyScope busy(host_);
  if (answer) runInquiry("", *answer, {});
}

void ReportCommands::byDescription() {
  host::CommandScope guard(host_);
  if (!guard) return;
  std::optional<SearchText> answer =
      PromptSearch(host_, "Enter Description letters", "Description");
  host::BusyScope busy(host_);
  if (answer) runInquiry("", {}, *answer);
}

// Takes no guard itself and relies on its caller to hold one. A failed save or an empty selection
// ends it quietly, before any table is read.
void ReportCommands::runInquiry(const std::string& valueText, const SearchText& wordText,
                                const SearchText& descText) {
  using Status = InquiryResult::Status;
  // Words added since the last save must reach the file the inquiry reads.
  if (!host_.saveWordListIfPresent()) return;

  const std::vector<std::string> items = host_.selectedReportTables();
  if (items.empty()) return;
  const std::string dir = host_.programDir();

  InquiryResult result;
  try {
    // The callback captures this, which is fine because the inquiry lives only inside the try
    // block.
    Inquiry inquiry(host_.workspace().wordList.Compare(),
                    [this](double percent) { host_.reportProgress(percent); });
    result = inquiry.Run(dir, items, engine::Cut(valueText), wordText, descText);
  } catch (const engine::EngineError& e) {
    platform::showAppError(platform::toQt(e.what()));
    return;
  }

  switch (result.status) {
    // No message and no window: an inquiry without matches ends silently here.
    case Status::NoMatches:
      return;
    case Status::CannotOpen:
      platform::showAppError(
          platform::fileMessageText(engine::CannotOpenMessage(result.failedFile)));
      return;
    case Status::CapacityExceeded: {
      // The commands above still hold their BusyScope at this point. The arrow lasts until the end
      // of this block, so it covers the message.
      platform::OverrideCursor arrow(Qt::ArrowCursor);
      platform::showMessage(host_.parentWindow(), platform::MsgKind::Error, QStringLiteral("Error"),
                            QStringLiteral("Capacity exceeded, try another selection!"),
                            /*withBeep=*/true);
      return;
    }
    case Status::Shown:
      break;
  }

  // No pointer is kept: the window belongs to the main window and deletes itself on closing, so
  // several results can be open at once.
  auto* grid = new ResultsWindow(host_, host_.parentWindow());
  grid->setWindowTitle(platform::fromTableBytes(result.caption, result.captionUtf8));
  // The rows are moved out, so result.rows must not be read after this line.
  grid->setRows(std::move(result.rows));
  grid->show();
  platform::beep();
}

}  // namespace reports
