/*
 * Fills the designer's menus item by item, choosing items by the open file's DDS type, the host
 * connection and what the clipboard can paste. The builders keep no state of their own: each call
 * asks `DDSModel` and the frame's client afresh. The `addItem` family and the pop-ups run under
 * `shown`, while the insert builders run under `quiet`, so a failed insert menu is left short
 * without a message. `disableFields` works on what `designPageInsertFieldMenu` added, so the menu
 * must be filled first and the two lists of ids must be changed together.
 */
#include "forms/formshell/lumomenu.h"

#include <initializer_list>

#include "forms/formshell/formshell.h"
#include "forms/formshell/sourcefile.h"
#include "platform/classlib/iexception.h"

namespace {

using menuId = LumoMenu::menuId;

// Runs a step; a class-library failure is shown over the frame and the
// caller goes on.
template <class Step>
void shown(Step step) {
  // Only `IException` stops here; any other exception passes on to the caller. The rest of the
  // step is skipped, so several additions in one step end at the first that fails.
  try {
    step();
  } catch (const IException& e) {
    IMessageBox(CommonView::frame()).show(IString(e.text()), IMessageBox::okButton | IMessageBox::errorIcon);
  }
}

// Runs a step and ignores any failure.
template <class Step>
void quiet(Step step) {
  // For steps whose failure is expected, such as deleting an item that this menu may not have.
  try {
    step();
  } catch (...) {
  }
}

// The id serves twice, as the command and as the resource id of the text. Submenu 0 adds to the
// menu itself. Failures are thrown, so callers wrap this in `shown` or `quiet`.
void addPlain(IMenu& menu, menuId id, menuId submenu = 0) {
  menu.addText(id, RString(id), submenu);
}

// An id of 0 in the list stands for a separator: {4213, 4214, 0, 4416} gives two items, a line and
// one more item.
void addAll(IMenu& menu, std::initializer_list<menuId> ids, menuId submenu = 0) {
  for (menuId id : ids) {
    if (id == 0)
      menu.addSeparator(submenu);
    else
      addPlain(menu, id, submenu);
  }
}

void removePlaceholder(IMenu& menu) {
  quiet([&] { menu.deleteItem(LumoMenu::placeholder); });
}

// The client window of the designer's frame, when it answers the frame.
LumoFrameClient* frameClient() {
  // `dynamic_cast` turns a null or foreign window into null, so callers need to test only the
  // result.
  auto* frame = dynamic_cast<IFrameWindow*>(CommonView::frame());
  return frame ? dynamic_cast<LumoFrameClient*>(frame->client()) : nullptr;
}

// Whether the frame's client has a connection to a host server open.
bool serverActive() {
  LumoFrameClient* client = frameClient();
  return client && client->anyServerActive() != 0;
}

// Whether the frame's source file is a file of this machine.
bool sourceLocal() {
  // With no source open the answer is false, so "not local" does not by itself mean that a host
  // file is open.
  auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame());
  const SourceFilex* source = frame ? frame->getSource() : nullptr;
  return source && source->isLocal();
}

// Whether the frame's client can paste a node of the kind onto the target.
bool pasteValid(short nodeType, anynode* target) {
  LumoFrameClient* client = frameClient();
  return client && client->isPasteValid(nodeType, target) != 0;
}

// Whether the open file has a record that is not logically deleted.
bool hasLiveRecord() {
  const ND_File* file = DDSModel::filePtr();
  // Dropped records stay linked in the file's list, so a non-empty list is no proof of a live
  // record and each node's flag has to be tested.
  for (const ND_Record* r = file ? file->firstRecord : nullptr; r; r = r->next)
    if (!(r->nodeFlags & ND_DROPPED)) return true;
  return false;
}

}  // namespace

LumoMenu::~LumoMenu() = default;

