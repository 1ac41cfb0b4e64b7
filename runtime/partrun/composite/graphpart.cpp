/*
 * Presents a chart window as a part whose attributes are read and set by name. Each name is
 * offered in turn to the part's own settings, the fonts, the colours, the chart and at last the
 * general window attributes, until one of them takes it. Many names act on something chosen
 * earlier: font names on the current font area, colour names on the current colour area, datum
 * names on the graph's current datum. The program therefore sets FONTAREA, COLORAREA, DATUMINDEX
 * or DATUMGROUP before the value that depends on it.
 */
#include "runtime/partrun/composite/graphpart.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {


// The kSet names NEWGRAPH to REFRESH are commands whose value is not used. INERTTEXT may be read
// and set, but neither changes anything.
constexpr AttributeEntry kGraphAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},   {"PARTTYPE", kTextAttr, kQuery},   {"PARENTNAME", kTextAttr, kQuery}, {"USERDATA", kTextAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},        {"TOP", kLongAttr, kBoth},         {"BOTTOM", kLongAttr, kBoth},      {"WIDTH", kLongAttr, kBoth},
    {"HEIGHT", kLongAttr, kBoth},      {"ENABLED", kULongAttr, kBoth},     {"VISIBLE", kULongAttr, kBoth},     {"HANDLE", kULongAttr, kQuery},
    {"TITLE", kTextAttr, kBoth},       {"XAXISLABEL", kTextAttr, kBoth},  {"YAXISLABEL", kTextAttr, kBoth},  {"FONTBOLD", kULongAttr, kBoth},
    {"FONTITALIC", kULongAttr, kBoth},  {"FONTSTRIKE", kULongAttr, kBoth},  {"FONTUNDER", kULongAttr, kBoth},   {"FONTNAME", kTextAttr, kBoth},
    {"FONTSIZE", kULongAttr, kBoth},    {"FONTAREA", kULongAttr, kBoth},    {"COLORAREA", kULongAttr, kBoth},   {"COLORINDEX", kLongAttr, kBoth},
    {"COLORMIX", kTextAttr, kBoth},    {"GRAPHTYPE", kULongAttr, kBoth},   {"LEGENDTYPE", kULongAttr, kBoth},  {"ADVANCE", kULongAttr, kBoth},
    {"HIGHLIGHT", kULongAttr, kBoth},   {"HIGHLTPTS", kULongAttr, kBoth},   {"TITLEPLACE", kULongAttr, kBoth},  {"LABELPLACE", kULongAttr, kBoth},
    {"FILLSTYLE", kULongAttr, kBoth},   {"DATUMINDEX", kLongAttr, kBoth},  {"DATUMGROUP", kLongAttr, kBoth},  {"DATUMVALUE", kLongAttr, kBoth},
    {"DATUMLABEL", kTextAttr, kBoth},  {"GROUPLABEL", kTextAttr, kBoth},  {"DATUMTIP", kTextAttr, kSet},     {"DATUMATPT", kTextAttr, kSet},
    {"YDIVISOR", kULongAttr, kBoth},    {"CHARTNUM", kULongAttr, kQuery},   {"NEWGRAPH", kULongAttr, kSet},     {"BUILDGRAPH", kULongAttr, kSet},
    {"EQGRPCOLOR", kULongAttr, kSet},   {"EQPTCOLOR", kULongAttr, kSet},    {"REFRESH", kULongAttr, kSet},      {"INERTTEXT", kTextAttr, kBoth},
};

TControlBase gGraphDescriptor{"KAPESGraph", kGraphAttributes,
                              static_cast<std::uint32_t>(sizeof kGraphAttributes / sizeof kGraphAttributes[0])};

// The program's codes 1 to 4 pick from this table by position, so code 3 is area 5. The order is
// part of what programs see.
constexpr std::uint32_t kFontAreas[] = {1, 3, 5, 10};
// In this table and the next, an entry's position is the code the program uses: graph type 3
// stands for the bits 0x140. New entries belong at the end, or existing codes change their
// meaning.
constexpr unsigned long kGraphTypes[] = {0x0, 0x40, 0x100, 0x140, 0x200};
constexpr unsigned long kLegendTypes[] = {0x0, 0x4, 0x10, 0x20};

