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

void NewTableDialog::buildContents() {
  // Liberation Sans has Arial's metrics, so the label wraps as designed above the check box.
  QFont font(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  setFont(font);

  prompt_ = new QLabel(
      QStringLiteral(
          "Select Base Table. This will become the Active Table and all copied words will be "
          "recalculated when you exit the evaluation list editor."),
      this);
  prompt_->setObjectName(QStringLiteral("Label1"));
  QFont labelFont = font;
  labelFont.setBold(true);
  labelFont.setItalic(true);
  prompt_->setFont(labelFont);
  prompt_->setWordWrap(true);
  prompt_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  prompt_->setGeometry(0, 0, kClientWidth - kListWidth, kClientHeight);

  copyWordsBox_ = new QCheckBox(QStringLiteral("Copy Words"), this);
  copyWordsBox_->setObjectName(QStringLiteral("cbNCopyWDB"));
  copyWordsBox_->setGeometry(32, 104, 97, 17);

  okButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("&Ok"), this);
  okButton_->setObjectName(QStringLiteral("btnNOK"));
  okButton_->setGeometry(32, 136, 89, 33);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QWidget::close);

  availableTables_ = new platform::FileListBox(this);
  availableTables_->setObjectName(QStringLiteral("flbNAvailableTables"));
  availableTables_->setAccessibleName(QStringLiteral("Base table"));
  availableTables_->setItemDelegate(new FixedRowDelegate(availableTables_));
  availableTables_->setMultiSelect(false);
  availableTables_->setMask("*.tab");
  availableTables_->setDirectory(programDir_);
  availableTables_->setGeometry(kClientWidth - kListWidth, 0, kListWidth, kClientHeight);
}

// Before the show itself, which shows the children there are then.
void NewTableDialog::setVisible(bool visible) {
  if (visible && !availableTables_) buildContents();
  QDialog::setVisible(visible);
}

void NewTableDialog::showForBaseTable() {
  if (!availableTables_)
    buildContents();  // lists the directory as it is now, before the modal run
  else
    availableTables_->refresh();
  platform::centreOnScreen(this, platform::ScreenArea::Available);
  platform::OverrideCursor arrow(Qt::ArrowCursor);
  platform::runModal(this);
}

std::string NewTableDialog::baseTable() const {
  return availableTables_ ? availableTables_->selectedFullName() : std::string();
}

bool NewTableDialog::copyWords() const {
  return copyWordsBox_ && copyWordsBox_->isChecked();
}

}  // namespace tables
