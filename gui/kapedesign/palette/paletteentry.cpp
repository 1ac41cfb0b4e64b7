/*
 * Turns part entries into new parts and into profile records, and back from records into entries.
 * A class-part entry stands for a part class, a user or imported one for a part file; both hand
 * their name to makePart, which works in an open design window, in the project's document or, for
 * top-level parts, through a hook. Main window and hooks are shared by the entries, and without
 * the main window makePart does nothing. In sticky mode a selected entry publishes its name, flags
 * and icon in NylGlobal. Record words are separated by blanks, so texts are escaped when written.
 */
#include "gui/kapedesign/palette/paletteentry.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "gui/kapedesign/palette/partsframe.h"
#include "gui/kapedesign/partslist/partsdrop.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/creationchecks.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"
#include "platform/win/filedata.h"

// ---- the records' words -----------------------------------------------------------

namespace paletterecord {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Both blank marks are escaped in texts and file names alike, so an unescaped mark in a word can
// stand only for a blank. Bytes from 0x80 up pass unchanged; the unsigned type keeps them from
// counting as below 0x20.
bool mustEscape(unsigned char c, char blankMark) {
  return c < 0x20 || c == 0x7F || c == '%' || c == '#' || c == '"' || (c == static_cast<unsigned char>(blankMark));
}

// An empty text becomes a lone '%', because an empty word would vanish between the blanks and
// shift the words after it. With '#' as mark, the text "A #1" becomes "A#%231": the blank turns
// into the mark and the real '#' into its hex code.
std::string encodeWord(const std::string& text, char blankMark) {
  if (text.empty()) return "%";
  std::string word;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      word += blankMark;
    } else if (mustEscape(c, blankMark)) {
      word += '%';
      word += kHex[c >> 4];
      word += kHex[c & 15];
    } else {
      word += ch;
    }
  }
  return word;
}

// Takes lower-case digits too, though encodeWord writes capitals; -1 marks any other character.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The reverse of encodeWord, and it must be given the same mark. "%23" becomes '#', while "%41"
// stays three characters, since the writer would have left an 'A' alone. A '%' without two hex
// digits behind it is likewise kept as it stands.
std::string decodeWord(const std::string& word, char blankMark) {
  if (word == "%") return "";
  std::string text;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == blankMark) {
      text += ' ';
      continue;
    }
    if (c == '%' && i + 2 < word.size() && hexValue(word[i + 1]) >= 0 && hexValue(word[i + 2]) >= 0) {
      const auto value = static_cast<unsigned char>(hexValue(word[i + 1]) * 16 + hexValue(word[i + 2]));
      // Only what the writer escapes is an escape.
      if (mustEscape(value, blankMark)) {
        text += static_cast<char>(value);
        i += 2;
        continue;
      }
    }
    text += c;
  }
  return text;
}

}  // namespace

std::string encodeText(const std::string& text) { return encodeWord(text, '#'); }
std::string decodeText(const std::string& word) { return decodeWord(word, '#'); }
// File names carry a blank as a quotation mark, which Windows does not allow in names: "my
// icon.ico" is stored as my"icon.ico. Reading must go through decodeFileName, as decodeText would
// leave that mark in the name.
std::string encodeFileName(const std::string& name) { return encodeWord(name, '"'); }
std::string decodeFileName(const std::string& word) { return decodeWord(word, '"'); }

// The whole word must be a decimal number: "12x" and an empty word give 0. A negative number keeps
// its low 32 bits, so "-1" becomes 4294967295, which entryFromWords casts back to -1 for an icon
// id.
std::uint32_t readNumber(const std::string& word) {
  char* end = nullptr;
  const long long value = std::strtoll(word.c_str(), &end, 10);
  if (word.empty() || *end) return 0;
  return static_cast<std::uint32_t>(value);
}

}  // namespace paletterecord

// ---- the entries --------------------------------------------------------------------

