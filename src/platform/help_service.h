// Help: opens the help file (an HTML document beside the executable) at its contents or
// at the topic of a help number. Widgets carry their number in the "helpContext" property.
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace platform {

void SetHelpContext(QWidget* widget, int number);
// The number of the widget or of its nearest parent that has one; 0 if none.
int HelpContextOf(const QWidget* widget);
// Menu entries carry their number the same way; 0 if none.
void SetHelpContext(QAction* action, int number);
int HelpContextOf(const QAction* action);

// F1 on window shows the topic of the focused widget (contents when it has no number). F1 in
// an open menu shows the topic of its highlighted entry, else of the menu.
void InstallHelpKey(QWidget* window);

class HelpService {
 public:
  static HelpService& Instance();

  void SetHelpFile(const QString& path);
  const QString& HelpFile() const { return file_; }
  // Both show the help window; a missing file gives a message naming it. False then.
  bool ShowContents();
  bool ShowTopic(int number);  // anchor "topic-<number>"

 private:
  bool Show(const QString& anchor);
  QString file_;
};

}  // namespace platform
