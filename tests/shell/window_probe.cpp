// The real program's start-up (shell::RunApplicationWith) as a second process for the tests
// of what happens between copies of the program and from outside it. Every message box is
// answered at once (Yes, or No with --no) and printed as "message: <text>"; once the window
// runs it prints "running". The end of its stdin closes the window as the user would; a
// close that is refused prints "still open".
// Arguments: <program dir> <settings file> [--add <text>] [--minimized] [--no]
// [--qt-settings].
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QSettings>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dialogs.h"
#include "shell/application.h"
#include "shell/main_window.h"

namespace {

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void say(const QString& line) {
  say(line.toUtf8().constData());
}

// Says when a minimized window is shown again, as a later start asks.
class RaiseWatch : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowStateChange && !window->isMinimized()) say("raised");
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  QString add;
  bool minimized = false;
  bool yes = true;
  bool qtSettings = false;  // write to Qt's own settings, as a file dialog does at its close
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--add") == 0 && i + 1 < argc) add = QString::fromUtf8(argv[++i]);
    if (std::strcmp(argv[i], "--minimized") == 0) minimized = true;
    if (std::strcmp(argv[i], "--no") == 0) yes = false;
    if (std::strcmp(argv[i], "--qt-settings") == 0) qtSettings = true;
  }
  platform::setMessageResponder([yes](const platform::MessageRequest& request) {
    say(QStringLiteral("message: ") + QString(request.text).replace(u'\n', QStringLiteral(" / ")));
    return yes;
  });
  shell::StartOptions options;
  options.programDir = argv[1];
  options.settingsPath = argv[2];
  options.whenIdle = [add, minimized, qtSettings] {
    if (qtSettings) {
      QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
      settings.setValue(QStringLiteral("probe"), 1);
      settings.sync();
    }
    shell::MainWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* main = qobject_cast<shell::MainWindow*>(w)) window = main;
    if (!window) return;
    if (!add.isEmpty()) {
      window->findChild<QComboBox*>(QStringLiteral("AlphaSource"))->setEditText(add);
      window->findChild<QPushButton*>(QStringLiteral("btnCAddWord"))->click();
    }
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window);
    QObject::connect(input, &QSocketNotifier::activated, window, [window, input] {
      char buf[64];
      if (::read(STDIN_FILENO, buf, sizeof buf) > 0) return;
      input->setEnabled(false);
      if (!window->close()) say("still open");
    });
    if (minimized) {
      window->showMinimized();
      window->installEventFilter(new RaiseWatch);
    }
    say("running");
  };
  const int status = shell::RunApplicationWith(1, argv, options);
  say("ended");
  return status;
}
