// The details view: a client page that lists nodes in rows with columns,
// offers cut, copy and paste of the selected rows, switches between its two
// view settings, builds a row's pop-up menu and makes the properties window
// follow the selected row. The base of every details page.
#pragma once

#include <functional>
#include <memory>

#include "forms/formclient/views/clientpage.h"
#include "platform/classlib/gui/imenu.h"

class CommonDetailsViewPage;

class LumoDetailsViewPage : public LumoPage {
 public:
  static constexpr unsigned long helpId = 28020, popUpMenuId = 4024;
  LumoDetailsViewPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~LumoDetailsViewPage() override;

  bool updateEditMenu(IMenu& menu) override;
  bool updateViewMenu(IMenu& menu) override;
  bool updateSelectedMenu(IMenu& menu) override;
  bool updateInsertMenu(IMenu& menu) override;
  bool commandToExecute(unsigned long command) override;
  // Fits a column (0 the name column) to its widest cell and its heading
  // now: a margin of one "M" (one character with double-byte support),
  // at most 30 characters, the first column 16 pixels more for its icon.
  // A column of empty cells (not the first) is closed; the last one is
  // always five "M" wide. Nothing while the page fills.
  void fitColumnNow(unsigned long column);
  // Every column, redrawn once.
  void fitAllColumnsNow();
  // Widens a column (not the last) to what the object's cell needs, fitted
  // as above; a column wide enough keeps its width.
  void growColumnForObject(unsigned long column, IContainerObject* object);
  // The same for every column of the object's row, redrawn once.
  void growColumnsForObject(IContainerObject* object);
  int viewSettingFlag() const { return viewFlag; }
  int isBusy() const { return busy; }
  // The data of the node whose children the page lists, null for none.
  virtual const anynode* listedData() const { return nullptr; }
  // The container's title, shown above its column headings.
  void setContainerTitle(const IString& title);
  IString shownTitle() const { return titleText ? titleText->text() : IString(); }

 protected:
  // Fills the pop-up of a row (or of the empty area for null); the details
  // pages replace it.
  virtual bool makePopUpMenu(IContainerObject* row, IPopUpMenu& menu);

  unsigned long value1 = 99, value2 = 99;
  IContainerColumn* nameColumn;
  IContainerColumn* trailingColumn = nullptr;
  int busy = 1;

 private:
  unsigned long cellMeasure(IContainerObject* object, unsigned long column) const;
  unsigned long widthForCell(unsigned long column, unsigned long widest) const;
  void withRedrawOff(const std::function<void()>& change);
  class RowHandler;
  class PopUpCommands;
  std::unique_ptr<RowHandler> rowHandler;
  std::unique_ptr<PopUpCommands> popUpCommands;
  std::unique_ptr<IStaticText> titleText;
};
