/*
 * Gives the calendar and graph parts their defaults, sample data at design time, run-time text,
 * copying and stream storage. Copying, saving, loading and describing each pair a call of the text
 * part's method, for the inherited share, with a schema call for the attributes that the class's
 * own macro lists. Save and load keep the same order, base before schema, because the stream is
 * read back in the order it was written. The run-time text grows by appending items through
 * helpers that both parts share. A graph carrying the older mark loads by a separate path that
 * converts nineteen texts into today's attributes.
 */
#include "gui/partmodel/parts/chartparts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"

namespace {

// The font areas of a drawn control as its run time reads them: their
// count, then per area the style flags, the point size and the face name.
void areaFonts(PTextWindow* part, IString& text, Environment* ev) {
  const std::vector<FontRecord>& fonts = part->fonts(ev);
  // The count goes first, so a part without fonts still yields one item, a 0.
  appendNumber(text, static_cast<long long>(fonts.size()));
  for (const FontRecord& f : fonts) {
    CONTROLKIT_AREAFONT_LINE(PARTMODEL_RECORD_LINE_ITEM, f)
  }
}

// The items both classes share after their head: the rectangle, the count
// of their colour areas with the areas, and their fonts.
void areaItems(PTextWindow* part, IString& text, Environment* ev, unsigned long areas) {
  // The order of these calls is the order of the items in the text; moving one shifts what stands
  // at each later place for both classes.
  getRectangle(part, text, ev);
  appendNumber(text, static_cast<long long>(areas));
  // Takes the same `areas` as the count just written, so that the number and the colours that
  // follow it agree.
  getColor(part, text, ev, 0, static_cast<int>(areas));
  areaFonts(part, text, ev);
  getSEV(part, text, ev, 1);
}

}  // namespace

PARTMODEL_SCHEMA_CLASS(KAPESCalendar, "scalenda", "KAPESCalendar", 0)
PARTMODEL_SCHEMA_CLASS(KAPESGraph, "sgraph", "KAPESGraph", kGraphGroup)

// --- calendar

PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESCalendar, CONTROLKIT_CALENDAR_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESCalendar, CONTROLKIT_CALENDAR_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESCalendar, CONTROLKIT_CALENDAR_LINE)

void KAPESCalendar::initDefaultAttributes(Environment* ev) {
  KAPESTextPart::initDefaultAttributes(ev);
  // Set after the base's defaults, so 350 by 250 replaces whatever size the base gave.
  _set_l_Width(ev, 350);
  _set_l_Height(ev, 250);
  defaultSchemaAttributes();
  // Or-ed in last: the schema defaults assign the style word first, and the week start only adds
  // its bits to it.
  calendarStyles_ |= OmnuiControls::calendarWeekStartStyle();
}

void KAPESCalendar::initDefaultText(Environment* ev) {
  IString text;
  OmnuiControls::loadDefaultText(text);
  _set_s_Text(ev, text.c_str());
}

void KAPESCalendar::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  KAPESTextPart::copyAttributes(ev, target, flag);
  copySchemaAttributes(ev, target);
}

// Unlike the graph's text, this one has no tooltip item between the head and the rectangle.
IString KAPESCalendar::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  areaItems(this, text, ev, kCalendarColorAreas);
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESCalendar::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void KAPESCalendar::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::internalize_from_stream(s);
  readSchemaAttributes(s);
}

void KAPESCalendar::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESTextPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// Stores the whole word in any case, but touches the live calendar only when the demonstration bit
// itself has changed. Other bits take no effect on the window here.
void KAPESCalendar::setTolqaStyles(Environment* ev, unsigned long flags) {
  // Read before the store below, since the comparison needs the former word.
  const unsigned long old = _get_ul_TolqaStyles(ev);
  _set_ul_TolqaStyles(ev, flags);
  // The exclusive or leaves the bits that differ: 0x1 against 0x4000001 gives 0x4000000, so the
  // sample dates are switched; 0x1 against 0x3 gives 0x2, and the method ends. Without a live
  // window the stored flag is all that changes.
  if (((old ^ flags) & kDemoDataFlag) == 0 || get_pIWindow(ev) == nullptr) return;
  OmnuiControls::showCalendarDemoData(get_pIWindow(ev), (flags & kDemoDataFlag) != 0);
}

// --- graph

PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESGraph, CONTROLKIT_GRAPH_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESGraph, CONTROLKIT_GRAPH_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_LINE(KAPESGraph, CONTROLKIT_GRAPH_LINE)

void KAPESGraph::setTolqaStyles(Environment* ev, unsigned long flags) {
  const unsigned long old = _get_ul_TolqaStyles(ev);
  _set_ul_TolqaStyles(ev, flags);
  if (((old ^ flags) & kDemoDataFlag) == 0 || get_pIWindow(ev) == nullptr) return;
  // The order of the two tests matters. With the flag cleared the first test is already true, no
  // sample data is asked for and the chart is rebuilt. With the flag set, the chart is rebuilt
  // only if showing the data reports false.
  if (!(flags & kDemoDataFlag) || !OmnuiControls::showGraphDemoData(get_pIWindow(ev)))
    destroyThenRecreateIWindow(ev, false);
}

void KAPESGraph::initDefaultAttributes(Environment* ev) {
  KAPESTextPart::initDefaultAttributes(ev);
  defaultSchemaAttributes();
  // The axis labels come from the part's text resources, 3004 for x and 3005 for y. They are
  // stored after the schema defaults, which would otherwise replace them.
  IString x, y;
  metaclassObject()->getStringResource(ev, x, 3004, true, 0);
  metaclassObject()->getStringResource(ev, y, 3005, true, 0);
  _set_s_XAxisLabel(ev, static_cast<const char*>(x));
  _set_s_YAxisLabel(ev, static_cast<const char*>(y));
  _set_l_Width(ev, 250);
  _set_l_Height(ev, 150);
}