namespace {

// The main window's message that shows a message of the resource module.
constexpr unsigned long kShowMessageOfEntries = 1314;

// Kept inside a function, like the two below, so the object is built at first use and can be set
// whatever the order in which other static objects are built.
std::function<PWindow*()>& requestingPartHook() {
  static std::function<PWindow*()> hook;
  return hook;
}

std::function<void(const std::string&, bool)>& topLevelHook() {
  static std::function<void(const std::string&, bool)> hook;
  return hook;
}

IWindow*& mainWindowOfEntries() {
  static IWindow* window = nullptr;
  return window;
}

// The part a creation without a parent goes into: the main window's
// requesting part, else the cursored part of the active design window (a
// design window with nothing selected still takes the part where its
// cursor is).
PWindow* requestingPart() {
  // An unset hook and a hook that answers null both fall through to the active design window.
  if (requestingPartHook())
    if (PWindow* asked = requestingPartHook()()) return asked;
  IDesedit* editor = IDesedit::ActiveDesignEditor();
  return editor ? editor->pcursoredPWindow() : nullptr;
}

// The glass of the active design window a new part goes into: the parent's
// (the requesting part's when none is given), or, when the designed window
// itself is asked and cannot hold the part, its client area's; null when
// the part cannot be made there (an empty class: a part file, checked when
// pasted).
IGlass* creationGlassIn(IDesedit* editor, const std::string& className, PWindow* parent) {
  if (!editor || !parent) return nullptr;
  IGlass* glass = editor->glassOf(parent);
  if (!glass) return nullptr;
  // For a part file the class name is empty, so the first glass tried is accepted without asking
  // the editor.
  auto fits = [&](IGlass* g) { return className.empty() || editor->mayBeCreatedAsChild(className, g) != 0; };
  if (fits(glass)) return glass;
  IGlass* client = editor->pclientAreaGlass();
  // The client area stands in for the design window's own glass alone. When another part refuses
  // the class, the refusal holds.
  if (glass == editor->pdesignGlassAsGlass() && client && fits(client)) return client;
  return nullptr;
}

// The open design window that shows the part, the active one first; null
// when the part's window is closed. A drop on an item of an inactive
// window's part is made in that window.
IDesedit* designEditorOf(const PWindow* part) {
  if (!part) return nullptr;
  IDesedit* active = IDesedit::ActiveDesignEditor();
  if (active && active->glassOf(part)) return active;
  for (IDesedit* editor : IDesedit::xAllDesignEditors())
    if (editor->glassOf(part)) return editor;
  return nullptr;
}

// The project's application types; 3 (every type) without a project.
unsigned long projectApplicationType() {
  return GUIDOManager::getApplicationType_E();
}

// The project's parts; null without a project.
GUIDOManager* projectParts() {
  ODFManager* documents = getODFMgrObject(0);
  return documents ? documents->getGUIDOMgrObject() : nullptr;
}

// Without a design window the part is made in the project's document and
// each new part told to the main window (message 1224), which lists it;
// false without a parent to make it in.
bool makePartWithoutDesignWindow(const std::string& name, bool isClass, PWindow* parent) {
  // True means the making was tried: it is returned even when `made` stays empty, and makePart
  // then switches sticky mode off as after a success.
  GUIDOManager* parts = projectParts();
  if (!parent || !parts) return false;
  IWindow* main = mainWindowOfEntries();
  // Messages the clipboard reports while it works are passed on to the main window, which shows
  // them.
  ClipBoard clipboard(*parts, [main](unsigned long text, const std::string&) {
    if (main) main->postEvent(kShowMessageOfEntries, text, 1);
  });
  std::vector<PWindow*> made;
  if (!isClass) {
    // One file can bring in several parts, and the main window has to be told of each.
    made = clipboard.pasteFromFile(name, parent, -1, 1);
  } else if (PWindow* part = clipboard.createInstance(name, parent)) {
    made.push_back(part);
  }
  ormel::Environment* ev = parts->environment();
  for (PWindow* part : made) {
    PWindow* window = part;
    // Climbs to the topmost parent, whose id the notice carries as the window. The climb ends at
    // null or at the marker for an unattached part; a part without a parent is its own window.
    for (PWindow* up = part->get_pPWParentNoExceptions(ev); up && up != unattached<PWindow>();
         up = up->get_pPWParentNoExceptions(ev))
      window = up;
    HierarchyChangeMessage notice;
    notice.partId = part->_get_ul_ID(ev);
    notice.windowId = window->_get_ul_ID(ev);
    notice.kind = 0;
    HierarchyChangeMessage::sendHCMessage(NylGlobal::p_MainWin, kMsgHierarchyChanged, notice);
  }
  return true;
}

// Point-and-click with automatic switch-off: the sticky modes go after
// every creation.
void switchStickyOffAfterCreation() {
  if (NylGlobal::b_IsPointAndClickOn && NylGlobal::b_IsAutoOff && mainWindowOfEntries())
    mainWindowOfEntries()->sendEvent(IMessageId::command, entryres::kStickyOff);
}

}  // namespace

