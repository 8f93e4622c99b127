// The list editor: one modal text window for tables, word lists, saved reports and pads.
// It holds at most kEditorCapacity bytes, whether loaded or typed.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QPlainTextEdit;
class QMenuBar;

namespace tables {

inline constexpr std::size_t kEditorCapacity = 32758;
// Shown (after a beep, caption "Error") when a file or an edit does not fit.
inline constexpr const char* kCapacityExceeded = "Capacity exceeded.  Use an external editor.";

class TfrmEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmEdit(QWidget* parent = nullptr);

  enum class LoadStatus { Ok, TooLarge, Missing, Unreadable };
  // The file's bytes as text (CR LF, lone CR and lone LF each one line break).
  // The changed flag is cleared. On failure the text is left as it was.
  LoadStatus LoadFile(const std::string& path);
  // The same for bytes not yet on disk: Ok or TooLarge.
  LoadStatus LoadBytes(const std::string& bytes);
  // One line per entry; clears the changed flag.
  void SetLines(const std::vector<std::string>& lines);
  // The text as lines, one per line break, however the window wraps them; a line break at
  // the very end opens no further line (as when the file is read as lines).
  std::vector<std::string> Lines() const;
  // The whole text as bytes, lines separated by CR LF, no line end added after the last.
  std::string TextBytes() const;
  // Size of TextBytes() without building it.
  std::size_t ByteCount() const;
  // True when the user edited the text since it was last loaded.
  bool Changed() const { return changed_; }
  void SetReadOnly(bool readOnly);

  // Sets the caption, shows the window modally (platform::RunModal) until it is closed.
  void ShowModalWithCaption(const QString& caption);

  QPlainTextEdit* memEdit = nullptr;

 public slots:
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void SelectAll1Click();
  void Exit1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static constexpr int kOuterWidth = 327;
  static constexpr int kOuterHeight = 384;
  void SetText(const QString& text);
  void EnsureFont();

  bool changed_ = false;
  bool loading_ = false;
  bool placed_ = false;
  bool fontSet_ = false;
};

}  // namespace tables
