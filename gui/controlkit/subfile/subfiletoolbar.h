// The narrow strip of navigation buttons beside a subfile's rows: first
// record, page up, previous record, next record, page down, last record.
// The grid places it and asks it for its width; a pressed button reaches
// the grid as one of its navigation events.
#pragma once

#include <array>
#include <memory>

#include "gui/controlkit/media/agraphicbutton.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/exports.h"

namespace controlkit {

// The grid's navigation events (both parameters 0 but for columnSelect,
// whose first parameter is the 1-based view column).
namespace GridEvent {
constexpr unsigned long pageUp = 2042, pageDown = 2043, pageTop = 2044, pageEnd = 2045, firstRecord = 2046,
                        lastRecord = 2047, previousRecord = 2048, nextRecord = 2049, columnSelect = 2050;
}

class PLAT_EXPORT SubfileToolbar : public IWindow {
public:
  // One navigation button: its type (1-6), mask bit, command id, event and
  // the bitmap of the picture library that is its face.
  struct Button {
    unsigned long type, bit, commandId, eventId, bitmapId;
  };
  static constexpr char kPictureLibrary[] = "KAPNARES";
  static const std::array<Button, 6> buttonTable;

  SubfileToolbar(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, unsigned long buttons);
  ~SubfileToolbar() override;

  // The room the grid keeps for the strip: 0 without buttons, the full
  // width while open, 10 while only a double-click opens it, else 0.
  unsigned long width() const;
  int fullWidth() const { return fullWidth_; }
  void moveSizeTo(const IRectangle& rect);
  void layoutButtons();
  void showButtons(int show);
  void enableButtonsActivation(int enable);
  int isActivationEnabled() const { return activation_; }
  void toggleToolbar();
  int isButtonShown() const { return shown_; }
  void changeButtons(unsigned long mask);
  unsigned long buttons() const { return mask_; }
  // The button of type 1 to 6; null for any other number.
  AGraphicPushButton* getNavButton(unsigned long type) const;
  void setButtonIndex(unsigned long index) { buttonIndex_ = index; }
  unsigned long getButtonIndex() const { return buttonIndex_; }
  void enableNavButton(int enable);
  bool isNavButtonEnabled() const;
  // The owner lays itself out again, so that the strip's width takes effect.
  void layoutChanged();
  // How many times the strip asked its owner to lay out (for the tests).
  unsigned long layoutRequests() const { return layoutRequests_; }

private:
  // A picture button for every row of the button table whose bitmap
  // loads, under its type; a button without its bitmap stays absent.
  void createButtons();
  class Handlers;
  IWindow* owner_;
  std::unique_ptr<IResourceLibrary> library_;
  std::unique_ptr<Handlers> handlers_;
  std::array<std::unique_ptr<AGraphicPushButton>, 6> buttons_;
  unsigned long buttonIndex_ = 0, mask_;
  long stripWidth_ = 0, stripHeight_ = 0, buttonSize_ = 0;
  int fullWidth_;
  int shown_ = 0, activation_ = 0;
  unsigned long layoutRequests_ = 0;
};

}  // namespace controlkit