void PaletteEntryBase::setRequestingPart(std::function<PWindow*()> requesting) {
  requestingPartHook() = std::move(requesting);
}

// The editor is looked up from the target part, not taken as the active one, so the glass may
// belong to an inactive design window.
IGlass* PaletteEntryBase::creationGlass(const std::string& className, PWindow* parent) {
  PWindow* target = parent ? parent : requestingPart();
  return creationGlassIn(designEditorOf(target), className, target);
}

void PaletteEntryBase::setMainWindow(IWindow* window) { mainWindowOfEntries() = window; }

void PaletteEntryBase::setTopLevelCreator(std::function<void(const std::string&, bool)> creator) {
  topLevelHook() = std::move(creator);
}

PaletteEntryBase::PaletteEntryBase(std::uint8_t kind) : kind_(kind) {}
// The drop code is told to forget the entry, as its address is invalid from here on.
PaletteEntryBase::~PaletteEntryBase() { partsdrop::forgetEntry(this); }

// label_ is kept in either case. An empty icon text is what marks an entry that shows none, and
// setText goes by it.
void PaletteEntryBase::showTextIf(bool showText) {
  if (showText) setIconText(label_);
}

// An entry made without icon text stays without it when renamed; filling it here would make the
// label appear in the palette.
void PaletteEntryBase::setText(const IString& label) {
  label_ = label;
  if (!iconText().empty()) setIconText(label_);
}

// True tells the caller to publish its part through setSticky. A lost selection clears name and
// icon here and gives false. In view 6 the palette's container, not being the catalog, gets false
// at once and changes nothing.
bool PaletteEntryBase::announcesSticky(PartsContainer& container, bool selected) {
  // Only the container that shows the palette (the catalog in view 6).
  if (!NylGlobal::b_IsPaletteStickyOn || container.isCatalog() != (NylGlobal::_PaletteView == 6)) return false;
  if (!selected) {
    NylGlobal::str_StickyPartName = "";
    NylGlobal::setstickyIcon(nullptr);
  }
  return selected;
}

// A picture read from a file comes first, then the icon resource of the entry's library. The
// result is a null image when neither yields one, which setSticky checks.
QImage PaletteEntryBase::entryPicture() const {
  QImage picture = iconPicture();
  if (picture.isNull() && iconLibrary() && iconLibrary()->hasResource(plat::ResourceType::Icon, iconId())) {
    const std::string bytes = iconLibrary()->resource(plat::ResourceType::Icon, iconId());
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  }
  return picture;
}

// The flags tell how to read the name: with userDefined 1 it is a part file, with 0 a part class.
void PaletteEntryBase::setSticky(int userDefined, int topLevel, const std::string& name) const {
  NylGlobal::b_IsStickyUserDefined = userDefined;
  NylGlobal::b_IsStickyTopLevel = topLevel;
  NylGlobal::str_StickyPartName = name;
  // The entry's icon is the pointer while the part may be made; an entry
  // without a picture leaves the cross.
  const QImage picture = entryPicture();
  const QCursor pointer(QPixmap::fromImage(picture));
  NylGlobal::setstickyIcon(picture.isNull() ? nullptr : &pointer);
}

