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

TfrmNew::TfrmNew(const std::string& programDir, QWidget* parent) : QDialog(parent) {
  setObjectName("frmNew");
  setWindowTitle("New Table");
  QFont font("Arial");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(kClientWidth, kClientHeight);

  Label1 = new QLabel(
      "Select Base Table. This will become the Active Table and all copied words will be "
      "recalculated when you exit the evaluation list editor.",
      this);
  Label1->setObjectName("Label1");
  QFont labelFont = font;
  labelFont.setBold(true);
  labelFont.setItalic(true);
  Label1->setFont(labelFont);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setGeometry(0, 0, kClientWidth - kListWidth, kClientHeight);

  cbNCopyWDB = new QCheckBox("Copy Words", this);
  cbNCopyWDB->setObjectName("cbNCopyWDB");
  cbNCopyWDB->setGeometry(32, 104, 97, 17);

  btnNOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "&Ok", this);
  btnNOK->setObjectName("btnNOK");
  btnNOK->setGeometry(32, 136, 89, 33);
  btnNOK->setDefault(true);
  connect(btnNOK, &QPushButton::clicked, this, &TfrmNew::btnNOKClick);

  flbNAvailableTables = new platform::FileListBox(this);
  flbNAvailableTables->setObjectName("flbNAvailableTables");
  flbNAvailableTables->setItemDelegate(new FixedRowDelegate(flbNAvailableTables));
  flbNAvailableTables->SetMultiSelect(false);
  flbNAvailableTables->SetMask("*.tab");
  flbNAvailableTables->SetDirectory(programDir);
  flbNAvailableTables->setGeometry(kClientWidth - kListWidth, 0, kListWidth, kClientHeight);
}

void TfrmNew::ShowForBaseTable() {
  flbNAvailableTables->Update();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  platform::RunModal(this);
  QGuiApplication::restoreOverrideCursor();
}

std::string TfrmNew::BaseTable() const {
  return flbNAvailableTables->SelectedFullName();
}

bool TfrmNew::CopyWords() const {
  return cbNCopyWDB->isChecked();
}

void TfrmNew::btnNOKClick() {
  close();
}

}  // namespace tables
