#include "forms/sheetpages/paramguis/fieldguis.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formmodel/keynode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {

constexpr int kToken = PAR_SPECIAL_VALUE, kText = PAR_CHAR_LITERAL, kNumeric = 15, kHex = 24;
// Fly-over help of the entry by the kind shown.
constexpr unsigned long kTokenHelp = 10986, kTextHelp = 10351, kHexHelp = 10042, kNumberHelp = 11019;

bool textType(unsigned type) {
  return type == FT_CHARACTER || type == FT_HEXADECIMAL || type == FT_GRAPHIC || type == FT_DBCS_CAPABLE;
}
bool dateTimeType(unsigned type) { return type >= FT_DATE && type <= FT_TIMESTAMP; }

unsigned typeOf(FieldNode& field) {
  auto* f = reinterpret_cast<ND_Field*>(field.pnode());
  return f ? kwdFieldType(f) : 0;
}

// The field's DATFMT, in whatever kind of file, as the source writes it.
std::string dateFormatOf(FieldNode& field) {
  for (tokens t : {TK_DATFMT, static_cast<tokens>(518), TK_PF_DATFMT, static_cast<tokens>(467)})
    if (ND_Keyword* k = field.findKeyword(t)) return KeywordNode(k).asText().str();
  return std::string();
}

// The first value of a date or time pattern ("yyyy-MM-dd" gives
// "0001-01-01", "hh:ii AM" "01:00 AM"): each run of a part's letters as
// its smallest number, the rest as written.
std::string firstValueOf(const std::string& pattern) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    if (pattern.compare(i, 2, "AM") == 0) {
      out += "AM";
      i += 2;
      continue;
    }
    const char p = pattern[i];
    if (std::string("yMdDhisn").find(p) == std::string::npos) {
      out += p;
      ++i;
      continue;
    }
    size_t run = 0;
    while (i + run < pattern.size() && pattern[i + run] == p) ++run;
    // Days, months, day numbers and 12-hour clocks start at 1.
    const bool fromOne = p == 'M' || p == 'd' || p == 'D' || p == 'y' || (p == 'h' && pattern.find("AM") != std::string::npos);
    out += std::string(run - 1, '0') + (fromOne ? '1' : '0');
    i += run;
  }
  return out;
}

}  // namespace

// ---- the key-field component ---------------------------------------------------

kwKeyFieldComponent::kwKeyFieldComponent(FieldNode* field) : pngComponent(nullptr), field(field) {
  active = keyRecord(0) ? 1 : 0;
}

ND_Key* kwKeyFieldComponent::keyRecord(int includeDropped) const {
  if (!field) return nullptr;
  if (!includeDropped) return field->key();
  ND_Record* record = field->parentRecord();
  auto* f = reinterpret_cast<ND_Field*>(field->pnode());
  if (!record || !f) return nullptr;
  for (ND_Key* k = record->recKeyFields; k; k = k->next)
    if (std::string(k->keyName) == f->fieldName) return k;
  return nullptr;
}

void kwKeyFieldComponent::load(pngGui*) {
  if (notifying) return;
  active = keyRecord(0) ? 1 : 0;
}

void kwKeyFieldComponent::setActive(int on, int) {
  if (!field || on == active) return;
  active = on;
  ND_Key* k = keyRecord(1);
  notifying = 1;
  if (on) {
    // A key dropped before comes back as it was: its place among the keys
    // and its keywords.
    if (!k) {
      field->makeKeyed();
    } else if (k->nodeFlags & ND_DROPPED) {
      KeyNode key(k);
      key.logicallyUndelete(key.parentNode());
    }
  } else if (k && !(k->nodeFlags & ND_DROPPED)) {
    KeyNode key(k);
    key.logicallyDelete(key.parentNode(), 1);
  }
  notifying = 0;
  if (changed) changed();
}

// ---- the default value ---------------------------------------------------------

kwDFT_ParameterGui::kwDFT_ParameterGui(pngComponent* owner, kwTextControl* entry, const Buttons& buttons)
    : kwTextParameterGui(owner, entry, new kwWidgetEventHandler(nullptr), new kwTextLengthValidation,
                         new kwQuoteConverter(0)),
      entry(entry),
      buttons(buttons),
      hexValidation(std::make_unique<kwHexStringValidation>(0, 2)),
      numberValidation(std::make_unique<kwTextNumberValidation>()),
      specialValidation(std::make_unique<kwMAPVAL_Validation>()),
      hexConverter(std::make_unique<kwHexLiteralConverter>()),
      shiftConverter(std::make_unique<kwShiftCharConverter>(0)),
      graphicConverter(std::make_unique<kwGraphicLiteralConverter>()),
      tokenRecord(static_cast<ND_Parm*>(std::calloc(1, sizeof(ND_Parm)))) {
  tokenRecord->parmType = static_cast<par_type>(kToken);
  tokenRecord->parmValue.token = TK_PF_STAR_NULL;
  buttonHandler = new kwButtonCommandHandler(this, nullptr);
  for (kwToolbarButton* b : buttons)
    if (b) add(b);
  parameterKind_ = kText;
}

