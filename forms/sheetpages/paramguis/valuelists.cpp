/*
 * Gives the constants of a validity keyword the form its field's type asks for, and keeps VALUES
 * lists sorted, checked and matched with their display texts. parameterKind() is the hub: it
 * re-reads the field, resets the check limits and, once the type has changed, rewrites the
 * parameters already stored. validation(), converter() and sourceValue() go through it, so they
 * follow the field as it is now and not as it was when the GUI was made. The static functions need
 * no GUI and work on a keyword or on plain strings; the component at the end adds new VALUES
 * entries at a chosen place.
 */
#include "forms/sheetpages/paramguis/valuelists.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formclient/websettings/websettings.h"
#include "forms/formclient/webviews/webeditors.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {
// Relies on the numeric types standing side by side in the field type enumeration; a type put
// between these two would count as numeric too.
bool isNumericType(int type) { return type >= FT_ZONED && type <= FT_BINARY; }

// The field that owns the keyword, or null.
ND_Field* owningField(KeywordNode* keyword) {
  // The node type is tested before the cast, because a keyword's parent need not be a field.
  // Callers take null as "no field to follow".
  anynode* parent = keyword ? keyword->parentNode() : nullptr;
  if (!parent || QryNodeType(parent) != NT_FIELD) return nullptr;
  return reinterpret_cast<ND_Field*>(parent);
}

ND_Field* owningField(pngComponent* owner) { return owningField(owner ? owner->keywordNode() : nullptr); }
}  // namespace

kwValueListParameterGui::kwValueListParameterGui(Keyword keyword, pngComponent* owner, kwWidget* widget,
                                                 kwHandler* editHandler, kwValueConverter* converter)
    : kwTextParameterGui(owner, widget, editHandler, nullptr, converter), keyword(keyword) {}

int kwValueListParameterGui::parameterKind() {
  updateParameterKind();
  return parameterKind_;
}

void kwValueListParameterGui::updateParameterKind() {
  ND_Field* field = owningField(owner_);
  // The keyword's own field wins over the one set by the page. With neither, the kind and limits
  // of the last update stay in force.
  if (!field) field = field_;
  if (!field) return;
  // A database field without a type in the source takes it from its data
  // (character or zoned).
  const int type = static_cast<int>(kwdFieldType(field));
  const unsigned length = static_cast<unsigned>(field->length > 0 ? field->length : 0);
  const unsigned decimals = static_cast<unsigned>(field->decimals > 0 ? field->decimals : 0);
  int kind = kCharacter;
  // The limit is in bytes while a graphic field's length counts double-byte characters: length 10
  // allows 20.
  unsigned textLimit = type == FT_GRAPHIC ? 2 * length : length;
  if (keyword == Keyword::range) {
    if (type == FT_HEXADECIMAL) kind = kHexadecimal;
    else if (type == FT_CHARACTER || (type >= FT_DATE && type <= FT_TIMESTAMP) || type >= FT_GRAPHIC) kind = kCharacter;
    else kind = kNumber;
  } else {
    // Outside RANGE there are just two kinds, so kHexadecimal is not given for VALUES or COMP.
    kind = isNumericType(type) ? kNumber : kCharacter;
  }
  if (kind == kNumber) numberValidation.setLimits(length, decimals);
  if (kind == kCharacter) textValidation.setLimits(textLimit);
  // Within the field's length; the literal is enclosed without the blanks round it.
  if (type == FT_DBCS_CAPABLE) dbcsConverter = std::make_unique<kwDbcsLiteralConverter>(static_cast<int>(length), 1);
  parameterKind_ = kind;
  // The first update finds fieldType at -1 and merely records the type, leaving the stored values
  // alone. Later, parameterKind_ and fieldType must both be new before rewriteValues() runs, since
  // it reads them as the target form and gets the old type as its argument.
  if (type != fieldType) {
    const int before = fieldType;
    fieldType = type;
    if (before >= 0) rewriteValues(before);
  }
}

