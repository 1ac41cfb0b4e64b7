#include "gui/partmodel/parts/chartparts.h"

#include <cstdio>

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"

namespace {

std::string hexText(unsigned long v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", v);
  return text;
}

// The items both classes share after their head: the rectangle, the count
// of their colour areas with the areas, and their fonts.
void areaItems(PTextWindow* part, IString& text, Environment* ev, int areas) {
  getRectangle(part, text, ev);
  appendNumber(text, areas);
  getColor(part, text, ev, 0, areas);
  getFontsInfo(part, text, ev);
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

void KAPESGraph::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::internalize_from_stream(s);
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
