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

std::string hexText(unsigned long v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", v);
  return text;
}

// The font areas of a drawn control as its run time reads them: their
// count, then per area the style flags, the point size and the face name.
void areaFonts(PTextWindow* part, IString& text, Environment* ev) {
  const std::vector<FontRecord>& fonts = part->fonts(ev);
  appendNumber(text, static_cast<long long>(fonts.size()));
  for (const FontRecord& f : fonts) {
    appendNumber(text, static_cast<long long>(f.flags));
    appendNumber(text, static_cast<long long>(f.pointSize));
    appendTextItem(text, f.faceName.c_str());
  }
}

// The items both classes share after their head: the rectangle, the count
// of their colour areas with the areas, and their fonts.
void areaItems(PTextWindow* part, IString& text, Environment* ev, int areas) {
  getRectangle(part, text, ev);
  appendNumber(text, areas);
  getColor(part, text, ev, 0, areas);
  areaFonts(part, text, ev);
  getSEV(part, text, ev, 1);
}

}  // namespace

// --- calendar

unsigned long KAPESCalendar::_get_ul_CalendarStyles(Environment*) const {
  ormel::ormelTraceMethod("scalenda", 1, "KAPESCalendar", "_get_ul_CalendarStyles");
  return styles_;
}

void KAPESCalendar::_set_ul_CalendarStyles(Environment*, unsigned long v) {
  ormel::ormelTraceMethod("scalenda", 1, "KAPESCalendar", "_set_ul_CalendarStyles");
  styles_ = v;
}

void KAPESCalendar::initDefaultAttributes(Environment* ev) {
  KAPESTextPart::initDefaultAttributes(ev);
  _set_l_Width(ev, 350);
  _set_l_Height(ev, 250);
  styles_ = OmnuiControls::calendarWeekStartStyle() | kCalendarDefaultStyles;
}

void KAPESCalendar::initDefaultText(Environment* ev) {
  IString text;
  OmnuiControls::loadDefaultText(text);
  _set_s_Text(ev, text.c_str());
}

void KAPESCalendar::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  KAPESTextPart::copyAttributes(ev, target, flag);
  if (auto* t = dynamic_cast<KAPESCalendar*>(target)) t->_set_ul_CalendarStyles(ev, styles_);
}

IString KAPESCalendar::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  areaItems(this, text, ev, 17);
  appendNumber(text, static_cast<long long>(styles_));
  appendTextItem(text, _get_s_Text(ev));
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESCalendar::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::externalize_to_stream(s);
  static const char* const labels[] = {"CalendarStyles=", nullptr};
  s.setKeywordTable(labels);
  s.write_unsigned_long_hex(static_cast<std::uint32_t>(styles_));
}

void KAPESCalendar::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::internalize_from_stream(s);
  styles_ = s.read_unsigned_long_hex();
}

void KAPESCalendar::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESTextPart::describeAttributes(ev, out);
  out.emplace_back("CalendarStyles", hexText(styles_));
}

// --- graph

unsigned long KAPESGraph::_get_ul_GraphStyles(Environment*) const {
  ormel::ormelTraceMethod("sgraph", 1, "KAPESGraph", "_get_ul_GraphStyles");
  return styles_;
}

void KAPESGraph::_set_ul_GraphStyles(Environment*, unsigned long v) {
  ormel::ormelTraceMethod("sgraph", 1, "KAPESGraph", "_set_ul_GraphStyles");
  styles_ = v;
}

const char* KAPESGraph::_get_s_XAxisLabel(Environment*) const {
  ormel::ormelTraceMethod("sgraph", 1, "KAPESGraph", "_get_s_XAxisLabel");
  return hasXLabel_ ? xLabel_.c_str() : nullptr;
}

void KAPESGraph::_set_s_XAxisLabel(Environment*, const char* text) {
  setOwnedText(xLabel_, hasXLabel_, text, kGraphGroup, 1);
}

const char* KAPESGraph::_get_s_YAxisLabel(Environment*) const {
  ormel::ormelTraceMethod("sgraph", 1, "KAPESGraph", "_get_s_YAxisLabel");
  return hasYLabel_ ? yLabel_.c_str() : nullptr;
}

