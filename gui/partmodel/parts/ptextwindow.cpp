/*
 * Keeps the text and fonts of a part that shows text, and carries changes to its live control
 * through OmnuiControls. The part holds its text in one field and one font record per font area,
 * in a list made on first use by fonts(), which the font methods go through. Setters store the new
 * value first and then, in the variants meant for it, update the live control. Defaults, copies,
 * definition files and streams fill the same state, each working together with its PWindow
 * counterpart.
 */
#include "gui/partmodel/parts/ptextwindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/classlib/gui/igraphics.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"

namespace {

// Reasons raised with kTextWindowGroup. Reason 6 of the same group is a constant inside
// setFontInfoFromIFont, so a new reason here must not reuse that number.
enum TextReason : unsigned long {
  kNullText = 1,
  kNoFontArray = 3,
  kNullFont = 9,
  kNullFaceName = 11,
  kNullTextOnly = 12
};

// The class record handed to ORMEL_DEFINE_CLASS below. Its version is the one
// internalize_from_stream compares stored parts with. `_get_f` and `_set_f` are listed by name
// with no method pointer.
ormel::ClassInfo pTextWindowInfo() {
  ormel::ClassInfo info{"PTextWindow", kPartModule, &PWindowNewClass, nullptr, nullptr, nullptr, nullptr, {}, {},
                        kTextWindowMinorVersion};
  info.introduced = {
      ORMEL_METHOD(PTextWindow, _get_s_Text),
      ORMEL_METHOD(PTextWindow, _set_s_Text),
      ORMEL_METHOD(PTextWindow, setIWindowText),
      ORMEL_METHOD(PTextWindow, initDefaultText),
      ORMEL_METHOD(PTextWindow, queryIFont),
      ORMEL_METHOD(PTextWindow, afterSettingText),
      ORMEL_METHOD(PTextWindow, setFontInfoFromIFont),
      ORMEL_METHOD(PTextWindow, setFontInfoFromData),
      ORMEL_METHOD(PTextWindow, setFontName),
      ORMEL_METHOD(PTextWindow, setFontInfoFromIFontAndUpdateIWindow),
      ORMEL_METHOD(PTextWindow, areAllFontAreasDefault),
      {"_get_f", nullptr},
      {"_set_f", nullptr},
      ORMEL_METHOD(PTextWindow, setTextOnly),
      ORMEL_METHOD(PTextWindow, isFontAreaDefault),
  };
  return info;
}

// A font record in the stream and in a description, from its list.
void writeFontRecord(CosPersistenceStream::Stream& s, const FontRecord& r) {
  PARTMODEL_RECORD_WRITE_ALL(s, r, CONTROLKIT_FONT_RECORD);
}

// A record read back counts as named, so a later setFontName with another face reports a change.
void readFontRecord(CosPersistenceStream::Stream& s, FontRecord& r) {
  CONTROLKIT_FONT_RECORD(PARTMODEL_RECORD_READ, r)
  r.named = true;
}

void describeFontRecord(const FontRecord& r, const std::string& area,
                        std::vector<std::pair<std::string, std::string>>& out) {
  CONTROLKIT_FONT_RECORD(PARTMODEL_RECORD_DESCRIBE, r)
}

}  // namespace

ORMEL_DEFINE_CLASS(PTextWindow, PTextWindow, kPartModule, pTextWindowInfo);
PARTMODEL_SCHEMA_CLASS(PTextWindow, "control\\common\\ptextwin", "PTextWindow", kTextWindowGroup)
PARTMODEL_SCHEMA_DEFINE_STORED(PTextWindow, CONTROLKIT_TEXTWINDOW_ATTRIBUTES)

const char* PTextWindow::_get_s_Text(Environment*) const {
  ormel::ormelTraceMethod("control\\common\\ptextwin", __LINE__, "PTextWindow", "_get_s_Text");
  return schemaValue(text_);
}

