// The designer's tool bar: one button per frequent command in three layouts
// (no file, a file loaded, a conversion run), enabled by groups, with
// fly-over help whose texts come from the designer's resources by id.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"

class IFrameWindow;

class PLAT_TEST_EXPORT LumoToolBar : public IToolBar {
public:
  // Buttons and groups of buttons that the frame enables or re-pictures.
  enum toolButtons : std::uint8_t {
    fileButtons = 0, openButton = 1, undoButton = 5, printerButton = 7, displayButton = 8,
    physicalButton = 9, newButtons = 10, button3013 = 11, button3011 = 12, button3017 = 13,
    keywordButton = 15, checkpointButton = 17, compileButton = 18
  };
  // Layout kinds of `setLayout` for a loaded file.
  static constexpr std::uint8_t conversionRun = 4;
  // The offsets of the fly-over texts from a button's id.
  static constexpr unsigned long flyTextOffset = 50000, longTextOffset = 54000, joinedTextOffset = 58000;

  // Layout flag 1 is the no-file layout.
  LumoToolBar(IFrameWindow* frame, int noFileLayout);
  ~LumoToolBar() override;

  void enableButtons(toolButtons which, int enable);
  void setButtonGraphic(toolButtons which, unsigned long bitmapId);
  // noFile 1: the no-file layout; else a file layout of the kind.
  void setLayout(int noFile, std::uint8_t kind);
  void setFlyOverOn(int on);
  void setFlyTexts(int joined);

  IToolBarButton* button(unsigned long id) const;
  IFlyOverHelpHandler& flyOverHelp() { return flyOver_; }
  int isFlyOverOn() const { return flyOverOn_; }

private:
  std::vector<std::unique_ptr<IToolBarButton>> buttons_;
  IFlyOverHelpHandler flyOver_{100, 100};
  int flyOverOn_ = 0;
};

// Registers the fly-over texts of a window of the designer with the handler:
// by resource id (id + 50000, id + 54000), or, with loadNow, loaded at once
// with the string id + 58000 joined to the short text.
PLAT_EXPORT void setFlyText(IFlyOverHelpHandler* handler, const IWindowHandle& window, unsigned long id, int loadNow);
