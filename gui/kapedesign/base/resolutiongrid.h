// ResolutionGrid: two thin bars on the desktop that mark the right and the
// bottom edge of a screen of a chosen size, from the desktop's top left
// corner, so that designed windows can be kept inside it. The bars paint
// themselves (blue outside, cyan inside), never keep the focus and cannot
// be closed by the user.
#pragma once

#include <memory>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/igraphics.h"

class IHandler;

class ResolutionGrid {
public:
  // The profile value of the size in force: the width, a blank, the height.
  static constexpr const char* kProfileKey = "Resolution grid";
  // The sizes the main window offers (the first: none).
  static constexpr int kSizes[][2] = {{0, 0}, {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}};

  ResolutionGrid(IWindow* owner, int width, int height);
  ~ResolutionGrid();
  ResolutionGrid(const ResolutionGrid&) = delete;
  ResolutionGrid& operator=(const ResolutionGrid&) = delete;

  // Hides both bars when either is 0, else places and shows them; the
  // values are kept either way.
  void show(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // The bars' rectangles for a size, in desktop coordinates.
  static IRectangle verticalBarRect(int width, int height);
  static IRectangle horizontalBarRect(int width, int height);

  IFrameWindow& verticalBar() { return *verticalBar_; }
  IFrameWindow& horizontalBar() { return *horizontalBar_; }
  IWindow* owner() const { return owner_; }

private:
  IWindow* owner_;
  std::unique_ptr<IFrameWindow> verticalBar_;
  std::unique_ptr<IFrameWindow> horizontalBar_;
  std::unique_ptr<IHandler> barEvents_;
  int width_ = 0;
  int height_ = 0;
};
