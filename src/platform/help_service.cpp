#include "platform/help_service.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>

#include "platform/dialogs.h"

namespace platform {

namespace {

constexpr const char* kHelpProperty = "helpContext";

int NumberOf(const QObject* object) {
  const QVariant value = object->property(kHelpProperty);
  return value.isValid() ? value.toInt() : 0;
}

void ShowNumber(int number) {
  if (number > 0)
    HelpService::Instance().ShowTopic(number);
  else
    HelpService::Instance().ShowContents();
}

// An open menu holds the keyboard, so the window's F1 shortcut never sees the key there.
class MenuHelpFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    int number = menu->activeAction() ? HelpContextOf(menu->activeAction()) : 0;
    if (number == 0) number = HelpContextOf(menu);
    ShowNumber(number);
    return true;
  }
};

QTextBrowser* HelpWindow() {
  static QPointer<QTextBrowser> window;
  if (!window) {
    window = new QTextBrowser();
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setOpenExternalLinks(true);
    window->resize(560, 480);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
  }
  return window;
}

}  // namespace

void SetHelpContext(QWidget* widget, int number) {
  widget->setProperty(kHelpProperty, number);
}

int HelpContextOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (const int number = NumberOf(widget)) return number;
  return 0;
}

void SetHelpContext(QAction* action, int number) {
  action->setProperty(kHelpProperty, number);
}

int HelpContextOf(const QAction* action) {
  return action ? NumberOf(action) : 0;
}

void InstallHelpKey(QWidget* window) {
  static QPointer<MenuHelpFilter> menuFilter;  // dies with the application
  if (!menuFilter) {
    menuFilter = new MenuHelpFilter(qApp);
    qApp->installEventFilter(menuFilter);
  }
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
  shortcut->setObjectName(QStringLiteral("HelpKey"));
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window,
                   [] { ShowNumber(HelpContextOf(QApplication::focusWidget())); });
}

HelpService& HelpService::Instance() {
  static HelpService service;
  return service;
}

void HelpService::SetHelpFile(const QString& path) {
  file_ = path;
}

bool HelpService::ShowContents() {
  return Show(QStringLiteral("contents"));
}

bool HelpService::ShowTopic(int number) {
  return Show(QStringLiteral("topic-") + QString::number(number));
}

bool HelpService::Show(const QString& anchor) {
  QFile file(file_);
  if (file_.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    ShowMessage(QApplication::activeWindow(), MsgKind::Warning, ApplicationTitle(),
                QStringLiteral("Cannot open help file %1").arg(file_), false);
    return false;
  }
  const QByteArray bytes = file.readAll();
  // The document's declaration (or UTF-8) decides; bytes that do not decode are Latin-1.
  QStringDecoder decoder(
      QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Latin1));
  QString html = decoder(bytes);
  if (decoder.hasError()) html = QString::fromLatin1(bytes);

  QTextBrowser* window = HelpWindow();
  window->setWindowTitle(ApplicationTitle() + QStringLiteral(" Help"));
  window->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  window->setHtml(html);
  window->show();
  window->raise();
  window->activateWindow();
  window->scrollToAnchor(anchor);
  return true;
}

}  // namespace platform
