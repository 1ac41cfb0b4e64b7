// The date and time format groups of the field pages: two keyword switches
// (format and separator), each over a list whose choice its component
// writes into the keyword.
#include <algorithm>
#include <string>

#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/paramguis/valuechoice.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace formatgroup {

constexpr unsigned long kDateFormatSwitch = 10523, kDateSeparatorSwitch = 10533, kTimeFormatSwitch = 10630,
                        kTimeSeparatorSwitch = 10633, kFormatSwitch = 10993, kSeparatorSwitch = 10590;

// The list texts by value name.
unsigned long entryTextId(const std::string& name) {
  static const std::pair<const char*, unsigned long> ids[] = {
      {"*JOB", 11003}, {"*EUR", 11009}, {"*HMS", 11010}, {"*ISO", 11011}, {"*JIS", 11012}, {"*USA", 11013},
      {"*MDY", 11014}, {"*DMY", 11015}, {"*YMD", 11016}, {"*JUL", 11017}, {"' '", 10946}, {"','", 10947},
      {"'-'", 10948},  {"'.'", 10949},  {"'/'", 10950},  {"':'", 10951}};
  for (const auto& [n, id] : ids)
    if (name == n) return id;
  return 0;
}

// The value token of the keyword's value name, or 0.
unsigned valueToken(tokens keyword, const std::string& name) {
  for (unsigned t = 1; t < 600; ++t)
    if (const char* n = keywordValueName(keyword, t); n && name == n) return t;
  return 0;
}

// The value name a parameter holds: a token's name or the literal text.
std::string heldName(tokens keyword, const ND_Parm* p) {
  if (!p) return {};
  if (QryParmIsText(p)) return parameterText(p);
  const char* n = keywordValueName(keyword, p->parmValue.token);
  return n ? n : "";
}

// The separator, one of the list's values: *JOB is a token of the keyword,
// the characters are literals, as the source writes them. The GUI's number
// is the value's place in the list, from 1.
class SeparatorComponent : public kwValueComponent {
 public:
  SeparatorComponent(tokens keywordToken, const std::vector<std::string>& values)
      : kwValueComponent(nullptr, kwPosition{1}), keywordToken(keywordToken), values(values) {}

  ND_Parm* findOrCreateParameter() override {
    ND_Parm* p = kwParameterComponent::findOrCreateParameter();
    if (!p || !gui) return p;
    const auto at = std::find(values.begin(), values.end(), heldName(keywordToken, p));
    kwStoreValueNumber(gui->valueRecord(), at == values.end() ? 0 : static_cast<int>(at - values.begin()) + 1);
    return gui->valueRecord();
  }

  int store(pngGui*) override {
    if (!keyword || !gui) return 0;
    ND_Parm* v = gui->value();
    const std::string* wanted = chosen(v);
    ND_Parm* p = findParameter(1);
    if (!wanted || !p || heldName(keywordToken, p) == *wanted) return 0;
    keyword->deleteParameter(p, 0);
    return write(*wanted) ? 1 : 0;
  }

  ND_Parm* createParameter() override {
    if (!keyword || !gui) return nullptr;
    const std::string* wanted = chosen(gui->sourceValue());
    return wanted ? write(*wanted) : nullptr;
  }

 private:
  const std::string* chosen(const ND_Parm* v) const {
    const int n = v ? v->parmValue.num16 : 0;
    return n >= 1 && n <= static_cast<int>(values.size()) ? &values[static_cast<size_t>(n - 1)] : nullptr;
  }
  ND_Parm* write(const std::string& value) {
    if (value.front() == '*')
      return keyword->createParameter(static_cast<tokens>(valueToken(keywordToken, value)), 0, 0);
    return keyword->createParameter(static_cast<par_type>(PAR_CHAR_LITERAL), value.c_str(), 0);
  }
  tokens keywordToken;
  const std::vector<std::string>& values;
};

}  // namespace formatgroup

using namespace formatgroup;