void KAPESGraph::_set_s_YAxisLabel(Environment*, const char* text) {
  setOwnedText(yLabel_, hasYLabel_, text, kGraphGroup, 2);
}

void KAPESGraph::initDefaultAttributes(Environment* ev) {
  KAPESTextPart::initDefaultAttributes(ev);
  IString x, y;
  metaclassObject()->getStringResource(ev, x, 3004, true, 0);
  metaclassObject()->getStringResource(ev, y, 3005, true, 0);
  _set_s_XAxisLabel(ev, static_cast<const char*>(x));
  _set_s_YAxisLabel(ev, static_cast<const char*>(y));
  _set_l_Width(ev, 250);
  _set_l_Height(ev, 150);
  styles_ = kGraphDefaultStyles;
}

void KAPESGraph::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  KAPESTextPart::copyAttributes(ev, target, flag);
  if (auto* t = dynamic_cast<KAPESGraph*>(target)) {
    t->_set_ul_GraphStyles(ev, styles_);
    t->_set_s_XAxisLabel(ev, xLabel_.c_str());
    t->_set_s_YAxisLabel(ev, yLabel_.c_str());
  }
}

IString KAPESGraph::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getTooltipText(this, text, ev);
  areaItems(this, text, ev, 8);
  appendNumber(text, static_cast<long long>(styles_));
  appendTextItem(text, _get_s_Text(ev));
  appendTextItem(text, _get_s_XAxisLabel(ev));
  appendTextItem(text, _get_s_YAxisLabel(ev));
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESGraph::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::externalize_to_stream(s);
  static const char* const labels[] = {"GraphStyles=", "[XAxisLabel]=", "[YAxisLabel]=", nullptr};
  s.setKeywordTable(labels);
  s.write_unsigned_long_hex(static_cast<std::uint32_t>(styles_));
  s.write_string(xLabel_);
  s.write_string(yLabel_);
}

void convertColorVendor2Vantrel(const char* text, long area, PWindow* part, Environment* ev) {
  std::string t = text ? text : "";
  std::replace(t.begin(), t.end(), ':', ' ');
  std::istringstream words(t);
  unsigned long rgb[3] = {0, 0, 0};
  for (unsigned long& v : rgb) {
    std::string word;
    if (words >> word) v = std::strtoul(word.c_str(), nullptr, 10);
  }
  part->setColor(ev, static_cast<unsigned long>(area), rgb[0], rgb[1], rgb[2], false, false);
}

void convertFontVendor2Vantrel(const char* text, long area, PTextWindow* part, Environment* ev) {
  const std::string t = text ? text : "";
  const std::size_t start = t.find_first_not_of(' ');
  const std::size_t end = start == std::string::npos ? std::string::npos : t.find(' ', start);
  const std::string size = start == std::string::npos ? "" : t.substr(start, end - start);
  const std::size_t face = end == std::string::npos ? std::string::npos : t.find_first_not_of(' ', end);
  part->setFontInfoFromData(ev, face == std::string::npos ? "" : t.c_str() + face, 0,
                            std::strtoul(size.c_str(), nullptr, 10), static_cast<unsigned long>(area));
}

namespace {

// The graph's older layout: nineteen texts in the vendor's own terms.
void readOlderGraph(KAPESGraph* g, CosPersistenceStream::Stream& s, Environment* ev, unsigned long& styles) {
  std::string t[20];
  for (int i = 1; i <= 19; ++i) t[i] = s.read_string();
  auto first = [&](int i) { return t[i].empty() ? '\0' : t[i][0]; };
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
  KAPESTextPart::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  if (get_ulVP(ev) == kOlderGraphMark) {
    // Written in the current layout at the next save.
    set_ulVP(ev, 0);
    readOlderGraph(this, s, ev, styles_);
    return;
  }
  styles_ = s.read_unsigned_long_hex();
  xLabel_ = s.read_string();
  hasXLabel_ = true;
  yLabel_ = s.read_string();
  hasYLabel_ = true;
}

void KAPESGraph::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESTextPart::describeAttributes(ev, out);
  out.emplace_back("GraphStyles", hexText(styles_));
  out.emplace_back("XAxisLabel", xLabel_);
  out.emplace_back("YAxisLabel", yLabel_);
}
