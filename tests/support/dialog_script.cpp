/*
 * Steers the platform's message, choice, input and file dialogs to handlers that first record the
 * request and then take the next answer off the matching queue. The constructor puts the handlers
 * in place and the destructor replaces them with empty ones. Tests fill the queues and read the
 * records directly, as public fields.
 */
#include "support/dialog_script.h"

namespace testing_support {

using namespace platform;  // the seams this script fills

namespace {
// A queued nullopt and an empty queue give the same result, so a test can place a cancel between
// two real answers.
std::optional<QString> Take(std::deque<std::optional<QString>>& answers) {
  if (answers.empty()) return std::nullopt;
  std::optional<QString> answer;
  answer.swap(answers.front());
  answers.pop_front();
  return answer;
}
}  // namespace

DialogScript::DialogScript() : beepsAtStart_(beepCount()) {
  setMessageResponder([this](const MessageRequest& request) {
    messages.push_back(request);
    // Other kinds of box return true and use up no queued answer.
    if (request.kind != MsgKind::Confirm) return true;
    if (confirmAnswers.empty()) return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
  });
  setChoiceResponder([this](const MessageRequest& request) {
    messages.push_back(request);
    if (choiceAnswers.empty()) return Choice::Cancel;
    const Choice answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
  });
  setInputResponder([this](const QString& caption, const QString& prompt,
                           const QString& initial) -> std::optional<QString> {
    inputs.push_back(InputCall{caption, prompt, initial});
    return Take(inputAnswers);
  });
  setFileResponder([this](const FileDialogRequest& request) -> std::optional<QString> {
    files.push_back(request);
    return Take(fileAnswers);
  });
}

// The handlers hold a pointer to this object, so they must not outlast its queues.
DialogScript::~DialogScript() {
  setMessageResponder({});
  setChoiceResponder({});
  setInputResponder({});
  setFileResponder({});
}

QStringList DialogScript::Texts() const {
  QStringList texts;
  for (const MessageRequest& request : messages) texts << request.text;
  return texts;
}

}  // namespace testing_support
