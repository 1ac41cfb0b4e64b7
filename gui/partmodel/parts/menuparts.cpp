/*
 * Decides where menus and menu items may stand, writes their attribute lines and keeps the menu
 * item's stored attributes. Placement is checked from both sides: mayPWindowBeAdded asks whether a
 * child may come in, and checkMakeIWindowPreconditions whether the part stands under a fitting
 * parent. Both compare class objects, not names, and report a refusal as a reason in the group of
 * the part. Changes to live menus go through the OmnuiControls instance. The menu item also loads
 * two older stream layouts, and lifts such a part to the layout that holds its attribute word.
 */
#include "gui/partmodel/parts/menuparts.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/partsequence.h"
#include "gui/partmodel/parts/attrtext.h"
#include "gui/partmodel/parts/buttonparts.h"

namespace {


// The numbers overlap between the two enums; only the group passed along tells them apart, so
// reason 1 needs kMenuGroup for a menu and kMenuItemGroup for an item.
enum MenuReason : unsigned long { kMenuMisplaced = 1, kMenuChildNoItem = 2 };
enum MenuItemReason : unsigned long { kItemMisplaced = 1, kItemChildNoSubmenu = 2, kItemHasChild = 3 };

// Takes null, so a part without a parent gives a null class and not a crash.
const M_PWindow* classOf(PWindow* part) { return part ? part->metaclassObject() : nullptr; }

}  // namespace

// --- the menu base

bool PMenuWindow::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  // The result is held back, not returned at once, so a misplaced menu gets its own reason even
  // when the inherited check has failed too.
  const bool inherited = KAPESContainerPart::checkMakeIWindowPreconditions(ev, parentPart);
  const M_PWindow* own = classOf(this);
  const M_PWindow* parent = classOf(parentPart);
  bool placed = false;
  if (own && parent) {
    // The kind of this menu picks the rule. A submenu directly on a frame window fails the first
    // test, and a menu bar on a menu item fails the second.
    if (own->isSubmenuType(ev))
      placed = parent->isMenuItemType(ev);
    else
      placed = parent->isFrameWindowType(ev, 0) && parent->getControlID(ev) != ClassEnum::NoPartType;
  }
  // A missing parent also ends here, since placed starts as false.
  if (!placed) setNylException(this, kMenuGroup, kMenuMisplaced);
  return inherited && placed;
}

bool PMenuWindow::mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check, bool quiet) {
  // A null class means the child is already refused; no reason of this menu is added then.
  M_PWindow* meta = admittedClass(ev, child, className, check, quiet, kMenuGroup);
  if (meta == nullptr) return false;
  const bool item = meta->isMenuItemType(ev);
  if (!item && !quiet) setNylException(this, kMenuGroup, kMenuChildNoItem);
  return item;
}

// Only the live menu is addressed; this method stores no style in the part.
void PMenuWindow::setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) {
  OmnuiControls::instance()->setMenuStyles(ev, styles, extStyles, this);
}

// --- submenu and pop-up menu

IString KAPESSubmenu::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  PWindow* parent = get_pPWParentNoExceptions(ev);
  // The record gives the line macro a named field to read. The parent is tested against null and
  // against the unattached marker before its identifier is taken, and either one yields 0.
  const struct {
    unsigned long parentId;
  } line{parent && parent != unattached<PWindow>() ? parent->_get_ul_ID(ev) : 0ul};
  CONTROLKIT_SUBMENU_LINE(PARTMODEL_RECORD_LINE_ITEM, line)
  getActionSubroutine(this, text, ev);
  return text;
}

// The owner offered by the caller is ignored. Without an attached parent the result is null.
QWidget* KAPESPopUpMenu::getConstructorControlOwner(Environment* ev, QWidget*) {
  PWindow* parent = get_pPWParent(ev);
  return parent && parent != unattached<PWindow>() ? parent->get_pIWindow(ev) : nullptr;
}

void KAPESPopUpMenu::afterSettingName(Environment* ev) {
  PMenuWindow::afterSettingName(ev);
  // The name is read back from the part, so the base must have run first. Before set_pIMenuBar has
  // supplied a live menu there is no text to change.
  if (menuBar_) OmnuiControls::instance()->setControlText(ev, this, _get_s_Name(ev));
}

void KAPESPopUpMenu::initDefaultAttributes(Environment* ev) {
  PMenuWindow::initDefaultAttributes(ev);
  // Both coordinates are set after the base defaults, so that those cannot replace the off-window
  // place.
  _set_l_Left(ev, kOffWindow);
  _set_l_Bottom(ev, kOffWindow);
}

IString PMenuWindow::topMenuLine(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getSEV(this, text, ev, 7);
  getActionSubroutine(this, text, ev);
  return text;
}

// --- menu item

PARTMODEL_SCHEMA_CLASS(KAPESMenuItem, "control\\common\\smnitem", "KAPESMenuItem", 0)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESMenuItem, CONTROLKIT_MENUITEM_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESMenuItem, CONTROLKIT_MENUITEM_ATTRIBUTES)

