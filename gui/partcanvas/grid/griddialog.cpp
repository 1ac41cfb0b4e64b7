/*
 * Runs a modal dialog over a copy of the grid settings and hands the values back on OK. customize
 * builds the dialog, runs it and copies the result into the caller's settings. Meanwhile the
 * controls write each change into values_, which the preview reads when it paints. The constructor
 * fills the spin buttons and check boxes before connecting them, but connects the radio buttons
 * first and checks them last, once everything their handlers touch exists.
 */
#include "gui/partcanvas/grid/griddialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/resources.h"

namespace {

// The control ids, by which scripts name the controls ("grid4502").
constexpr int kSizingIds[3] = {4502, 4503, 4504};
constexpr int kStyleIds[2] = {4506, 4507};
// Same order as spins_: pixel width, pixel height, rows, columns. takeSpin switches on the literal
// numbers, so an id changed here must change there too.
constexpr int kSpinIds[4] = {4510, 4512, 4515, 4517};
constexpr int kGridOnId = 4522;
constexpr int kSnapId = 4523;
constexpr int kPreviewId = 4518;
constexpr int kInfoLineId = 4519;
// The title of the dialog, its help panel and its refusal of a spacing.
constexpr unsigned long kGridDialogTitle = resid::kGridDialogTitle;
constexpr unsigned long kHelpPanel = 4500;
constexpr unsigned long kSpacingNotValid = 18071;

QString idName(int id) { return QStringLiteral("grid%1").arg(id); }

// The preview: the grid of its own settings, drawn as the dialog sets it.
class GridPreviewWindow : public QWidget {
public:
  GridPreviewWindow(const GridSettings& values, QWidget* parent) : QWidget(parent), values_(values) {
    setObjectName(idName(kPreviewId));
    setMinimumSize(160, 120);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    GridSettings shown = values_;
    shown.setGridState(1);
    paintGrid(painter, size(), shown, rect().adjusted(1, 1, -1, -1));
  }

private:
  // Refers to the dialog's own values_, not a copy, so an update() is enough to show a changed
  // setting.
  const GridSettings& values_;
};

}  // namespace