// Every value of another kind goes to its display form by its old kind's
// converter and back to source form by the present one (no check runs).
void kwValueListParameterGui::rewriteValues(int oldType) {
  KeywordNode* kw = owner_ ? owner_->keywordNode() : nullptr;
  if (!kw) return;
  for (ND_Parm* p = static_cast<ND_Keyword*>(*kw)->firstParm; p; p = p->next) {
    // COMP's operator is a code and not a constant, so it keeps its kind. For the constants, a
    // character '12' on a field turned zoned loses its apostrophes and becomes 12 of kind kNumber.
    if (p->parmType == parameterKind_ || (keyword == Keyword::comp && p->parmType == kOperator)) continue;
    if (!QryParmIsText(p)) continue;
    IString text(parameterText(p));
    if (kwValueConverter* old = converterFor(p->parmType, oldType)) old->toDisplay(text);
    if (kwValueConverter* now = converterFor(parameterKind_, fieldType)) now->toSource(text);
    p->parmType = static_cast<par_type>(parameterKind_);
    kw->replaceParameter(p, text.c_str(), 0);
  }
}

kwValueConverter* kwValueListParameterGui::converterFor(int kind, int type) {
  // Numbers and hexadecimal literals are stored as typed and have no converter. The double-byte
  // converter is replaced at each update for such a field, so ask for the pointer again after
  // parameterKind() instead of keeping it.
  if (kind != kCharacter) return nullptr;
  if (type == FT_GRAPHIC) return &graphicConverter;
  if (type == FT_DBCS_CAPABLE) return dbcsConverter.get();
  return converter_;
}

kwValidation* kwValueListParameterGui::validation() {
  const int kind = parameterKind();
  if (kind == kNumber) return &numberValidation;
  if (keyword == Keyword::values) return validation_;
  if (kind == kCharacter) return &textValidation;
  if (kind == kHexadecimal && keyword == Keyword::range) return hexValidation.get();
  return nullptr;
}

kwValueConverter* kwValueListParameterGui::converter() { return converterFor(parameterKind(), fieldType); }

int kwValueListParameterGui::isWarning(unsigned long code) {
  // ValidityCheckingPage::writeRange() asks this after a check: a code counted as a warning does
  // not stop the value from being written.
  if (keyword == Keyword::range && code == kRangeWarning) return 1;
  return kwTextParameterGui::isWarning(code);
}

ND_Parm* kwValueListParameterGui::sourceValue() {
  const int kind = parameterKind();
  IString text;
  if (validateWidget(widget_) == 0) text = widget_->valueAsText();
  // A hexadecimal value stands complete, with its closing apostrophe: one
  // without it makes a keyword the verifier and the host refuse.
  if (!text.length()) text = kind == kNumber ? "0" : kind == kHexadecimal && keyword == Keyword::range ? "X'00'" : "?";
  if (kwValueConverter* c = converter()) c->toSource(text);
  setParameterValueText(valueRecord_, text);
  valueRecord_->parmType = static_cast<par_type>(kind);
  // This is the GUI's one work record, and the next call overwrites it; use its text and kind
  // before asking again.
  return valueRecord_;
}

ND_Parm* kwVALUES_ParameterGui::sourceValue() {
  const int kind = parameterKind();
  IString text(kind == kNumber ? "0" : "?");
  if (kwValueConverter* c = converter()) c->toSource(text);
  setParameterValueText(valueRecord_, text);
  valueRecord_->parmType = static_cast<par_type>(kind);
  return valueRecord_;
}

int kwVALUES_ParameterGui::compareValues(const IString& a, const IString& b, int numeric) {
  if (numeric) {
    // Only the sign counts; a difference beyond an int's range must keep it.
    const double d = std::trunc(std::strtod(a.c_str(), nullptr) - std::strtod(b.c_str(), nullptr));
    return (d > 0) - (d < 0);
  }
  // Bytes are compared unsigned, so those from 0x80 up sort behind the ASCII ones. A text that
  // begins another one sorts first: AB against ABC ends at 0 - 'C', which is negative.
  const auto* x = reinterpret_cast<const unsigned char*>(a.c_str());
  const auto* y = reinterpret_cast<const unsigned char*>(b.c_str());
  for (; *x && *x == *y; ++x, ++y) {
  }
  return static_cast<int>(*x) - static_cast<int>(*y);
}

std::string kwVALUES_ParameterGui::valueOf(KeywordNode* keyword, ND_Parm* value) {
  if (QryParmIsText(value) && !parameterText(value).empty() && parameterText(value).front() == '\'')
    return parameterText(value);
  return keyword->parameterAsString(value, nullptr).str();
}

