// GridDialogBoxWindow: the grid settings dialog. The user chooses how the grid
// spacing is given (pixels, a partition of the design area into columns and
// rows, or neither), the spacing, the style, grid on and snapping; a
// preview draws the grid as set. The dialog edits its own copy; customize
// takes the values over when the dialog ends with OK.
#pragma once

#include <QDialog>
#include <QSize>

#include <memory>

#include "gui/partcanvas/grid/gridsettings.h"
#include "platform/win/exports.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class VInfoArea;
class QRadioButton;
class QSpinBox;

class PLAT_EXPORT GridDialogBoxWindow : public QDialog {
public:
  // The ids the dialog ends with.
  static constexpr int kOk = 4525;
  static constexpr int kCancel = 4526;
  static constexpr int kHelp = 4527;

  GridDialogBoxWindow(const GridSettings& settings, QWidget* owner, QSize designArea);
  ~GridDialogBoxWindow() override;

  // Shows the dialog modally over the design area's owner; on OK the values
  // go into `settings`. The id the dialog ended with.
  static int customize(GridSettings& settings, QWidget* owner, QSize designArea);

  // The values as the dialog holds them.
  const GridSettings& values() const { return values_; }
  QSize pixelSize() const { return values_.getGridSizeInPixels(); }
  QSize partition() const { return values_.getGridPartition(); }
  // Whether the pixel-size and the partition groups take input.
  bool pixelGroupEnabled() const;
  bool partitionGroupEnabled() const;
  // Repaints of the preview so far.
  int previewUpdates() const { return previewUpdates_; }

protected:
  bool event(QEvent* event) override;

private:
  // OK ends the dialog only when every spacing typed is a number in its
  // range; else message 18071 says so and the spin button has the focus.
  bool spinsValid();
  void showSizing();
  void updatePreview();
  void takeSpin(int id, int value);

  GridSettings values_;
  QSize area_;
  QRadioButton* sizing_[3] = {};
  QRadioButton* style_[2] = {};
  QGroupBox* pixelGroup_ = nullptr;
  QGroupBox* partitionGroup_ = nullptr;
  QSpinBox* spins_[4] = {};  // pixel width, pixel height, rows, columns
  QCheckBox* gridOn_ = nullptr;
  QCheckBox* snap_ = nullptr;
  QWidget* preview_ = nullptr;
  QLabel* infoLine_ = nullptr;
  std::unique_ptr<VInfoArea> infoArea_;
  int previewUpdates_ = 0;
};