kwDFT_ParameterGui::~kwDFT_ParameterGui() { std::free(tokenRecord); }

FieldNode* kwDFT_ParameterGui::fieldNode() {
  if (given) return given;
  if (!found && owner_ && owner_->keywordNode()) {
    anynode* parent = owner_->keywordNode()->parentNode();
    if (parent && parent->nodeType == NT_FIELD) found = std::make_unique<FieldNode>(reinterpret_cast<ND_Field*>(parent));
  }
  return found.get();
}

kwDFT_ParameterGui::Buttons kwDFT_ParameterGui::availableKinds(FieldNode& field, Buttons offered) {
  Buttons on{};
  const unsigned type = typeOf(field);
  // Null values are a database file's (elsewhere the token would name
  // the file kind's unknown keyword).
  bool token = DDSModel::isPF() && field.findKeyword(TK_PF_ALWNULL) != nullptr;
  // A date field takes *NULL only in a format that has a null value.
  if (token && type == FT_DATE) {
    const std::string format = dateFormatOf(field);
    if (!format.empty())
      token = format.find("*ISO") != std::string::npos || format.find("*USA") != std::string::npos ||
              format.find("*EUR") != std::string::npos || format.find("*JIS") != std::string::npos;
  }
  const bool text = textType(type), dated = dateTimeType(type);
  const bool flags[buttonCount] = {token, text, text, !text && !dated, type == FT_DATE, type == FT_TIME,
                                   type == FT_TIMESTAMP};
  for (int b = 0; b < buttonCount; ++b) on[b] = offered[b] && flags[b] ? offered[b] : nullptr;
  return on;
}

int kwDFT_ParameterGui::parameterKind() {
  FieldNode* f = fieldNode();
  // Without ALWNULL a physical file's field has no null value to default to.
  if (DDSModel::isPF() && f && !f->findKeyword(TK_PF_ALWNULL) && parameterKind_ == kToken) {
    const unsigned type = typeOf(*f);
    parameterKind_ = type == FT_CHARACTER || (type >= FT_HEXADECIMAL && type <= FT_DBCS_CAPABLE) ? kText : kNumeric;
  }
  return parameterKind_;
}

void kwDFT_ParameterGui::setEntryTemplate(const IString& shape) {
  for (kwHandler* h = editHandler; h; h = h->nextHandler())
    if (auto* events = dynamic_cast<kwWidgetEventHandler*>(h)) events->setTemplate(shape);
}

void kwDFT_ParameterGui::setLimits() {
  setEntryTemplate(IString());
  FieldNode* f = fieldNode();
  if (!f) return;
  const unsigned type = typeOf(*f);
  if (parameterKind_ == kText) {
    if (!dateTimeType(type)) {
      if (auto* length = dynamic_cast<kwTextLengthValidation*>(validation_)) length->setLimits(f->length());
      // The shift characters go round the double-byte runs within the
      // field's length.
      shiftConverter->setLimit(static_cast<int>(f->length()));
    } else {
      std::string format = formatSource ? formatSource(*f) : f->sampleText().str();
      for (const char* mark : {" am", " pm"})
        if (const size_t at = format.find(mark); at != std::string::npos) format.replace(at + 1, 2, mark[1] == 'a' ? "AM" : "PM");
      const IString pattern(format);
      specialValidation->setFormat(&pattern);
      // Deleting in a date or time keeps its separators: the digits of the
      // sample are the places that empty.
      std::string shape = format;
      for (char& c : shape)
        if (std::isalnum(static_cast<unsigned char>(c))) c = ' ';
      setEntryTemplate(IString(shape));
    }
  } else if (parameterKind_ == kNumeric) {
    numberValidation->setLimits(f->length(), f->decimals());
  } else if (parameterKind_ == kHex) {
    hexValidation->setLengthLimit(2 * f->length());
    hexValidation->setMinimumLengthLimit(2 * f->length());
  }
}

kwValidation* kwDFT_ParameterGui::validation() {
  switch (parameterKind_) {
    case kToken: return nullptr;
    case kNumeric: return numberValidation.get();
    case kHex: return hexValidation.get();
    default: break;
  }
  for (Button b : {dateButton, timeButton, timestampButton})
    if (buttons[b] && buttons[b]->isLatched()) return specialValidation.get();
  return validation_;
}