void kwVALUES_ParameterGui::sortValues(std::vector<std::string>& values, int numeric) {
  std::stable_sort(values.begin(), values.end(), [numeric](const std::string& a, const std::string& b) {
    return compareValues(IString(a.c_str()), IString(b.c_str()), numeric) < 0;
  });
}

std::string kwVALUES_ParameterGui::valueTexts(const IString& old, const std::vector<std::string>& values) {
  constexpr int kPairs = 1000;
  std::vector<IString> names(kPairs), texts(kPairs);
  // The result is used as the index of the last pair, hence the <= in the search below; a negative
  // result means no pairs, and each value then shows as itself.
  const int last = getValueText(old, names.data(), texts.data(), kPairs);
  // The pairs name a value without its enclosing apostrophes, as the field's
  // web value editor reads and writes them; a number stays as it is.
  std::string out;
  for (const std::string& value : values) {
    const std::string name = value.size() >= 2 && value.front() == '\'' && value.back() == '\''
                                 ? value.substr(1, value.size() - 2)
                                 : value;
    std::string text = name;
    for (int i = 0; i <= last; ++i) {
      const std::string paired = names[static_cast<size_t>(i)].str();
      // A pair may name its value with or without apostrophes. With A=Alpha|B=Beta and the values
      // 'C', 'A' the result is C=C|A=Alpha: the order follows the values, and B's text goes with
      // B.
      if (paired == name || paired == value) {
        text = texts[static_cast<size_t>(i)].str();
        break;
      }
    }
    if (!out.empty()) out += '|';
    out += name + "=" + text;
  }
  return out;
}

int kwVALUES_ParameterGui::holdsNumbers(KeywordNode* keyword) {
  ND_Field* field = owningField(keyword);
  return field && isNumericType(static_cast<int>(kwdFieldType(field))) ? 1 : 0;
}

unsigned long kwVALUES_ParameterGui::checkValue(KeywordNode* keyword, const IString& typed) {
  ND_Field* field = owningField(keyword);
  // Without a field there is nothing to measure the value against, so it passes.
  if (!field) return 0;
  const int type = static_cast<int>(kwdFieldType(field));
  const unsigned length = static_cast<unsigned>(field->length > 0 ? field->length : 0);
  if (isNumericType(type)) {
    kwTextNumberValidation number(length, static_cast<unsigned>(field->decimals > 0 ? field->decimals : 0));
    return number.validate(typed);
  }
  kwTextLengthValidation text(type == FT_GRAPHIC ? 2 * length : length);
  return text.validate(typed);
}

void kwVALUES_ParameterGui::followValueTexts(KeywordNode* keyword) {
  constexpr unsigned kValueTexts = 14;
  ND_Field* owner = owningField(keyword);
  if (!owner) return;
  FieldNode field(owner);
  std::unique_ptr<WebSettingsNode> setting = findWebSetting(&field, kValueTexts);
  // A field without value texts is not given any; just an existing list is brought into line.
  if (!setting || !setting->getValue().length()) return;
  std::vector<std::string> values;
  for (ND_Parm* p = static_cast<ND_Keyword*>(*keyword)->firstParm; p; p = p->next)
    values.push_back(valueOf(keyword, p));
  const std::string text = valueTexts(setting->getValue(), values);
  // Writing on a difference alone keeps an unchanged list from being announced as a change.
  if (text != setting->getValue().str()) setWebSettingValue(setting.get(), IString(text.c_str()));
}

ND_Parm* kwVALUES_Component::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* v = gui->sourceValue();
  return keyword->createParameter(static_cast<par_type>(gui->parameterKind()),
                                  v && v->parmValue.text ? v->parmValue.text : "?", 1);
}

ND_Parm* kwVALUES_Component::insertValueBehind(ND_Parm* after) {
  ND_Parm* created = createParameter();
  if (!created) return nullptr;
  ND_Keyword* record = *keyword;
  // A parameter that was created in front is moved: N A B with `after` at A becomes A N B. The
  // notice follows the move, so listeners find the final order.
  if (record->firstParm == created) kwMoveFirstParameterBehind(record, after);
  notifyChange(1);
  return created;
}
