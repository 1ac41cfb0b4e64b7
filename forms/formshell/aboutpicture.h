// The designer's about window: one picture of a picture library in a frame
// of its own, sized to the picture and centred on the screen, shown modally;
// any character key, Enter, Esc, a mouse click or command 2 closes it.
#pragma once

#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"

class AboutPicture : public IFrameWindow, public IKeyboardHandler, public IMouseHandler, public ICommandHandler {
public:
  // The picture `bitmap` of the library `library` (a resource library name).
  AboutPicture(IWindow* owner, const char* library, unsigned long bitmap);
  ~AboutPicture() override;
  bool hasPicture() const { return picture_->hasPicture(); }
  // Shows the window modally until it is closed.
  void run();

protected:
  bool key(IKeyboardEvent& event) override;
  bool mouseClicked(IMouseClickEvent& event) override;
  bool command(ICommandEvent& event) override;

private:
  std::unique_ptr<IResourceLibrary> library_;
  std::unique_ptr<IBitmapControl> picture_;
};

// The picture of the about window: the designer's (4396 with the web export
// installed, else 4395, of "formpictures") after command 4395, else the
// logo (100 of "logopictures").
void showAboutPicture(IWindow* owner, bool designerPicture);