// A null text raises reason 1 and leaves the stored text as it was. This stores and notifies only;
// setText also changes the live control.
void PTextWindow::_set_s_Text(Environment* ev, const char* text) {
  if (!text) {
    setNylException(this, kTextWindowGroup, kNullText);
    return;
  }
  // A first text is no change of the design; another text is.
  if (text_.set && text_.text != text) markTreeChanged(ev);
  // The old text is copied before the assignment overwrites it, since the monitor is given both.
  // Without a monitor, afterSettingText is not called either.
  const IString old(text_.text);
  schemaAssign(text_, text);
  if (IWindowMonitor* monitor = get_pIWindowMonitor(ev)) {
    monitor->textChanged(old, IString(text_.text));
    afterSettingText(ev);
  }
}

// Stores the text alone: the tree is not marked changed, no monitor is told and the live control
// keeps what it shows.
void PTextWindow::setTextOnly(Environment*, const char* text) {
  if (!text) {
    setNylException(this, kTextWindowGroup, kNullTextOnly);
    return;
  }
  schemaAssign(text_, text);
}

void PTextWindow::setText(Environment* ev, const char* text) {
  _set_s_Text(ev, text);
  // A refused text, such as null, must not reach the live control.
  if (!checkException(ev)) setIWindowText(ev, text);
}

void PTextWindow::setIWindowText(Environment* ev, const char* text) {
  OmnuiControls::instance()->setControlText(ev, this, text);
}

// Does nothing when each area is default, which is also the case for a part with no font areas.
// Going back to the default font therefore needs resetIWindowFont, not this method.
void PTextWindow::setIWindowFont(Environment* ev, bool noAdjust) {
  if (areAllFontAreasDefault(ev)) return;
  OmnuiControls::instance()->setIWindowFont(ev, this, noAdjust);
  if (queryControlType(ev) != ClassEnum::Canvas) return;
  // The sliders on a canvas size their tick texts by the canvas's font.
  for (PWindow* p = getNextDeepPWindow(ev, false, 1); p; p = getNextDeepPWindow(ev, true, 1))
    if (p->queryControlType(ev) == ClassEnum::Slider) p->setIWindowFont(ev, false);
}

void PTextWindow::restorePWindow(Environment* ev, QWidget* parentWindow, long index) {
  PWindow::restorePWindow(ev, parentWindow, index);
  if (checkException(ev)) return;
  if (queryControlType(ev) != ClassEnum::Canvas) setIWindowFont(ev, true);
}

void PTextWindow::initDefaultText(Environment* ev) {
  IString name;
  if (const M_PWindow* meta = metaclassObject()) meta->getControlRealName(ev, name, 0);
  _set_s_Text(ev, name);
}

// The list is sized on first use because fontAreas is overridden by derived classes, and a base
// constructor could not reach their answer. It is sized once, so a later change in fontAreas is
// not followed. New records have flags 0, which does not count as default until
// initDefaultAttributes or a load sets them.
std::vector<FontRecord>& PTextWindow::fonts(Environment* ev) {
  if (!fontsSized_) {
    fonts_.assign(fontAreas(ev), FontRecord{0, 0, "", false});
    fontsSized_ = true;
  }
  return fonts_;
}

// An area out of range gives false here, whereas queryIFont answers such an area with the default
// font.
bool PTextWindow::isFontAreaDefault(Environment* ev, unsigned long area) {
  std::vector<FontRecord>& f = fonts(ev);
  return area < f.size() && (f[area].flags & kFontDefault) != 0;
}

bool PTextWindow::areAllFontAreasDefault(Environment* ev) {
  for (const FontRecord& r : fonts(ev))
    if (!(r.flags & kFontDefault)) return false;
  return true;
}

// Returns true only when a name already given is replaced by another. On an unnamed area, "A"
// returns false, then "B" returns true, then "B" again returns false. An area out of range is
// ignored without an exception.
bool PTextWindow::setFontName(Environment* ev, const char* name, unsigned long area) {
  std::vector<FontRecord>& f = fonts(ev);
  if (f.empty()) {
    setNylException(this, kTextWindowGroup, kNoFontArray);
    return false;
  }
  if (!name) {
    setNylException(this, kTextWindowGroup, kNullFaceName);
    return false;
  }
  if (area >= f.size()) return false;
  const bool changed = f[area].named && f[area].faceName != name;
  f[area].faceName = name;
  f[area].named = true;
  return changed;
}

