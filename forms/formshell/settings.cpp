/*
 * Serves the designer's options from the user's profile through one in-memory object, kept, which
 * also holds values that last only for this run. Stored options mostly go through Option, which
 * asks the profile until a key is found and then answers from memory, and which writes the profile
 * before the memory. The window rectangles, the zoom font, the default project and the REF keyword
 * flag have code of their own. profileStamp() tells when a missing key is worth another look.
 * While a conversion is specified, the bar positions and the frame's place are not stored.
 */
#include "forms/formshell/settings.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "base/toolbase.h"
#include "forms/formshell/formshell.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/paths.h"
#include "platform/win/registry.h"

namespace {

// The designer's section of the workbench profile, made for each access.
class DesignerProfile : public MerrowProfile {
public:
  DesignerProfile() : MerrowProfile("Merrow Designer", "ZOLCMERROW.INI", 0) {
    setDefaultApplicationName("Settings");
  }
  // The section is asked for first, so no key is looked up in a profile that does not have the
  // section yet.
  bool has(const char* key) const { return containsApplication() && containsKeyName(key); }
};

// The profile's stamp as last seen: this process's writes at once, another
// process's by the store's file, looked at no more than every 50 ms (a
// fresh account asks for its missing keys at every paint).
plat::RegStamp profileStamp() {
  static plat::RegStamp known;
  static std::chrono::steady_clock::time_point next;
  const auto now = std::chrono::steady_clock::now();
  // A full look at the store is taken at most once per 50 ms. If one is taken at 0 ms, another
  // process's write at 20 ms shows in the first call from 50 ms on, while a write of this process
  // shows in the next call through the count refreshed below.
  if (now >= next) {
    known = plat::storeStamp(plat::RegRoot::CurrentUser);
    next = now + std::chrono::milliseconds(50);
  } else {
    known.writes = plat::storeWrites();
  }
  return known;
}

// A stored option of type T: read from the profile until it holds the key,
// then served from the cache. While the key is missing the default is
// served and the profile asked again only once it has changed; every write
// goes to the profile first and then to the cache.
template <class T>
struct Option {
  const char* key;
  T value;
  bool loaded = false;  // value holds the profile's key, or the default where it had none
  bool found = false;   // the profile holds the key (or it was written)
  plat::RegStamp seen{};  // the profile's stamp when the key was found missing

