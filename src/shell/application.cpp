#include "shell/application.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPointer>
#include <QTimer>

#include "numoria_version.h"
#include "platform/dialogs.h"
#include "platform/help_service.h"
#include "platform/lazy_icon_style.h"
#include "platform/profile_file.h"
#include "platform/program_location.h"
#include "shell/about_box.h"
#include "shell/main_window.h"

namespace shell {

int RunApplication(int argc, char** argv) {
  return RunApplicationWith(argc, argv, {});
}

int RunApplicationWith(int argc, char** argv, const StartOptions& given) {
  // The program reads no command line: Qt gets the program's name only.
  int qtArgc = argc > 0 ? 1 : 0;
  QApplication app(qtArgc, argv);
  // The main window's close ends the program, even while pads or results are open.
  app.setQuitOnLastWindowClosed(false);
  platform::installHelpKey(app);  // F1 in every window
  QApplication::setStyle(new platform::LazyIconStyle);
  QApplication::setFont(
      QFont(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, 8));
  // Both need the application object.
  StartOptions options = given;
  if (options.programDir.empty()) options.programDir = platform::ProgramDirectory();
  if (options.settingsPath.empty()) options.settingsPath = platform::SettingsFilePath();

  QPointer<AboutBox> splash = new AboutBox;
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();

  platform::SetApplicationTitle(QString::fromLatin1(numoria::kName));
  platform::HelpService::Instance().SetHelpFile(platform::HelpFilePath(options.programDir));

  MainWindow mainWindow(options.programDir, options.settingsPath);

  if (splash) {  // a click may have closed it already
    splash->hide();
    delete splash;
  }

  QObject::connect(&mainWindow, &MainWindow::closed, &app, &QCoreApplication::quit);
  mainWindow.show();
  if (options.whenIdle) QTimer::singleShot(0, &app, options.whenIdle);
  return app.exec();
}

}  // namespace shell
