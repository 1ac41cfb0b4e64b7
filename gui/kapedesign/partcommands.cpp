// The "part" target of the command interpreter: a plug-in or another
// designer process reads and changes the parts of the open design, named by
// their identifiers in the parts list (a part's ID, qualified by the IDs of
// the parts that hold it: "WINDOW.CANVAS.PART").
#include <cstdlib>

#include <algorithm>

#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/commandinterpreter.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/partwindowadapter.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/eventlistmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/formatwindows.h"
#include "gui/partmodel/parts/ptextwindow.h"
#include "gui/partmodel/parts/pwindow.h"
#include "gui/partmodel/parts/subfileparts.h"
#include "platform/classlib/gui/igraphics.h"

namespace {

using kapedesign::commandFlag;
using kapedesign::commandNumber;
using kapedesign::commandRest;
using kapedesign::commandWord;

// Font style bits of "getfont" and "setfont".
constexpr unsigned long kStyleBold = 1, kStyleItalic = 2, kStyleUnderscore = 4, kStyleStrikeout = 8,
                        kStyleOutline = 16;

std::string flag(bool value) { return value ? "1" : "0"; }

// A number in decimal, or in hexadecimal digits.
std::string inBase(unsigned long value, bool hex) {
  // IString::d2x works on a string of decimal digits, so the number is always spelled in decimal
  // first: 255 becomes "255" and, with `hex`, "FF".
  const IString decimal(value);
  return (hex ? IString::d2x(decimal) : decimal).str();
}

// A number word read in hexadecimal digits when `hex`, else in decimal.
unsigned long readNumber(const IString& word, bool hex) {
  // strtoul stops at the first character that is no digit of the base and gives 0 when there is
  // none. "1F" reads as 31 with `hex` but as 1 without it, so a caller must send the flag that
  // matches its digits.
  return std::strtoul(word.c_str(), nullptr, hex ? 16 : 10);
}

// The classes whose data attributes the commands read and set.
bool hasDataInfo(const std::string& className) {
  // Compares exact class names, so a class derived from one of these three does not pass under its
  // own name.
  return className == "KAPESSubfileEntryField" || className == "KAPESStaticText" || className == "KAPESEntryField";
}

}  // namespace

namespace kapedesign {

// Checks type and length together. Types run from 0 to 4 and lengths from 1 to 255; lengths 1 to 3
// are left to types 0 and 1, and type 0 ends at 31. So type 2 with length 3 is refused, type 1
// with length 3 passes, and type 0 passes with 31 but not with 32.
bool dataInfoAllowed(long type, long length) {
  if (type < 0 || type > 4) return false;
  if (length < 1 || length > 255) return false;
  if (length < 4 && type > 1) return false;
  if (length > 31 && type == 0) return false;
  return true;
}

}  // namespace kapedesign