  // read(profile) converts the stored key; write(profile, v) stores v.
  template <class Read>
  const T& get(Read read) {
    // found is tested first, so an option already found costs no stamp. In return, a later change
    // of that key by another process is not picked up until forgetDesignerSettings() empties the
    // cache.
    if (loaded && (found || seen == profileStamp())) return value;
    // The stamp is taken before the read. A change that lands between the two leaves seen behind
    // the store, and the next call asks again; a stamp taken after the read could cover a change
    // the read had missed.
    seen = profileStamp();
    DesignerProfile profile;
    found = profile.has(key);
    // With the key missing, value is left alone and still holds its default. Without a "Ruler" key
    // the first call gives 1, and further calls give 1 without opening the profile until the stamp
    // differs.
    if (found) value = read(profile, key);
    loaded = true;
    return value;
  }
  template <class Write>
  const T& set(const T& v, Write write) {
    DesignerProfile profile;
    // When the write throws, the lines below are skipped and the cache keeps what it had, so a
    // failed write is not served as if it had been stored.
    write(profile, key, v);
    value = v;
    loaded = found = true;
    return value;
  }
};

// Only a stored 1 counts as on; 0, 2 and -1 are read as off. writeFlag() turns a nonzero value
// into 1 to match.
int readFlag(DesignerProfile& p, const char* key) { return p.integerWithKey(key) == 1 ? 1 : 0; }
void writeFlag(DesignerProfile& p, const char* key, int v) {
  p.addOrReplaceElementWithKey(key, static_cast<long long>(v ? 1 : 0));
}
std::uint16_t readUShort(DesignerProfile& p, const char* key) {
  // Keeps the low 16 bits of the stored number: 65546 becomes 10 and -1 becomes 65535.
  return static_cast<std::uint16_t>(p.integerWithKey(key) & 0xFFFF);
}
template <class T>
void writeInteger(DesignerProfile& p, const char* key, T v) {
  p.addOrReplaceElementWithKey(key, static_cast<long long>(v));
}
int readInt(DesignerProfile& p, const char* key) { return static_cast<int>(p.integerWithKey(key)); }
IString readText(DesignerProfile& p, const char* key) { return p.elementWithKey(key); }
void writeText(DesignerProfile& p, const char* key, const IString& v) { p.addOrReplaceElementWithKey(key, v); }
unsigned long readULongText(DesignerProfile& p, const char* key) {
  // The value is stored as decimal text. Text without a leading number gives 0, not the option's
  // default, because the key itself was found; "250 lines" gives 250.
  return std::strtoul(p.elementWithKey(key).str().c_str(), nullptr, 10);
}
void writeULongText(DesignerProfile& p, const char* key, unsigned long v) {
  p.addOrReplaceElementWithKey(key, IString(std::to_string(v)));
}

using Flag = Option<int>;
using UShort = Option<std::uint16_t>;
using Text = Option<IString>;

// These overloads tie an option type to its converters, so the Settings methods below need to name
// only the option. Types used by one or two options pass their converters to Option directly.
int get(Flag& o) { return o.get(readFlag); }
void set(Flag& o, int v) { o.set(v, writeFlag); }
std::uint16_t get(UShort& o) { return o.get(readUShort); }
std::uint16_t set(UShort& o, std::uint16_t v) { return o.set(v, writeInteger<std::uint16_t>); }
const char* get(Text& o) { return o.get(readText).str().c_str(); }
void set(Text& o, const IString& v) { o.set(v, writeText); }

// The designer's settings: the stored options with their defaults, as read
// from the profile or last written, and the values of this run of the
// designer that are not stored. One object holds them all.
struct DesignerSettings {
  Flag frameToolBar{"Frame ToolBar", 1};
  Flag containerViewDetails{"Details Container View", 1};
  Flag pfWizard{"Show PF Wizard", 1};
  Flag toolBar{"ToolBar", 1};
  Flag palette{"Palette", 1};
  Flag ruler{"Ruler", 1};
  Flag grid{"Grid", 0};
  Flag activeRecordOnly{"Show Active Record Only", 0};
  Flag activePulldownOnly{"Show Active Pulldown Only", 1};
  Flag outlineFields{"Outline Fields", 0};
  Flag helpAreas{"Show Help Areas", 1};
  Flag moveInCurrentSize{"Move In Current Display Size Only", 0};
  Flag enptui{"Emulate ENPTUI Display", 0};
  Flag expandedListingOption{"Expanded Listing", 0};
  Flag prtfInches{"PRTF Inches", 1};
  Flag quietSaveOption{"Quiet Save", 0};
  Flag halftone{"Halftone Inactive Records", 1};
  Flag monochrome{"Emulate Monochrome Display", 0};
  int respectRef = 0;
  // True until the getter has looked at the profile once. Unlike an Option, this flag is not
  // looked for again when the key was missing.
  bool respectRefPending = true;

  UShort verticalBar{"Vertical Bar Position", 25};
  UShort horizontalBar{"Horizontal Bar Position", 80};
  UShort horizontalEditBar{"Horizontal Edit Bar Position", 80};
  UShort autosaveDelayOption{"Autosave Delay", 600};
  UShort autosaveChangesOption{"Autosave Changes", 100};
  UShort cacheOptionsOption{"Cache Options", 0};
  UShort maxUserCheckpointsOption{"Max User Checkpoints", 50};
  UShort userCheckpointsOption{"User Checkpoints", 0};
  UShort undoDepthOption{"Undo Depth", 0};
  UShort tooltipOption{"Tooltip Options", 1};

  Option<int> prtfPageWidth{"PRTF Page Width", 132};
  Option<int> prtfPageLength{"PRTF Page Length", 66};
  Option<char> prtfDeviceType{"PRTF Device Type", '1'};
  Option<unsigned long> sequenceStart{"Sequence Start", 100};
  Option<unsigned long> sequenceIncrement{"Sequence Increment", 100};
  Option<ZoomType> zoomTypeOption{"Zoom Type", 0};
  ISize zoomFont{9, 14};
  // The zoom font spans two keys and so cannot be an Option. These fields play the parts of
  // loaded, found and seen for both keys together.
  bool zoomFontLoaded = false, zoomFontFound = false;
  plat::RegStamp zoomFontSeen;

