// The standard font dialog: the user picks a face name, a point size and
// bold or italic, with a sample. Like the file dialog, the constructor
// shows the dialog modally; pressedOK() and font() tell the outcome.
#pragma once

#include <memory>

#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/ground/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IFontDialog : public IFrameWindow {
public:
  class Settings {
  public:
    explicit Settings(const IFont& font) : font_(font) {}
    // The title; empty gives "Font".
    Settings& setTitle(const IString& title);
    const IFont& font() const { return font_; }
    IString title() const { return title_; }

  private:
    IFont font_;
    IString title_;
  };

  // Ids of the controls, for callers that answer the dialog themselves.
  static constexpr unsigned long kFaceList = 101;  // the face names of the system, the font's selected
  static constexpr unsigned long kSize = 102;      // point size, 1 to 400
  static constexpr unsigned long kBold = 103;
  static constexpr unsigned long kItalic = 104;
  static constexpr unsigned long kSample = 105;
  static constexpr unsigned long kOK = 1;
  static constexpr unsigned long kCancel = 2;

  IFontDialog(IWindow* owner, const Settings& settings);
  ~IFontDialog() override;

  bool pressedOK() const { return ok_; }
  // The font chosen; the starting font after Cancel.
  const IFont& font() const { return font_; }

private:
  struct Parts;
  IFont typed() const;
  void showSample();
  bool ok_ = false;
  IFont font_;
  std::unique_ptr<Parts> parts_;
};