void KAPESGraph::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  KAPESTextPart::copyAttributes(ev, target, flag);
  copySchemaAttributes(ev, target);
}

IString KAPESGraph::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getTooltipText(this, text, ev);
  areaItems(this, text, ev, kGraphColorAreas);
  appendSchemaItems(text, ev);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESGraph::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

// Turns the colons into blanks and reads up to three words: "255:128:0" becomes 255, 128 and 0,
// and "12" becomes 12, 0 and 0. A null text counts as empty and sets the area to 0, 0, 0. Numbers
// are not limited to 255 here.
void convertColorVendor2Vantrel(const char* text, long area, PWindow* part, Environment* ev) {
  std::string t = text ? text : "";
  std::replace(t.begin(), t.end(), ':', ' ');
  std::istringstream words(t);
  unsigned long rgb[3] = {0, 0, 0};
  for (unsigned long& v : rgb) {
    std::string word;
    // A word that does not start with a number gives 0, as strtoul does.
    if (words >> word) v = std::strtoul(word.c_str(), nullptr, 10);
  }
  part->setColor(ev, static_cast<unsigned long>(area), rgb[0], rgb[1], rgb[2], false, false);
}

// Cuts the text at the first blank after the size and keeps the rest whole, so face names may
// contain blanks: "12 Courier New" gives size 12 and face "Courier New". With "12" alone `end` is
// npos and the face is empty; with an empty or null text the size is 0 as well.
void convertFontVendor2Vantrel(const char* text, long area, PTextWindow* part, Environment* ev) {
  const std::string t = text ? text : "";
  const std::size_t start = t.find_first_not_of(' ');
  const std::size_t end = start == std::string::npos ? std::string::npos : t.find(' ', start);
  const std::string size = start == std::string::npos ? "" : t.substr(start, end - start);
  const std::size_t face = end == std::string::npos ? std::string::npos : t.find_first_not_of(' ', end);
  // The face points into `t`, which lives until this call has returned.
  part->setFontInfoFromData(ev, face == std::string::npos ? "" : t.c_str() + face, 0,
                            std::strtoul(size.c_str(), nullptr, 10), static_cast<unsigned long>(area));
}

namespace {

// The graph's older layout: nineteen texts in the vendor's own terms.
void readOlderGraph(KAPESGraph* g, CosPersistenceStream::Stream& s, Environment* ev, unsigned long& styles) {
  // Sized 20 so that the indexes match the texts' numbers, 1 to 19; t[0] stays empty.
  std::string t[20];
  // All nineteen are read at once, also those that nothing below uses, so that the stream stands
  // behind the whole layout afterwards.
  for (int i = 1; i <= 19; ++i) t[i] = s.read_string();
  auto first = [&](int i) { return t[i].empty() ? '\0' : t[i][0]; };
  // Built from nothing out of texts 2, 13 and 19. With "3", "1" and "2" in them the word becomes
  // 0x140 | 0x1 | 0x10, which is 0x151. Other first characters, or an empty text, add no bits.
  styles = 0;
  switch (first(2)) {
    case '1': styles |= 0x40; break;
    case '2': styles |= 0x100; break;
    case '3': styles |= 0x140; break;
    case '4': styles |= 0x200; break;
    default: break;
  }
  convertColorVendor2Vantrel(t[3].c_str(), 5, g, ev);
  g->_set_s_XAxisLabel(ev, t[4].c_str());
  convertColorVendor2Vantrel(t[5].c_str(), 2, g, ev);
  convertFontVendor2Vantrel(t[6].c_str(), 1, g, ev);
  g->_set_s_YAxisLabel(ev, t[7].c_str());
  convertColorVendor2Vantrel(t[8].c_str(), 3, g, ev);
  convertColorVendor2Vantrel(t[9].c_str(), 4, g, ev);
  convertFontVendor2Vantrel(t[10].c_str(), 2, g, ev);
  convertColorVendor2Vantrel(t[11].c_str(), 0, g, ev);
  convertFontVendor2Vantrel(t[12].c_str(), 0, g, ev);
  if (first(13) == '1') styles |= 0x1;
  if (first(13) == '2') styles |= 0x2;
  convertColorVendor2Vantrel(t[14].c_str(), 1, g, ev);
  convertColorVendor2Vantrel(t[15].c_str(), 6, g, ev);
  // Only the demonstration bit follows text 16; the other bits keep what the base has read. The
  // plain accessor is used instead of setTolqaStyles, so loading does not touch a live window.
  const unsigned long flags = g->_get_ul_TolqaStyles(ev);
  g->_set_ul_TolqaStyles(ev, first(16) == '1' ? flags | kDemoDataFlag : flags & ~kDemoDataFlag);
  switch (first(19)) {
    case '1': styles |= 0x4; break;
    case '2': styles |= 0x10; break;
    case '3': styles |= 0x20; break;
    default: break;
  }
}

}  // namespace

void KAPESGraph::internalize_from_stream(CosPersistenceStream::Stream& s) {
  // Must come first: it reads the inherited share that stands ahead in the stream, and the mark
  // tested below decides how the rest is laid out.
  KAPESTextPart::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  if (get_ulVP(ev) == kOlderGraphMark) {
    // Written in the current layout at the next save.
    set_ulVP(ev, 0);
    unsigned long styles = 0;
    readOlderGraph(this, s, ev, styles);
    // Stored here as a whole, so no style bits from before the load survive.
    _set_ul_GraphStyles(ev, styles);
    return;
  }
  readSchemaAttributes(s);
}

void KAPESGraph::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESTextPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}
