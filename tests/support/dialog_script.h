// For tests: answers every message box, input box and file dialog from queued answers and
// records what was asked, so a test states the answers first and asserts on the questions.
// Installs itself for its lifetime; the real dialogs come back when it goes.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "platform/dialogs.h"

namespace testing_support {

class DialogScript {
 public:
  DialogScript();
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // Answers, used in order; when a queue runs dry: No, Cancel, Cancel.
  std::deque<bool> confirmAnswers;
  std::deque<std::optional<QString>> inputAnswers;
  std::deque<std::optional<QString>> fileAnswers;
  // Yes/No/Cancel questions; when it runs dry: Cancel.
  std::deque<platform::Choice> choiceAnswers;

  struct InputCall {
    QString caption;
    QString prompt;
    QString initial;
  };
  std::vector<platform::MessageRequest> messages;  // every box, in order (Confirm included)
  std::vector<InputCall> inputs;
  std::vector<platform::FileDialogRequest> files;

  int Beeps() const { return platform::beepCount() - beepsAtStart_; }  // since the script began
  QStringList Texts() const;                                           // the texts of messages
  bool Saw(const QString& text) const { return Texts().contains(text); }

 private:
  int beepsAtStart_;
};

}  // namespace testing_support
