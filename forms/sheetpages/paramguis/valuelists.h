// Parameter GUIs of the validity keywords VALUES, RANGE and COMP: the
// constants are written as the field's data type wants them (numbers for
// numeric fields, quoted texts for character fields, double-byte literals
// for the two double-byte types); a change of the field's type rewrites the
// values the keyword holds into the new form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/validatekit.h"

// The one implementation of the three GUIs; the keyword decides which
// kinds the field's types give and which parameters are rewritten.
class kwValueListParameterGui : public kwTextParameterGui {
 public:
  enum class Keyword { values, range, comp };
  static constexpr par_type kCharacter = static_cast<par_type>(6), kNumber = static_cast<par_type>(15),
                            kHexadecimal = static_cast<par_type>(24), kOperator = static_cast<par_type>(13);
  static constexpr unsigned long kRangeWarning = 24205;

  // converter: the chain for character values (a quote converter).
  kwValueListParameterGui(Keyword keyword, pngComponent* owner, kwWidget* widget, kwHandler* editHandler,
                          kwValueConverter* converter);
  kwValidation* validation() override;
  kwValueConverter* converter() override;
  int parameterKind() override;
  void updateParameterKind() override;
  int isWarning(unsigned long code) override;
  // The typed value when it passes, else the kind's own: "0" for a number,
  // X'00' for a RANGE of hexadecimal values, "?" for any other (never the
  // default text); in source form.
  ND_Parm* sourceValue() override;
  // For RANGE of a hexadecimal field; the page sets it (owned).
  void setHexadecimalValidation(kwValidation* v) { hexValidation.reset(v); }
  // The field whose kind, length and decimals the values follow while the
  // component has no keyword yet (a page that makes the keyword itself).
  void setField(ND_Field* f) { field_ = f; }

 private:
  kwValueConverter* converterFor(int kind, int fieldType);
  void rewriteValues(int oldType);
  Keyword keyword;
  kwTextNumberValidation numberValidation;
  kwTextLengthValidation textValidation;
  std::unique_ptr<kwValidation> hexValidation;
  kwGraphicLiteralConverter graphicConverter;
  std::unique_ptr<kwDbcsLiteralConverter> dbcsConverter = std::make_unique<kwDbcsLiteralConverter>(0, 1);
  int fieldType = -1;  // the field's type at the last update
  ND_Field* field_ = nullptr;
};

class kwVALUES_ParameterGui : public kwValueListParameterGui {
 public:
  kwVALUES_ParameterGui(pngComponent* owner, kwWidget* widget, kwHandler* editHandler, kwValueConverter* converter)
      : kwValueListParameterGui(Keyword::values, owner, widget, editHandler, converter) {}
  // "0" for a number, "?" otherwise, in source form: the value of a new entry.
  ND_Parm* sourceValue() override;
  // Orders two values: numerically (truncated difference) or byte by byte.
  static int compareValues(const IString& a, const IString& b, int numeric);
  // A value of the keyword as the source writes it (a literal with its
  // apostrophes).
  static std::string valueOf(KeywordNode* keyword, ND_Parm* value);
  // 1 when the keyword's field is numeric: its values are numbers.
  static int holdsNumbers(KeywordNode* keyword);
  // 0 when a value as typed (a text without its apostrophes) fits the
  // keyword's field: a number of its digits and decimals, a text of its
  // length (twice that for graphic fields); else the message that refuses it.
  static unsigned long checkValue(KeywordNode* keyword, const IString& typed);
  // The most values a list holds.
  static constexpr unsigned long maxValues = 100;
  // Sorts by compareValues; values that compare equal keep their order.
  static void sortValues(std::vector<std::string>& values, int numeric);
  // The field's value texts ("'A'=Alpha|'B'=Beta") for the values in this
  // order: each value keeps the text it had; a value without one is shown
  // as itself, a literal without its apostrophes.
  static std::string valueTexts(const IString& old, const std::vector<std::string>& values);
  // When the keyword's field has value texts (a web setting of kind 14
  // that is not empty), they follow the keyword's values; announced.
  static void followValueTexts(KeywordNode* keyword);
};

class kwRANGE_ParameterGui : public kwValueListParameterGui {
 public:
  kwRANGE_ParameterGui(pngComponent* owner, kwWidget* widget, kwHandler* editHandler, kwValueConverter* converter)
      : kwValueListParameterGui(Keyword::range, owner, widget, editHandler, converter) {}
};

class kwCOMP_ParameterGui : public kwValueListParameterGui {
 public:
  kwCOMP_ParameterGui(pngComponent* owner, kwWidget* widget, kwHandler* editHandler, kwValueConverter* converter)
      : kwValueListParameterGui(Keyword::comp, owner, widget, editHandler, converter) {}
};

// The component of VALUES: the values are written entry by entry by the
// page's container, so a store writes nothing; a new entry's parameter goes
// behind a given one.
class kwVALUES_Component : public kwStringComponent {
 public:
  using kwStringComponent::kwStringComponent;
  int store(pngGui*) override { return 0; }
  ND_Parm* createParameter() override;
  // Creates a parameter of the GUI's value and puts it right behind
  // `after` (first for null); announced.
  ND_Parm* insertValueBehind(ND_Parm* after);
};