unsigned long PTextWindow::setFontInfoFromData(Environment* ev, const char* name, unsigned long flags,
                                               unsigned long size, unsigned long area) {
  unsigned long changes = setFontName(ev, name, area) ? kFontChanged : 0;
  std::vector<FontRecord>& f = fonts(ev);
  if (area >= f.size()) return changes;
  // The comparisons must come before the two assignments, which overwrite the old values. An area
  // going from bold to default yields both kFontChanged and kFontBecameDefault; storing the same
  // name, flags and size again yields 0.
  if (f[area].flags != flags || f[area].pointSize != size) changes |= kFontChanged;
  if (!(f[area].flags & kFontDefault) && (flags & kFontDefault)) changes |= kFontBecameDefault;
  f[area].flags = flags;
  f[area].pointSize = size;
  return changes;
}

// The font is filled in either way; the result tells whether the area has a font of its own (true)
// or the default was given (false).
bool PTextWindow::queryIFont(Environment* ev, IFont* font, unsigned long area) {
  if (!font) {
    setNylException(this, kTextWindowGroup, kNullFont);
    return false;
  }
  const std::vector<FontRecord>& records = fonts(ev);
  if (area >= records.size() || (records[area].flags & kFontDefault)) {
    font->setPointSize(OmnuiControls::defaultFontSize());
    font->setName(IString(OmnuiControls::defaultFontName().c_str()));
    return false;
  }
  const FontRecord& r = records[area];
  IFont made(IString(r.faceName.c_str()), r.pointSize);
  made.setPrefersBitmap((r.flags & kFontOther3) != 0);
  // This bit is inverted: set, it means not antialiased, so a record with flags 0 gives an
  // antialiased font. setFontInfoFromIFont stores it the same way round.
  made.setAntialiased((r.flags & kFontOther2) == 0);
  made.setBold((r.flags & kFontBold) != 0);
  made.setItalic((r.flags & kFontItalic) != 0);
  made.setUnderscore((r.flags & kFontUnderline) != 0);
  made.setStrikeout((r.flags & kFontStrikeOut) != 0);
  made.setOverscore((r.flags & kFontOther1) != 0);
  *font = made;
  return true;
}

unsigned long PTextWindow::setFontInfoFromIFont(Environment* ev, const IFont& font, bool isDefault,
                                                unsigned long area) {
  constexpr unsigned long kNoFontAreas = 6;
  if (fontAreas(ev) == 0) {
    setNylException(this, kTextWindowGroup, kNoFontAreas);
    return 0;
  }
  // The style bits are gathered even for a default font; only its name and size are replaced by
  // the defaults. A bold, underscored font that is antialiased and not default gives kFontBold |
  // kFontUnderline.
  unsigned long flags = isDefault ? static_cast<unsigned long>(kFontDefault) : 0ul;
  const std::pair<bool, unsigned long> properties[] = {
      {font.isBold(), kFontBold},          {font.isItalic(), kFontItalic},        {font.isUnderscore(), kFontUnderline},
      {font.isStrikeout(), kFontStrikeOut}, {font.isOverscore(), kFontOther1},     {!font.isAntialiased(), kFontOther2},
      {font.prefersBitmap(), kFontOther3}};
  for (const auto& [on, bit] : properties)
    if (on) flags |= bit;
  if (isDefault)
    return setFontInfoFromData(ev, OmnuiControls::defaultFontName().c_str(), flags, OmnuiControls::defaultFontSize(),
                               area);
  return setFontInfoFromData(ev, font.name().c_str(), flags, font.pointSize(), area);
}

