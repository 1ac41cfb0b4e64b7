#include "forms/sheetpages/kwpages/barcodepage.h"

#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/kwpages/optionpages.h"
#include "forms/sheetpages/paramguis/fontpages.h"
#include "forms/sheetpages/paramguis/keywordcomponents.h"

namespace {

constexpr unsigned long kTypeText = 10494, kNoAsteriskText = 10495, kAsteriskText = 10496, kHeightText = 10497,
                        kOrientationGroup = 10499, kHorizontalText = 10500, kVerticalText = 10501,
                        kReadableGroup = 10502, kReadableText = 10503, kReadableTopText = 10504,
                        kNotReadableText = 10505, kCheckDigitText = 10506, kBarWidthText = 10507,
                        kRatioText = 10508;
constexpr par_type kHeightKind = 61, kCheckDigitKind = 62, kBarWidthKind = 63, kRatioKind = 64;
constexpr int kLongestCharacterCode = 50, kLongestNumericCode = 31;

// Character fields take the character codes, zoned ones the numeric codes;
// a field of any other data has no bar code to offer.
enum class BarCodeData { none, character, numeric };

BarCodeData dataOf(const ND_Field* f) {
  if (!f) return BarCodeData::none;
  switch (f->fieldDataCode) {
    case 0: return BarCodeData::character;
    case 1: return BarCodeData::numeric;
    default: return BarCodeData::none;
  }
}

struct BarCodeType {
  const char* text;
  const char* token;
};

// The types a field allows, in the order they are offered.
std::vector<BarCodeType> typesFor(BarCodeData data, long length) {
  std::vector<BarCodeType> out;
  if (data == BarCodeData::character) {
    if (length >= 1 && length <= kLongestCharacterCode)
      out = {{"CODEABAR", "CODEABAR"}, {"CODE128", "CODE128"}, {"Code 3 of 9", "CODE3OF9"}};
    return out;
  }
  if (data != BarCodeData::numeric) return out;
  const struct {
    long length;
    BarCodeType type;
  } ean[] = {{2, {"EAN-2", "EAN2"}}, {5, {"EAN-5", "EAN5"}}, {7, {"EAN-8", "EAN8"}}, {12, {"EAN-13", "EAN13"}}},
    upc[] = {{11, {"UPC-A", "UPCA"}}, {10, {"UPC-E", "UPCE"}}, {2, {"UPC-2", "UPC2"}}, {5, {"UPC-5", "UPC5"}}};
  for (const auto& e : ean)
    if (e.length == length) out.push_back(e.type);
  if (length >= 1 && length <= kLongestNumericCode)
    for (const BarCodeType& t : {BarCodeType{"Industrial 2 of 5", "INDUST2OF5"}, BarCodeType{"Interleaved 2 of 5", "INTERL2OF5"},
                                 BarCodeType{"MSI", "MSI"}, BarCodeType{"Matrix 2 of 5", "MATRIX2OF5"},
                                 BarCodeType{"POSTNET", "POSTNET"}})
      out.push_back(t);
  for (const auto& u : upc)
    if (u.length == length) out.push_back(u.type);
  return out;
}

// The type: a choice from the list; the asterisks are offered with Code 3
// of 9 only.
class kwBARCODE_ParameterGui : public kwSelectionParameterGui {
 public:
  kwBARCODE_ParameterGui(pngComponent* owner, long defaultType, long code39)
      : kwSelectionParameterGui(owner, defaultType), code39(code39) {}
  void setAsteriskGui(pngGui* gui) { asterisks = gui; }
  void showValue(ND_Parm* value) override {
    kwSelectionParameterGui::showValue(value);
    offerAsterisks();
  }
  void selected(long chosen) override {
    kwSelectionParameterGui::selected(chosen);
    offerAsterisks();
  }