  Text fieldPrefix{"Default Field Prefix", "FIELD"};
  Text recordPrefix{"Default Record Prefix", "RECORD"};
  Text dspfGroupPrefix{"Default DSPF Group Prefix", "SCREEN"};
  Text prtfGroupPrefix{"Default PRTF Group Prefix", "REPORT"};
  Text hlprcdFile{"Default HLPRCD File", ""};
  Text hlprcdLibrary{"Default HLPRCD Library", ""};
  Text hlpdocDocument{"Default HLPDOC Document", "QNOTE"};
  Text hlpdocFolder{"Default HLPDOC Folder", "QWPDOCS"};
  Text pnlgrpPanelGroup{"Default HLPPNLGRP Panel Group", "PNLGRP"};
  Text pnlgrpLibrary{"Default HLPPNLGRP Library", ""};
  Text exportStyle{"Export Settings Style", ""};
  // Has no default here: the text comes from a resource and is written to the profile the first
  // time the name is asked for and not found.
  IString defaultProjectName;
  bool defaultProjectLoaded = false;

  IRectangle propertiesRect;
  bool propertiesLoaded = false;
  IRectangle frameRect;
  bool frameLoaded = false;
  plat::RegStamp frameSeen;  // the profile's stamp when the frame's place was written

  // Run-time values.
  int conversionRun = 0;
  int runConversionValue = 1;
  IString conversionString, recordsToConvert, hostLibraries, javaExeDir, exportJarFile,
      exportFactoryClass, exportDirectory;
  unsigned int portNumber = 0;
  // 1 only while a directory of more than one character has been given. At 0, getExportDirectory()
  // builds a path instead.
  int exportDirectorySet = 0;
  // The last answer of isSkyloomInstalled(), and 0 until isExportAvailable() has asked for one.
  int exportAvailable = 0;
};
DesignerSettings kept;

constexpr unsigned kDefaultProjectText = 10050;
constexpr unsigned kExportFolderText = 10051;
// Serves both as the question put to UtilGetInstalledComponents() and as the answer expected from
// it, so a change of this text changes both sides of the test in isSkyloomInstalled().
constexpr const char* kWebConversionComponent = "Merrow - Skyloom";

// Blanks, then double quotes, then blanks again taken off both ends.
IString unquoted(IString text) {
  std::string s = text.strip().str();
  const auto first = s.find_first_not_of('"');
  // Text made of quotes alone has no first other character; it becomes empty here, since substr()
  // would throw for that position. Quotes further inside stay: "Pay "A" list" in outer quotes
  // loses only the outer pair.
  s = first == std::string::npos ? "" : s.substr(first, s.find_last_not_of('"') - first + 1);
  return IString(s).strip();
}

IString resourceText(unsigned id) {
  try {
    return RString(id);
  } catch (const IException&) {
    // An IException while the text is loaded becomes an empty string, so callers have to be ready
    // for one.
    return IString();
  }
}

IRectangle desktopRect() {
  const ISize size = IWindow::desktopWindow()->size();
  return IRectangle(0, 0, size.width(), size.height());
}

bool inside(const IRectangle& r, const IRectangle& d) {
  // Edges may touch, so a rectangle equal to the desktop counts as inside. The fallback that
  // checkedRect() hands out thus passes this test when it is read back on the same desktop.
  return d.minX() <= r.minX() && d.minY() <= r.minY() && d.maxX() >= r.maxX() && d.maxY() >= r.maxY();
}

// A stored rectangle put right: the desktop when too small; centred on the
// desktop when off it. `rewrite` tells whether it must be stored again.
IRectangle checkedRect(long left, long bottom, long right, long top, bool& rewrite) {
  const IRectangle d = desktopRect();
  // Puts swapped edges in order before anything is measured: left 500 and right 100 become 100 to
  // 500.
  IRectangle r(std::min(left, right), std::min(bottom, top), std::max(left, right), std::max(bottom, top));
  if (r.width() < 100 || r.height() < 100) {
    rewrite = true;
    return d;
  }
  if (!inside(r, d)) {
    rewrite = true;
    // Keeps the size and moves the middle. On a 1920 by 1080 desktop, a rectangle 300 wide and 200
    // high that sticks out on the right gets the centre 960, 540 and so the corner 810, 440, and
    // ends at 1110, 640.
    const long cx = static_cast<long>((d.minX() + d.maxX()) * 0.5);
    const long cy = static_cast<long>((d.minY() + d.maxY()) * 0.5);
    const long x = cx - r.width() / 2, y = cy - r.height() / 2;
    r = IRectangle(x, y, x + r.width(), y + r.height());
    // Still outside after centring means wider or higher than the desktop, so no position would
    // fit and the desktop itself is used. rewrite is already true by then.
    if (!inside(r, d)) return d;
  }
  return r;
}

}  // namespace

