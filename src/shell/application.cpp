#include "shell/application.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/file_io.h"
#include "numoria_version.h"
#include "platform/dialogs.h"
#include "platform/file_path.h"
#include "platform/font_family.h"
#include "platform/help_service.h"
#include "platform/keyboard_rules.h"
#include "platform/lazy_icon_style.h"
#include "platform/profile_file.h"
#include "platform/program_location.h"
#include "platform/program_lock.h"
#include "platform/window_activation.h"
#include "shell/about_box.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/termination_signals.h"

namespace shell {

namespace {

QtMessageHandler qtMessageHandler = nullptr;

// Qt ends with an abort, its word "Reinstalling the application may fix this problem" and a
// core dump when no window system answers (a DISPLAY whose server is gone, as an old
// terminal session keeps it). The user is told what is wrong instead, with status 1.
void NoWindowSystemHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type == QtFatalMsg && message.contains(QLatin1StringView("platform plugin"))) {
    const char* display = std::getenv("DISPLAY");
    const std::string why = display && *display
                                ? std::string("DISPLAY ") + display + " does not answer"
                                : std::string("DISPLAY is not set");
    std::fprintf(stderr, kNoDisplayFormat, why.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (qtMessageHandler) qtMessageHandler(type, context, message);
}

}  // namespace

int RunApplication(int argc, char** argv) {
  return RunApplicationWith(argc, argv, {});
}

int RunApplicationWith(int argc, char** argv, const StartOptions& given) {
  // The program reads no command line: Qt gets the program's name only.
  int qtArgc = argc > 0 ? 1 : 0;
  qtMessageHandler = qInstallMessageHandler(NoWindowSystemHandler);
  QApplication app(qtArgc, argv);
  qInstallMessageHandler(qtMessageHandler);
  // The main window's close ends the program, even while pads or results are open.
  app.setQuitOnLastWindowClosed(false);
  platform::installHelpKey(app);          // F1 in every window
  platform::installKeyboardRules(app);    // Shift+F10; Alt letters no control takes
  platform::installOwnerActivation(app);  // a closed window's owner becomes active again
  platform::placeQtSettings();
  QApplication::setStyle(new platform::LazyIconStyle);
  QApplication::setFont(platform::interfaceFont(8));
  StartOptions options = given;
  if (options.programDir.empty()) options.programDir = platform::programDirectory();
  if (options.settingsPath.empty()) options.settingsPath = platform::settingsFilePath();

  // One copy per program directory: a later start brings the running window to the front.
  SingleInstance instance;
  if (!ClaimProgramDirectory(instance, options.programDir)) return 0;

  QPointer<AboutBox> splash = new AboutBox;
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();

  platform::setApplicationTitle(QString::fromLatin1(numoria::kName));
  platform::HelpService::Instance().SetHelpFile(platform::helpFilePath(options.programDir));

  if (options.beforeWindow) options.beforeWindow();
  MainWindow mainWindow(options.programDir, options.settingsPath);

  if (splash) {  // a click may have closed it already
    splash->hide();
    delete splash;
  }

  QObject::connect(&mainWindow, &MainWindow::closed, &app, &QCoreApplication::quit);
  ConnectEndings(instance, mainWindow);
  mainWindow.show();
  if (options.whenIdle) QTimer::singleShot(0, &app, options.whenIdle);
  const int status = app.exec();
  DisplayLossSave::clear();
  return status;
}

namespace {

// A hard-linked file's save was cut short: it may be half written, and its backup is the
// way back. A later whole save of the file removes the backup, and with it this word.
void SayInterruptedRewrite(const engine::InterruptedRewrite& cut) {
  const QString file = platform::FilePath::fromBytes(cut.file).displayName();
  const QString text = file + QStringLiteral(" may be half written: a save of it was cut short. ") +
                       QStringLiteral("Its contents from before that save are in ") +
                       platform::FilePath::fromBytes(cut.backup).displayName() +
                       QStringLiteral(" beside it; rename that file to ") + file +
                       QStringLiteral(" to go back to them.");
  std::fprintf(stderr, "numoria: %s\n", qPrintable(text));
  platform::showMessage(nullptr, platform::MsgKind::Warning, QString::fromLatin1(numoria::kName),
                        text, true);
}

}  // namespace

bool ClaimProgramDirectory(SingleInstance& instance, const std::string& programDir) {
  const platform::FilePath dir = platform::FilePath::fromBytes(programDir);
  if (!instance.acquire(dir)) {
    SingleInstance::notifyRunning(dir);
    const QString text = QString::fromLatin1(platform::alreadyRunningMessage());
    std::fprintf(stderr, "numoria: %s\n", qPrintable(text));
    platform::showMessage(nullptr, platform::MsgKind::Information,
                          QString::fromLatin1(numoria::kName), text, false);
    return false;
  }
  // Temporaries a kill during a save left; the lock says no other copy is writing now.
  if (instance.holdsLock()) {
    std::vector<engine::InterruptedRewrite> interrupted;
    engine::RemoveLeftoverTemporaries(programDir, &interrupted);
    for (const engine::InterruptedRewrite& cut : interrupted) SayInterruptedRewrite(cut);
  }
  return true;
}

void ConnectEndings(SingleInstance& instance, MainWindow& window) {
  QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
    window.showNormal();
    window.raise();
    window.activateWindow();
  });
  if (TerminationSignals* endings = TerminationSignals::install())
    QObject::connect(endings, &TerminationSignals::terminationRequested, &window,
                     [&window](int) { window.closeQuietly(); });
  DisplayLossSave::install();
  DisplayLossSave::set([&window] { window.saveWordListWithoutWindow(); });
}

}  // namespace shell