GridDialogBoxWindow::GridDialogBoxWindow(const GridSettings& settings, QWidget* owner, QSize designArea)
    : QDialog(owner), values_(settings), area_(designArea.expandedTo(QSize(1, 1))) {
  setObjectName("griddialog");
  setWindowTitle(QString::fromStdString(resourceText(kGridDialogTitle)));
  // A saved pixel size larger than the design area opens clamped to it.
  const QSize saved = values_.getGridSizeInPixels();
  // With a design area of 300 by 200, a saved 400 by 10 becomes 300 by 10. area_ is at least 1 by
  // 1, which keeps the clamp limits in order.
  values_.setGridSizeInPixels(QSize(std::clamp(saved.width(), 1, area_.width()),
                                    std::clamp(saved.height(), 1, area_.height())));

  auto* sizingBox = new QGroupBox(tr("Grid spacing"), this);
  auto* sizingLayout = new QVBoxLayout(sizingBox);
  const char* sizingTexts[3] = {"In pixels", "As columns and rows", "None"};
  for (int i = 0; i < 3; ++i) {
    sizing_[i] = new QRadioButton(tr(sizingTexts[i]), sizingBox);
    sizing_[i]->setObjectName(idName(kSizingIds[i]));
    sizingLayout->addWidget(sizing_[i]);
    connect(sizing_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // A new choice emits toggled for the button going off and for the one going on; only the
      // latter carries the value to store, its index i.
      if (!on) return;
      values_.setGridSizing(static_cast<unsigned long>(i));
      showSizing();
      updatePreview();
    });
  }
  auto* styleBox = new QGroupBox(tr("Grid style"), this);
  auto* styleLayout = new QVBoxLayout(styleBox);
  const char* styleTexts[2] = {"Dots", "Lines"};
  for (int i = 0; i < 2; ++i) {
    style_[i] = new QRadioButton(tr(styleTexts[i]), styleBox);
    style_[i]->setObjectName(idName(kStyleIds[i]));
    styleLayout->addWidget(style_[i]);
    connect(style_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on) return;
      values_.setGridStyle(static_cast<unsigned long>(i));
      updatePreview();
    });
  }

  // The spin buttons: pixel width and height, rows and columns, each 1 up
  // to the design area's width or height.
  auto spinGroup = [this](const QString& title, int first, const char* a, const char* b) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    const char* labels[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
      const int index = first + k;
      auto* spin = new QSpinBox(box);
      spin->setObjectName(idName(kSpinIds[index]));
      spin->setRange(1, index % 2 == 0 ? area_.width() : area_.height());
      spins_[index] = spin;
      grid->addWidget(new QLabel(tr(labels[k]), box), k, 0);
      grid->addWidget(spin, k, 1);
    }
    return box;
  };
  pixelGroup_ = spinGroup(tr("Pixel size"), 0, "Width", "Height");
  partitionGroup_ = spinGroup(tr("Partition"), 2, "Rows", "Columns");
  // The even and odd rule in spinGroup gives the rows, index 2, the width as limit. Rows divide
  // the height and columns the width, so both ranges are set again, before setValue clamps to
  // them.
  spins_[2]->setRange(1, area_.height());
  spins_[3]->setRange(1, area_.width());
  // Filled before the connections are made: otherwise takeSpin would run and could reach
  // updatePreview while preview_ is still null.
  spins_[0]->setValue(values_.getGridSizeInPixels().width());
  spins_[1]->setValue(values_.getGridSizeInPixels().height());
  spins_[2]->setValue(std::max(1, values_.getGridPartition().height()));
  spins_[3]->setValue(std::max(1, values_.getGridPartition().width()));
  for (int i = 0; i < 4; ++i)
    connect(spins_[i], &QSpinBox::valueChanged, this, [this, i](int v) { takeSpin(kSpinIds[i], v); });

  gridOn_ = new QCheckBox(tr("Show the grid"), this);
  gridOn_->setObjectName(idName(kGridOnId));
  gridOn_->setChecked(values_.getGridState());
  // No preview update here: the preview draws its grid whether or not the grid is switched on.
  connect(gridOn_, &QCheckBox::toggled, this, [this](bool on) { values_.setGridState(on ? 1 : 0); });
  snap_ = new QCheckBox(tr("Snap parts to the grid"), this);
  snap_->setObjectName(idName(kSnapId));
  snap_->setChecked(values_.getSnapControlsToGrid());
  connect(snap_, &QCheckBox::toggled, this, [this](bool on) { values_.setSnapControlsToGrid(on ? 1 : 0); });

  preview_ = new GridPreviewWindow(values_, this);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(idName(kOk));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(idName(kCancel));
  QPushButton* help = buttons->addButton(tr("Help"), QDialogButtonBox::HelpRole);
  help->setObjectName(idName(kHelp));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // Because the dialog ends with its own ids, QDialog emits finished but neither accepted nor
    // rejected; callers go by the id.
    if (spinsValid()) done(kOk);
  });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(kCancel); });
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { NylGlobal::showHelpPanel(kHelpPanel); });

  auto* left = new QVBoxLayout;
  left->addWidget(sizingBox);
  left->addWidget(pixelGroup_);
  left->addWidget(partitionGroup_);
  auto* right = new QVBoxLayout;
  right->addWidget(styleBox);
  right->addWidget(preview_, 1);
  right->addWidget(gridOn_);
  right->addWidget(snap_);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  // The information line tells what the control under the pointer sets.
  infoLine_ = new QLabel(this);
  infoLine_->setObjectName(idName(kInfoLineId));
  infoLine_->setFrameShape(QFrame::StyledPanel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(columns);
  all->addWidget(buttons);
  all->addWidget(infoLine_);
  infoArea_ = std::make_unique<VInfoArea>(infoLine_, " ");
  const struct {
    QWidget* window;
    const char* text;
  } infoTexts[] = {
      {this, "Sets the grid of the design windows"},
      {sizing_[0], "The grid spacing is given in pixels"},
      {sizing_[1], "The grid divides the design area into columns and rows"},
      {sizing_[2], "The grid has no spacing of its own"},
      {style_[0], "The grid is drawn as dots"},
      {style_[1], "The grid is drawn as lines"},
      {spins_[0], "The width of a grid cell in pixels"},
      {spins_[1], "The height of a grid cell in pixels"},
      {spins_[2], "The number of rows of the design area"},
      {spins_[3], "The number of columns of the design area"},
      {preview_, "The grid as it is set"},
      {gridOn_, "Shows the grid in the design windows"},
      {snap_, "Parts that are moved or sized snap to the grid"},
      {ok, "Takes the settings and closes the dialog"},
      {cancel, "Closes the dialog without taking the settings"},
      {help, "Shows the help of the dialog"},
  };
  for (const auto& info : infoTexts) {
    info.window->setStatusTip(tr(info.text));
    infoArea_->showMessagesFor(info.window, 0, 0);
  }

  // Settings without a choice hold 99. The sizing is then capped to 2 (None), and a style other
  // than lines becomes dots. Checking a button runs its handler, so values_ itself changes from 99
  // to these values.
  const unsigned long sizing = std::min<unsigned long>(values_.getGridSizing(), 2);
  sizing_[sizing]->setChecked(true);
  QRadioButton* style = style_[values_.getGridStyle() == GridSettings::kStyleLines ? 1 : 0];
  style->setChecked(true);
  showSizing();
  NylGlobal::setNiceFont(this);
  // Checking the radio buttons has already counted updates; starting over leaves only the changes
  // made after construction.
  previewUpdates_ = 0;
  adjustSize();
  move(centredPosOnDesktop(this));
  // The chosen style has the focus.
  style->setFocus();
}