kwValueConverter* kwDFT_ParameterGui::converter() {
  if (parameterKind_ == kHex) return hexConverter.get();
  if (parameterKind_ != kText) return nullptr;
  FieldNode* f = fieldNode();
  if (!f) return nullptr;
  const unsigned type = typeOf(*f);
  if (type == FT_GRAPHIC) return graphicConverter.get();
  if (type == FT_DBCS_CAPABLE) return shiftConverter.get();
  return converter_;
}

void kwDFT_ParameterGui::latchOnly(kwToolbarButton* chosen) {
  latching = 1;
  for (kwToolbarButton* b : buttons)
    if (b) b->setLatched(b == chosen ? 1 : 0);
  latching = 0;
}

void kwDFT_ParameterGui::buttonPressed(kwWidget* pressed) {
  if (latching || refreshing) return;
  int b = 0;
  while (b < buttonCount && buttons[b] != pressed) ++b;
  if (b == buttonCount) return;
  static constexpr int kinds[buttonCount] = {kToken, kText, kHex, kNumeric, kText, kText, kText};
  // The kinds exclude each other: the pressed one stays down.
  latchOnly(buttons[b]);
  parameterKind_ = kinds[b];
  setLimits();
  entry->refreshDisabledState(parameterKind_ != kToken);
  // The text shown may not be a value of the new kind ("*NULL" is no date):
  // the kind's own first value takes its place, so the switch is written.
  if (parameterKind_ != kToken && validateWidget(entry) != 0) {
    FieldNode* f = fieldNode();
    std::string first = parameterKind_ == kNumeric ? "0" : "?";
    if (f && parameterKind_ == kHex) first.assign(2 * static_cast<size_t>(std::max(1u, f->length())), '0');
    if (f && b >= dateButton) first = formatSource ? firstValueOf(formatSource(*f)) : f->sampleText().str();
    entry->setText(IString(first), nullptr);
  }
  changed(nullptr, 0);
}

ND_Parm* kwDFT_ParameterGui::sourceValue() {
  if (parameterKind() == kToken) return tokenRecord;
  std::string first = parameterKind_ == kText ? "?" : "0";
  // A date, time or timestamp starts as the first value of its format.
  FieldNode* f = fieldNode();
  if (f && parameterKind_ == kText && dateTimeType(typeOf(*f)))
    first = formatSource ? firstValueOf(formatSource(*f)) : f->sampleText().str();
  setDefaultValue(IString(first));
  return kwTextParameterGui::sourceValue();
}

ND_Parm* kwDFT_ParameterGui::value() {
  if (parameterKind() == kToken) return tokenRecord;
  return kwTextParameterGui::value();
}

void kwDFT_ParameterGui::followParameter(const ND_Parm* shown) {
  if (!shown) return;
  parameterKind_ = shown->parmType == kToken || shown->parmType == kHex || shown->parmType == kNumeric
                       ? shown->parmType
                       : kText;
}

void kwDFT_ParameterGui::showValue(ND_Parm* shown) {
  if (!shown) return;
  followParameter(shown);
  FieldNode* f = fieldNode();
  if (f) {
    const unsigned type = typeOf(*f);
    const Buttons on = availableKinds(*f, buttons);
    for (int b = 0; b < buttonCount; ++b)
      if (buttons[b]) buttons[b]->refreshDisabledState(on[b] != nullptr);
    // A kind the field does not take: a number, or a text for a text field.
    const bool fits = (parameterKind_ == kToken && on[tokenButton]) ||
                      (parameterKind_ == kText && (textType(type) || dateTimeType(type))) ||
                      (parameterKind_ == kHex && on[hexButton]) || (parameterKind_ == kNumeric && on[numberButton]);
    if (!fits) parameterKind_ = textType(type) ? kText : dateTimeType(type) ? kText : kNumeric;
    kwToolbarButton* latched = nullptr;
    unsigned long help = kTextHelp;
    if (parameterKind_ == kToken) {
      latched = buttons[tokenButton], help = kTokenHelp;
    } else if (parameterKind_ == kHex) {
      latched = buttons[hexButton], help = kHexHelp;
    } else if (parameterKind_ == kNumeric) {
      latched = buttons[numberButton], help = kNumberHelp;
    } else if (dateTimeType(type)) {
      latched = buttons[dateButton + static_cast<int>(type - FT_DATE)];
    } else {
      latched = buttons[textButton];
    }
    latchOnly(latched);
    if (dateTimeType(type) && parameterKind_ == kText)
      entry->setFlyOverHelpText(f->sampleText());
    else
      entry->setFlyOverHelpId(help);
  }
  setLimits();
  entry->refreshDisabledState(parameterKind_ != kToken);
  // The token shows as the source writes it; a text without its quotes.
  if (parameterKind_ == kToken) {
    entry->setText(IString("*NULL"), nullptr);
  } else {
    entry->showParameter(shown, converter());
  }
}