// Resets the run-time values as well, among them the conversion flag and the export directory. The
// profile is not touched; the next getters read it again.
void forgetDesignerSettings() { kept = DesignerSettings{}; }

int Settings::isFrameToolBarOn() { return get(kept.frameToolBar); }
void Settings::setFrameToolBarOn(int on) { set(kept.frameToolBar, on); }
int Settings::isContainerViewDetails() { return get(kept.containerViewDetails); }
void Settings::setContainerViewDetails(int on) {
  // Stored as given, not reduced to 0 or 1.
  kept.containerViewDetails.set(on, writeInteger<int>);
}
int Settings::showPFWizard() { return get(kept.pfWizard); }
void Settings::setShowPFWizard(int on) { set(kept.pfWizard, on); }
int Settings::isToolBarOn() { return get(kept.toolBar); }
void Settings::setToolBarOn(int on) { set(kept.toolBar, on); }
int Settings::isPaletteOn() { return get(kept.palette); }
void Settings::setPaletteOn(int on) { set(kept.palette, on); }
int Settings::isRulerOn() { return get(kept.ruler); }
void Settings::setRulerOn(int on) { set(kept.ruler, on); }
int Settings::isGridOn() { return get(kept.grid); }
void Settings::setGridOn(int on) { set(kept.grid, on); }
int Settings::showActiveRecordOnly() { return get(kept.activeRecordOnly); }
void Settings::setShowActiveRecordOnly(int on) { set(kept.activeRecordOnly, on); }
int Settings::showActivePulldownOnly() { return get(kept.activePulldownOnly); }
void Settings::setShowActivePulldownOnly(int on) { set(kept.activePulldownOnly, on); }
int Settings::showOutlineFields() { return get(kept.outlineFields); }
void Settings::setShowOutlineFields(int on) { set(kept.outlineFields, on); }
int Settings::showHelpAreas() { return get(kept.helpAreas); }
void Settings::setShowHelpAreas(int on) { set(kept.helpAreas, on); }
int Settings::moveInCurrentDisplaySizeOnly() { return get(kept.moveInCurrentSize); }
void Settings::setMoveInCurrentDisplaySizeOnly(int on) { set(kept.moveInCurrentSize, on); }
int Settings::emulateENPTUIDisplay() { return get(kept.enptui); }
void Settings::setEmulateENPTUIDisplay(int on) { set(kept.enptui, on); }
int Settings::expandedListing() { return get(kept.expandedListingOption); }
int Settings::setExpandedListing(int on) {
  set(kept.expandedListingOption, on);
  // Answers through the getter, which finds the option marked as found and returns the value just
  // set without reading the profile. The other flag setters that return a value work the same way.
  return expandedListing();
}
int Settings::PRTFinches() { return get(kept.prtfInches); }
int Settings::SetPRTFinches(int on) {
  set(kept.prtfInches, on);
  return PRTFinches();
}
int Settings::quietSave() { return get(kept.quietSaveOption); }
int Settings::setQuietSave(int on) {
  set(kept.quietSaveOption, on);
  return quietSave();
}
int Settings::halftoneInactiveRecords() { return get(kept.halftone); }
int Settings::setHalftoneInactiveRecords(int on) {
  set(kept.halftone, on);
  return halftoneInactiveRecords();
}
int Settings::emulateMonochromeDisplay() { return get(kept.monochrome); }
int Settings::setEmulateMonochromeDisplay(int on) {
  set(kept.monochrome, on);
  return emulateMonochromeDisplay();
}
int Settings::respectFileREFKeyword() {
  if (kept.respectRefPending) {
    // Cleared before the profile is opened, so if the read throws, later calls return the value at
    // hand instead of trying again.
    kept.respectRefPending = false;
    DesignerProfile profile;
    if (profile.has("Respect File REF Keyword")) kept.respectRef = readFlag(profile, "Respect File REF Keyword");
  }
  return kept.respectRef;
}
void Settings::setRespectFileREFKeyword(int on) {
  DesignerProfile profile;
  writeFlag(profile, "Respect File REF Keyword", on);
  kept.respectRef = on;
}

