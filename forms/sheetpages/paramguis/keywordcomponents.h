// Components of single keywords: a first parameter that is a token or a
// value of one kind (HLPSHELF: a shelf name; DRAWER: a drawer number), a
// component that writes nothing, and one whose switching on creates the
// parameter only when asked to.
#pragma once

#include "forms/sheetpages/kit/component.h"

// The first parameter is a token (GUI kind 2) or a value of `valueKind`:
// a parameter of the other kind goes before the new one is written.
class kwTokenOrValueComponent : public kwValueComponent {
 public:
  kwTokenOrValueComponent(KeywordNode* keyword, par_type valueKind, bool numeric)
      : kwValueComponent(keyword, kwPosition{1}), valueKind(valueKind), numeric(numeric) {}
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  ND_Parm* findParameter(int exact) override;

 private:
  par_type valueKind;
  bool numeric;
};

// HLPSHELF: *token or a shelf name (kind 14).
class kwHLPSHELF_Component : public kwTokenOrValueComponent {
 public:
  explicit kwHLPSHELF_Component(KeywordNode* keyword)
      : kwTokenOrValueComponent(keyword, static_cast<par_type>(14), false) {}
};

// DRAWER: *E1 or a drawer number (kind 67).
class kwDRAWER_Component : public kwTokenOrValueComponent {
 public:
  explicit kwDRAWER_Component(KeywordNode* keyword)
      : kwTokenOrValueComponent(keyword, static_cast<par_type>(67), true) {}
};

// An 8-bit code of the keyword at the component's place: MOUBTN's mouse
// event (kind 91), its command key, a push-button choice's command key
// (kind 92). The code stands in the GUI's work record as its number.
class kwCodeComponent : public kwValueComponent {
 public:
  enum class Code { mouseEvent, commandKey, choiceCommandKey };
  kwCodeComponent(KeywordNode* keyword, kwPosition at, Code code);
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  ND_Parm* findOrCreateParameter() override;

 private:
  Code code;
};

// MOUBTN's command key: the key the mouse event stands for.
class kwMOUBTN_CommandKeyComponent : public kwCodeComponent {
 public:
  kwMOUBTN_CommandKeyComponent(KeywordNode* keyword, kwPosition at) : kwCodeComponent(keyword, at, Code::commandKey) {}
};
// Shows the key of a choice; creates nothing until asked to.
class kwPSHBTNCHC_CommandKeyComponent : public kwCodeComponent {
 public:
  kwPSHBTNCHC_CommandKeyComponent(KeywordNode* keyword, kwPosition at)
      : kwCodeComponent(keyword, at, Code::choiceCommandKey) {}
};

// BARCODE's bar code type: a token in the first place, else no value.
class kwBARCODE_Component : public kwTokenListComponent {
 public:
  using kwTokenListComponent::kwTokenListComponent;
  ND_Parm* findParameter(int exact) override;
};

// DFNCHR's definitions, each a character code followed by its dot
// pattern; the GUI's add button creates them, a store writes nothing.
class kwDFNCHR_Component : public kwParameterComponent {
 public:
  static constexpr const char* kFirstCode = "01";
  static constexpr const char* kEmptyPattern = "000000000000000000";
  kwDFNCHR_Component(KeywordNode* keyword, par_type kind, pngGui* gui = nullptr)
      : kwParameterComponent(keyword, kind), gui(gui) {}
  int store(pngGui*) override { return 0; }
  // The code and the pattern of the texts at the head of the keyword;
  // the texts return to their defaults. The code parameter.
  ND_Parm* createParameter() override;
  // A definition behind the one whose code parameter is `after` (first
  // for null), announced.
  ND_Parm* createDefinition(ND_Parm* after, const IString& code, const IString& pattern);
  void resetTexts();

 private:
  IString codeText = IString(kFirstCode), patternText = IString(kEmptyPattern);
  pngGui* gui;
};

// Writes nothing: keywords whose page only shows what they hold.
class kwInertParameterComponent : public kwParameterComponent {
 public:
  explicit kwInertParameterComponent(KeywordNode* keyword) : kwParameterComponent(keyword, static_cast<par_type>(0)) {}
  int store(pngGui*) override { return 0; }
  ND_Parm* createParameter() override { return nullptr; }
  int parameterKind() override { return 0; }
};

// Switching on creates a missing parameter only when createWhenMissing is
// set; no activeChanged follows.
class kwOptionalValueComponent : public kwStringComponent {
 public:
  using kwStringComponent::kwStringComponent;
  void setActive(int on, int keepParameter) override;
};
