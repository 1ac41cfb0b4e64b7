// The bases of the client's text pages: `EditablePage` (a row of tool
// buttons above the text window, an optional refresh button, and the edit
// commands every text page takes) and `RefreshableQuillet`, the text page
// that shows one document in the source editor and talks to it only
// through editor commands and value queries.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "editor/iquillet.h"
#include "forms/formclient/views/room.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"

class FrameClient;

// What other modules ask of an editor page.
class EditViewX {
 public:
  virtual ~EditViewX() = default;
  // An editor command; its result (0 success).
  virtual int doit(const IString& command) = 0;
  virtual IString& query(const char* name, IString& value) = 0;
};

class PLAT_TEST_EXPORT EditablePage : public UtilityNotebookPage {
 public:
  static constexpr unsigned long refreshId = 3023, refreshCommand = 4390;
  EditablePage(unsigned long id, IWindow* parent, IWindow* owner, bool withRefreshButton);
  ~EditablePage() override;

  // Rebuilds the page's text from its source.
  virtual int reload(int) { return 1; }
  // The text window fills the row below the buttons.
  void placeTextWindow(IWindow* window);
  // The next cell of the button row.
  void addToolButton(IWindow* button);
  IPushButton* refreshButton() const { return refresh.get(); }
  // The fly-over help of the refresh button and the buttons added with
  // addFlyOverButton by the tooltip option: 0 off, 1 the short text, 2 the
  // short and the long text. Nothing without the refresh button.
  void applyTooltipOption(unsigned short option);
  // A tool button of the page whose fly-over texts are those of `textId`.
  void addFlyOverButton(IPushButton* button, unsigned long textId);
  // The settings changed: the fly-over help follows the tooltip option.
  void settingsChanged(unsigned short) override;
  int isFlyOverActive() const { return flyOverActive; }
  int flyOverStyle() const { return flyStyle; }
  const IFlyOverHelpHandler* flyOverHandler() const { return flyOver.get(); }

  virtual void cut() = 0;
  virtual void copy() = 0;
  virtual void paste() = 0;
  virtual void clear() = 0;
  virtual void selectAll(int on) = 0;
  virtual int isEditable() = 0;
  virtual int hasSelection() = 0;

  bool commandToExecute(unsigned long command) override;
  bool updateEditMenu(IMenu& menu) override;

 protected:
  // The frame client of the page (null outside a designer frame).
  static FrameClient* frameClient();

 private:
  class Commands;
  std::unique_ptr<IPushButton> refresh;
  std::unique_ptr<IFlyOverHelpHandler> flyOver;
  int flyOverActive = 0, flyStyle = 0;
  std::vector<std::pair<IPushButton*, unsigned long>> flyButtons;
  std::unique_ptr<Commands> commands;
  unsigned long toolColumn = 1;
};

class PLAT_TEST_EXPORT RefreshableQuillet : public EditablePage, public EditViewX {
 public:
  static constexpr unsigned long popUpMenuId = 4024;
  RefreshableQuillet(unsigned long id, IWindow* parent, IWindow* owner, bool withRefreshButton);
  ~RefreshableQuillet() override;

  // The editor's answer to a command (0 success; -1 without a view).
  int doitRC(const IString& command);
  int doit(const IString& command) override { return doitRC(command); }
  // The value unchanged without a view.
  IString& query(const char* name, IString& value) override;
  IString query(const char* name);

  void cut() override;
  void copy() override;
  void paste() override;
  void clear() override;
  void selectAll(int on) override;
  int isEditable() override;
  int hasSelection() override;

  bool commandToExecute(unsigned long command) override;
  bool updateEditMenu(IMenu& menu) override;
  bool updateViewMenu(IMenu& menu) override;
  // The page took the focus: the editor's display is brought up to date
  // and its window takes the keyboard.
  void showAndFocus();
  // The editor's client window takes the keyboard.
  void focusEditorWindow();
  // The page receives commands first from now on; its editor's display is
  // brought up to date and takes the keyboard. 0.
  int setFocusedPage() override;
  // The page's pop-up menu (4024: find and change, filter) at the point of
  // the window it was asked of; true.
  bool makePopUpMenu(IWindow* of, const IPoint& at);
  // The last pop-up menu the page showed (null before the first).
  const IPopUpMenu* shownPopUp() const { return popUp.get(); }

 protected:
  IQuilletView* view() const { return view_.get(); }
  // The page's view from now on. A view made while the one before was still
  // open is shown only after dropView: closing a view empties its window.
  void setView(std::unique_ptr<IQuilletView> next);
  void dropView() { view_.reset(); }

 private:
  class FocusWatch;
  class PopUpWatch;
  std::unique_ptr<IQuilletView> view_;
  std::unique_ptr<FocusWatch> focusWatch;
  std::unique_ptr<PopUpWatch> popUpWatch;
  std::unique_ptr<IPopUpMenu> popUp;
};

// 1 when the answer is a decimal number above 0 (digits only).
int isCountAboveZero(const IString& answer);