std::uint16_t Settings::verticalBarPosition() { return get(kept.verticalBar); }
void Settings::setVerticalBarPosition(std::uint16_t position) {
  // While a conversion is specified, neither the profile nor the cache changes, so the getter goes
  // on giving the position from before. The two horizontal bars and the frame's place are guarded
  // by the same test.
  if (!conversionSpecified()) set(kept.verticalBar, position);
}
std::uint16_t Settings::horizontalBarPosition() { return get(kept.horizontalBar); }
void Settings::setHorizontalBarPosition(std::uint16_t position) {
  if (!conversionSpecified()) set(kept.horizontalBar, position);
}
// loaded is tested before get() sets it, so the profile is asked, and the default written, on the
// first call only. The test of found tells a stored 80 from the default 80, which alone needs
// writing. While a conversion is specified the setter refuses, and the 80 comes from the cache
// without being stored.
std::uint16_t Settings::horizontalEditBarPosition() {
  // A profile without the key gets the default written into it.
  if (!kept.horizontalEditBar.loaded && get(kept.horizontalEditBar) == 80 && !kept.horizontalEditBar.found)
    setHorizontalEditBarPosition(80);
  // The cached value can be returned directly: either the call to get() above or an earlier set
  // has loaded it. No stamp is compared here, so a later change of the profile is not noticed.
  return kept.horizontalEditBar.value;
}
void Settings::setHorizontalEditBarPosition(std::uint16_t position) {
  if (!conversionSpecified()) set(kept.horizontalEditBar, position);
}
std::uint16_t Settings::autosaveDelay() { return get(kept.autosaveDelayOption); }
std::uint16_t Settings::setAutosaveDelay(std::uint16_t s) { return set(kept.autosaveDelayOption, s); }
std::uint16_t Settings::autosaveChanges() { return get(kept.autosaveChangesOption); }
std::uint16_t Settings::setAutosaveChanges(std::uint16_t c) { return set(kept.autosaveChangesOption, c); }
std::uint16_t Settings::cacheOptions() { return get(kept.cacheOptionsOption); }
std::uint16_t Settings::setCacheOptions(std::uint16_t o) { return set(kept.cacheOptionsOption, o); }
std::uint16_t Settings::maxUserCheckpoints() { return get(kept.maxUserCheckpointsOption); }
std::uint16_t Settings::setMaxUserCheckpoints(std::uint16_t c) { return set(kept.maxUserCheckpointsOption, c); }
std::uint16_t Settings::userCheckpoints() { return get(kept.userCheckpointsOption); }
std::uint16_t Settings::setUserCheckpoints(std::uint16_t c) { return set(kept.userCheckpointsOption, c); }
std::uint16_t Settings::undoDepth() { return get(kept.undoDepthOption); }
std::uint16_t Settings::setUndoDepth(std::uint16_t d) { return set(kept.undoDepthOption, d); }
std::uint16_t Settings::tooltipOptions() { return get(kept.tooltipOption); }
std::uint16_t Settings::setTooltipOptions(std::uint16_t o) { return set(kept.tooltipOption, o); }