// Defined here because the header only declares VInfoArea, and unique_ptr needs the complete type
// to delete it.
GridDialogBoxWindow::~GridDialogBoxWindow() = default;

// Reads the text rather than value(), since an edit may be unfinished: an emptied field fails
// toInt and is refused. Spin buttons in a disabled group are checked too, and the first failure
// ends the loop with one message.
bool GridDialogBoxWindow::spinsValid() {
  // In the order pixel width, pixel height, rows, columns.
  for (QSpinBox* spin : spins_) {
    bool number = false;
    const int value = spin->cleanText().toInt(&number);
    if (number && value >= spin->minimum() && value <= spin->maximum()) continue;
    NylMessageBox(resourceText(resid::kMessageTitle), this).show(resourceText(kSpacingNotValid));
    spin->setFocus();
    return false;
  }
  return true;
}

bool GridDialogBoxWindow::event(QEvent* event) {
  // F1 on the dialog shows its help panel.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    NylGlobal::showHelpPanel(kHelpPanel);
    return true;
  }
  return QDialog::event(event);
}

bool GridDialogBoxWindow::pixelGroupEnabled() const { return pixelGroup_->isEnabled(); }
bool GridDialogBoxWindow::partitionGroupEnabled() const { return partitionGroup_->isEnabled(); }

// Sizing 0 enables the pixel group, 1 the partition group and 2 neither. A disabled group keeps
// its numbers for when the user returns to it.
void GridDialogBoxWindow::showSizing() {
  const unsigned long sizing = values_.getGridSizing();
  pixelGroup_->setEnabled(sizing == 0);
  partitionGroup_->setEnabled(sizing == GridSettings::kSizingPartition);
}

// Counts requests, not paints: update() only schedules a paint, and Qt may merge several into one.
void GridDialogBoxWindow::updatePreview() {
  ++previewUpdates_;
  preview_->update();
}

// Changes one dimension and keeps the other: with 10 by 10 pixels, 20 from control 4512 gives 10
// by 20. A partition holds columns as width and rows as height, so 4515 sets the height and the
// default, 4517, the width.
void GridDialogBoxWindow::takeSpin(int id, int value) {
  const QSize pixels = values_.getGridSizeInPixels(), parts = values_.getGridPartition();
  switch (id) {
    case 4510: values_.setGridSizeInPixels(QSize(value, pixels.height())); break;
    case 4512: values_.setGridSizeInPixels(QSize(pixels.width(), value)); break;
    case 4515: values_.setGridPartition(QSize(parts.width(), value)); break;
    default: values_.setGridPartition(QSize(value, parts.height())); break;
  }
  if (values_.getGridSizing() != 2) updatePreview();
}

int GridDialogBoxWindow::customize(GridSettings& settings, QWidget* owner, QSize designArea) {
  GridDialogBoxWindow dialog(settings, owner, designArea);
  // The slot points at a dialog on the stack, so it is cleared again before that dialog goes out
  // of scope.
  settings.setGridDialog(&dialog);
  const int ended = dialog.exec();
  settings.setGridDialog(nullptr);
  if (ended == kOk) {
    // The scope and dialog slot of settings stay as they are. OK without an edit can still change
    // settings: a sizing of 99 comes back as 2, and a pixel size beyond the design area comes back
    // clamped.
    const GridSettings& v = dialog.values();
    settings.setGridSizing(v.getGridSizing());
    settings.setGridStyle(v.getGridStyle());
    settings.setGridSizeInPixels(v.getGridSizeInPixels());
    settings.setGridPartition(v.getGridPartition());
    settings.setGridState(v.getGridState());
    settings.setSnapControlsToGrid(v.getSnapControlsToGrid());
  }
  // Escape ends exec with Rejected, which is 0; it is reported as kCancel, so callers see just two
  // ids.
  return ended == kOk ? kOk : kCancel;
}
