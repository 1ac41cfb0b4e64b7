// The two selection windows: the layout a line is prompted by, and the
// layout whose format line the editor shows.
#pragma once

#include <memory>
#include <vector>

#include "rpg/rpgparser/prompt.h"
#include "rpg/rpgparser/promptids.h"

namespace rpgparser {

constexpr unsigned long kFormatLineWindow = rpid::selectFormatLine::kPage;

// One radio button per layout; the first selected one at OK is the choice.
struct LayoutChoice {
  std::uint16_t button;
  LineLayout layout;
};

class LayoutChoiceWindow : public IFrameWindow {
public:
  ~LayoutChoiceWindow() override;
  bool command(unsigned long id);
  IRadioButton* button(std::uint16_t id) const;
  IMerrowHelpWindow* help() const { return help_.get(); }

protected:
  // Builds the window of the dialog with the buttons of the table that this
  // build offers, `preset` selected.
  LayoutChoiceWindow(unsigned long dialogId, IWindow* owner, PromptArea* area, const std::vector<LayoutChoice>& table,
                     std::uint16_t preset);
  // The close box of the modal window cancels as Escape does.
  void closeWindow() override;
  virtual void chosen(LineLayout layout) = 0;
  virtual void cancelled() {}
  PromptArea* area_;
  bool built_ = false;  // false: the help set-up failed, the window has no buttons

private:
  class Commands : public ICommandHandler {
  public:
    explicit Commands(LayoutChoiceWindow& window) : window_(window) {}
  protected:
    bool command(ICommandEvent& event) override { return window_.command(event.commandId()); }
  private:
    LayoutChoiceWindow& window_;
  };
  std::unique_ptr<IMerrowHelpWindow> help_;
  std::vector<std::pair<IRadioButton*, LineLayout>> buttons_;
  Commands commands_;
};

// Dialog 15900: the choice goes to the session's `selection`.
class LayoutSelectionWindow : public LayoutChoiceWindow {
public:
  LayoutSelectionWindow(IWindow* owner, PromptArea* area);
  IEntryField* linePreview() const { return preview_; }

protected:
  void chosen(LineLayout layout) override;
  void cancelled() override;

private:
  IStaticText* previewLabel_ = nullptr;
  IEntryField* preview_ = nullptr;
};

// Dialog 15930: the choice goes to the area's `choice`.
class FormatLineSelectionWindow : public LayoutChoiceWindow {
public:
  FormatLineSelectionWindow(IWindow* owner, PromptArea* area);

protected:
  void chosen(LineLayout layout) override;
};

}  // namespace rpgparser
