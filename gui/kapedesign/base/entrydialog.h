// The form the two dialogs of catalog entries share: the entry's text and
// catalog page, its icon with a Browse button for an icon file, and the
// buttons that apply, cancel and show help. The dialogs validate and apply
// the form themselves.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/gui/iframe.h"

class ICanvas;
class IEntryField;
class IHandler;
class IPushButton;
class IStaticText;
class FlyOverTexts;
class IconView;
class NylMessageBox;

// The text without its leading and trailing blanks.
IString strippedOfBlanks(const IString& text);

class EntryFormDialog : public IFrameWindow {
public:
  struct Ids {
    unsigned long dialog, text, page, icon, browse, ok, cancel, help, browseTitle;
    // The frame around the icon.
    unsigned long iconFrame;
    const char* title;
    const char* okText;
  };
  EntryFormDialog(const Ids& ids, IWindow* owner);
  ~EntryFormDialog() override;

  // Shows the dialog modally until it is dismissed.
  void run();
  IEntryField& textField() { return *textField_; }
  IEntryField& pageField() { return *pageField_; }
  IconView& iconView() { return *iconView_; }
  // The commands of the form; true when handled.
  bool command(unsigned long id);

protected:
  // Validates and applies the form; true dismisses the dialog.
  virtual bool apply() = 0;
  // An error message of the dialog (style 0x8201, severity 1).
  void showError(unsigned long messageId, const std::string& insert = "");
  // A window of the form's canvas at (x, y) of the given size.
  ICanvas& canvas() { return *canvas_; }
  // Every control tells what it does in the line at the foot.
  template <class W, class... Args>
  W* add(Args&&... args) {
    auto control = std::make_unique<W>(std::forward<Args>(args)...);
    W* raw = control.get();
    controls_.push_back(std::move(control));
    addFlyOver(raw);
    return raw;
  }

private:
  void addFlyOver(IWindow* control);
  Ids ids_;
  std::unique_ptr<IStaticText> infoArea_;
  std::unique_ptr<FlyOverTexts> flyOver_;
  std::unique_ptr<IHandler> selectOnFocus_;
  std::unique_ptr<ICanvas> canvas_;
  std::vector<std::unique_ptr<IWindow>> controls_;
  IEntryField* textField_ = nullptr;
  IEntryField* pageField_ = nullptr;
  IconView* iconView_ = nullptr;
  std::unique_ptr<NylMessageBox> messageBox_;
  std::unique_ptr<IHandler> commandHandler_;
};