// Bits found in no entry give 0, the same answer as for the first entry.
template <std::size_t N>
std::int32_t codeOf(const unsigned long (&table)[N], unsigned long bits) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == bits) return static_cast<std::int32_t>(i);
  return 0;
}

// The reverse of codeOf. A negative code or one past the table gives 0, so code 5 for the five
// graph types selects the first type.
template <std::size_t N>
unsigned long bitsOf(const unsigned long (&table)[N], std::int32_t code) {
  return code >= 0 && static_cast<std::size_t>(code) < N ? table[code] : 0;
}

// The text without white space at its end.
IString withoutTrailingSpace(const IString& text) {
  std::string s = text.str();
  // For a text of nothing but white space the search gives npos, which wraps to 0 when 1 is added,
  // so the whole text is erased.
  s.erase(s.find_last_not_of(" \t\r\n\f\v") + 1);
  return IString(s);
}

}  // namespace

TControl* graphDescriptor() { return &gGraphDescriptor; }

std::uint32_t GraphDControl::fontAreaOfCode(std::uint32_t code) {
  // Codes outside 1 to 4 fall back to area 1.
  return code >= 1 && code <= 4 ? kFontAreas[code - 1] : 1;
}

std::uint32_t GraphDControl::codeOfFontArea(std::uint32_t area) {
  // The reverse of fontAreaOfCode: area 10 gives code 4, and an area that is not in the table
  // gives 1.
  for (std::uint32_t i = 0; i < 4; ++i)
    if (kFontAreas[i] == area) return i + 1;
  return 1;
}

GraphDControl::GraphDControl(const PartSetting& s, const IRectangle& rect, std::uint32_t style,
                             std::uint32_t extendedStyle, std::uint32_t graphAttributes, const IString& title,
                             const IString& xAxisLabel, const IString& yAxisLabel)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      chart_(std::make_unique<controlkit::ChartWindow>(s.id, s.parentWindow, s.ownerWindow, rect, graphAttributes,
                                                       title, xAxisLabel, yAxisLabel)),
      moves_(std::make_unique<PartEventHandler>(router(), kMoveEvents | kEnterExitEvents)),
      stylePair_{style, extendedStyle} {
  // The styles are applied to the finished chart window, before it is made the part's own window
  // and its events are handled.
  stylePair_.applyTo(*chart_);
  chart_->setObjectName(s.partName);
  setOwnWindow(chart_.get());
  moves_->handleEventsFor(chart_.get());
}

GraphDControl::~GraphDControl() {
  // The handler is detached while the chart window still exists.
  moves_->stopHandlingEventsFor(chart_.get());
}

// Move, enter and exit events are handled from construction on; clicks and pop-up requests only
// after this call.
void GraphDControl::attachOptionalHandlers() { attachEventHandler(kClickEvents | kPopUpEvents); }

// Answers false for a name that is not the chart's, which tells queryAttribute to go on to the
// window attributes. The datum names read the current datum, and GROUPLABEL the label of that
// datum's group.
bool GraphDControl::queryChart(const char* name, void* value) {
  controlkit::Graph& g = graph();
  const controlkit::GraphDatum& d = g.currentDatum();
  const unsigned long styles = g.graphStyles();
  if (isNamed(name, "TITLE")) stringAt(value) = g.titleText();
  else if (isNamed(name, "XAXISLABEL")) stringAt(value) = g.xAxisLabel();
  else if (isNamed(name, "YAXISLABEL")) stringAt(value) = g.yAxisLabel();
  else if (isNamed(name, "GRAPHTYPE")) numberAt(value) = codeOf(kGraphTypes, styles & controlkit::GraphStyle::typeMask);
  else if (isNamed(name, "LEGENDTYPE")) numberAt(value) = codeOf(kLegendTypes, g.legendType());
  else if (isNamed(name, "ADVANCE")) numberAt(value) = (styles & controlkit::GraphStyle::advance) ? 1 : 0;
  else if (isNamed(name, "HIGHLIGHT")) numberAt(value) = g.ishighLight() ? 1 : 0;
  else if (isNamed(name, "HIGHLTPTS")) numberAt(value) = g.ishighLightPoints() ? 1 : 0;
  else if (isNamed(name, "TITLEPLACE")) numberAt(value) = static_cast<std::int32_t>(g.titlePlacement());
  // The current datum's own label placement and fill style.
  else if (isNamed(name, "LABELPLACE")) numberAt(value) = static_cast<std::int32_t>(g.datumLabelPlacement());
  else if (isNamed(name, "FILLSTYLE")) numberAt(value) = static_cast<std::int32_t>(g.datumFillStyle());
  else if (isNamed(name, "DATUMINDEX")) numberAt(value) = static_cast<std::int32_t>(d.item);
  else if (isNamed(name, "DATUMGROUP")) numberAt(value) = static_cast<std::int32_t>(d.group);
  else if (isNamed(name, "DATUMVALUE")) numberAt(value) = static_cast<std::int32_t>(d.value);
  else if (isNamed(name, "DATUMLABEL")) stringAt(value) = d.text;
  else if (isNamed(name, "YDIVISOR")) numberAt(value) = static_cast<std::int32_t>(g.yTickDivisions());
  else if (isNamed(name, "CHARTNUM")) numberAt(value) = static_cast<std::int32_t>(chartNumber_);
  else if (isNamed(name, "GROUPLABEL")) stringAt(value) = g.groupLabel(d.group);
  else if (isNamed(name, "INERTTEXT")) {
    // The value stays as given.
  } else return false;
  return true;
}

