// Components for values the standard ones cannot write: a number or text
// in parentheses under a token, the attribute and colour sub-parameters the
// keyword node keeps, relational operators, 16-bit numbers, parameters
// whose kind changes with the value, and qualified file names edited in two
// fields.
#pragma once

#include <memory>

#include "forms/sheetpages/kit/component.h"

class kwNameSource;
class kwParameterGui;

// A token (subKind) with a number in parentheses: the number is a
// sub-parameter of the token's parameter. Switching the component on or
// off creates or deletes the token's parameter.
class kwTokenSubNumberComponent : public kwValueComponent {
 public:
  kwTokenSubNumberComponent(KeywordNode* keyword, tokens token, par_type kind) : kwValueComponent(keyword, kind) {
    subKind = token;
  }
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  ND_Parm* findParameter(int exact) override;
  void setActive(int on, int keepParameter) override;

 protected:
  virtual tokens headingToken() const { return static_cast<tokens>(subKind); }
};

// The same with a text in parentheses under *CHAR.
class kwTokenSubTextComponent : public kwTokenSubNumberComponent {
 public:
  static constexpr tokens kCharToken = static_cast<tokens>(372);
  kwTokenSubTextComponent(KeywordNode* keyword, par_type kind) : kwTokenSubNumberComponent(keyword, kCharToken, kind) {}
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
};

// The first parameter is a token (GUI kind 2) or a number (kind 12).
class kwTokenOrNumberComponent : public kwValueComponent {
 public:
  using kwValueComponent::kwValueComponent;
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  ND_Parm* findParameter(int exact) override;
};

// The display-attribute bits the keyword node keeps as a sub-parameter.
class kwDspatrSubParmComponent : public kwValueComponent {
 public:
  using kwValueComponent::kwValueComponent;
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  ND_Parm* findOrCreateParameter() override;
};

// The colour the keyword node keeps as a sub-parameter (a colour token).
class kwColorSubParmComponent : public kwValueComponent {
 public:
  using kwValueComponent::kwValueComponent;
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  ND_Parm* findParameter(int exact) override;
  ND_Parm* findOrCreateParameter() override;
};

// A relational operator (parameter kind 13).
class kwRelOperComponent : public kwValueComponent {
 public:
  explicit kwRelOperComponent(KeywordNode* keyword) : kwValueComponent(keyword, static_cast<par_type>(13)) {}
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  ND_Parm* findOrCreateParameter() override;
};

// A 16-bit number of the component's kind.
class kwShortNumberComponent : public kwValueComponent {
 public:
  using kwValueComponent::kwValueComponent;
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  ND_Parm* findOrCreateParameter() override;
};

// A parameter whose kind may change on store: the parameter of another
// kind at the component's place is deleted once the new value is written.
class ChoiceTextComponent : public kwValueComponent {
 public:
  using kwValueComponent::kwValueComponent;
  int store(pngGui* gui) override;
  ND_Parm* findOrCreateParameter() override;

 protected:
  virtual void rememberOther();
  virtual void deleteOther();
  ND_Parm* otherParameter = nullptr;
};

// A token (kind 2) or a text, as the GUI's kind says.
class kwTokenOrTextComponent : public ChoiceTextComponent {
 public:
  using ChoiceTextComponent::ChoiceTextComponent;
  int store(pngGui* gui) override;
};

// A file name qualified by its library ("LIB/FILE"), edited in a library
// field and a file field. Choosing a file in the database browser fills
// both and writes the keyword. Either part may name a program field ("&"
// and its name): with a field list for that part (owned, may be null) the
// record gets the field named, as a name GUI's own component does.
class kwQualifiedNameComponent : public kwParameterComponent {
 public:
  kwQualifiedNameComponent(KeywordNode* keyword, par_type kind, kwNameSource* libraryFields = nullptr,
                           kwNameSource* fileFields = nullptr);
  ~kwQualifiedNameComponent() override;
  // The library's GUI and the file's, in that order; the component owns
  // them and they report their changes to it.
  void addGuis(kwParameterGui* library, kwParameterGui* file);
  // The name is the keyword's parameter n (0: found by kind, made last).
  void writeAt(unsigned char n) { position = n; }
  // At its place, else anywhere by its kind (a source that has it later).
  ND_Parm* findParameter(int exact) override;
  void load(pngGui* gui) override;
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  int handlesGui(pngGui* gui) override;
  // The qualified text of a file in a library; the library "&" leaves the
  // name unqualified.
  static void qualifiedName(IString& out, const char* library, const char* file);
  // The longest file name the file GUI takes: its field's limit, 10 when
  // it has none set.
  int maxFileNameLength() const;

 private:
  void showName(const IString& qualified);
  // After a write: the field a part names follows what the GUI typed, and
  // a name GUI's pick list is filled again.
  void followField(pngGui* changed, const IString& text);
  kwParameterGui* libraryGui = nullptr;
  kwParameterGui* fileGui = nullptr;
  std::unique_ptr<kwNameSource> libraryFields, fileFields;
};
