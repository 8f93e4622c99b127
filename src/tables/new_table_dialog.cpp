/*
 * Builds and runs a modal dialog that offers the "*.tab" files of one directory and a check box.
 * Construction sets only the title, help context and size; the controls come with the first show,
 * through showForBaseTable or setVisible, and are kept for later runs. A caller runs
 * showForBaseTable and then reads the choices with baseTable and copyWords, which also answer
 * before any control exists.
 */
#include "tables/new_table_dialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>

#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/font_family.h"
#include "platform/help_service.h"
#include "platform/override_cursor.h"
#include "platform/window_placement.h"

namespace tables {

namespace {

constexpr int kClientWidth = 299;
constexpr int kClientHeight = 181;
constexpr int kListWidth = 130;

// Rows of 16 pixels, as the list was laid out.
class FixedRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only the width comes from the base class, so the font or style cannot change the row height.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
  }
};

}  // namespace

NewTableDialog::NewTableDialog(const std::string& programDir, QWidget* parent)
    : QDialog(parent), programDir_(programDir) {
  setObjectName(QStringLiteral("frmNew"));
  setWindowTitle(QStringLiteral("New Table"));
  platform::setHelpContext(this, 10);
  setFixedSize(kClientWidth, kClientHeight);
}

void NewTableDialog::createWidgets() {
  // Liberation Sans has Arial's metrics, so the label wraps as designed above the check box.
  QFont font(
      platform::installedFamily({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}));
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels, not points, keeps the text in step with the fixed pixel geometry below,
  // whatever the screen's resolution.
  font.setPixelSize(13);
  setFont(font);

  ui_.prompt = new QLabel(
      QStringLiteral(
          "Select Base Table. This will become the Active Table and all copied words will be "
          "recalculated when you exit the evaluation list editor."),
      this);
  ui_.prompt->setObjectName(QStringLiteral("Label1"));
  QFont labelFont = font;
  labelFont.setBold(true);
  labelFont.setItalic(true);
  ui_.prompt->setFont(labelFont);
  ui_.prompt->setWordWrap(true);
  ui_.prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The label gets the left 299 - 130 = 169 pixels over the full height. The check box and button
  // are created after it, so they lie above it and receive the clicks.
  ui_.prompt->setGeometry(0, 0, kClientWidth - kListWidth, kClientHeight);

  ui_.copyWordsBox = new QCheckBox(QStringLiteral("Copy Words"), this);
  ui_.copyWordsBox->setObjectName(QStringLiteral("cbNCopyWDB"));
  ui_.copyWordsBox->setGeometry(32, 104, 97, 17);

  ui_.okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                 QStringLiteral("&Ok"), this);
  ui_.okButton->setObjectName(QStringLiteral("btnNOK"));
  ui_.okButton->setGeometry(32, 136, 89, 33);
  ui_.okButton->setDefault(true);
  // Ok only closes the window and showForBaseTable returns nothing, so closing the dialog in
  // another way gives the caller the same outcome.
  connect(ui_.okButton, &QPushButton::clicked, this, &QWidget::close);

  ui_.availableTables = new platform::FileListBox(this);
  ui_.availableTables->setObjectName(QStringLiteral("flbNAvailableTables"));
  ui_.availableTables->setAccessibleName(QStringLiteral("Base table"));
  // The view does not own its delegate; the list as parent is what deletes it.
  ui_.availableTables->setItemDelegate(new FixedRowDelegate(ui_.availableTables));
  ui_.availableTables->setMultiSelect(false);
  ui_.availableTables->setMask("*.tab");
  ui_.availableTables->setDirectory(programDir_);
  ui_.availableTables->setGeometry(kClientWidth - kListWidth, 0, kListWidth, kClientHeight);
}

// Before the show itself, which shows the children there are then.
void NewTableDialog::setVisible(bool visible) {
  // The list pointer tells whether the controls exist, so they are made once, and hiding a dialog
  // that was never shown makes none.
  if (visible && !ui_.availableTables) createWidgets();
  QDialog::setVisible(visible);
}

void NewTableDialog::showForBaseTable() {
  if (!ui_.availableTables)
    createWidgets();  // lists the directory as it is now, before the modal run
  else
    ui_.availableTables->refresh();
  platform::centreOnScreen(this, platform::ScreenArea::Available);
  // A named object, so that it lasts until the modal run has returned.
  platform::OverrideCursor arrow(Qt::ArrowCursor);
  platform::runModal(this);
}

std::string NewTableDialog::baseTable() const {
  // Empty before the first show too, which newTable treats as no base and starts from the default
  // table lines.
  return ui_.availableTables ? ui_.availableTables->selectedFullName() : std::string();
}

bool NewTableDialog::copyWords() const {
  return ui_.copyWordsBox && ui_.copyWordsBox->isChecked();
}

}  // namespace tables
