#include "platform/help_service.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/file_io.h"
#include "platform/dialogs.h"

namespace platform {

namespace {

constexpr const char* kHelpProperty = "helpContext";

// The file's URL from its bytes, percent-encoded, so a link relative to it leads beside it
// whatever the folder's encoding.
QUrl FileUrl(const FilePath& file) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file.toStd(), error);
  const QByteArray path = QByteArray::fromStdString(error ? file.bytes() : absolute.string());
  return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}
const QString kContents = QStringLiteral("contents");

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

int MenuContext(const QMenu* menu) {
  const int number = menu->activeAction() ? helpContextOf(menu->activeAction()) : 0;
  return number ? number : helpContextOf(menu);
}

// One filter for the whole application: every window gets F1 without setting it up, modal
// dialogs and open menus (which hold the keyboard) included.
class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window system's window sees the key first and hands it to the widget; act once.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    if (key->isAutoRepeat()) return true;
    // The key goes to the focused widget; the widget that has it is the one to ask.
    int number = 0;
    if (auto* menu = qobject_cast<QMenu*>(watched))
      number = MenuContext(menu);
    else
      number = helpContextOf(static_cast<QWidget*>(watched));
    if (number == 0) number = currentHelpContext();
    ShowNumber(number);
    return true;
  }
};

// The help file cut into pages: the contents (everything before the first topic) and one page
// per topic, from its heading to the next topic's heading.
QHash<QString, QString> SplitPages(const QString& html) {
  static const QRegularExpression topicStart(
      QStringLiteral(R"re(<h[1-6][^>]*>\s*<a\s+name\s*=\s*"(topic-\d+)")re"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression bodyOpen(QStringLiteral("<body[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression trailingRule(QStringLiteral(R"((\s*<hr\s*/?>\s*)+$)"),
                                               QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch body = bodyOpen.match(html);
  const qsizetype bodyStart = body.hasMatch() ? body.capturedEnd() : 0;
  qsizetype bodyEnd = html.lastIndexOf(QStringLiteral("</body"), -1, Qt::CaseInsensitive);
  if (bodyEnd < bodyStart) bodyEnd = html.size();

  struct Start {
    QString anchor;
    qsizetype at;
  };
  std::vector<Start> starts;
  for (auto it = topicStart.globalMatch(html, bodyStart); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.capturedStart() < bodyEnd) starts.push_back({m.captured(1), m.capturedStart()});
  }

  QHash<QString, QString> pages;
  auto add = [&](const QString& anchor, qsizetype from, qsizetype to) {
    QString part = html.mid(from, to - from);
    part.remove(trailingRule);
    if (!pages.contains(anchor))
      pages.insert(anchor,
                   QStringLiteral("<html><body>") + part + QStringLiteral("</body></html>"));
  };
  add(kContents, bodyStart, starts.empty() ? bodyEnd : starts.front().at);
  for (std::size_t i = 0; i < starts.size(); ++i)
    add(starts[i].anchor, starts[i].at, i + 1 < starts.size() ? starts[i + 1].at : bodyEnd);
  return pages;
}

class HelpWindow : public QWidget {
 public:
  HelpWindow() {
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    createWidgets();
    resize(560, 480);

    connect(ui_.backButton, &QPushButton::clicked, this, [this] { step(-1); });
    connect(ui_.forwardButton, &QPushButton::clicked, this, [this] { step(+1); });
    connect(ui_.contentsButton, &QPushButton::clicked, this, [this] { go(kContents); });
    connect(ui_.text, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    updateButtons();
  }

  void setDocument(QHash<QString, QString> pages, const QUrl& base) {
    pages_ = std::move(pages);
    ui_.text->document()->setBaseUrl(base);
  }

  // A new page in the history; the pages after the current one are dropped, as a browser does.
  void go(const QString& anchor) {
    const QString page = pages_.contains(anchor) ? anchor : kContents;
    if (current_ < 0 || history_[static_cast<std::size_t>(current_)] != page) {
      history_.resize(static_cast<std::size_t>(current_) + 1);
      history_.push_back(page);
      current_ = static_cast<int>(history_.size()) - 1;
    }
    showCurrentPage();
  }

 private:
  struct Widgets {
    QPushButton* backButton = nullptr;
    QPushButton* forwardButton = nullptr;
    QPushButton* contentsButton = nullptr;
    QTextBrowser* text = nullptr;
  };

  // The three buttons in a row above the topic.
  void createWidgets() {
    auto* buttons = new QHBoxLayout;
    ui_.backButton = addButton(buttons, QStringLiteral("btnBack"), QStringLiteral("&Back"));
    ui_.forwardButton =
        addButton(buttons, QStringLiteral("btnForward"), QStringLiteral("&Forward"));
    ui_.contentsButton =
        addButton(buttons, QStringLiteral("btnContents"), QStringLiteral("&Contents"));
    buttons->addStretch();
    ui_.text = new QTextBrowser(this);
    ui_.text->setObjectName(QStringLiteral("HelpText"));
    ui_.text->setAccessibleName(QStringLiteral("Help topic"));
    ui_.text->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(ui_.text);
  }

  static QPushButton* addButton(QHBoxLayout* row, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
  }

  void step(int by) {
    const int next = current_ + by;
    if (next < 0 || next >= static_cast<int>(history_.size())) return;
    current_ = next;
    showCurrentPage();
  }

  void followLink(const QUrl& url) {
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
      go(url.fragment());
      return;
    }
    QDesktopServices::openUrl(ui_.text->document()->baseUrl().resolved(url));
  }

  void showCurrentPage() {
    ui_.text->setHtml(pages_.value(history_[static_cast<std::size_t>(current_)]));
    ui_.text->moveCursor(QTextCursor::Start);
    ui_.text->ensureCursorVisible();
    updateButtons();
  }

  void updateButtons() {
    ui_.backButton->setEnabled(current_ > 0);
    ui_.forwardButton->setEnabled(current_ + 1 < static_cast<int>(history_.size()));
  }

  Widgets ui_;
  QHash<QString, QString> pages_;
  std::vector<QString> history_;
  int current_ = -1;
};

HelpWindow* TheHelpWindow() {
  static QPointer<HelpWindow> window;
  if (!window) {
    window = new HelpWindow();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
  }
  return window;
}

}  // namespace

void setHelpContext(QWidget* widget, int number) {
  widget->setProperty(kHelpProperty, number);
}

int helpContextOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (const int number = NumberOf(widget)) return number;
  return 0;
}

void setHelpContext(QAction* action, int number) {
  action->setProperty(kHelpProperty, number);
}

int helpContextOf(const QAction* action) {
  return action ? NumberOf(action) : 0;
}

void installHelpKey(QApplication& app) {
  static QPointer<HelpKeyFilter> filter;  // dies with the application
  if (filter) return;
  filter = new HelpKeyFilter(&app);
  app.installEventFilter(filter);
}

int currentHelpContext() {
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
    return MenuContext(menu);
  if (const int number = helpContextOf(QApplication::focusWidget())) return number;
  return helpContextOf(QApplication::activeWindow());
}

void installHelpKey(QWidget* /*window*/) {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) installHelpKey(*app);
}