// A keyword switch that tells its group when it was switched, by the user
// or by a refresh.
class FormatCanvas::Switch : public kwKeywordSelector {
 public:
  Switch(kwCheckBox* box, std::function<void(int user)> followed) : kwKeywordSelector(box), followed(std::move(followed)) {}
  void selected(long value) override {
    kwKeywordSelector::selected(value);
    followed(isRefreshing() ? 0 : 1);
  }
  void deselected(long value) override {
    kwKeywordSelector::deselected(value);
    followed(isRefreshing() ? 0 : 1);
  }

 private:
  std::function<void(int)> followed;
};

tokens fieldKeywordToken(FieldKeyword keyword, DDS_TYPES fileKind) {
  // Rows in FieldKeyword's order; columns display, printer, physical, logical.
  static constexpr unsigned short kIds[5][4] = {
      {214, 558, 407, 494}, {215, 559, 408, 495}, {82, 518, 388, 467}, {83, 519, 389, 468}, {84, 522, 391, 228}};
  int column;
  switch (fileKind) {
    case DDS_DSPF: column = 0; break;
    case DDS_PRTF: column = 1; break;
    case DDS_PF: column = 2; break;
    case DDS_LF: column = 3; break;
    default: return TK_UNKNOWN;
  }
  return static_cast<tokens>(kIds[static_cast<int>(keyword)][column]);
}

tokens FormatCanvas::formatToken(Kind kind, DDS_TYPES fileKind) {
  return fieldKeywordToken(kind == date ? FieldKeyword::dateFormat : FieldKeyword::timeFormat, fileKind);
}

const std::vector<std::string>& FormatCanvas::formats(Kind kind) {
  static const std::vector<std::string> dates = {"*JOB", "*MDY", "*DMY", "*YMD", "*JUL", "*ISO", "*USA", "*EUR", "*JIS"};
  static const std::vector<std::string> times = {"*EUR", "*HMS", "*ISO", "*JIS", "*USA"};
  return kind == date ? dates : times;
}

const std::vector<std::string>& FormatCanvas::separators(Kind kind) {
  static const std::vector<std::string> dates = {"*JOB", "' '", "','", "'-'", "'.'", "'/'"};
  static const std::vector<std::string> times = {"*JOB", "' '", "':'", "','", "'.'"};
  return kind == date ? dates : times;
}

tokens FormatCanvas::separatorToken(Kind kind) {
  return fieldKeywordToken(kind == date ? FieldKeyword::dateSeparator : FieldKeyword::timeSeparator,
                           DDSModel::ddsType());
}

FormatCanvas::FormatCanvas(IWindow* parent, Kind kind, AnyNodeWithKeywords& node, Captions captions, Layout layout)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), kind(kind), captions(captions), node(node) {
  const tokens formatKeyword = formatToken(kind, DDSModel::ddsType());
  const bool side = layout == sideBySide;
  formatBox = new kwCheckBox(
      ::pageText(captions == plain ? kFormatSwitch : kind == date ? kDateFormatSwitch : kTimeFormatSwitch),
      formatKeyword, this, 1, 2);
  // The separator beside the format (row 2) or below it (row 4).
  separatorBox = new kwCheckBox(::pageText(captions == plain ? kSeparatorSwitch
                                         : kind == date    ? kDateSeparatorSwitch
                                                           : kTimeSeparatorSwitch),
                                separatorToken(), this, side ? 4 : 1, side ? 2 : 4);
  formatChoice = new kwComboBox(this, 2, 2);
  separatorChoice = new kwComboBox(this, side ? 5 : 2, side ? 2 : 4);

  // The format: its token, *ISO on the field's own page, else *JOB or *HMS
  // when switched on.
  auto* format = new kwTokenListComponent(nullptr, {});
  for (const std::string& f : formats(kind)) {
    const auto token = static_cast<tokens>(valueToken(formatKeyword, f));
    formatChoice->addItem(entryTextId(f), static_cast<int>(token), f.c_str());
    format->addToken(token);
  }
  const std::string formatDefault = captions == plain ? "*ISO" : kind == date ? "*JOB" : "*HMS";
  auto* formatGui = new kwSelectionParameterGui(format, valueToken(formatKeyword, formatDefault));
  formatGui->add(formatChoice);
  format->setGui(formatGui);
  format->written = [this] {
    followFormat(1);
    told(1);
  };
  auto* formatKeywordComponent = new kwKeywordComponentGroup(&node, formatKeyword);
  formatKeywordComponent->addComponent(format);
  formatSelector = std::make_unique<Switch>(formatBox, [this](int user) {
    followFormat(user);
    told(user);
  });
  formatSelector->addComponent(formatKeywordComponent);

  // The separator: *JOB on the field's own page, else a blank.
  const std::vector<std::string>& separatorValues = separators(kind);
  for (size_t i = 0; i < separatorValues.size(); ++i)
    separatorChoice->addItem(entryTextId(separatorValues[i]), static_cast<int>(i) + 1, separatorValues[i].c_str());
  const std::string separatorDefault = captions == plain ? "*JOB" : "' '";
  auto* separator = new SeparatorComponent(separatorToken(), separatorValues);
  auto* separatorGui = new kwSelectionParameterGui(
      separator,
      std::find(separatorValues.begin(), separatorValues.end(), separatorDefault) - separatorValues.begin() + 1);
  separatorGui->add(separatorChoice);
  separator->setGui(separatorGui);
  separator->written = [this] { told(1); };
  auto* separatorKeywordComponent = new kwKeywordComponentGroup(&node, separatorToken());
  separatorKeywordComponent->addComponent(separator);
  separatorSelector = std::make_unique<Switch>(separatorBox, [this](int user) {
    showAvailable();
    told(user);
  });
  separatorSelector->addComponent(separatorKeywordComponent);

  if (side) {
    // Format and separator on one row, room between and beyond them.
    setColumnWidth(3, 14, true);
    setColumnWidth(6, 0, true);
  }
  formatSelector->place();
  separatorSelector->place();
  refresh();
}

