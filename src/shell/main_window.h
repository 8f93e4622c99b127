// The main window frmNumoria: the entry panel, the active-table and report panels, the
// status line; its menus, styles, busy state and command guard. The menus and buttons are
// bound straight to the command objects of the folders that own the commands.
#pragma once

#include <QMainWindow>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/workspace.h"
#include "host/host.h"
#include "shell/busy_state.h"
#include "shell/calc_commands.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFocusEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
namespace platform {
class FileListBox;
}
namespace widgets {
class BoxMeter;
class BraceWidget;
class CaseIndicator;
}  // namespace widgets
namespace tables {
class CompareWindow;
class ListEditor;
class NewTableDialog;
class TableCommands;
}  // namespace tables
namespace reports {
class ReportCommands;
class SavedReportsWindow;
}  // namespace reports

namespace shell {

class AutosaveTimer;
class WordListSaver;

// Client sizes (below the menu bar) of the two styles; the frame adds its own.
inline constexpr int kClientWidth = 466;
inline constexpr int kExtendedClientHeight = 244;
inline constexpr int kSmallClientHeight = 76;

class MainWindow : public QMainWindow, public host::Host, private CalcView {
  Q_OBJECT
 public:
  // Runs the start-up steps: settings, lists, options, the last table, idle state; builds
  // the new-table dialog (its controls at its first show). The saved reports and the list
  // editor are made when first wanted; all three live until the end.
  MainWindow(const std::string& programDir, const std::string& settingsPath,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // host::Host
  engine::Workspace& workspace() override { return workspace_; }
  std::string programDir() const override { return programDir_; }
  QWidget* parentWindow() override { return this; }
  void enterBusy() override;
  void leaveBusy() override;
  void reportProgress(double percent) override;
  bool beginCommand() override;
  void endCommand() override;
  engine::LoadResult loadActiveTable() override;
  bool saveWordListIfPresent() override;
  std::string entryText() const override;
  void setEntryText(const std::string& text) override;
  void setEntryBoxText(const QString& text) override;
  void runCalc() override { calculate(); }
  void refreshTableLists() override;
  std::string refreshTableListsAfterDelete() override;
  void selectActiveTable(const std::string& path) override;
  std::vector<std::string> selectedReportTables() const override;
  void refreshSavedReports() override;
  tables::ListEditor& listEditor() override;
  bool isPadOpen(host::PadKind kind) const override;
  void setPadOpen(host::PadKind kind, bool open) override;

  bool isBusy() const { return busy_.busy(); }
  bool commandRunning() const { return busy_.commandRunning(); }
  bool autoAdd() const { return calc_.autoAdd(); }
  // "Extended", "Calculator", or whatever the settings file held.
  const std::string& styleName() const { return styleName_; }

  // The end from outside (a signal): the orderly close, asking nothing.
  void closeQuietly();
  // The engine-only save for a lost display: no window, no dialog.
  void saveWordListWithoutWindow();
  // The save by itself a while after the last change (tests drive its clock).
  AutosaveTimer& autosaveTimer() { return *autosave_; }

 signals:
  // The window has closed and its shutdown steps ran: the program ends.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Widgets {
    QFrame* entryPanel = nullptr;
    QComboBox* entryBox = nullptr;
    QFrame* valueBevel = nullptr;
    QLabel* valueLabel = nullptr;
    QFrame* totalBevel = nullptr;
    QLabel* totalLabel = nullptr;
    QPushButton* calcButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* addButton = nullptr;
    QFrame* tablePanel = nullptr;
    QLabel* tableCaption = nullptr;
    platform::FileListBox* activeTableList = nullptr;
    QFrame* reportPanel = nullptr;
    QLabel* reportCaption = nullptr;
    QPushButton* allWordsButton = nullptr;
    QPushButton* byValueButton = nullptr;
    QPushButton* byWordButton = nullptr;
    QPushButton* byDescriptionButton = nullptr;
    widgets::BraceWidget* brace = nullptr;
    platform::FileListBox* reportTableList = nullptr;
    QLabel* statusLine = nullptr;
    widgets::BoxMeter* progressMeter = nullptr;
    widgets::CaseIndicator* caseIndicator = nullptr;
    QLineEdit* fileMask = nullptr;  // hidden
  };
  struct Actions {
    QAction* savedReports = nullptr;
    QAction* exit = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* selectAll = nullptr;
    QAction* enochianPad = nullptr;
    QAction* greekPad = nullptr;
    QAction* hebrewPad = nullptr;
    QAction* customPad = nullptr;
    QAction* autoAdd = nullptr;
    QAction* showHints = nullptr;
    QActionGroup* styles = nullptr;
    QAction* smallStyle = nullptr;
    QAction* extendedStyle = nullptr;
    QAction* values = nullptr;
    QAction* words = nullptr;
    QAction* deleteTable = nullptr;
    QAction* recalc = nullptr;
    QAction* newTable = nullptr;
    QAction* helpContents = nullptr;
    QAction* about = nullptr;
    QAction* allWords = nullptr;
    QAction* byValue = nullptr;
    QAction* byWord = nullptr;
    QAction* byDescription = nullptr;
    // main_window_tools.cpp
    QAction* liveValue = nullptr;
    QAction* compare = nullptr;
    QAction* importText = nullptr;
  };
  struct Menus {
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* padsMenu = nullptr;
    QMenu* optionsMenu = nullptr;
    QMenu* styleMenu = nullptr;
    QMenu* tableMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* entryPopup = nullptr;
    QMenu* tablePopup = nullptr;
    QMenu* reportPopup = nullptr;
  };