// The check is needed here because createPart does not compare application types itself.
void PaletteEntryBase::open(PartsContainer&) {
  if (mayBeCreatedIn(nullptr)) createPart(nullptr);
}

// Chooses the target and the design window just as makePart does, so what is offered matches what
// is then done. Without a target, or with neither a design window nor a project, the answer is
// false.
bool PaletteEntryBase::mayBeMadeIn(const std::string& className, PWindow* parent) {
  PWindow* target = parent ? parent : requestingPart();
  if (designEditorOf(target)) return creationGlass(className, target) != nullptr;
  // Without a design window of the parent: the document's own rule for it.
  GUIDOManager* parts = projectParts();
  return target && parts && SaveableWindow::MayBeCreated(className, target) != 0;
}

// The name is a class when isClass is set, else a part file. A top-level part needs no parent, so
// it goes to the hook before a target is looked for. Otherwise the part goes into the design
// window showing the target, or into the document when no open one shows it.
void PaletteEntryBase::makePart(const std::string& name, bool isClass, bool topLevel, PWindow* parent) {
  if (!mainWindowOfEntries()) return;
  if (topLevel) {
    if (topLevelHook()) topLevelHook()(name, isClass);
    switchStickyOffAfterCreation();
    return;
  }
  PWindow* target = parent ? parent : requestingPart();
  IDesedit* editor = designEditorOf(target);
  if (!editor) {
    if (makePartWithoutDesignWindow(name, isClass, target)) switchStickyOffAfterCreation();
    return;
  }
  IGlass* glass = creationGlass(isClass ? name : std::string(), target);
  if (!glass) return;
  // The create and paste calls are not told the parent, so glass and target must be set first. The
  // target comes from the glass, which may be the client area's and not that of the part asked
  // for.
  editor->setcursoredGlass(glass, 1);
  editor->setptargetPW(glass->part());
  if (isClass)
    editor->createPartsAt(name, QPoint(0, 0), 1);
  else
    editor->pastePartsAt(name, QPoint(0, 0), 1);
  switchStickyOffAfterCreation();
}

// ---- class-part entries

ClassPartEntry::ClassPartEntry(const IString& className, const IString& moduleName, const IString& label,
                               std::int32_t iconId, bool showText)
    : PaletteEntryBase(kClassPart), className_(className), moduleName_(moduleName), iconId_(iconId) {
  // The label must be set before showTextIf, which copies it into the icon text.
  label_ = label;
  showTextIf(showText);
  loadIcon();
}

ClassPartEntry::ClassPartEntry(const IString& className, bool showText)
    : PaletteEntryBase(kClassPart), className_(className) {
  // The question mark stays when there is no manager or a query fails. The answers are gathered in
  // locals first, so a failure halfway leaves no mix of found and missing values.
  label_ = "?";
  if (ODFManager* manager = getODFMgrObject(0)) {
    try {
      const IString module = manager->getRCDLLName_E(nullptr, className.c_str());
      IString name;
      manager->getControlNameFromClassName_E(className.c_str(), name);
      const auto icon = static_cast<std::int32_t>(manager->getIconId_E(nullptr, className.c_str()));
      moduleName_ = module;
      label_ = name;
      iconId_ = icon;
    } catch (const MgrException&) {
      manager->resetOrmelException();
    }
  }
  showTextIf(showText);
  loadIcon();
}

ClassPartEntry::~ClassPartEntry() = default;

// The library is kept in a member because the resource id set for the icon refers to it. One that
// cannot be loaded gives the entry the missing-part icon instead of making its construction fail.
void ClassPartEntry::loadIcon() {
  try {
    iconModule_ = std::make_unique<IDynamicLinkLibrary>(moduleName_.c_str());
    // Widened through 32 unsigned bits so a negative id isn't sign-extended where unsigned long
    // has 64 bits: -1 becomes 4294967295.
    setIcon(IResourceId(static_cast<unsigned long>(static_cast<std::uint32_t>(iconId_)), *iconModule_));
  } catch (const IException&) {
    setIcon(entryres::kMissingIcon);
  }
}