// Runs one command `c` and returns its reply text. `status` is written only for a failure or an
// unknown command, so the caller must set its success value beforehand. Except for "color" and
// "createframe", word 1 of the argument names the part and the command's own values start at word
// 2. Manager exceptions inside the command chain become a status here.
std::string MainWindow::runPartCommand(const std::string& c, const IString& argument, int& status) {
  // Sets the failure status and hands back the reply in one expression; a reply passed in still
  // reaches the caller beside the failure.
  const auto failed = [&status](std::string partial = "") {
    status = kFailed;
    return partial;
  };
  if (c == "color") return "";
  ProjectPartsList& list = *partsList;
  ormel::Environment* ev = documentManager->environment();
  // Handled before the identifier is looked up, because its argument is a class name and no
  // existing part.
  if (c == "createframe") {
    const std::string className = argument.empty() ? kDefaultFrameClass : argument.str();
    try {
      if (!documentManager->isControlFrameWindowType_E(nullptr, className.c_str())) return failed();
      // The event's result does not name the new window, so the windows are listed before and
      // after it, and the first one that is new and has an editor is taken as the one made.
      const std::vector<SaveableWindow*> before = SaveableWindow::allWindows();
      sendEvent(winmsg::kAddFrameWindow, frameClassToken(className), 1);
      for (SaveableWindow* window : SaveableWindow::allWindows()) {
        if (std::find(before.begin(), before.end(), window) != before.end()) continue;
        IDesedit* editor = window->editor();
        if (!editor) continue;
        // An exception the making left pending fails the command.
        documentManager->queryOrmelException();
        return std::to_string(editor->windowID());
      }
    } catch (const MgrException&) {
    }
    // Reached when the class is no frame window type, by way of the exception handler, or when no
    // new window with an editor turned up.
    return failed();
  }
  IString identifier = commandWord(argument, 1);
  PartListItem* item = list.findByIdentifier(identifier, nullptr);
  // Answered before the check for a part, so an identifier that matches no item does not fail
  // here; the list gets the null item.
  if (c == "children") return list.childIdentifiers(item, true).str();
  PWindow* part = item ? item->part() : nullptr;
  if (!part) return failed();
  const IString rest = commandRest(argument, 2);
  const auto word = [&argument](unsigned n) { return commandWord(argument, n); };
  // A number above 0 selects hexadecimal. The word's position differs by command, since the flag
  // follows the values.
  const auto hexFlag = [&](unsigned n) { return commandNumber(word(n)) > 0; };
  // Part queries may hand back a null pointer, from which a std::string must not be built; null
  // becomes the empty reply.
  const auto text = [](const char* value) { return std::string(value ? value : ""); };
  // The entry's own selection, then its part's glass in an open design
  // window with the same flags: a group selection stays a group.
  const auto monitorSelect = [&](PartListItem* entry, bool selected, bool exclusive) {
    list.syncSelection(entry, selected, exclusive);
    if (IGlass* glass = entry->glass()) {
      IDesedit* editor = glass->editor();
      // `exclusive` matters only when selecting: 1 makes the glass the sole selection, 0 adds it
      // to the group. Deselecting takes out just this glass.
      if (selected)
        editor->selectGlass(glass, exclusive ? 1 : 0);
      else
        editor->deselectGlass(glass);
    }
  };
  // Moves the list's cursor and, where the part has a glass in a design window, that editor's
  // cursor too, so that both point at the same part.
  const auto cursor = [&](PartListItem* entry) {
    list.setCursor(entry);
    if (IGlass* glass = entry->glass()) glass->editor()->setcursoredGlass(glass, 1);
  };
  const std::string className = text(part->get_s_ClassName(ev));
  try {
    if (c == "classname") return className;
    if (c == "name") return ProjectPartsList::itemName(item).str();
    if (c == "label") return list.partLabel(item).str();
    if (c == "setname") {
      IString name = IString::strip(rest);
      // A refused name is answered with "0" and leaves the status alone; "setlabel" does the same.
      return flag(list.renamePart(item, name));
    }
    if (c == "setlabel") return flag(list.setPartLabel(item, IString::strip(rest)));
    if (c == "hasfile") return flag(part->hasFile(ev));
    // A part without a file gives an empty reply, not a failure, so "hasfile" is needed to tell it
    // from an empty file name.
    if (c == "filename") return part->hasFile(ev) ? text(part->getFileName(ev)) : "";
    if (c == "setfilename") {
      if (part->hasFile(ev)) part->setFileName(ev, rest.c_str());
      return "";
    }
    if (c == "extrafontareas") return std::to_string(part->fontAreas(ev));
    if (c == "isfontarea") {
      const long n = commandNumber(word(2));
      // Areas count from 0: with three font areas, 2 answers "1" and 3 answers "0".
      return flag(n >= 0 && static_cast<unsigned long>(n) < part->fontAreas(ev));
    }
    if (c == "getfont" || c == "setfont") {
      const long n = commandNumber(word(2));
      auto* textPart = dynamic_cast<PTextWindow*>(part);
      // The area number and the cast are both settled before any font call. A refused "setfont"
      // replies "0" along with the failure status, a refused "getfont" nothing.
      if (n < 0 || static_cast<unsigned long>(n) >= part->fontAreas(ev) || !textPart)
        return failed(c == "setfont" ? "0" : "");
      const auto area = static_cast<unsigned long>(n);
      if (c == "getfont") {
        // The area's font as the part answers it: a default area the
        // builder's default font.
        IFont font;
        // `own` tells whether the area has a font of its own; the reply's first word is the
        // reverse, "1" for a default area.
        const bool own = textPart->queryIFont(ev, &font, area);
        const std::pair<bool, unsigned long> styles[] = {{font.isBold(), kStyleBold},
                                                         {font.isItalic(), kStyleItalic},
                                                         {font.isUnderscore(), kStyleUnderscore},
                                                         {font.isStrikeout(), kStyleStrikeout},
                                                         {font.isOverscore(), kStyleOutline}};
        // The styles are joined into one number: bold (1) and italic (2) give 3. "setfont" takes
        // the same bits apart.
        unsigned long bits = 0;
        for (const auto& [on, bit] : styles)
          if (on) bits |= bit;
        // The face name comes last because it may contain blanks; the three numbers before it are
        // single words. A bold italic default area of 10 points replies "1 10 3" and the name.
        return flag(!own) + " " + std::to_string(font.pointSize()) + " " + std::to_string(bits) + " " +
               font.name().str();
      }
      const bool isDefault = commandNumber(word(3)) != 0;
      const unsigned long size = std::strtoul(word(4).c_str(), nullptr, 10);
      const unsigned long bits = std::strtoul(word(5).c_str(), nullptr, 10);
      // The words follow the order of the "getfont" reply, so everything from word 6 on is the
      // face name, blanks included.
      IFont font(commandRest(argument, 6), size);
      font.setBold((bits & kStyleBold) != 0);
      font.setOverscore((bits & kStyleOutline) != 0);
      font.setStrikeout((bits & kStyleStrikeout) != 0);
      font.setItalic((bits & kStyleItalic) != 0);
      font.setUnderscore((bits & kStyleUnderscore) != 0);
      // The part marks the design changed only when the area's font changed.
      textPart->setFontInfoFromIFontAndUpdateIWindow(ev, font, isDefault, area);
      part->refreshSettingsNotebook(ev, "font");
      return "1";
    }
    if (c == "extracolorareas") return std::to_string(part->extraColorAreas(ev));
    if (c == "iscolorarea") {
      const long n = commandNumber(word(2));
      if (n < 0) return "0";
      // An area counts when the part maps the number to an index, or else when it lies below the
      // number of extra areas. "getcolor" and "setcolor" ask for the index alone.
      if (part->getColorAreaIndex(ev, static_cast<unsigned long>(n)) != -1) return "1";
      return flag(static_cast<unsigned long>(n) < part->extraColorAreas(ev));
    }
    if (c == "getcolor" || c == "setcolor") {
      const unsigned long n = std::strtoul(word(2).c_str(), nullptr, 10);
      if (part->getColorAreaIndex(ev, n) == -1) return failed();
      if (c == "getcolor")
        return flag(part->isColorAreaDefault(ev, n)) + " " + std::to_string(part->getRed(ev, n)) + " " +
               std::to_string(part->getGreen(ev, n)) + " " + std::to_string(part->getBlue(ev, n));
      const auto number = [&](unsigned k) { return std::strtoul(word(k).c_str(), nullptr, 10); };
      // Word 3 is the default flag and words 4 to 6 are red, green and blue, the order of the
      // "getcolor" reply, while the call wants the flag after the colours.
      part->setColor(ev, n, number(4), number(5), number(6), number(3) != 0, true);
      part->refreshSettingsNotebook(ev, "colour");
      documentcalls::makeObjectDirty(documentManager->getGUIDOObject(), ev);
      return "";
    }
    if (c == "datainfo" || c == "setdatainfo") {
      auto* field = dynamic_cast<PFormatTextWindow*>(part);
      // The class name and the cast must both agree: the name limits the command to three classes,
      // and the cast supplies the object the attributes are read from.
      if (!hasDataInfo(className) || !field) return failed();
      const long type = field->_get_us_DataType(ev), length = field->_get_us_DataLength(ev),
                 decimals = field->_get_us_DecimalPlaces(ev);
      if (c == "datainfo") return std::to_string(type) + " " + std::to_string(length) + " " + std::to_string(decimals);
      const long t = commandNumber(word(2)), l = commandNumber(word(3)), d = commandNumber(word(4));
      // Tested before the first write, so a refused type or length leaves all three attributes as
      // they were. It also keeps both values within the range of the unsigned short they are cast
      // to.
      if (!kapedesign::dataInfoAllowed(t, l)) return failed();
      // Only values that differ are written, and the design is marked changed only then; sending
      // back the "datainfo" reply leaves it unmarked.
      bool changed = false;
      if (t != type) field->_set_us_DataType(ev, static_cast<unsigned short>(t)), changed = true;
      if (l != length) field->_set_us_DataLength(ev, static_cast<unsigned short>(l)), changed = true;
      if (d != decimals) field->_set_us_DecimalPlaces(ev, static_cast<unsigned short>(d)), changed = true;
      if (changed) documentcalls::makeObjectDirty(documentManager->getGUIDOObject(), ev);
      return "";
    }
    if (c == "actionsubroutine") {
      if (argument.numWords() < 2) return failed();
      // Only while the project has its source editor link.
      if (srcEditor && !linkPartEvent(part, IString::strip(rest))) return failed();
      return "";
    }
    if (c == "getrect") {
      // The order is left, bottom, width, height, which is also the word order of "setrect", so a
      // reply can be sent back as it is.
      const PartRect r = PartWindowAdapter(ev, part).rectangle();
      return std::to_string(r.left) + " " + std::to_string(r.bottom) + " " + std::to_string(r.width) + " " +
             std::to_string(r.height);
    }
    if (c == "setrect") {
      // This inner handler keeps a manager exception from the outer one, so "setrect" gives an
      // empty reply and leaves the status alone even then.
      try {
        const long x = commandNumber(word(2)), y = commandNumber(word(3));
        const auto width = static_cast<long>(std::strtoul(word(4).c_str(), nullptr, 10));
        const auto height = static_cast<long>(std::strtoul(word(5).c_str(), nullptr, 10));
        // The parent may place the child itself (a frame its extensions).
        PWindow* parent = part->get_pPWParentNoExceptions(ev);
        // The tests run from left to right: the parent is asked only when it is a real one, and
        // the part places itself when there is no parent, when it is unattached, or when the
        // parent declines. Both calls take width and height before x and y.
        if (!parent || parent == unattached<PWindow>() ||
            !parent->setChildSizeAndPosition(ev, part, width, height, x, y))
          part->setSizeAndPosition(ev, width, height, x, y);
        part->copyAttributesPM2Ormel(ev, 3);
        part->refreshSettingsNotebook(ev, "size");
        documentcalls::makeObjectDirty(documentManager->getGUIDOObject(), ev);
        // The glasses are drawn over the parts in the design window, so they are refreshed once
        // the part has its new rectangle.
        if (IGlass* glass = item->glass()) glass->editor()->refreshGlasses();
      } catch (const MgrException&) {
      }
      return "";
    }
    if (c == "attributes" || c == "setattributes") {
      // Reading has no value word, so the base flag is word 2; for "setattributes" the value is
      // word 2 and the flag word 3.
      if (c == "attributes") return inBase(part->getAttributes(ev), hexFlag(2));
      part->setAttributes(ev, readNumber(word(2), hexFlag(3)));
      part->refreshSettingsNotebook(ev, "Attributes");
      documentcalls::makeObjectDirty(documentManager->getGUIDOObject(), ev);
      return "";
    }
    if (c == "styles") {
      const bool hex = hexFlag(2);
      return inBase(part->_get_ul_Styles(ev), hex) + " " + inBase(part->_get_ul_ExtStyles(ev), hex) + " " +
             inBase(part->_get_ul_TolqaStyles(ev), hex);
    }
    if (c == "setstyles") {
      // The flag follows the three style values and applies to all of them, in the order the
      // "styles" reply gives them.
      const bool hex = hexFlag(5);
      part->setStyles(ev, readNumber(word(2), hex), readNumber(word(3), hex));
      part->_set_ul_TolqaStyles(ev, readNumber(word(4), hex));
      part->refreshSettingsNotebook(ev, "Styles");
      documentcalls::makeObjectDirty(documentManager->getGUIDOObject(), ev);
      return "";
    }
    if (c == "sfstyles" || c == "setsfstyles") {
      // Subfile styles belong to subfiles only.
      const M_PWindow* meta = part->metaclassObject();
      auto* subfile = dynamic_cast<KAPESSubfile*>(part);
      // The metaclass must call the part a subfile and the cast must succeed, since the style
      // accessors belong to that class.
      if (!meta || !meta->isSubfileType(ev) || !subfile) return failed();
      if (c == "sfstyles") return inBase(subfile->_get_ul_SubfileStyles(ev), hexFlag(2));
      subfile->_set_ul_SubfileStyles(ev, readNumber(word(2), hexFlag(3)));
      part->refreshSettingsNotebook(ev, "Styles");
      documentcalls::makeObjectDirty(documentManager->getGUIDOObject(), ev);
      return "";
    }
    if (c == "opendesignwindow") {
      // A part inside a window leads to the frame window that holds it; when none is found, the
      // part itself is taken as the window.
      PWindow* window = documentManager->getGUIDOMgrObject()->getFrameWindowOfChildPWindow_E(part);
      if (!window) window = part;
      if (!commandFlag(word(2), true)) {
        // Flag 0 closes the window's design window, as its Close does.
        if (SaveableWindow* shown = findDesignWindow(window))
          if (IDesedit* editor = shown->editor()) editor->command(editcmd::kClose);
        return "";
      }
      openDesignWindow(window);
      activateDesignWindow(window);
      return "";
    }
    if (c == "opensettings") {
      list.showSettings(part, ownWidget());
      return "";
    }
    if (c == "openpart") {
      // As a double click on the part's item.
      list.openItem(item);
      return "";
    }
    if (c == "allevents") {
      // Catches everything, not just manager exceptions, because the outer handler would let other
      // types through to the interpreter's caller.
      try {
        EventListManager lists;
        // The text is copied into the reply before `lists` goes out of scope.
        return text(lists.getList(className.c_str()));
      } catch (...) {
        return failed();
      }
    }
    if (c == "linkedevents") return text(part->_get_s_EventName(ev));
    if (c == "actionsubroutines") return text(part->_get_s_ActionSubroutineName(ev));
    if (c == "createchild") {
      if (argument.numWords() < 2) return failed();
      const std::string childClass = IString::strip(rest).str();
      // Frame windows are not made as children; "createframe" makes them. The reply is empty and
      // the status stays untouched, so a caller recognises a child that was not made by the
      // missing identifier.
      if (documentManager->isControlFrameWindowType_E(nullptr, childClass.c_str())) return "";
      ClipBoard clipboard(*documentManager->getGUIDOMgrObject(), clipboardMessages());
      PWindow* made = clipboard.createInstance(childClass, part);
      if (!made) return "";
      // The list must hear of the new part before its item is looked up in the next step;
      // selection, cursor and reply all depend on that item.
      list.announceNewPart(part, made);
      PartListItem* madeItem = list.itemOf(made);
      if (!madeItem) return "";
      monitorSelect(madeItem, true, true);
      cursor(madeItem);
      // The reply is the new part's identifier, with which the next command can address it.
      return list.itemIdentifier(madeItem, true).str();
    }
    if (c == "zoom") {
      // Shown and selected; the flag gives the list the focus too.
      list.reveal(item, commandFlag(word(2), true));
      cursor(item);
      return "";
    }
    if (c == "setselected") {
      monitorSelect(item, commandFlag(word(2), true), commandFlag(word(3), true));
      return "";
    }
    if (c == "setcursored") {
      cursor(item);
      return "";
    }
  } catch (const MgrException&) {
    // For "getrect" an exception means an empty reply without a failure status; every other
    // command that gets here fails.
    if (c == "getrect") return "";
    return failed();
  }
  // Reached only after a part was found, so an unknown command with an identifier that matches no
  // part reports a failure instead.
  status = kUnknownCommand;
  return "";
}