void PTextWindow::setFontInfoFromIFontAndUpdateIWindow(Environment* ev, const IFont& font, bool isDefault,
                                                       unsigned long area) {
  const unsigned long changes = setFontInfoFromIFont(ev, font, isDefault, area);
  if (checkException(ev)) return;
  // The record is cleared to size 0, no name and the default flag alone, dropping the style bits
  // just stored. The live font is then reset explicitly, because setIWindowFont returns early once
  // all areas are default.
  if (changes & kFontBecameDefault) {
    setFontName(ev, "", area);
    std::vector<FontRecord>& f = fonts(ev);
    if (area < f.size()) f[area] = FontRecord{0, kFontDefault, ""};
    OmnuiControls::instance()->resetIWindowFont(ev, this);
  } else {
    setIWindowFont(ev, false);
  }
  // Becoming default always changes the flags, so kFontChanged is set in that case too and the
  // part is marked dirty.
  if (changes & kFontChanged) makeObjectDirty(ev);
}

void PTextWindow::initDefaultAttributes(Environment* ev) {
  defaultSchemaAttributes();
  initDefaultText(ev);
  for (FontRecord& r : fonts(ev)) r = FontRecord{0, kFontDefault, ""};
  PWindow::initDefaultAttributes(ev);
}

void PTextWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<PTextWindow*>(target)) {
    std::vector<FontRecord>& mine = fonts(ev);
    std::vector<FontRecord>& theirs = t->fonts(ev);
    // Only areas that both parts have are copied. From a part with 1 area to one with 3, areas 1
    // and 2 of the target keep their fonts.
    for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i) theirs[i] = mine[i];
  }
  copySchemaAttributes(ev, target);
  PWindow::copyAttributes(ev, target, flag);
}

void PTextWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  PWindow::initializeAttributesFromFile(ev, r);
  // A default text is empty, not the class's control name the defaults gave.
  _set_s_Text(ev, r.readDefinitionString() ? "" : r.restoreDefinitionBlanks().c_str());
  // The values come in a fixed order: text, face name, flags in hexadecimal, size. A read that
  // returns true means the default, so the value set here stays. The file holds one font, which
  // goes to area 0; further areas become default.
  std::string name;
  unsigned long flags = kFontDefault, size = 0;
  if (!r.readDefinitionString()) name = r.restoreDefinitionBlanks();
  if (!r.readDefinitionHexLong()) flags = r.hexValue;
  if (!r.readDefinitionLong()) size = static_cast<unsigned long>(r.longValue);
  std::vector<FontRecord>& f = fonts(ev);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = i == 0 ? FontRecord{size, flags, name} : FontRecord{0, kFontDefault, ""};
}

void PTextWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PWindow::externalize_to_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  writeSchemaAttributes(s);
  // The records are written without a count, so the reader must learn their number from
  // storedFontAreas and read the parts in this same order.
  for (const FontRecord& r : fonts(ev)) writeFontRecord(s, r);
}

void PTextWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PWindow::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  readSchemaAttributes(s);
  std::vector<FontRecord>& f = fonts(ev);
  const std::size_t stored = std::min<std::size_t>(storedFontAreas(ev), f.size());
  const FontRecord defaultFont{0, kFontDefault, ""};
  if (_get_ul_MinorVersion(ev) < kTextWindowMinorVersion) {
    // The older layout has one font record whatever the class.
    FontRecord first;
    // The record is read even when the class stores no font, so that the stream stands at the
    // right place for whatever follows. The version is then raised, as the part now has the
    // current form.
    readFontRecord(s, first);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = i == 0 && stored > 0 ? first : defaultFont;
    _set_ul_MinorVersion(ev, kTextWindowMinorVersion);
    return;
  }
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Areas the stream holds no record for become default and nothing is read for them. With 2
    // areas and 1 stored, area 0 is read and area 1 is default.
    if (i >= stored) {
      f[i] = defaultFont;
      continue;
    }
    readFontRecord(s, f[i]);
  }
}

void PTextWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PWindow::describeAttributes(ev, out);
  describeSchemaAttributes(out);
  const std::vector<FontRecord>& f = fonts(ev);
  for (std::size_t i = 0; i < f.size(); ++i) describeFontRecord(f[i], std::to_string(i), out);
}