void LumoMenu::addItemToMenu(IMenu& menu, menuId id, menuId submenu, int checkMark, int disabled, int isDefault) {
  shown([&] {
    // The text goes in first because the check mark, the enabling and the default all find the
    // item by its id.
    addPlain(menu, id, submenu);
    menu.checkItem(id, checkMark != 0);
    menu.enableItem(id, disabled == 0);
    if (isDefault) menu.setDefaultItem(id);
  });
}

void LumoMenu::addItemToMenu(IMenu& menu, unsigned long id, char* text, menuId submenu, int checkMark) {
  shown([&] {
    // A null text becomes an empty one. The caller supplies the text, so this id needs no string
    // in the resources.
    menu.addText(id, IString(text ? text : ""), submenu);
    menu.checkItem(id, checkMark != 0);
  });
}

void LumoMenu::addItem(IMenu& menu, menuId id, int isDefault, int checkMark) {
  shown([&] {
    addPlain(menu, id);
    menu.checkItem(id, checkMark != 0);
    if (isDefault) menu.setDefaultItem(id);
  });
}

void LumoMenu::addItem(IMenu& menu, menuId textId, unsigned long commandId) {
  // Here the text and the command have separate numbers: `textId` only picks the string, and
  // choosing the item sends `commandId`.
  shown([&] { menu.addText(commandId, RString(textId)); });
}

void LumoMenu::addEditItemToMenu(IMenu& menu, menuId id, int available, int blocked) {
  shown([&] {
    addPlain(menu, id);
    bool disabled = false;
    // `available` governs the six ids of the first case and `blocked` governs 4216 alone. With
    // both 0, 4210 is disabled and 4216 enabled; ids not listed are enabled whatever the flags.
    switch (id) {
      case 4210: case 4211: case 4213: case 4214: case 4217: case 4235:
        disabled = available == 0;
        break;
      case 4216:
        disabled = blocked != 0;
        break;
      default:
        break;
    }
    menu.enableItem(id, !disabled);
  });
}

void LumoMenu::addSeparatorToMenu(IMenu& menu, menuId submenu) {
  shown([&] { menu.addSeparator(submenu); });
}

void LumoMenu::objectDefaultPopUp(IMenu& menu) {
  shown([&] { addAll(menu, {4213, 4214, 0, 4416, 4417, 0, 4306, 4311}); });
}

void LumoMenu::treePopUp(IMenu& menu) {
  shown([&] {
    addAll(menu, {4377, 4382});
    if (DDSModel::isDSPForPRTF()) addAll(menu, {0, 4259});
    designPageInsertRecordMenu(menu, 4263);
  });
}

void LumoMenu::transferPopUp(IMenu& menu, int copyIsDefault) {
  // The two tests are opposites, so one of 4415 and 4418 is made the default and never both.
  addItem(menu, 4415, copyIsDefault == 0, 0);
  addItem(menu, 4418, copyIsDefault != 0, 0);
  addSeparatorToMenu(menu, 0);
  addItem(menu, 4419, 0, 0);
}

void LumoMenu::setDefaultViewMenu(IMenu& menu) {
  addItem(menu, 4232, 0, 0);
  // `addItem` has already dealt with its own failure, so the placeholder is deleted even when the
  // item could not be added.
  removePlaceholder(menu);
}

void LumoMenu::fileObjectSelectedMenu(IMenu& menu) {
  addItem(menu, 4306, 0, 0);
  removePlaceholder(menu);
}

void LumoMenu::setDefaultSelectedMenu(IMenu& menu) {
  addItem(menu, 4416, 0, 0);
  addItem(menu, 4417, 0, 0);
  addSeparatorToMenu(menu, 0);
  // Adds 4306 below the separator and also deletes the placeholder, so neither is done here.
  fileObjectSelectedMenu(menu);
}

void LumoMenu::groupObjectSelectedMenu(IMenu& menu) {
  addItem(menu, 4260, 0, 0);
  setDefaultSelectedMenu(menu);
}

