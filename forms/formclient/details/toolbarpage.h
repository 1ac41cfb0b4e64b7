// Client pages with a row of tool buttons above one client window, and the
// text view page built on them (a text in a multi-line edit control).
#pragma once

#include <cstdint>
#include <memory>

#include "forms/formclient/views/clientpage.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class IFlyOverHelpHandler;

class PLAT_TEST_EXPORT ToolBarPage : public UtilityNotebookPage, public ICommandHandler {
 public:
  // The tool button's id; its command reaches the page as toolCommand.
  static constexpr unsigned long toolButtonId = 3023, toolCommand = 4390, editButtonId = 3024, endEditButtonId = 3025;
  // `toolRow` 1 makes the tool button, its fly-over texts and their handler;
  // any other value a page without a tool row.
  ToolBarPage(unsigned long id, IWindow* parent, IWindow* owner, int toolRow);
  ~ToolBarPage() override;

  // A tool button in the next column of the tool row, at its natural size.
  void addToolButton(IWindow* window);
  // The client window below the tool row, across its columns; the column
  // after the last tool takes the spare width.
  void setClientWindow(IWindow* window);
  // 0 no fly-over texts, 1 the short text, 2 the long one too.
  void setTooltipOption(uint16_t option);

  IPushButton* toolButton() const { return button.get(); }
  IFlyOverHelpHandler* flyOverHandler() const { return flyOver.get(); }
  unsigned long nextToolColumn() const { return nextColumn; }
  bool isFlyOverActive() const { return flyOverActive != 0; }
  bool isLongFlyText() const { return longFlyText != 0; }

 protected:
  bool command(ICommandEvent& event) override;

 private:
  std::unique_ptr<IPushButton> button;
  int flyOverActive = 0;
  int longFlyText = 0;
  std::unique_ptr<IFlyOverHelpHandler> flyOver;
  unsigned long toolRow = 1, nextColumn = 1, clientRow = 2, clientColumn = 1;
};

class PLAT_TEST_EXPORT TextViewPage : public ToolBarPage {
 public:
  TextViewPage(unsigned long id, IWindow* parent, IWindow* owner, int toolRow);
  ~TextViewPage() override;
  // 1 selects the whole text, any other value nothing.
  void selectAll(int select);
  IMultiLineEdit& textControl() { return text; }

 private:
  IMultiLineEdit text;
};