int Settings::PRTFpagewidth() { return kept.prtfPageWidth.get(readInt); }
int Settings::setPRTFpagewidth(int w) { return kept.prtfPageWidth.set(w, writeInteger<int>); }
int Settings::PRTFpagelength() { return kept.prtfPageLength.get(readInt); }
int Settings::setPRTFpagelength(int l) { return kept.prtfPageLength.set(l, writeInteger<int>); }
char Settings::PRTFdevtype() {
  return kept.prtfDeviceType.get([](DesignerProfile& p, const char* key) {
    // Only the first character counts: "2x" gives '2'. A key that is there but empty gives '1',
    // the same as a missing key.
    const std::string text = p.elementWithKey(key).str();
    return text.empty() ? '1' : text[0];
  });
}
char Settings::SetPRTFdevtype(char type) {
  return kept.prtfDeviceType.set(type, [](DesignerProfile& p, const char* key, char v) {
    p.addOrReplaceElementWithKey(key, IString(std::string(1, v)));
  });
}
unsigned long Settings::seqStart() { return kept.sequenceStart.get(readULongText); }
unsigned long Settings::setSeqStart(unsigned long s) { return kept.sequenceStart.set(s, writeULongText); }
unsigned long Settings::seqIncr() { return kept.sequenceIncrement.get(readULongText); }
unsigned long Settings::setSeqIncr(unsigned long i) { return kept.sequenceIncrement.set(i, writeULongText); }
ZoomType Settings::zoomType() {
  return kept.zoomTypeOption.get([](DesignerProfile& p, const char* key) {
    return static_cast<ZoomType>(p.integerWithKey(key));
  });
}
ZoomType Settings::setZoomType(ZoomType t) { return kept.zoomTypeOption.set(t, writeInteger<ZoomType>); }
ISize Settings::zoomFontSize() {
  // The rule of Option::get() written out for two keys: a size once found is served from memory,
  // and a missing one is looked for again only after the profile has changed.
  if (!kept.zoomFontLoaded || (!kept.zoomFontFound && kept.zoomFontSeen != profileStamp())) {
    kept.zoomFontSeen = profileStamp();
    DesignerProfile profile;
    // Both keys must be there. With only a width of 12 stored, the default of 9 by 14 is served
    // whole, not 12 by 14.
    kept.zoomFontFound = profile.has("Zoom Font Width") && profile.has("Zoom Font Height");
    if (kept.zoomFontFound)
      kept.zoomFont = ISize(profile.integerWithKey("Zoom Font Width"), profile.integerWithKey("Zoom Font Height"));
    kept.zoomFontLoaded = true;
  }
  return kept.zoomFont;
}
ISize Settings::setZoomFontSize(ISize size) {
  DesignerProfile profile;
  profile.addOrReplaceElementWithKey("Zoom Font Width", static_cast<long long>(size.width()));
  profile.addOrReplaceElementWithKey("Zoom Font Height", static_cast<long long>(size.height()));
  kept.zoomFont = size;
  kept.zoomFontLoaded = kept.zoomFontFound = true;
  return kept.zoomFont;
}

IRectangle Settings::propertiesPositionSize() {
  if (kept.propertiesLoaded) return kept.propertiesRect;
  bool rewrite = false;
  IRectangle result;
  {
    // The enclosing block ends this profile object's life before setPropertiesPositionSize() opens
    // one of its own.
    DesignerProfile profile;
    const char* keys[] = {"Properties Left", "Properties Bottom", "Properties Right", "Properties Top"};
    bool all = true;
    for (const char* key : keys) all = all && profile.has(key);
    // One missing edge makes the other three useless, so the whole rectangle becomes the desktop
    // and is stored below, which also puts it in the cache.
    if (!all) {
      rewrite = true;
      result = desktopRect();
    } else {
      // keys lists the edges in the order checkedRect() takes them: left, bottom, right, top.
      // Bottom is the smaller y and top the larger, as setPropertiesPositionSize() writes them.
      result = checkedRect(profile.integerWithKey(keys[0]), profile.integerWithKey(keys[1]),
                           profile.integerWithKey(keys[2]), profile.integerWithKey(keys[3]), rewrite);
      kept.propertiesRect = result;
      kept.propertiesLoaded = true;
    }
  }
  if (rewrite) setPropertiesPositionSize(result);
  return result;
}
void Settings::setPropertiesPositionSize(IRectangle r) {
  DesignerProfile profile;
  profile.addOrReplaceElementWithKey("Properties Right", static_cast<long long>(r.maxX()));
  profile.addOrReplaceElementWithKey("Properties Left", static_cast<long long>(r.minX()));
  profile.addOrReplaceElementWithKey("Properties Bottom", static_cast<long long>(r.minY()));
  profile.addOrReplaceElementWithKey("Properties Top", static_cast<long long>(r.maxY()));
  kept.propertiesRect = r;
  kept.propertiesLoaded = true;
}
IRectangle Settings::framePositionSize() {
  if (kept.frameLoaded) return kept.frameRect;
  bool rewrite = false;
  IRectangle result;
  {
    DesignerProfile profile;
    // A profile without the section has no place to read. The desktop is taken and, unless a
    // conversion is specified, stored, which leaves a place for the next run to find.
    if (!profile.containsApplication()) {
      rewrite = true;
      result = desktopRect();
    } else {
      const IRectangle stored = profile.getDialogPositionSize("Settings");
      result = checkedRect(stored.minX(), stored.minY(), stored.maxX(), stored.maxY(), rewrite);
      kept.frameRect = result;
      kept.frameLoaded = true;
    }
  }
  if (rewrite) {
    // The place corrected is written whatever was kept of it.
    kept.frameLoaded = false;
    setFramePositionSize(result);
    // The setter returns early while a conversion is specified and then keeps nothing. These two
    // assignments hold the corrected place in memory even so, and the next call does not go back
    // to the profile.
    kept.frameRect = result;
    kept.frameLoaded = true;
  }
  return result;
}
void Settings::setFramePositionSize(IRectangle r) {
  if (conversionSpecified()) return;
  // The place the profile holds already: nothing to write (every resize
  // comes here); once the profile has changed it is written again.
  if (kept.frameLoaded && kept.frameRect == r && kept.frameSeen == profileStamp()) return;
  {
    DesignerProfile profile;
    profile.saveDialogPositionSize("Settings", r);
  }
  kept.frameRect = r;
  kept.frameLoaded = true;
  // Taken after the save, so that this write is itself counted in the stamp. With a stamp from
  // before it, the next call with the same rectangle would see a changed profile and write again.
  kept.frameSeen = profileStamp();
}