ND_Parm* kwDFT_Component::createParameter() {
  if (!keyword || !gui) return nullptr;
  if (parameterKind() != PAR_SPECIAL_VALUE) return kwTokenOrTextComponent::createParameter();
  return keyword->createParameter(TK_PF_STAR_NULL, 1, 0);
}

void kwDFT_Component::followKeyword() {
  if (!keyword || !gui || notifying) return;
  if (ND_Parm* p = keyword->findParameter(1)) static_cast<kwDFT_ParameterGui*>(gui)->followParameter(p);
}

void kwDFT_Component::load(pngGui* g) {
  followKeyword();
  kwTokenOrTextComponent::load(g);
}

void kwDFT_Component::setActive(int on, int keepParameter) {
  if (on) followKeyword();
  kwTokenOrTextComponent::setActive(on, keepParameter);
}

// ---- VARLEN's allocated length ---------------------------------------------

kwVARLEN_LengthGui::kwVARLEN_LengthGui(pngComponent* owner, kwSpinControl* spin, kwHandler* handler)
    : kwIntegerParameterGui(owner, spin, handler, new kwIntegerRangeValidation(1, 32740), nullptr),
      range(static_cast<kwIntegerRangeValidation*>(kwIntegerParameterGui::validation())) {}

kwSpinControl* kwVARLEN_LengthGui::spinControl() const { return static_cast<kwSpinControl*>(widget_); }

void kwVARLEN_LengthGui::showValue(ND_Parm* value) {
  if (!value) return;
  KeywordNode* keyword = owner() ? owner()->keywordNode() : nullptr;
  if (keyword) {
    anynode* parent = keyword->parentNode();
    long n = 0;
    if (parent && parent->nodeType == NT_FIELD) {
      FieldNode field(reinterpret_cast<ND_Field*>(parent));
      n = static_cast<long>(field.length());
    }
    if (n < 1) n = 0;
    const long low = n > 0 ? 1 : 0;
    spinControl()->spin()->setRange(low, n);
    range->setLimit(low, n);
  }
  spinControl()->showParameter(value, converter());
}

// ---- kwREFSHIFT_ParameterGui ----------------------------------------------------

kwREFSHIFT_ParameterGui::kwREFSHIFT_ParameterGui(pngComponent* owner, ND_Field* field, kwComboBox* shifts)
    : kwTokenChoiceParameterGui(owner, TK_PF_VAL_N), field(field), shifts(shifts) {
  // A shift the type does not offer shows no entry, unmarked: the type
  // buttons just changed it.
  shifts->setMarksMissing(0);
  add(shifts);
}

namespace {
// The keyboard shifts by their letters; which field kinds may take each
// (every kind takes D, I and N).
struct Shift {
  const char* text;
  tokens token;
  bool character, numeric, other;
};
constexpr Shift kShifts[] = {
    {"A", TK_PF_VAL_A, true, false, false}, {"D", TK_PF_VAL_D, true, true, true},
    {"I", TK_PF_VAL_I, true, true, true},   {"M", TK_PF_VAL_M, true, false, false},
    {"N", TK_PF_VAL_N, true, true, true},   {"S", TK_PF_VAL_S, false, true, false},
    {"W", TK_PF_VAL_W, true, false, false}, {"X", TK_PF_VAL_X, true, false, false},
    {"Y", TK_PF_VAL_Y, false, true, false}};
}  // namespace

void kwREFSHIFT_ParameterGui::refresh(ND_Parm* value, int force) {
  const auto type = static_cast<uint8_t>(kwdFieldType(field));
  const bool character = type == FT_CHARACTER;
  const bool numeric = type == FT_ZONED || type == FT_PACKED || type == FT_BINARY;
  // The list follows the type whenever it changes.
  if (type != lastFieldType) {
    lastFieldType = type;
    shifts->removeAllItems();
    for (const Shift& s : kShifts)
      if (character ? s.character : numeric ? s.numeric : s.other) shifts->addItem(IString(s.text), s.token);
  }
  // Off while its keyword is switched off, and for types without shifts.
  shifts->control()->enable((character || numeric) && isEnabled());
  pngGui::refresh(value, force);
}

void kwREFSHIFT_ParameterGui::showValue(ND_Parm* value) {
  // The page writes the shift as its letter; a source read may give the token.
  int shown = value && !QryParmIsText(value) ? value->parmValue.num16 : 0;
  if (value && QryParmIsText(value))
    for (const Shift& s : kShifts)
      if (parameterText(value) == s.text) shown = s.token;
  chosenToken = shown;
  kwStoreValueNumber(valueRecord_, shown);
  shifts->showParameter(valueRecord_, nullptr);
}
