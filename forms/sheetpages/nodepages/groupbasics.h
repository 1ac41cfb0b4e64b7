// The first page of a record group: its name, and which records of the
// file belong to it, moved with ">>" into the group and "<<" out of it (a
// subfile record and its control record move together).
#pragma once

#include "forms/formmodel/groupnode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class pngNameComponent;

class PLAT_TEST_EXPORT BasicsGroupPage : public PropertyPage, public ICommandHandler {
 public:
  static constexpr unsigned long pageId = 470, outLabelId = 478, outListId = 473, setCanvasId = 475,
                                 intoButtonId = 476, outOfButtonId = 477, inLabelId = 479, inListId = 474;
  BasicsGroupPage(IWindow* parent, GroupNode* group);
  ~BasicsGroupPage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  IListBox& outsideList() { return outList; }
  IListBox& groupList() { return inList; }
  IPushButton& intoButton() { return into; }
  IPushButton& outOfButton() { return outOf; }
  pngNameComponent* nameComponent() const { return name; }

 protected:
  bool command(ICommandEvent& event) override;

 private:
  void move(IListBox& from, IListBox& to, bool intoGroup);
  void enableButtons();
  pngNameComponent* name;
  IStaticText outLabel;
  IListBox outList;
  ICanvas setCanvas;
  IPushButton into, outOf;
  IStaticText inLabel;
  IListBox inList;
  GroupNode* group;
};
