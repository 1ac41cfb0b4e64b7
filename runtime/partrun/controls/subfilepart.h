// The live subfile part: the records and columns of controlkit's subfile
// shown in its grid window, with about a hundred named attributes through
// which a program adds, reads, changes, selects, sorts and deletes records,
// and the events of the grid (selection, cell changes, navigation, pop-up
// requests) routed as part events. Linked parts are told the text of every
// cell, one after another.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/controlkit/subfile/acontainer.h"
#include "gui/controlkit/subfile/subfile.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"

namespace partrun {

class PLAT_TEST_EXPORT VSubfile : public DControlBase, public controlkit::ASubfile {
public:
  // The creation flags: the navigation buttons shown, the headings shown.
  static constexpr std::int32_t kShowButtons = 1, kShowHeadings = 2;

  VSubfile(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
           std::uint32_t windowId, IWindow* parentWindow, IWindow* ownerWindow, const IRectangle& rect,
           const IString& ioField, const IString& subfileField, ComponentObject* component, std::uint32_t style,
           unsigned char selectionMode, std::int32_t flag1, std::int32_t flag2, std::int32_t flag3,
           std::int32_t flag4, std::int32_t persistentVersion);
  ~VSubfile() override;

  IWindow* window() override { return grid_.get(); }
  controlkit::AContainerControl& grid() { return *grid_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  bool servesLinkRows() const override { return true; }
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  // The target hears of every cell, row by row ("SUBITEMCREATE").
  void addLinkTarget(DControl* target) override;
  // Focus, keys, mouse exit, navigation and pop-up requests.
  void attachOptionalHandlers() override;
  // Hover texts of the heading, list and toolbar windows.
  IWindow* setTipText(IWindowHandle window, IString& text, std::int32_t show) override;
  void showTipText(IWindowHandle window, std::int32_t show) override;
  void setNavButtonTipText(const IString& text);
  void setNavButtonText(unsigned long button, const IString& text);
  // Makes the window as high as the rows that fit.
  void fitIntegralHeight();

  // An empty text shows run-time message 1040.
  virtual void showMessage(const IString& text);
  std::int32_t persistentVersion() const { return version_; }

  // ASubfile's hooks.
  void cellChanged(unsigned long column, unsigned long record) override;
  void pasteRefused() override;
  void showErrorMessage(const IString& text) override;
  // An open cell editor's keys and focus are the part's as well.
  void editorOpened(IWindow* editor) override;
  void editorClosed(IWindow* editor) override;

private:
  class GridHandler;
  class ListHandler;
  class KeyHandler;
  std::int32_t setColor(const char* name, void* value);
  std::int32_t queryColor(const char* name, void* value);
  bool selected(IEvent& event);
  bool popUp(IEvent& event);
  void helpRequested();
  // The focus moved to or from one of the grid's windows: GOTFOCUS and
  // LOSTFOCUS once as the grid as a whole gains or loses it.
  void focusChanged(const IEvent& event);
  bool focusInsideGrid() const;

  std::int32_t version_;
  std::uint32_t currentRow_ = 0, currentColumn_ = 0;
  IString command_;
  IString ioField_, subfileField_;
  std::int32_t integralHeight_ = 0;
  std::unique_ptr<controlkit::AContainerControl> grid_;
  std::unique_ptr<GridHandler> gridHandler_;
  std::unique_ptr<ListHandler> listHandler_;
  std::unique_ptr<KeyHandler> keyHandler_, editorHandler_;
  IWindow* editor_ = nullptr;
  // The last key the editor's handler routed, which the grid's handler
  // then sees again as the editor passes it on: one slot a kind (key down,
  // character).
  struct RoutedKey {
    unsigned long id = 0, parameter1 = 0, parameter2 = 0;
  };
  RoutedKey editorKeys_[2];
  bool gridFocused_ = false;
  bool optionalAttached_ = false;
  bool selecting_ = false;
};

// One column of a subfile part: the column lives in the subfile's window;
// the part answers its names and resolves the texts of the column.
class PLAT_TEST_EXPORT SubfileEntryFieldDControl : public DControlBase {
public:
  SubfileEntryFieldDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                            const IString& partName, std::uint32_t id, IWindow* parentWindow, IWindow* ownerWindow,
                            ComponentObject* component);
  ~SubfileEntryFieldDControl() override;
  // A plain hidden window of no handlers: what is sent to the column's
  // window (its create and destroy among them) reaches nobody.
  IWindow* window() override { return window_.get(); }
  // The field's settings as its record gives them (DATATYPE, DATALENGTH,
  // DECIMALS, HIDDEN, READONLY); the column is shown and edited through
  // its subfile, so a set of HIDDEN or READONLY here answers 38.
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  // A symbolic message reference ("^NAME") or a message reference ("*...",
  // blanks before it allowed) resolved through the component; any other
  // text, and every text without a component, unchanged.
  void resolveText(IString& text) const;

private:
  std::unique_ptr<IWindow> window_;
};

}  // namespace partrun