 private:
  void offerAsterisks() {
    if (!asterisks) return;
    const ND_Parm* shown = value();
    asterisks->setEnabled(shown && static_cast<long>(shown->parmValue.token) == code39 ? 1 : 0);
  }
  long code39;
  pngGui* asterisks = nullptr;
};

// An option the keyword may leave out: written when the user chooses a
// value other than the one that stands when it is left out, or changes one
// that stands; what the page shows by itself writes nothing.
class OptionalTokenComponent : public kwTokenListComponent {
 public:
  OptionalTokenComponent(KeywordNode* keyword, std::vector<tokens> accepted, tokens implied)
      : kwTokenListComponent(keyword, std::move(accepted)), implied(implied) {}
  int store(pngGui* g) override {
    if (!keyword || !gui) return 0;
    ND_Parm* v = gui->value();
    if (!v) return 0;
    ND_Parm* p = findParameter(1);
    if (!p && v->parmValue.token == static_cast<uint16_t>(implied)) return 0;
    if (p && p->parmValue.token == v->parmValue.token) return 0;
    return kwTokenListComponent::store(g);
  }

 private:
  tokens implied;
};

}  // namespace

BARCODE_KeywordPage::BARCODE_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : GroupGroupGroupKeywordPage(parent, keyword, nextGroupIds()) {
  anynode* owner = keyword ? keyword->parentNode() : nullptr;
  const ND_Field* f = owner && owner->nodeType == NT_FIELD ? reinterpret_cast<const ND_Field*>(owner) : nullptr;
  const BarCodeData data = dataOf(f);
  if (data == BarCodeData::none) return;
  setHelpId(helpPanel);
  const tokens id = keyword->keywordId();
  auto token = [id](const char* name) { return kwpages::valueToken(id, name); };

  // The type, first.
  const tokens fallback = token(data == BarCodeData::character ? "CODEABAR" : "MSI");
  std::vector<tokens> allowed;
  types = new kwComboBox(this, 6, 2, 2, 1);
  for (const BarCodeType& t : typesFor(data, f->length)) {
    types->addItem(IString(t.text), static_cast<int>(token(t.token)));
    allowed.push_back(token(t.token));
  }
  widgets.push_back(types);
  // The type stands first; a type the field no longer allows is replaced
  // by the one chosen.
  auto* type = new kwBARCODE_Component(keyword, allowed);
  auto* typeGui = new kwBARCODE_ParameterGui(type, fallback, token("CODE3OF9"));
  // The label is the page's: a static text of a GUI would show the value.
  frames.push_back(std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                                 kwResourceText(kTypeText)));
  addToCell(frames.back().get(), 4, 2);
  typeGui->add(types);
  type->setGui(typeGui);
  addWidget(type);

  // A choice among tokens shown as radio buttons, on a canvas of its own
  // so that each choice is a group of its own.
  auto choice = [&](std::initializer_list<std::pair<const char*, unsigned long>> buttons, const char* first,
                    uint32_t column, uint32_t row, uint32_t rows) {
    std::vector<tokens> list;
    for (const auto& b : buttons) list.push_back(token(b.first));
    auto* component = new OptionalTokenComponent(keyword, list, token(first));
    auto* gui = new kwSelectionParameterGui(component, token(first));
    frames.push_back(std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this));
    auto* group = static_cast<IMultiCellCanvas*>(frames.back().get());
    addToCell(group, column, row, 4, rows);
    uint32_t at = 0;
    for (const auto& b : buttons) {
      // The first button stands alone, the others beside or below it.
      const uint32_t c = at == 0 ? 1 : 3, r = at < 2 ? 1 : at;
      auto* button = new kwRadioButton(kwResourceText(b.second), token(b.first), group, c, r, 1, 1);
      widgets.push_back(button);
      gui->add(button);
      ++at;
    }
    group->setColumnWidth(2, 7);
    component->setGui(gui);
    return std::pair{component, gui};
  };
  auto [asterisk, asteriskChoice] = choice({{"*NOAST", kNoAsteriskText}, {"*AST", kAsteriskText}}, "*NOAST", 4, 6, 1);
  asterisks = asteriskChoice;
  typeGui->setAsteriskGui(asteriskChoice);
  addParameterGui(nullptr, asterisk);  // options stay out until chosen

  // The height, the second parameter when given.
  struct Height : kwNumberComponent {
    explicit Height(KeywordNode* k) : kwNumberComponent(k, kwPosition{2}) { kind = kHeightKind; }
  };
  auto* height = new Height(keyword);
  auto* heightSelector = new kwComponentSelector(this, kHeightText, 4, 10, 1, 1, 0);
  auto* heightSpin = new kwSpinControl(this, 1, 9, 7, 10);
  widgets.push_back(heightSpin);
  height->setGui(new kwIntegerParameterGui(height, heightSpin, new kwWidgetEventHandler(nullptr), nullptr, nullptr));
  addParameterGui(heightSelector, height);

  auto [orientation, orientationChoice] = choice({{"*HRZ", kHorizontalText}, {"*VRT", kVerticalText}}, "*HRZ", 4, 15, 1);
  addParameterGui(nullptr, orientation);
  auto [readable, readableChoice] =
      choice({{"*NOHRI", kNotReadableText}, {"*HRI", kReadableText}, {"*HRITOP", kReadableTopText}}, "*HRI", 4, 21, 2);
  addParameterGui(nullptr, readable);

  // The check digit, bar width and ratio, each behind its selector.
  const char point = charValidation::decimalSymbol();
  auto text = [&](par_type kind, unsigned long label, uint32_t row, int length, kwValidation* check,
                  kwValueConverter* converter, const IString& initial) {
    auto* component = new kwStringComponent(keyword, kind);
    auto* selector = new kwComponentSelector(this, label, 4, row, 1, 1, 0);
    auto* control = new kwTextControl(this, 7, row);
    control->setLength(length, length);
    widgets.push_back(control);
    auto* gui = new kwTextParameterGui(component, control, new kwWidgetEventHandler(nullptr), check, converter);
    gui->setDefaultValue(initial);
    component->setGui(gui);
    addParameterGui(selector, component);
  };
  auto* hex = new kwHexLiteralConverter;
  hex->append(new kwUpperCaseConverter);
  // One byte in two digits: "0" alone would be an odd number of digits.
  text(kCheckDigitKind, kCheckDigitText, 26, 2, new kwBARCODE_CheckDigitValidation, hex, IString("00"));
  auto number = [point](const char* whole, const char* fraction) { return IString(whole) + IString(point) + IString(fraction); };
  auto range = [](double low, double high, unsigned length, unsigned decimals) {
    auto* check = new kwTextNumberValidation(length, decimals);
    check->setRange(low, high);
    return check;
  };
  text(kBarWidthKind, kBarWidthText, 27, 5, range(0.007, 0.208, 4, 3),
       new kwTaggedValueConverter("*WIDTH"), number("0", "007"));
  text(kRatioKind, kRatioText, 28, 4, range(2.0, 3.0, 3, 2),
       new kwTaggedValueConverter("*RATIO"), number("2", "00"));

  secondGroupBox().setText(kwResourceText(kOrientationGroup));
  thirdGroupBox().setText(kwResourceText(kReadableGroup));
  addToCell(&firstGroupBox(), 2, 3, 7, 6);
  addToCell(&secondGroupBox(), 2, 12, 7, 6);
  addToCell(&thirdGroupBox(), 2, 18, 7, 7);
  for (unsigned long column : {1ul, 3ul, 5ul, 7ul, 9ul}) setColumnWidth(column, 7);
  for (unsigned long row : {1ul, 5ul, 25ul, 29ul}) setRowHeight(row, 7);
  for (unsigned long row : {14ul, 20ul}) setRowHeight(row, 14);
  setColumnWidth(10, 1, true);
  setRowHeight(30, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

BARCODE_KeywordPage::~BARCODE_KeywordPage() = default;
