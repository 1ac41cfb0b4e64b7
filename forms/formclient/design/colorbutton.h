// The tool bar's colour button: a push button whose face shows the colour
// of the selected field or constant, with a small drop-down arrow at its
// right, and that opens the colour choices when pressed. Its draw handler
// prepares the face once, as pictures in the button's own pixels (a raised
// and a pressed bevel over the button colour, and the arrow), and paints
// them with the colour on each draw.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

// The design page's own colour button, apart from the properties pages'
// colour buttons of the same name.
namespace layoutdraw {

// An off-screen picture: pixels of a fixed size, drawn on by lines and
// fills and copied from by rectangles. A line leaves out its last point,
// as the window system draws lines, so that the four edges of a frame
// meet without overlap.
class PLAT_TEST_EXPORT FacePicture {
 public:
  FacePicture(long width, long height, const IColor& background);
  long width() const { return w; }
  long height() const { return h; }
  // A point outside the picture has the background's colour.
  IColor pixel(long x, long y) const;
  void line(const IPoint& from, const IPoint& to, const IColor& color);
  void fill(const IRectangle& area, const IColor& color);
  // The pixels of the area (clipped to the picture), placed where they
  // were taken from.
  FacePicture copy(const IRectangle& area) const;
  // Where the picture is drawn.
  IPoint position() const { return at; }
  FacePicture& moveTo(const IPoint& p) {
    at = p;
    return *this;
  }
  // Draws the picture at its position, shifted by offset, a run of equal
  // pixels at a time.
  void drawOn(IPaintEvent& event, const IPoint& offset = IPoint()) const;

 private:
  long w, h;
  IColor background;
  IPoint at;
  std::vector<IColor> pixels;
};

// The system's button colours the face is drawn in: the highlight and
// light edges of a raised bevel, its shadow, and the face itself.
struct PLAT_TEST_EXPORT ButtonColours {
  IColor highlight, light, shadow, face;
  // Derived from the face colour of the window the button stands on.
  static ButtonColours around(const IColor& face);
};

class ColorButton;

// The faces every colour-button handler prepares: the raised and the
// pressed bevel, and the colour area inside them.
class PLAT_TEST_EXPORT ColorButtonFace {
 public:
  ColorButtonFace(ColorButton* button, const ISize& size, const ButtonColours& colours);
  virtual ~ColorButtonFace();
  const FacePicture& raisedFace() const { return raised; }
  const FacePicture& pressedFace() const { return pressed; }
  IRectangle colourArea() const { return area; }
  ISize size() const { return ISize(w, h); }

 protected:
  // Prepares the bevels and the colour area for a button of that size.
  void prepareFaces(const ISize& size);
  ColorButton* button;
  ButtonColours colours;
  long w, h;
  FacePicture raised, pressed;
  IRectangle area;
};

// The draw handler of the colour button: the faces and the arrow.
class PLAT_TEST_EXPORT ColorButtonHandler : public ColorButtonFace, public IPaintHandler {
 public:
  ColorButtonHandler(ColorButton* button, const ISize& size);
  const FacePicture& arrow() const { return arrowPicture; }

 protected:
  // Paints the face (pressed while the button is held down), the arrow,
  // then the colour the button holds. A button that its cell made larger
  // than the prepared size has its face prepared anew for its size, so
  // that the bevel runs along its edges.
  bool paintWindow(IPaintEvent& event) override;

 private:
  void prepareArrow();
  FacePicture arrowPicture;
};

class PLAT_TEST_EXPORT ColorButton : public IPushButton {
 public:
  // The size the face is prepared for, and the button's minimum size.
  static constexpr long faceWidth = 42, faceHeight = 21;
  ColorButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle());
  ~ColorButton() override;
  // The colour shown: a colour number of the design colours' numbering
  // (0 white, 1 blue ... 7 black ... 15 pale grey).
  unsigned char colour() const { return number; }
  void setColour(unsigned char colourNumber);
  bool isPressed() const { return pressed; }
  const ColorButtonHandler& faceHandler() const { return *handler; }

 private:
  // Follows the first mouse button on the button: the face is pressed
  // while it is held down.
  class Press;
  unsigned char number = 0;
  bool pressed = false;
  std::unique_ptr<ColorButtonHandler> handler;
  std::unique_ptr<Press> press;
};

}  // namespace layoutdraw