// A failed query counts as no, so the class is then treated as a part that needs a parent.
bool ClassPartEntry::isFrameWindow() const {
  ODFManager* manager = getODFMgrObject(0);
  if (!manager) return false;
  try {
    return manager->isControlFrameWindowType_E(nullptr, className_.c_str());
  } catch (const MgrException&) {
    manager->resetOrmelException();
    return false;
  }
}

void ClassPartEntry::selectionChanged(PartsContainer& container, bool selected) {
  if (announcesSticky(container, selected)) setSticky(0, isFrameWindow() ? 1 : 0, className_.str());
}

// Asked once and kept. 0 stands for not yet known, so a failed query is repeated at the next call.
unsigned long ClassPartEntry::applicationTypes() {
  if (applicationTypes_ != 0) return applicationTypes_;
  if (ODFManager* manager = getODFMgrObject(0)) {
    try {
      applicationTypes_ = manager->getApplicationType_E(nullptr, className_.c_str());
    } catch (const MgrException&) {
      manager->resetOrmelException();
    }
  }
  return applicationTypes_;
}

// The types are bits, and the class must serve all those of the project: with a project of 3, a
// class of type 1 is refused, since 1 & 3 is 1. A frame window needs no parent, so it is accepted
// before one is looked for.
bool ClassPartEntry::mayBeCreatedIn(PWindow* parent) {
  const unsigned long project = projectApplicationType();
  if ((applicationTypes() & project) != project) return false;
  if (isFrameWindow()) return true;
  return mayBeMadeIn(className_.str(), parent);
}

void ClassPartEntry::createPart(PWindow* parent) { makePart(className_.str(), true, isFrameWindow(), parent); }

// Passes on the module, label and icon id already found, so the copy need not ask the manager
// again.
std::unique_ptr<PaletteEntryBase> ClassPartEntry::copy(bool showText) const {
  return std::make_unique<ClassPartEntry>(className_, moduleName_, label_, iconId_, showText);
}

// The order and the coding of the four words must match what entryFromWords reads for kind "S";
// stored lists depend on it.
std::string ClassPartEntry::recordWords() const {
  using namespace paletterecord;
  return encodeText(className_.str()) + " " + encodeFileName(moduleName_.str()) + " " + encodeText(label_.str()) +
         " " + std::to_string(iconId_);
}

// ---- user-defined and imported part entries

PaletteEntry::PaletteEntry(const IString& pageName, const IString& label, const IString& iconFile,
                           const IString& partFile, std::uint8_t kind, std::uint32_t topLevel, bool showText)
    : PaletteEntryBase(kind), partFile_(partFile), topLevel_(topLevel) {
  // setPageName and setIconFile both choose their defaults by kind(), which the base class has set
  // by now.
  setPageName(pageName);
  label_ = label;
  showTextIf(showText);
  setIconFile(iconFile);
}

// An empty name selects the default page of the entry's kind, so callers may pass one when a
// record holds no page.
void PaletteEntry::setPageName(const IString& name) {
  if (!name.empty()) {
    pageName_ = name;
    return;
  }
  pageName_ = NylMessageBox::messageText(kind() == kUserDefined ? entryres::kUserPartsPage
                                                                : entryres::kImportedPartsPage);
}

void PaletteEntry::setIconFile(const IString& file) {
  iconFile_ = file;
  // The old picture must go first, or an entry set back to the default icon would still return it
  // from iconPicture.
  picture_ = QImage();
  if (file == entryres::kDefaultIcon) {
    setIcon(kind() == kUserDefined ? entryres::kUserPartIcon : entryres::kImportedPartIcon);
    return;
  }
  // The file's picture at the system's icon size; a file that holds none
  // shows the designer's icon for a missing one.
  const QImage image(QString::fromStdString(file.str()));
  // The proportions are kept: a picture twice as wide as high becomes kIconSide wide and half that
  // high.
  picture_ = image.isNull() ? QImage() : image.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  setIcon(picture_.isNull() ? entryres::kMissingIcon : entryres::kIconFromFile);
}