bool GraphDControl::setChart(const char* name, void* value) {
  controlkit::Graph& g = graph();
  // The text names are singled out first because the untyped value may be read as a number only
  // when it is one.
  const bool text = isNamed(name, "TITLE") || isNamed(name, "XAXISLABEL") || isNamed(name, "YAXISLABEL") ||
                    isNamed(name, "DATUMLABEL") || isNamed(name, "GROUPLABEL") || isNamed(name, "DATUMTIP") ||
                    isNamed(name, "DATUMATPT") || isNamed(name, "INERTTEXT");
  const std::int32_t n = text ? 0 : numberAt(value);
  if (isNamed(name, "TITLE")) g.settitleText(stringAt(value));
  else if (isNamed(name, "XAXISLABEL")) g.setxAxisLabel(withoutTrailingSpace(stringAt(value)));
  else if (isNamed(name, "YAXISLABEL")) g.setyAxisLabel(withoutTrailingSpace(stringAt(value)));
  else if (isNamed(name, "GRAPHTYPE")) g.setgraphType(bitsOf(kGraphTypes, n));
  else if (isNamed(name, "LEGENDTYPE")) g.setlegendType(bitsOf(kLegendTypes, n));
  else if (isNamed(name, "ADVANCE")) {
    const unsigned long styles = g.graphStyles();
    // Only the advance bit changes; the graph type and the other style bits are written back as
    // they were.
    g.setattributes(n ? styles | controlkit::GraphStyle::advance : styles & ~controlkit::GraphStyle::advance);
  } else if (isNamed(name, "HIGHLIGHT")) g.highLight(n != 0);
  else if (isNamed(name, "HIGHLTPTS")) g.highLightPoints(n != 0);
  else if (isNamed(name, "TITLEPLACE")) g.settitlePlacement(static_cast<unsigned long>(n));
  else if (isNamed(name, "LABELPLACE")) g.setdatumLabelPlacement(static_cast<unsigned long>(n));
  else if (isNamed(name, "FILLSTYLE")) g.setdatumFillStyle(n);
  else if (isNamed(name, "DATUMINDEX")) g.setdatumItem(n);
  else if (isNamed(name, "DATUMGROUP")) g.setdatumGroup(n);
  else if (isNamed(name, "DATUMVALUE")) g.setdatumValue(n);
  else if (isNamed(name, "DATUMLABEL")) g.setdatumText(withoutTrailingSpace(stringAt(value)));
  else if (isNamed(name, "GROUPLABEL")) g.setgroupLabel(withoutTrailingSpace(stringAt(value)), g.currentDatum().group);
  else if (isNamed(name, "DATUMTIP")) {
    IString tip = stringAt(value);
    // The tip goes through the component's text resolution when the part has a component;
    // otherwise it is used as given.
    if (component()) tip = component()->resolveText(tip);
    g.setdatumTipText(tip);
  } else if (isNamed(name, "DATUMATPT")) {
    // The value is two numbers separated by white space: "120 45" is the point x 120, y 45. A
    // number that is missing or unreadable counts as 0.
    std::istringstream words(stringAt(value).str());
    long x = 0, y = 0;
    words >> x >> y;
    chart_->getDatumUnderPoint(IPoint(x, y));
  } else if (isNamed(name, "YDIVISOR")) g.setyTickDivisions(static_cast<std::uint32_t>(n));
  else if (isNamed(name, "NEWGRAPH")) g.startNewGraph();
  else if (isNamed(name, "BUILDGRAPH")) g.constructGraph();
  else if (isNamed(name, "EQGRPCOLOR")) g.generateEqualGroupColours();
  else if (isNamed(name, "EQPTCOLOR")) g.generateEqualPointColours();
  else if (isNamed(name, "REFRESH")) {
  } else if (isNamed(name, "INERTTEXT")) {
    return true;
  } else return false;
  // Each chart name that gets here repaints at once. That is the whole effect of REFRESH, whose
  // branch is empty, while INERTTEXT returns before it.
  chart_->refresh(IWindow::immediate);
  return true;
}