FormatCanvas::~FormatCanvas() = default;

IComboBox& FormatCanvas::formatList() { return *static_cast<IComboBox*>(formatChoice->control()); }
IComboBox& FormatCanvas::separatorList() { return *static_cast<IComboBox*>(separatorChoice->control()); }
ICheckBox& FormatCanvas::formatSwitch() { return *formatBox->box(); }
ICheckBox& FormatCanvas::separatorSwitch() { return *separatorBox->box(); }

int FormatCanvas::separatorAllowed() {
  ND_Keyword* format = node.findKeyword(formatToken(kind, DDSModel::ddsType()));
  if (!format) return 0;
  // A time takes a separator in *HMS only. A date on the field's own page
  // takes one in every format but the four standard ones (*JOB's separator
  // included); a referenced field's date only in the four formats that
  // write one: *MDY, *DMY, *YMD and *JUL.
  const std::vector<std::string> standard = {"*ISO", "*USA", "*EUR", "*JIS"};
  const std::vector<std::string> separated = {"*MDY", "*DMY", "*YMD", "*JUL"};
  for (ND_Parm* p = format->firstParm; p; p = p->next) {
    const char* n = QryParmIsText(p) ? nullptr : keywordValueName(static_cast<tokens>(format->token), p->parmValue.token);
    if (!n) continue;
    const std::string name(n);
    if (kind == time) return name == "*HMS" ? 1 : 0;
    if (captions == named) return std::find(separated.begin(), separated.end(), name) != separated.end() ? 1 : 0;
    return std::find(standard.begin(), standard.end(), name) == standard.end() ? 1 : 0;
  }
  return 0;
}

void FormatCanvas::refresh() {
  formatSelector->refresh(nullptr, 0);
  separatorSelector->refresh(nullptr, 0);
  showAvailable();
}

void FormatCanvas::followFormat(int user) {
  if (following) return;
  following = 1;
  // Without a format that has one, the user's change takes the separator
  // away: its switch is cleared as a click, so its keyword goes the kit's
  // way.
  if (user && !separatorAllowed() && separatorBox->isSelected()) separatorBox->select(0, 1);
  following = 0;
  showAvailable();
}

void FormatCanvas::showAvailable() {
  // A separator held where the format takes none stays in view, to be
  // switched off; its list is offered only where the format has one.
  const int allowed = separatorAllowed();
  const int held = node.findKeyword(separatorToken()) != nullptr ? 1 : 0;
  separatorBox->refreshDisabledState(allowed || held);
  separatorChoice->refreshDisabledState(allowed && held);
}

void FormatCanvas::told(int user) {
  if (user && !following && changed) changed();
}