HelpService& HelpService::Instance() {
  static HelpService service;
  return service;
}

void HelpService::SetHelpFile(FilePath path) {
  file_ = std::move(path);
}

bool HelpService::ShowContents() {
  return Show(kContents);
}

bool HelpService::ShowTopic(int number) {
  return Show(QStringLiteral("topic-") + QString::number(number));
}

bool HelpService::Show(const QString& anchor) {
  // By the file's bytes: a folder named in Latin-1 holds the help as any other.
  const std::optional<std::string> read =
      file_.isEmpty() ? std::nullopt : engine::ReadFileBytes(file_.bytes());
  if (!read) {
    showMessage(QApplication::activeWindow(), MsgKind::Warning, applicationTitle(),
                QStringLiteral("Cannot open help file %1").arg(file_.displayName()), false);
    return false;
  }
  const QByteArray bytes = QByteArray::fromStdString(*read);
  // The document's declaration (or UTF-8) decides; bytes that do not decode are Latin-1.
  QStringDecoder decoder(
      QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Latin1));
  QString html = decoder(bytes);
  if (decoder.hasError()) html = QString::fromLatin1(bytes);

  HelpWindow* window = TheHelpWindow();
  window->setWindowTitle(applicationTitle() + QStringLiteral(" Help"));
  // Read again at every call, so the pages are those of the file as it is now.
  window->setDocument(SplitPages(html), FileUrl(file_));
  window->go(anchor);
  window->show();
  // Asked for from a modal dialog (the list editor, a prompt): the dialog would block the
  // help until it closes. Its transient child is not blocked; asked for from anywhere else,
  // the help belongs to no window.
  QWidget* modal = QApplication::activeModalWidget();
  window->windowHandle()->setTransientParent(
      modal && modal != window ? modal->window()->windowHandle() : nullptr);
  window->raise();
  window->activateWindow();
  return true;
}

}  // namespace platform