void LumoMenu::fileObjectPopUp(IMenu& menu) {
  shown([&] {
    addPlain(menu, 4377);
    if (!sourceLocal() && serverActive()) addPlain(menu, 4382);
    menu.addSeparator();
    // Counted after the first separator, so that the later comparisons see only what the middle
    // group added and draw a line only below something.
    const unsigned long counted = menu.numberOfItems();
    if (DDSModel::isDSPForPRTF()) addPlain(menu, 4259);
    designPageInsertRecordMenu(menu, 4263);
    addPlain(menu, 4311);
    if (pasteValid(NT_FILE, nullptr)) {
      if (menu.numberOfItems() > counted) menu.addSeparator();
      addPlain(menu, 4212);
    }
    if (menu.numberOfItems() > counted) menu.addSeparator();
    addPlain(menu, 4306);
  });
}

void LumoMenu::groupObjectPopUp(IMenu& menu) {
  shown([&] {
    addAll(menu, {4260, 0, 4259});
    designPageInsertRecordMenu(menu, 4263);
    addClipboardItems(menu, NT_GROUP, nullptr);
    addAll(menu, {0, 4213, 4214, 0, 4416, 4417, 0, 4306});
    // Has to follow the insert-record menu above. 4268 is not added by number here, so a menu
    // without it must not raise an error box.
    if (DDSModel::isDSPF()) quiet([&] { menu.disableItem(4268); });
  });
}

void LumoMenu::recordPopUp(IMenu& menu) {
  shown([&] {
    // A physical file gets no insert-record item in this pop-up, though the file and group pop-ups
    // may offer it one.
    if (DDSModel::isDSPForPRTF()) designPageInsertRecordMenu(menu, 4263);
    insertFieldAndHelpMenus(menu);
    addPlain(menu, 4311);
    if (pasteValid(NT_RECORD, nullptr)) addAll(menu, {0, 4212});
    addAll(menu, {0, 4306});
  });
}

void LumoMenu::fieldPopUp(IMenu& menu) {
  shown([&] {
    insertFieldAndHelpMenus(menu);
    addPlain(menu, 4311);
    addClipboardItems(menu, NT_FIELD, nullptr);
    addAll(menu, {0, 4213, 4214, 0, 4416, 4417, 0, 4306});
  });
}

void LumoMenu::insertFieldAndHelpMenus(IMenu& menu) {
  designPageInsertFieldMenu(menu, 4275);
  // Only a physical file's field menu adds 4272; for the other types the delete finds nothing and
  // `quiet` passes over it. It must come after the fill.
  quiet([&] { menu.deleteItem(4272); });
  // The 4275 only selects item 4293 instead of 4292; no submenu is passed on.
  designPageInsertHelpSpecMenu(menu, 4275);
}

void LumoMenu::addClipboardItems(IMenu& menu, short nodeType, anynode* target) {
  addAll(menu, {0, 4210, 4211});
  if (pasteValid(nodeType, target)) addPlain(menu, 4212);
}

void LumoMenu::specObjectSelectedMenu(IMenu& menu) { setDefaultSelectedMenu(menu); }
void LumoMenu::keywordObjectSelectedMenu(IMenu& menu) { setDefaultSelectedMenu(menu); }

void LumoMenu::setDefaultEditMenu(IMenu& menu) {
  // Done before the test below, so the placeholder goes even when the edit items are already in
  // place.
  removePlaceholder(menu);
  // Once: the frame puts them in place before the page adds its own.
  if (menu.containsItem(4210)) return;
  shown([&] { addAll(menu, {4208, 0, 4210, 4211, 4212, 0, 4213, 4214, 0, 4216, 4217}); });
}

