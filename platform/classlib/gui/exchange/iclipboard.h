// The system clipboard: data under formats registered by name, and plain
// text. Opened over an owner window's handle, as the platform's clipboard
// is; the data lives in the desktop's clipboard (Qt's), so another designer
// process of the same desktop session sees it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IClipboard {
 public:
  // Opens the clipboard for the window (GUI thread only).
  explicit IClipboard(const IWindowHandle& owner);
  ~IClipboard();
  IClipboard(const IClipboard&) = delete;
  IClipboard& operator=(const IClipboard&) = delete;

  // A private format's name as the clipboard knows it; registering the same
  // name again gives the same format.
  static IString registerFormat(const IString& name);

  // Takes everything off the clipboard; the owner becomes its owner.
  IClipboard& empty();
  bool hasData(const IString& format) const;
  bool hasText() const;
  // Data is gathered and put on the clipboard as one when it is closed, so
  // a reader never sees half of a copy.
  IClipboard& setData(const IString& format, const void* data, std::size_t size);
  IClipboard& setText(const IString& text);
  std::vector<unsigned char> data(const IString& format) const;
  IString text() const;
  IWindowHandle owner() const { return owner_; }

 private:
  IWindowHandle owner_;
  struct Pending;
  Pending* pending_;
};
