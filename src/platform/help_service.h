// Help: opens the help file (an HTML document beside the executable) at its contents or
// at the topic of a help number. Widgets carry their number in the "helpContext" property.
// The help window shows one topic per page, with Back, Forward and Contents buttons.
#pragma once

#include <QString>

#include "platform/file_path.h"

class QAction;
class QApplication;
class QWidget;

namespace platform {

void setHelpContext(QWidget* widget, int number);
// The number of the widget or of its nearest parent that has one; 0 if none.
int helpContextOf(const QWidget* widget);
// Menu entries carry their number the same way; 0 if none.
void setHelpContext(QAction* action, int number);
int helpContextOf(const QAction* action);

// F1 in every window of the application, through one event filter: it shows the topic of the
// focused widget or its nearest numbered parent, else of the active window, else the
// contents. In an open menu it shows the topic of the highlighted entry, else of the menu.
// Installing it again does nothing.
void installHelpKey(QApplication& app);
// The number F1 would show now (0: the contents).
int currentHelpContext();
// Kept for the windows that call it: installs the application-wide key; window is not needed.
void installHelpKey(QWidget* window);

class HelpService {
 public:
  static HelpService& Instance();

  void SetHelpFile(FilePath path);
  const FilePath& HelpFile() const { return file_; }
  // Both show the help window; a missing file gives a message naming it. False then.
  // A number without a topic in the file shows the contents.
  bool ShowContents();
  bool ShowTopic(int number);  // the page of anchor "topic-<number>"

 private:
  bool Show(const QString& anchor);
  FilePath file_;
};

}  // namespace platform