std::int32_t GraphDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkQueryAccess(name, type);
  // A null value makes the call a mere check of name and type.
  if (code != 0 || !value) return code;
  controlkit::Graph& g = graph();
  // The area is stored as the graph's number and handed out as the program's code. The empty
  // branches further down are intended: the call in the condition has already filled in the value.
  if (isNamed(name, "FONTAREA")) numberAt(value) = static_cast<std::int32_t>(codeOfFontArea(fontArea_));
  else if (isNamed(name, "COLORAREA")) numberAt(value) = static_cast<std::int32_t>(colorArea_);
  else if (fontFlags_.query(g.areasFont(fontArea_), fontArea_, name, value)) {
  } else if (queryAreaColor(g.colour(colorArea_), name, value)) {
  } else if (queryChart(name, value)) {
  } else if (!queryTopAndHandle(*chart_, name, value)) {
    return queryWindowAttribute(name, type, value);
  }
  return 0;
}

std::int32_t GraphDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  controlkit::Graph& g = graph();
  // A copy of the current area's font. fontFlags_.set changes the copy, which reaches the chart
  // only through setAreasFont.
  IFont font = g.areasFont(fontArea_);
  IColor color(0, 0, 0);
  if (isNamed(name, "FONTAREA")) {
    const std::int32_t n = numberAt(value);
    // 0 is accepted and selects area 1, like code 1. Any other number outside 1 to 4 leaves the
    // area as it was, and the call still returns 0.
    if (n >= 0 && n < 5) fontArea_ = fontAreaOfCode(static_cast<std::uint32_t>(n));
  } else if (isNamed(name, "COLORAREA")) {
    const std::int32_t n = numberAt(value);
    // Numbers outside 1 to 10 are ignored without an error code.
    if (n >= 1 && n <= 10) colorArea_ = static_cast<std::uint32_t>(n);
  } else if (fontFlags_.set(font, fontArea_, name, value)) {
    g.setAreasFont(font, fontArea_);
    chart_->refresh();
  } else if (areaColorOf(name, value, color)) {
    g.setcolour(color, colorArea_);
    // The caller's value is overwritten with the index nearest to the colour the graph now has,
    // which may differ from the index asked for.
    if (isNamed(name, "COLORINDEX")) numberAt(value) = static_cast<std::int32_t>(nearestColorIndex(g.colour(colorArea_)));
    chart_->refresh();
  } else if (setChart(name, value)) {
  } else if (isNamed(name, "TOP")) {
    // TOP moves the chart vertically and keeps its horizontal position.
    chart_->moveTo(IPoint(chart_->position().x(), numberAt(value)));
  } else {
    const std::int32_t result = setWindowAttribute(name, type, value);
    // A new size or visibility needs a repaint of the chart; the other window attributes do
    // without one. The result is kept first, so that the repaint does not affect what is returned.
    if (isNamed(name, "WIDTH") || isNamed(name, "HEIGHT") || isNamed(name, "VISIBLE")) chart_->refresh();
    return result;
  }
  return 0;
}

}  // namespace partrun
