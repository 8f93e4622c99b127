// The four inquiry commands of the main window's report panel.
#pragma once

#include <string>

#include "host/host.h"
#include "reports/inquiry.h"

namespace reports {

class ReportCommands {
 public:
  explicit ReportCommands(host::Host& host);

  // User commands (each takes the command guard).
  void allWords();
  void byValue();
  void byWord();
  void byDescription();

  // Runs one inquiry over the selected tables and opens a results window when it matched.
  void runInquiry(const std::string& valueText, const SearchText& wordText,
                  const SearchText& descText);

 private:
  host::Host& host_;
};

}  // namespace reports