QImage PaletteEntry::iconPicture() const { return picture_; }

// topLevel_ may be any number read from a record, so it is reduced to 0 or 1 for the flag.
void PaletteEntry::selectionChanged(PartsContainer& container, bool selected) {
  if (announcesSticky(container, selected)) setSticky(1, topLevel_ ? 1 : 0, partFile_.str());
}

unsigned long PaletteEntry::applicationTypes() {
  // A part file serves what the design files of the project serve; one that
  // cannot be read serves nothing (and is asked again next time).
  if (applicationTypes_ == 0) {
    try {
      // The file is read just to see that it holds something. An empty or unreadable one leaves 0,
      // and with a project of 3 mayBeCreatedIn then refuses the entry, since 0 & 3 is 0.
      if (!plat::readFileBytes(partFile_.str()).empty()) applicationTypes_ = projectApplicationType();
    } catch (const std::exception&) {
    }
  }
  return applicationTypes_;
}

bool PaletteEntry::mayBeCreatedIn(PWindow* parent) {
  const unsigned long project = projectApplicationType();
  if ((applicationTypes() & project) != project) return false;
  if (topLevel_) return true;
  return mayBeMadeIn("", parent);
}

void PaletteEntry::createPart(PWindow* parent) { makePart(partFile_.str(), false, topLevel_ != 0, parent); }

// The kind is handed on, so the copy of an imported entry stays imported and keeps its record
// letter.
std::unique_ptr<PaletteEntryBase> PaletteEntry::copy(bool showText) const {
  return std::make_unique<PaletteEntry>(pageName_, label_, iconFile_, partFile_, kind(), topLevel_, showText);
}

// Label, icon file, part file and the top-level number, in the order entryFromWords expects for
// "U" and "I". The page is not among them; entryRecord puts it in front when it is wanted.
std::string PaletteEntry::recordWords() const {
  using namespace paletterecord;
  return encodeText(label_.str()) + " " + encodeFileName(iconFile_.str()) + " " + encodeFileName(partFile_.str()) +
         " " + std::to_string(topLevel_);
}

// ---- records

IString pageOfEntry(const PaletteEntryBase& entry, const IString& classPage) {
  // Class-part entries carry no page of their own, so the caller supplies the name for them.
  if (const auto* user = dynamic_cast<const PaletteEntry*>(&entry)) return user->pageName();
  return classPage;
}

// The leading blank lets records be joined without a separator. With a page the record has six
// words, without one five, so a reader must know which list it has. A user entry "My Box" on the
// page "Parts" begins " U Parts My#Box", followed by icon file, part file and number.
std::string entryRecord(const PaletteEntryBase& entry, const IString* page) {
  const char* kind = entry.kind() == PaletteEntryBase::kClassPart    ? "S"
                     : entry.kind() == PaletteEntryBase::kUserDefined ? "U"
                                                                     : "I";
  std::string record = std::string(" ") + kind;
  if (page) record += " " + paletterecord::encodeText(page->str());
  return record + " " + entry.recordWords();
}

// The four words are decoded here, but the page is taken as it comes, so a caller that read it
// from a record must decode it first. An unknown kind gives null, and a last word that is no
// number counts as 0.
std::unique_ptr<PaletteEntryBase> entryFromWords(const std::string& kind, const IString& page, const std::string& w1,
                                                 const std::string& w2, const std::string& w3, const std::string& w4,
                                                 bool showText) {
  using namespace paletterecord;
  if (kind == "S")
    return std::make_unique<ClassPartEntry>(decodeText(w1), decodeFileName(w2), decodeText(w3),
                                            static_cast<std::int32_t>(readNumber(w4)), showText);
  if (kind == "U" || kind == "I")
    return std::make_unique<PaletteEntry>(page, decodeText(w1), decodeFileName(w2), decodeFileName(w3),
                                          kind == "U" ? PaletteEntryBase::kUserDefined : PaletteEntryBase::kImported,
                                          readNumber(w4), showText);
  return nullptr;
}