void LumoMenu::setDefaultInsertMenu(IMenu& menu, int withFields) {
  shown([&] {
    removePlaceholder(menu);
    if (DDSModel::isDSPForPRTF()) addPlain(menu, 4258);
    designPageInsertRecordMenu(menu, 4262);
    // A physical file with a live record has added nothing so far, and the menu would otherwise
    // open with a separator.
    if (menu.numberOfItems() > 0) menu.addSeparator();
    if (withFields == 1) {
      designPageInsertFieldMenu(menu, 0);
      if (DDSModel::isDSPForPRTF()) designPageInsertHelpSpecMenu(menu, 0);
      menu.addSeparator();
    }
    addPlain(menu, 4310);
  });
}

void LumoMenu::designPageInsertRecordMenu(IMenu& menu, menuId id) {
  quiet([&] {
    // The pop-ups pass 4263 and the insert menu 4262. Display and printer files hang a submenu of
    // record kinds on the item, which must therefore exist first. A physical file gets a plain
    // item, and only while it has no live record. Other types add nothing.
    switch (DDSModel::ddsType()) {
      case DDS_DSPF:
        addPlain(menu, id);
        menu.setSubmenu(id, IResourceId(displayRecordKinds));
        break;
      case DDS_PRTF:
        addPlain(menu, id);
        menu.setSubmenu(id, IResourceId(printerRecordKinds));
        break;
      case DDS_PF:
        if (hasLiveRecord()) break;
        if (id == 4263) {
          addPlain(menu, 4263);
          menu.setDefaultItem(4263);
        } else {
          addPlain(menu, 4262);
        }
        break;
      default:
        break;
    }
  });
}

void LumoMenu::designPageInsertHelpSpecMenu(IMenu& menu, menuId variant) {
  quiet([&] {
    if (DDSModel::isDSPF()) addPlain(menu, variant == 0 ? 4292 : 4293);
  });
}

void LumoMenu::designPageInsertFieldMenu(IMenu& menu, menuId submenu) {
  quiet([&] {
    const menuId into = submenu;
    // With 0 the items go straight into the menu; otherwise the number is first added as an item
    // and then made the submenu that receives them.
    if (into != 0) {
      addPlain(menu, into);
      menu.setSubmenu(into);
    }
    addAll(menu, {4277, 4279, 4280, 4281, 0}, into);
    if (DDSModel::isDSPF()) addPlain(menu, 4278, into);
    // With a server connected, 4427 opens a nested submenu of 4282 and 4383; without one the
    // single item 4283 takes its place.
    if (serverActive()) {
      addPlain(menu, 4427, into);
      menu.setSubmenu(4427);
      addAll(menu, {4282, 4383}, 4427);
    } else {
      addPlain(menu, 4283, into);
    }
    addPlain(menu, 4284, into);
    switch (DDSModel::ddsType()) {
      case DDS_DSPF:
        addAll(menu, {4285, 4286, 4287, 4288, 4290, 4291}, into);
        break;
      case DDS_PRTF:
        addAll(menu, {4285, 4286, 4287, 4288, 4289}, into);
        break;
      case DDS_PF:
        addPlain(menu, 4272, into);
        break;
      default:
        break;
    }
  });
}

void LumoMenu::disableFields(IMenu& menu) {
  // Repeats the choice made when the menu was filled, so it finds the right item only if the
  // connection has not changed since. Disabling 4427 also puts 4282 and 4383 out of reach.
  const menuId reference = serverActive() ? 4427 : 4283;
  auto disable = [&](std::initializer_list<menuId> ids) {
    // Each id runs in its own `quiet`, so one missing item does not keep the rest enabled.
    for (menuId id : ids) quiet([&] { menu.disableItem(id); });
  };
  switch (DDSModel::ddsType()) {
    case DDS_DSPF:
      disable({4277, 4278, reference, 4284, 4285, 4286, 4287, 4288, 4290, 4291, 4279, 4280, 4281});
      break;
    case DDS_PRTF:
      disable({4277, reference, 4284, 4285, 4286, 4287, 4288, 4289, 4279, 4280, 4281});
      break;
    case DDS_PF:
      disable({4277, reference, 4284, 4279, 4280, 4281});
      break;
    default:
      break;
  }
}
