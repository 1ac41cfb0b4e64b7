// The Graphic push button part's control: a push button showing a picture
// (a bitmap file or the first icon of an icon file) instead of a text, and
// the colour push button, which shows custom colours through an overlay the
// platform's push buttons do not need for plain colours.
#pragma once

#include <QImage>
#include <memory>

#include "gui/controlkit/media/aimage.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

namespace controlkit {

class PLAT_EXPORT AGraphicPushButton : public IPushButton {
public:
  AGraphicPushButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect);
  // 1 when a picture was set; an empty name clears the picture (0).
  int setFileName(const IString& name);
  // The picture a button shows for a file name: blanks stripped, found on
  // the picture path, a bitmap file or else the first icon of an icon
  // file; 1 when found, else 0 and no picture (an empty name finds none).
  static int pictureFor(const IString& name, AIcon& icons, QImage& picture);
  // The icon resource `id` of the user resource library, else its bitmap
  // resource `id`, else the file `name`.
  int setFileName(unsigned long id, const IString& name);
  // Centres the picture in the button, never above or left of its corner;
  // a button that sizes itself first takes the picture's size and its edge.
  void sizeToGraphic();
  // The button sizes itself to each picture it is given (from now on).
  void enableAutoSize(bool on);
  bool isAutoSize() const { return autoSize_; }
  static constexpr long edge = 3;  // the button's edge round the picture
  const IString& filename() const { return fileName_; }
  const QImage& graphic() const { return graphic_; }
  // Where the picture sits inside the button.
  IPoint graphicPosition() const { return graphicPosition_; }
  // The place of a picture in a button: centred, 0 when it does not fit.
  static IPoint centred(const ISize& button, const ISize& picture);
  void setGraphic(const QImage& picture);
  // The pressed look, kept while the button stands for a mode.
  void setHighlight(bool on);
  bool isHighlighted() const;
private:
  // Gives the button's face the part of the picture that shows.
  void showGraphic();
  AIcon icon_;
  IString fileName_;
  QImage graphic_;
  IPoint graphicPosition_;
  bool autoSize_ = false;
};

// A push button with custom background and foreground colours: the first
// custom colour lays a static text (colours and caption) and a canvas (the
// focus mark) over the face; resetting the last one removes them.
class PLAT_EXPORT ColourPushButton : public IPushButton, public IResizeHandler {
public:
  ColourPushButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                   const IString& text = IString());
  ~ColourPushButton() override;
  ColourPushButton& setBackgroundColor(const IColor& colour) override;
  ColourPushButton& setForegroundColor(const IColor& colour) override;
  ColourPushButton& resetBackgroundColor();
  ColourPushButton& resetForegroundColor();
  ColourPushButton& setText(const IString& text) override;
  ColourPushButton& setFont(const IFont& font) override;
  ColourPushButton& resetFont();
  void setCustomized(int custom, int foreground);
  // The face inside the 3-pixel edge, one pixel down and right when pushed.
  static IRectangle textRect(const ISize& button, bool pushed);
  // Where the overlay draws the focus rectangle while the button has the
  // focus: the overlay less 1 pixel, one pixel up and left when pushed.
  static IRectangle focusRect(const ISize& overlay, bool pushed);
  void adjustRects();
  // A change of the button's pressed state: the overlay follows it while
  // a custom colour is set; never consumed.
  bool buttonColour(IEvent& event);
  // Stops the overlay's handlers (while there is an overlay).
  void detachHandlers();

  IStaticText* overlayText() const { return overlayText_.get(); }
  IWindow* overlayCanvas() const { return overlayCanvas_.get(); }
  // The caption's font anew from the button's (the overlay's, while there
  // is one).
  void updateTextFont();
  // Font updates posted and not yet handled (at most one).
  bool isFontUpdatePending() const { return fontUpdatePending_; }
  static constexpr unsigned long fontUpdateEvent = 1156;
  // The platform's button colour request, sent on a change of state.
  static constexpr unsigned long stateChangedEvent = 309, captureChangedEvent = 533;

protected:
  bool windowResize(IResizeEvent& event) override;
  bool defaultProcessing(IEvent& event) override;

private:
  friend class OverlayFocusPainter;
  void postFontUpdate();
  void removeOverlay();
  std::unique_ptr<IStaticText> overlayText_;
  std::unique_ptr<IWindow> overlayCanvas_;
  std::unique_ptr<IHandler> focusPainter_;
  int customForeground_ = 0, customBackground_ = 0, customFont_ = 0;
  IColor plainBackground_{IColor::paleGray}, plainForeground_{IColor::black};
  bool fontUpdatePending_ = false;
};

}  // namespace controlkit