void KAPESMenuItem::setAttributes(Environment* ev, unsigned long value) {
  OmnuiControls::instance()->setMenuItemAttributes(ev, value, this);
  _set_ul_Attributes(ev, value);
}

void KAPESMenuItem::setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) {
  OmnuiControls::instance()->setMenuStyles(ev, styles, extStyles, this);
}

// The finder is not const, hence the cast. A failed search is an ordinary "no" here, so its
// exception is freed and the caller's environment comes back clear.
bool KAPESMenuItem::isIWindowInstantiated(Environment* ev) const {
  PWindow* top = const_cast<KAPESMenuItem*>(this)->findPWindowParentOfTopMenuType(ev);
  if (ev && ev->_major != ormel::NO_EXCEPTION) {
    ormel::ormelExceptionFree(ev);
    return false;
  }
  return top != nullptr && top->get_pIWindow(ev) != nullptr;
}

void KAPESMenuItem::deleteIWindow(Environment* ev) {
  // The live item is removed first, before the base class does its own deletion.
  OmnuiControls::instance()->deleteIWindow(ev, this);
  KAPESContainerPart::deleteIWindow(ev);
}

bool KAPESMenuItem::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  // Unlike in PMenuWindow, an inherited failure ends the check, so reason 1 is set only when the
  // inherited check has passed.
  if (!KAPESContainerPart::checkMakeIWindowPreconditions(ev, parentPart)) return false;
  const M_PWindow* parent = classOf(parentPart);
  if (parent && (parent->isSubmenuType(ev) || parent->isTopMenuType(ev))) return true;
  setNylException(this, kMenuItemGroup, kItemMisplaced);
  return false;
}

bool KAPESMenuItem::mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check,
                                      bool quiet) {
  M_PWindow* meta = admittedClass(ev, child, className, check, quiet, kMenuItemGroup);
  if (meta == nullptr) return false;
  // Both rules are checked; the first reason set stays.
  const bool submenu = meta->isSubmenuType(ev);
  if (!submenu && !quiet) setNylException(this, kMenuItemGroup, kItemChildNoSubmenu);
  const bool empty = getPWindowCount(ev, 1) == 0;
  // Offering a second submenu gives reason 3. Offering a child that is no submenu to an item
  // already holding one fails both rules, and reason 2 stays because it was set first.
  if (!empty && !quiet) setNylException(this, kMenuItemGroup, kItemHasChild);
  return submenu && empty;
}

void KAPESMenuItem::initDefaultAttributes(Environment* ev) {
  KAPESContainerPart::initDefaultAttributes(ev);
  // Must come before the attribute word is set below, or the schema defaults could replace it.
  defaultSchemaAttributes();
  // The attribute word of a new item is the class library's.
  _set_ul_Attributes(ev, OmnuiControls::defaultControlAttributes(queryControlType(ev)));
}

void KAPESMenuItem::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  KAPESContainerPart::copyAttributes(ev, target, flag);
}

IString KAPESMenuItem::getAttributesAsString(Environment* ev) {
  // The calls append in the order in which the items stand in the line, so moving one changes the
  // text.
  IString text;
  appendHead(this, text, ev);
  getSEV(this, text, ev, 3);
  getLink(this, text, ev);
  CONTROLKIT_LABEL_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  CONTROLKIT_MENUITEM_KEY_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  CONTROLKIT_MENUITEM_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESMenuItem::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  KAPESContainerPart::initializeAttributesFromFile(ev, r);
  // The reader goes forward through the definition: the base's values, then the word, then the
  // flags. A nonzero return leaves the word as it was.
  if (!r.readDefinitionLong()) _set_ul_Attributes(ev, static_cast<unsigned long>(r.longValue));
  CONTROLKIT_MENUITEM_DEFINITION_FLAGS(PARTMODEL_DEFINITION_FLAG, _)
}

void KAPESMenuItem::externalize_to_stream(CosPersistenceStream::Stream& s) {
  // Base first, then the item's own attributes; internalize_from_stream has to read in the same
  // order.
  KAPESContainerPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESMenuItem::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESContainerPart::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  // Asked for after the base has loaded, and kept in a local because the part's version is raised
  // at the end.
  const unsigned long stored = storedMinorVersion();
  readSchemaAttributes(s);
  // A part stored at 0x60000 or later is complete here. One below that but not below
  // kTextWindowMinorVersion takes the default word, and a still older one reads two more values.
  if (stored >= kMenuItemMinorVersion) return;
  if (stored < kTextWindowMinorVersion) {
    // The word precedes the boolean in the stream. It goes straight into the member, as
    // setAttributes would also address a live item.
    attributes_ = s.read_unsigned_long_hex();
    // The flag is added to the styles already loaded; a false value clears nothing.
    if (s.read_boolean()) _set_ul_TolqaStyles(ev, _get_ul_TolqaStyles(ev) | kMenuItemFlag);
  } else {
    attributes_ = OmnuiControls::defaultControlAttributes(ClassEnum::MenuItem);
  }
  // The part now has its word, so it is marked with the version that carries one.
  _set_ul_MinorVersion(ev, kMenuItemMinorVersion);
}

void KAPESMenuItem::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESContainerPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}