const char* Settings::defaultFieldNamePrefix() { return get(kept.fieldPrefix); }
void Settings::setDefaultFieldNamePrefix(IString p) { set(kept.fieldPrefix, p); }
const char* Settings::defaultRecordNamePrefix() { return get(kept.recordPrefix); }
void Settings::setDefaultRecordNamePrefix(IString p) { set(kept.recordPrefix, p); }
const char* Settings::defaultDSPFGroupNamePrefix() { return get(kept.dspfGroupPrefix); }
void Settings::setDefaultDSPFGroupNamePrefix(IString p) { set(kept.dspfGroupPrefix, p); }
const char* Settings::defaultPRTFGroupNamePrefix() { return get(kept.prtfGroupPrefix); }
void Settings::setDefaultPRTFGroupNamePrefix(IString p) { set(kept.prtfGroupPrefix, p); }
const char* Settings::defaultGroupNamePrefix() {
  // The kind is asked for at each call, so with the defaults the same call gives "SCREEN" while
  // isDSPF() holds and "REPORT" when it does not. The setter chooses in the same way and leaves
  // the other prefix alone.
  return DDSModel::isDSPF() ? defaultDSPFGroupNamePrefix() : defaultPRTFGroupNamePrefix();
}
void Settings::setDefaultGroupNamePrefix(IString p) {
  if (DDSModel::isDSPF())
    setDefaultDSPFGroupNamePrefix(p);
  else
    setDefaultPRTFGroupNamePrefix(p);
}
const char* Settings::defaultHLPRCDFile() { return get(kept.hlprcdFile); }
void Settings::setDefaultHLPRCDFile(IString v) { set(kept.hlprcdFile, v); }
const char* Settings::defaultHLPRCDLibrary() { return get(kept.hlprcdLibrary); }
void Settings::setDefaultHLPRCDLibrary(IString v) { set(kept.hlprcdLibrary, v); }
const char* Settings::defaultHLPDOCDocument() { return get(kept.hlpdocDocument); }
void Settings::setDefaultHLPDOCDocument(IString v) { set(kept.hlpdocDocument, v); }
const char* Settings::defaultHLPDOCFolder() { return get(kept.hlpdocFolder); }
void Settings::setDefaultHLPDOCFolder(IString v) { set(kept.hlpdocFolder, v); }
const char* Settings::defaultHLPPNLGRPPanelGroup() { return get(kept.pnlgrpPanelGroup); }
void Settings::setDefaultHLPPNLGRPPanelGroup(IString v) { set(kept.pnlgrpPanelGroup, v); }
const char* Settings::defaultHLPPNLGRPLibrary() { return get(kept.pnlgrpLibrary); }
void Settings::setDefaultHLPPNLGRPLibrary(IString v) { set(kept.pnlgrpLibrary, v); }
const char* Settings::exportSettingsStyle() { return get(kept.exportStyle); }
void Settings::setExportSettingsStyle(IString v) { set(kept.exportStyle, v); }

