/*
 * While it lives, replies to message, input and file dialogs from queues filled beforehand, and
 * records each request before answering it.
 */
#include "platform/dialog_script.h"

namespace platform {

// The responders hold this, so the object must not move or be copied while they are installed.
DialogScript::DialogScript() : beepsAtStart_(BeepCount()) {
  SetMessageResponder([this](const MessageRequest& request) {
    messages.push_back(request);
    // Other kinds use up no answer: with false queued, a Warning and then a Confirm leaves false
    // for the Confirm.
    if (request.kind != MsgKind::Confirm) return true;
    if (confirmAnswers.empty()) return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
  });
  SetInputResponder([this](const QString& caption, const QString& prompt,
                           const QString& initial) -> std::optional<QString> {
    inputs.push_back(InputCall{caption, prompt, initial});
    // An empty queue acts as Cancel.
    if (inputAnswers.empty()) return std::nullopt;
    std::optional<QString> answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
  });
  SetFileResponder([this](const FileDialogRequest& request) -> std::optional<QString> {
    files.push_back(request);
    if (fileAnswers.empty()) return std::nullopt;
    std::optional<QString> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  });
}

DialogScript::~DialogScript() {
  // Empties the slots; responders set earlier are not restored.
  SetMessageResponder({});
  SetInputResponder({});
  SetFileResponder({});
}

QStringList DialogScript::Texts() const {
  QStringList texts;
  for (const MessageRequest& request : messages) texts << request.text;
  return texts;
}

}  // namespace platform
