// The two subroutine dialogs of the source editor link: the action
// subroutines with the part events they handle, and the user subroutines.
// Each is a frame of the desktop owned by the editor's window; closing it
// deletes it (the link then forgets it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class SrcEditor;
class NylMessageBox;
class VInfoArea;

namespace kapeca {
class DialogHandlers;
}

// A list with its heading and the field that shows the selected item.
class PLAT_TEST_EXPORT NameListPane {
public:
  NameListPane(unsigned long id, IWindow* parent, unsigned long headingId);
  virtual ~NameListPane();
  bool hasSelection() const;
  // The selected item's text; a marked list gives it without its mark.
  virtual IString selectedName() const;
  // Selects the item whose text is exactly the name.
  virtual void selectName(const IString& name);
  // Inserts the item in ascending order; its index.
  unsigned long addName(const IString& text);
  // The first item, from the top, whose text contains the name; notFound.
  unsigned long findItem(const IString& name) const;
  void showSelection();
  void clear();
  IListBox& list() { return *list_; }
  void place(const IRectangle& rect);
  // Shows or hides the heading, the selection field and the list.
  void show(bool visible);

private:
  std::unique_ptr<IStaticText> heading_;
  std::unique_ptr<IStaticText> selection_;
  std::unique_ptr<IListBox> list_;
};

class PLAT_TEST_EXPORT UserSubroutineDialog {
public:
  UserSubroutineDialog(SrcEditor* editor, IWindow* owner);
  ~UserSubroutineDialog();
  void takeFocus();
  void setEnabled(bool enabled);
  // Refills the list from the editor's list of user subroutines.
  void fill();
  void command(unsigned long id);
  void selectionChanged();
  IFrameWindow& frame() { return *frame_; }
  NameListPane& subroutines() { return *list_; }
  IPushButton* button(unsigned long id);
  VInfoArea& infoArea() { return *infoArea_; }
  NylMessageBox& messageBox() { return *messageBox_; }

private:
  void setButtonState(int state);
  void removeItem(const IString& name);
  SrcEditor* editor_;
  std::unique_ptr<IFrameWindow> frame_;
  std::unique_ptr<ICanvas> client_;
  std::unique_ptr<NameListPane> list_;
  std::unique_ptr<ICanvas> buttonRow_;
  std::vector<std::unique_ptr<IPushButton>> buttons_;
  std::unique_ptr<IStaticText> infoLine_;
  std::unique_ptr<VInfoArea> infoArea_;
  std::unique_ptr<NylMessageBox> messageBox_;
  std::unique_ptr<kapeca::DialogHandlers> handlers_;
};

class PLAT_TEST_EXPORT ActionSubroutineDialog {
public:
  ActionSubroutineDialog(SrcEditor* editor, IWindow* owner);
  ~ActionSubroutineDialog();
  void takeFocus();
  void setEnabled(bool enabled);
  // Reads the design's windows again, and the links of the selected subroutine.
  void refresh();
  void command(unsigned long id);
  // The editor's list of action subroutines, with their marks.
  void fillSubroutines();
  void listSelected(unsigned long listId);
  void listEntered(unsigned long listId);
  IFrameWindow& frame() { return *frame_; }
  NameListPane& pane(unsigned long id);
  IPushButton* button(unsigned long id);
  bool showsPartEvents() const { return showsPartEvents_ != 0; }

private:
  void setButtonState(int state);
  void fillWindows();
  void fillParts();
  void fillEvents();
  void fillLinkedEvents();
  void partEventSelected();
  // Every subroutine item unmarked; button state 7 with a subroutine
  // selected, else 4.
  void clearSubroutineMarks();
  void subroutineSelected();
  void refreshMarks();
  void showView(bool partEvents);
  void layout();
  // The selected part event: window, part and event; empty parts when none.
  bool partEvent(IString& window, IString& part, IString& event) const;
  // The subroutine the selected part event is linked to, or empty.
  IString linkedSubroutine(const IString& window, const IString& part, const IString& event) const;
  void removeLink(const IString& window, const IString& part, const IString& event, const IString& name);
  void setMark(NameListPane& pane, const IString& name, bool linked);
  int message(unsigned long id, const std::vector<std::string>& inserts = {});

  SrcEditor* editor_;
  std::unique_ptr<IFrameWindow> frame_;
  std::unique_ptr<ICanvas> client_;
  std::unique_ptr<NameListPane> windows_, parts_, events_, subroutines_, linkedEvents_;
  std::unique_ptr<ICanvas> actionButtons_, partEventRow_, subroutineRow_;
  std::vector<std::unique_ptr<IPushButton>> buttons_;
  std::unique_ptr<NylMessageBox> messageBox_;
  std::unique_ptr<kapeca::DialogHandlers> handlers_;
  int showsPartEvents_ = 1;
  int commandPending_ = 0;
  IString window_, part_, event_;
};
