// Help: opens the help file (an HTML document beside the executable) at its contents or
// at the topic of a help number. Widgets carry their number in the "helpContext" property.
#pragma once

#include <QString>

class QWidget;

namespace platform {

void SetHelpContext(QWidget* widget, int number);
// The number of the widget or of its nearest parent that has one; 0 if none.
int HelpContextOf(const QWidget* widget);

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