IString Settings::defaultProject() {
  if (!kept.defaultProjectLoaded) {
    DesignerProfile profile;
    if (profile.has("Default Project Name")) {
      kept.defaultProjectName = profile.elementWithKey("Default Project Name");
      kept.defaultProjectLoaded = true;
    }
  }
  // Reached when the profile holds no name. The setter stores the resource text and marks the name
  // as loaded, so this getter can write to the profile, but later calls return from memory.
  if (!kept.defaultProjectLoaded) setDefaultProject(resourceText(kDefaultProjectText));
  return kept.defaultProjectName;
}
void Settings::setDefaultProject(IString name) {
  IString clean = unquoted(name);
  // A name of nothing but quotes and blanks is empty once cleaned and gets the resource text. If
  // that cannot be loaded either, the empty name is stored and counts as loaded.
  if (clean.str().empty()) clean = resourceText(kDefaultProjectText);
  DesignerProfile profile;
  profile.addOrReplaceElementWithKey("Default Project Name", clean);
  kept.defaultProjectName = clean;
  kept.defaultProjectLoaded = true;
}

int Settings::conversionSpecified() { return kept.conversionRun; }
void Settings::setConversionSpecified(int on) {
  // The argument 1 forces a new check of the installed component, whatever kind of file is open.
  // Without the component the call changes nothing, whichever value it was given.
  if (isExportAvailable(1) == 1) kept.conversionRun = on;
}
int Settings::runConversion() { return kept.runConversionValue; }
void Settings::setRunConversion(int on) { kept.runConversionValue = on; }
IString Settings::getConversionString() { return kept.conversionString; }
// Outer blanks and quotes are taken off before the text is kept, so a caller may pass it quoted as
// a whole. It lasts for this run only.
void Settings::setConversionString(IString text) { kept.conversionString = unquoted(text); }
IString Settings::getRecordsToConvert() { return kept.recordsToConvert; }
void Settings::setRecordsToConvert(IString records) { kept.recordsToConvert = records; }
IString Settings::getTarsinLibraries() { return kept.hostLibraries; }
void Settings::setTarsinLibraries(IString libraries) { kept.hostLibraries = libraries; }
IString Settings::getJavaExeDir() { return kept.javaExeDir; }
void Settings::setJavaExeDir(IString dir) { kept.javaExeDir = dir; }
IString Settings::getExportJarFile() { return kept.exportJarFile; }
void Settings::setExportJarFile(IString file) { kept.exportJarFile = file; }
IString Settings::getExportFactoryClass() { return kept.exportFactoryClass; }
void Settings::setExportFactoryClass(IString name) { kept.exportFactoryClass = name; }
unsigned int Settings::getxPortNumber() { return kept.portNumber; }
void Settings::setxPortNumber(unsigned int port) { kept.portNumber = port; }
IString Settings::getExportDirectory() {
  // A directory that was set wins. Otherwise the path is built anew at each call and not kept, so
  // it follows a later change of the default project. With "/cfg" as the profile's directory, a
  // folder text "Out" and a project "Pay", it is "/cfg/Out/Pay".
  if (kept.exportDirectorySet) return kept.exportDirectory;
  char buffer[260] = {};
  UtilGetIniDir(buffer, sizeof buffer);
  // A path of this system: its separators are "/".
  return IString(plat::joinPath(plat::joinPath(buffer, resourceText(kExportFolderText).str()), defaultProject().str()));
}
void Settings::setExportDirectory(IString dir) {
  IString stripped = dir.strip();
  // One character, such as "/" or ".", is treated like an empty text: it clears the directory, and
  // getExportDirectory() returns to the path it builds.
  if (stripped.str().size() > 1) {
    kept.exportDirectory = stripped;
    kept.exportDirectorySet = 1;
  } else {
    kept.exportDirectory = IString();
    kept.exportDirectorySet = 0;
  }
}
int Settings::isExportDirectorySet() { return kept.exportDirectorySet; }
int Settings::isExportAvailable(int force) {
  // The component is looked up again only for a DSPF or when forced. In other cases the last
  // answer is repeated, so a forced check also decides what later unforced calls return.
  if (DDSModel::isDSPF() || force == 1) kept.exportAvailable = isSkyloomInstalled();
  return kept.exportAvailable;
}
int Settings::isSkyloomInstalled() {
  try {
    // Only an answer equal to the name asked for counts as installed. An exception of whatever
    // type counts as not installed, so callers get 0 or 1 and need no handler.
    return UtilGetInstalledComponents(kWebConversionComponent).str() == kWebConversionComponent ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
