// The main window frmNumoria: the entry panel, the active-table and report panels, the
// status line; its menus, styles, busy state and command guard. Every command handler
// forwards to the object that owns the command.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <memory>
#include <string>

#include "engine/workspace.h"
#include "host/host.h"
#include "shell/calc_commands.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
namespace tables {
class TableCommands;
class TfrmNew;
}  // namespace tables
namespace reports {
class ReportCommands;
}

namespace shell {

class TGauge95;
class TShape;
class TBrace;

// Client sizes (below the menu bar) of the two styles; the frame adds its own.
inline constexpr int kClientWidth = 466;
inline constexpr int kExtendedClientHeight = 244;
inline constexpr int kSmallClientHeight = 76;

class TfrmNumoria : public QMainWindow, public host::Host, private CalcView {
  Q_OBJECT
 public:
  // Runs the start-up steps: settings, lists, options, the last table, idle state.
  TfrmNumoria(const std::string& programDir, const std::string& settingsPath,
              QWidget* parent = nullptr);
  ~TfrmNumoria() override;

  // The windows made after this one that live until the end: frmRpt, frmEdit, frmNew.
  void CreateWindows();

  // host::Host
  engine::Workspace& Workspace() override { return workspace_; }
  std::string ProgramDir() const override { return programDir_; }
  QWidget* ParentWindow() override { return this; }
  void ProcDisable() override;
  void ProcEnable() override;
  void ProcUpdateMeter(double percent) override;
  bool BeginCommand() override;
  void EndCommand() override;
  engine::LoadResult ProcLoadEvalTable() override;
  bool SaveWordListIfPresent() override;
  std::string EntryText() const override;
  void SetEntryText(const std::string& text) override;
  void RunCalc() override { btnCCalculateClick(); }
  platform::FileListBox* ActiveTableList() override { return flbTSelectActiveTable; }
  platform::FileListBox* ReportTableList() override { return flbRSelectedTables; }
  tables::TfrmEdit* ListEditor() override { return frmEdit; }
  reports::TfrmRpt* SavedReports() override { return frmRpt; }
  bool& PadOpen(host::PadKind kind) override { return padOpen_[static_cast<int>(kind)]; }

  bool Busy() const { return busy_; }
  bool CommandRunning() const { return commandDepth_ > 0; }
  bool ShowHints() const { return showHints_; }
  bool AutoAdd() const { return calc_.AutoAdd(); }
  const std::string& SettingsPath() const { return settingsPath_; }

  std::string StyleName;

  // Entry panel.
  QFrame* panCalc = nullptr;
  QComboBox* AlphaSource = nullptr;
  QFrame* Bevel1 = nullptr;
  QLabel* NumberSource = nullptr;
  QFrame* Bevel2 = nullptr;
  QLabel* EdTot = nullptr;
  QPushButton* btnCCalculate = nullptr;
  QPushButton* btbCClear = nullptr;
  QPushButton* btnCAddWord = nullptr;
  // Active-table panel.
  QFrame* panTab = nullptr;
  QLabel* Label2 = nullptr;
  platform::FileListBox* flbTSelectActiveTable = nullptr;
  // Report panel.
  QFrame* panAna = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* btnRAll = nullptr;
  QPushButton* btnRValue = nullptr;
  QPushButton* btnRWord = nullptr;
  QPushButton* btnRDesc = nullptr;
  TBrace* Label1 = nullptr;
  platform::FileListBox* flbRSelectedTables = nullptr;
  // Status line.
  QLabel* panStat = nullptr;
  TGauge95* meterprogress = nullptr;
  TShape* Shape1 = nullptr;
  // Hidden.
  QPlainTextEdit* memDefault = nullptr;
  QLineEdit* FileName = nullptr;

  // Menus and their entries.
  QMenu* File1 = nullptr;
  QAction* SavedReports1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Edit1 = nullptr;
  QAction* Cut1 = nullptr;
  QAction* Copy1 = nullptr;
  QAction* Paste1 = nullptr;
  QAction* SelectAll1 = nullptr;
  QMenu* Pads1 = nullptr;
  QAction* Enochian1 = nullptr;
  QAction* Greek1 = nullptr;
  QAction* Hebrew1 = nullptr;
  QAction* Custom1 = nullptr;
  QMenu* Options1 = nullptr;
  QAction* AutoAdd1 = nullptr;
  QAction* ShowHints1 = nullptr;
  QMenu* Style1 = nullptr;
  QAction* Calculator1 = nullptr;
  QAction* Extended1 = nullptr;
  QMenu* Tables1 = nullptr;
  QAction* Values1 = nullptr;
  QAction* Words1 = nullptr;
  QAction* Delete1 = nullptr;
  QAction* Recalc1 = nullptr;
  QAction* New1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Contents1 = nullptr;
  QAction* About1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* Cut3 = nullptr;
  QAction* Copy3 = nullptr;
  QAction* Paste3 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* Values2 = nullptr;
  QAction* Words2 = nullptr;
  QAction* Delete2 = nullptr;
  QAction* Recalc2 = nullptr;
  QAction* New2 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  QAction* AllWords1 = nullptr;
  QAction* SelectValue1 = nullptr;
  QAction* SelectWords1 = nullptr;
  QAction* SelectDescription1 = nullptr;

  reports::TfrmRpt* frmRpt = nullptr;
  tables::TfrmEdit* frmEdit = nullptr;
  tables::TfrmNew* frmNew = nullptr;

 signals:
  // The window has closed and its shutdown steps ran: the program ends.
  void Closed();

 public slots:
  void btnCCalculateClick();
  void btnCAddWordClick();
  void btbCClearClick();
  void AlphaSourceClick(int index);
  void AutoAdd1Click();
  void ShowHints1Click();
  void Calculator1Click();
  void Extended1Click();
  void flbTSelectActiveTableChange();
  void flbTSelectActiveTableDblClick();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void SelectAll1Click();
  void PopupMenu1Popup();
  void btnRSavedClick();
  void Exit1Click();
  void Contents1Click();
  void About1Click();
  void Enochian1Click();
  void Greek1Click();
  void Hebrew1Click();
  void Custom1Click();
  void btnTValuesClick();
  void btnTWordsClick();
  void btnTDeleteFileClick();
  void btnTRecalcClick();
  void btnTNewClick();
  void btnRAllClick();
  void btnRValueClick();
  void btnRWordClick();
  void btnRDescClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void FormCreate();
  bool FormClose();
  void FormResize();
  // The client height the style fixes; -1 for a style name we do not know.
  int StyleClientHeight() const;
  void ApplyStyleHeight();
  void SetStyle(const char* name);
  void ApplyHintColour();
  void SelectActiveTableRow();

  // CalcView
  std::string NumberText() const override;
  void SetNumberText(const std::string& text) override;
  std::string TotalText() const override;
  void SetTotalText(const std::string& text) override;
  void AppendHistory(const std::string& entry) override;
  void ClearHistory() override;
  void FocusEntry() override;
  void ShowAutoAdd(bool on) override;
  void ShowError(const std::string& message) override;

  std::string programDir_;
  std::string settingsPath_;
  engine::Workspace workspace_;
  CalcCommands calc_;
  std::unique_ptr<tables::TableCommands> tableCommands_;
  std::unique_ptr<reports::ReportCommands> reportCommands_;
  bool padOpen_[3] = {false, false, false};
  bool showHints_ = false;
  bool busy_ = false;
  int commandDepth_ = 0;
  bool closePending_ = false;
  double meterShown_ = -1;  // truncated percent at the last event processing
  QElapsedTimer meterClock_;
};

}  // namespace shell