  // main_window_ui.cpp: the controls, the actions and the menus, with their design names.
  void createWidgets();
  void createActions();
  void createMenus();
  void createWindows();
  // The signals of controls and actions to the commands.
  void connectCommands();

  void readSettings();
  bool writeSettingsAndWords();
  void showNotice(const QString& text);
  // The notice of a failed save by itself goes once the words are saved.
  void clearSaveFailureOnceSaved();
  void setCaption();
  void autosave();
  // Holds the save by itself while the close asks or a command's work lets events run.
  void holdAutosave();

  // main_window_tables.cpp: the table lists and the switch of the active table.
  void showActiveTableRow();
  void switchTable(const std::string& name);
  void activeTableChosen();

  // main_window_styles.cpp: styles, hints, the width.
  void layoutWidth();
  // The client height the style fixes; -1 for a style name we do not know.
  int styleClientHeight() const;
  void applyStyleHeight();
  void setStyle(const char* name);
  void applyHintColour();
  void toggleShowHints();

  // Entry panel and main-window commands.
  void calculate();
  void addWord();
  void clearTotal();
  void chooseHistoryEntry(int index);
  void cut();
  void copy();
  void paste();
  void selectAll();
  void prepareEntryPopup();
  // The entry box keeps its selection when it loses the focus; true when the event was
  // handled here.
  bool keepEntrySelection(QFocusEvent* event);
  void showSavedReports();
  void showHelpContents();
  void showAbout();

  // main_window_tools.cpp: the live value, Compare and Import Text.
  void createToolActions();
  void connectTools();
  void entryTextChanged(const QString& text);
  void toggleLiveValue();
  void showCompareWindow();
  void compareTableChosen(const std::string& path);
  void refreshCompareWindow();
  void refreshCompareValues();
  void importText();
  QString typedText() const override;
  void reportDroppedCharacters(int count) override;

  // CalcView
  std::string numberText() const override;
  void setNumberText(const std::string& text) override;
  std::string totalText() const override;
  void setTotalText(const std::string& text) override;
  void appendHistory(const QString& entry) override;
  void clearHistory() override;
  void focusEntry() override;
  void showAutoAdd(bool on) override;
  void showError(const std::string& message) override;
  void showStatus(const std::string& text) override;
  void showEntryNotice(const std::string& text) override;
  void clearEntryNotice() override;

  std::string programDir_;
  std::string settingsPath_;
  engine::Workspace workspace_;
  CalcCommands calc_;
  Widgets ui_;
  Actions actions_;
  Menus menus_;
  reports::SavedReportsWindow* savedReports_ = nullptr;
  tables::ListEditor* listEditor_ = nullptr;
  tables::NewTableDialog* newTableDialog_ = nullptr;
  std::unique_ptr<tables::TableCommands> tableCommands_;
  std::unique_ptr<reports::ReportCommands> reportCommands_;
  std::array<bool, 3> padOpen_{};
  std::string styleName_;
  std::string storedWordList_;  // "Last WDB" as read, written back while no table is loaded
  bool showHints_ = false;
  bool liveValue_ = true;
  tables::CompareWindow* compareWindow_ = nullptr;
  BusyState busy_;
  // The table and list names of the last table that loaded; a load that fails goes back
  // to them.
  std::string loadedTableFile_;
  std::string loadedWordListFile_;
  bool closingQuietly_ = false;
  bool closeInProgress_ = false;
  bool statusNotice_ = false;
  bool saveFailureShown_ = false;  // the notice is a failed save by itself
  bool entryNoticeShown_ = false;  // the notice tells of the last entry Calc valued
  std::unique_ptr<AutosaveTimer> autosave_;
  std::unique_ptr<WordListSaver> saver_;
};

}  // namespace shell
