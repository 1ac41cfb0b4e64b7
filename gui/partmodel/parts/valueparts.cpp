#include "gui/partmodel/parts/valueparts.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"

namespace {


}  // namespace

// --- slider

#define SLIDER_NUMBER(Type, Name, field)                                      \
  Type KAPESSlider::_get_##Name(Environment*) const {                         \
    ormel::ormelTraceMethod("control\\common\\sslider", 1, "KAPESSlider", "_get_" #Name); \
    return field;                                                             \
  }                                                                           \
  void KAPESSlider::_set_##Name(Environment*, Type v) {                       \
    ormel::ormelTraceMethod("control\\common\\sslider", 1, "KAPESSlider", "_set_" #Name); \
    field = v;                                                                \
  }
SLIDER_NUMBER(unsigned long, ul_NumOfIncrements, increments_)
SLIDER_NUMBER(unsigned long, ul_IncrementSpacing, spacing_)
SLIDER_NUMBER(long, l_Min, min_)
SLIDER_NUMBER(long, l_Max, max_)
#undef SLIDER_NUMBER

const char* KAPESSlider::_get_s_TickText(Environment*) const {
  ormel::ormelTraceMethod("control\\common\\sslider", 1, "KAPESSlider", "_get_s_TickText");
  return hasTickText_ ? tickText_.c_str() : nullptr;
}

void KAPESSlider::_set_s_TickText(Environment*, const char* text) {
  setOwnedText(tickText_, hasTickText_, text, kSliderGroup, 1);
}

void KAPESSlider::setTickText(Environment* ev, const char* text, unsigned long store) {
  if (store == 1) {
    _set_s_TickText(ev, text);
    if (checkException(ev)) return;
  }
  if (const long code = OmnuiControls::instance()->setSliderTickText(ev, this))
    setNylException(this, kSliderGroup, static_cast<unsigned long>(code));
}

void KAPESSlider::setSliderStyles(Environment* ev, unsigned long styles, unsigned long extStyles) {
  unsigned long code = 0;
  const bool turns = OmnuiControls::hasSliderOrientationChanged(styles, extStyles, _get_ul_Styles(ev),
                                                                _get_ul_ExtStyles(ev), code);
  if (code) {
    setNylException(this, kSliderGroup, code);
    return;
  }
  if (turns) {
    const long width = _get_l_Width(ev);
    _set_l_Width(ev, _get_l_Height(ev));
    _set_l_Height(ev, width);
  }
  setStyles(ev, styles, extStyles);
}

void KAPESSlider::initDefaultAttributes(Environment* ev) {
  KAPESTextPart::initDefaultAttributes(ev);
  increments_ = 50;
  spacing_ = 4;
  max_ = 10;
  min_ = 0;
  _set_s_TickText(ev, "");
  _set_l_Width(ev, 300);
  _set_l_Height(ev, 50);
}

void KAPESSlider::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<KAPESSlider*>(target)) {
    t->_set_ul_NumOfIncrements(ev, increments_);
    t->_set_ul_IncrementSpacing(ev, spacing_);
    t->_set_l_Max(ev, max_);
    t->_set_l_Min(ev, min_);
    t->_set_s_TickText(ev, tickText_.c_str());
  }
  KAPESTextPart::copyAttributes(ev, target, flag);
}

void KAPESSlider::restorePWindow(Environment* ev, QWidget* parentWindow, long index) {
  KAPESTextPart::restorePWindow(ev, parentWindow, index);
  if (!checkException(ev)) setTickText(ev, nullptr, 0);
}

IString KAPESSlider::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getTooltipText(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 7);
  getColor(this, text, ev, 3, 0);
  getLink(this, text, ev);
  getFontsInfo(this, text, ev);
  appendNumber(text, min_);
  appendNumber(text, max_);
  appendNumber(text, static_cast<long>(increments_));
  appendNumber(text, static_cast<long>(spacing_));
  const std::vector<std::string> words = blankWords(tickText_.c_str());
  const std::size_t pairs = words.size() / 2;
  appendNumber(text, static_cast<long>(pairs));
  for (std::size_t i = 0; i < pairs; ++i) text += IString(words[2 * i] + " ");
  for (std::size_t i = 0; i < pairs; ++i) appendTextItem(text, words[2 * i + 1].c_str());
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESSlider::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::externalize_to_stream(s);
  static const char* const labels[] = {"[NumOfIncrements]=", "[IncrementSpacing]=", "Maximum=", "Minimum=",
                                       "[TickNumberLabel]=", nullptr};
  s.setKeywordTable(labels);
  s.write_unsigned_long(static_cast<std::uint32_t>(increments_));
  s.write_unsigned_long(static_cast<std::uint32_t>(spacing_));
  s.write_long(static_cast<std::int32_t>(max_));
  s.write_long(static_cast<std::int32_t>(min_));
  s.write_string(tickText_);
}

void KAPESSlider::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::internalize_from_stream(s);
  increments_ = s.read_unsigned_long();
  spacing_ = s.read_unsigned_long();
  max_ = s.read_long();
  min_ = s.read_long();
  tickText_ = s.read_string();
  hasTickText_ = true;
}

void KAPESSlider::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESTextPart::describeAttributes(ev, out);
  out.emplace_back("NumOfIncrements", std::to_string(increments_));
  out.emplace_back("IncrementSpacing", std::to_string(spacing_));
  out.emplace_back("Maximum", std::to_string(max_));
  out.emplace_back("Minimum", std::to_string(min_));
  out.emplace_back("TickNumberLabel", tickText_);
}

