#include "reports/report_commands.h"

#include <QApplication>
#include <QCursor>
#include <optional>

#include "engine/errors.h"
#include "engine/text.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/latin1.h"
#include "reports/inquiry.h"
#include "reports/results_window.h"

namespace reports {

namespace {

// The normal pointer over the message box, whatever the busy state has set.
class ArrowCursorScope {
 public:
  ArrowCursorScope() { QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }
  ~ArrowCursorScope() { QApplication::restoreOverrideCursor(); }
  ArrowCursorScope(const ArrowCursorScope&) = delete;
  ArrowCursorScope& operator=(const ArrowCursorScope&) = delete;
};

}  // namespace

ReportCommands::ReportCommands(host::Host& host) : host_(host) {}

void ReportCommands::sbRAllWordsClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  host::BusyScope busy(host_);
  procGenReport("", "", "");
}

namespace {

// The prompt comes before the busy state, which is entered even when it is cancelled.
std::optional<std::string> Prompt(host::Host& host, const char* caption, const char* initial) {
  std::optional<QString> answer =
      platform::InputQuery(host.ParentWindow(), caption, "", initial, 255);
  if (!answer) return std::nullopt;
  return engine::Cut(platform::FromQt(*answer));
}

}  // namespace

void ReportCommands::sbRSelectValueClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  std::optional<std::string> answer = Prompt(host_, "Enter Value or Value Range as X-Y", "Value");
  host::BusyScope busy(host_);
  if (answer) procGenReport(*answer, "", "");
}

void ReportCommands::sbRSelectWordClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  std::optional<std::string> answer = Prompt(host_, "Enter Word or first letters", "Word");
  host::BusyScope busy(host_);
  if (answer) procGenReport("", *answer, "");
}

void ReportCommands::btnRDescClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  std::optional<std::string> answer = Prompt(host_, "Enter Description letters", "Description");
  host::BusyScope busy(host_);
  if (answer) procGenReport("", "", *answer);
}

void ReportCommands::procGenReport(const std::string& valueText, const std::string& wordText,
                                   const std::string& descText) {
  using Status = InquiryResult::Status;
  // Words added since the last save must reach the file the inquiry reads.
  if (!host_.SaveWordListIfPresent()) return;

  platform::FileListBox* list = host_.ReportTableList();
  if (!list) return;
  std::vector<std::string> items;
  for (int row : list->SelectedRows()) items.push_back(list->ItemName(row));
  if (items.empty()) return;
  const std::string dir = list->Directory().empty() ? host_.ProgramDir() : list->Directory();

  InquiryResult result;
  try {
    Inquiry inquiry(host_.Workspace().wordList.Compare(),
                    [this](double percent) { host_.ProcUpdateMeter(percent); });
    result = inquiry.Run(dir, items, engine::Cut(valueText), engine::Cut(wordText),
                         engine::Cut(descText));
  } catch (const engine::EngineError& e) {
    platform::ShowAppError(platform::ToQt(e.what()));
    return;
  }

  switch (result.status) {
    case Status::NoMatches:
      return;
    case Status::CannotOpen:
      platform::ShowAppError(platform::PathToQt(engine::CannotOpenMessage(result.failedFile)));
      return;
    case Status::CapacityExceeded: {
      ArrowCursorScope arrow;
      platform::ShowMessage(host_.ParentWindow(), platform::MsgKind::Error, "Error",
                            "Capacity exceeded, try another selection!", /*beep=*/true);
      return;
    }
    case Status::Shown:
      break;
  }

  auto* grid = new TfrmGrid(host_, host_.ParentWindow());
  grid->setWindowTitle(platform::ToQt(result.caption));
  grid->SetRows(std::move(result.rows));
  grid->show();
  platform::Beep();
}

}  // namespace reports