// --- progress bar

void KAPESProgressBar::initDefaultAttributes(Environment* ev) {
  range_ = 100;
  step_ = 10;
  _set_l_Width(ev, 100);
  _set_l_Height(ev, 20);
  PWindow::initDefaultAttributes(ev);
}

void KAPESProgressBar::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<KAPESProgressBar*>(target)) {
    t->_set_ul_ProgressRange(ev, range_);
    t->_set_ul_StepSize(ev, step_);
  }
  KAPESLeafPart::copyAttributes(ev, target, flag);
}

IString KAPESProgressBar::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 4);
  appendNumber(text, static_cast<long>(range_));
  appendNumber(text, static_cast<long>(step_));
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESProgressBar::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::externalize_to_stream(s);
  static const char* const labels[] = {"Range=", "StepSize=", nullptr};
  s.setKeywordTable(labels);
  s.write_unsigned_long(static_cast<std::uint32_t>(range_));
  s.write_unsigned_long(static_cast<std::uint32_t>(step_));
}

void KAPESProgressBar::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  if (_get_ul_MinorVersion(ev) < kProgressBarMinorVersion) {
    // Objects before this layout stored no range or step.
    range_ = 100;
    step_ = 10;
    _set_ul_MinorVersion(ev, kProgressBarMinorVersion);
    return;
  }
  range_ = s.read_unsigned_long();
  step_ = s.read_unsigned_long();
}

void KAPESProgressBar::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESLeafPart::describeAttributes(ev, out);
  out.emplace_back("Range", std::to_string(range_));
  out.emplace_back("StepSize", std::to_string(step_));
}

// --- scroll bars

void KAPESScrollBar::initDefaultAttributes(Environment* ev) {
  range_ = 100;
  visible_ = 25;
  const bool vertical = queryControlType(ev) == ClassEnum::VScrollBar;
  _set_l_Width(ev, vertical ? 15 : 100);
  _set_l_Height(ev, vertical ? 100 : 15);
  PWindow::initDefaultAttributes(ev);
}

void KAPESScrollBar::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<KAPESScrollBar*>(target)) {
    t->_set_ul_Range(ev, range_);
    t->_set_ul_VisibleItems(ev, visible_);
  }
  KAPESLeafPart::copyAttributes(ev, target, flag);
}

IString KAPESScrollBar::getAttributesAsString(Environment* ev) {
  IString text;
  const ClassEnum type = queryControlType(ev);
  appendHead(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 6);
  getInfoFromStyles(type, _get_ul_Styles(ev), _get_ul_ExtStyles(ev), text);
  appendNumber(text, static_cast<long>(range_));
  appendNumber(text, static_cast<long>(visible_));
  appendNumber(text, type == ClassEnum::VScrollBar ? 1 : 0);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESScrollBar::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::externalize_to_stream(s);
  static const char* const labels[] = {"Range=", "VisibleItems=", nullptr};
  s.setKeywordTable(labels);
  s.write_unsigned_long(static_cast<std::uint32_t>(range_));
  s.write_unsigned_long(static_cast<std::uint32_t>(visible_));
}

void KAPESScrollBar::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::internalize_from_stream(s);
  range_ = s.read_unsigned_long();
  visible_ = s.read_unsigned_long();
}

void KAPESScrollBar::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESLeafPart::describeAttributes(ev, out);
  out.emplace_back("Range", std::to_string(range_));
  out.emplace_back("VisibleItems", std::to_string(visible_));
}

// --- status bar

bool KAPESStatusBar::checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) {
  if (!KAPESDBPart::checkMakeIWindowPreconditions(ev, parentPart)) return false;
  const M_PWindow* meta = parentPart->metaclassObject();
  if (meta && meta->isFrameWindowType(ev, 0) && meta->getControlID(ev) != ClassEnum::NoPartType) return true;
  setNylException(this, kStatusBarGroup, 1);
  return false;
}

void KAPESStatusBar::initDefaultAttributes(Environment* ev) {
  KAPESDBPart::initDefaultAttributes(ev);
  panes_[0] = 10000;
  for (unsigned i = 1; i < 5; ++i) panes_[i] = 0;
  _set_l_Height(ev, 19);
}

void KAPESStatusBar::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<KAPESStatusBar*>(target))
    for (unsigned i = 0; i < 5; ++i) t->panes_[i] = panes_[i];
  KAPESDBPart::copyAttributes(ev, target, flag);
}

IString KAPESStatusBar::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  text += (_get_ul_TolqaStyles(ev) & kFlagExtensionPlacement) ? "1 " : "0 ";
  for (unsigned short pane : panes_) appendNumber(text, pane);
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESStatusBar::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESDBPart::externalize_to_stream(s);
  static const char* const labels[] = {"Pane1=", "Pane2=", "Pane3=", "Pane4=", "Pane5=", nullptr};
  s.setKeywordTable(labels);
  for (unsigned short pane : panes_) s.write_unsigned_short(pane);
}

void KAPESStatusBar::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESDBPart::internalize_from_stream(s);
  for (unsigned short& pane : panes_) pane = s.read_unsigned_short();
}

void KAPESStatusBar::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESDBPart::describeAttributes(ev, out);
  for (unsigned i = 0; i < 5; ++i) out.emplace_back("Pane" + std::to_string(i + 1), std::to_string(panes_[i]));
}
