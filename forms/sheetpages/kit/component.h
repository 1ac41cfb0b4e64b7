// Parameter components: they write the value of their GUIs into a keyword
// and load the keyword's value back into them.
#pragma once

#include <functional>
#include <vector>

#include "forms/formmodel/changeids.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/isa.h"

class kwParameterGui;
class pngGui;

// Moves the keyword's first parameter right behind `after` (a parameter
// of the same chain); nothing when either is missing or they are one.
void kwMoveFirstParameterBehind(ND_Keyword* keyword, ND_Parm* after);

// Sent by the notebook to show every value again; never announced by a
// component.
constexpr MNotifier::ChangeId kShowEveryValue = 1025;

class pngComponent : public _isa_Root_ {
  KW_ISA_ROOT(pngComponent)
 public:
  explicit pngComponent(KeywordNode* keyword) : keyword(keyword) {}
  pngComponent(const pngComponent&) = delete;
  pngComponent& operator=(const pngComponent&) = delete;
  ~pngComponent() override;

  void add(pngGui* gui);
  // The same, and the GUI reports its changes to this component.
  void addWithOwner(pngGui* gui);
  int validate(pngGui* gui, int heavy);
  void commitGui(int reason, pngGui* gui);
  const std::vector<pngGui*>& guis() const { return guis_; }
  int isNotifying() const { return notifying; }
  int isActive() const { return active; }
  KeywordNode* keywordNode() const { return keyword; }
  void setKeyword(KeywordNode* k) { keyword = k; }
  // 1 when gui is one of this component's GUIs.
  virtual int handlesGui(pngGui* gui);

  virtual void place();
  virtual int store(pngGui* gui) = 0;
  virtual void load(pngGui* gui) = 0;
  virtual void notifyChange(int toParent);
  virtual MNotifier::ChangeId changeId() = 0;
  virtual void setActive(int on, int keepParameter) = 0;
  virtual void activeChanged(int on, int keepParameter) {}
  virtual int parameterKind() { return 0; }
  // Told after a value the user gave was written and announced (for a page
  // that follows a keyword its owner is not told about).
  std::function<void()> written;

 protected:
  KeywordNode* keyword;
  std::vector<pngGui*> guis_;
  int notifying = 0;
  int loading = 0;
  int committing = 0;
  int active = 1;
};

// A component bound to the parameter at a place (from 1). A type of its own:
// par_type is a byte too, and a bare number would pick the kind form.
struct kwPosition {
  unsigned char n;
};

class kwParameterComponent : public pngComponent {
  KW_ISA(kwParameterComponent, pngComponent)
 public:
  kwParameterComponent(KeywordNode* keyword, par_type kind) : pngComponent(keyword), kind(kind) {}
  kwParameterComponent(KeywordNode* keyword, kwPosition at) : pngComponent(keyword), position(at.n) {}
  // The parameter of the kind at the place: one of another kind there is
  // not this component's.
  kwParameterComponent(KeywordNode* keyword, par_type kind, kwPosition at)
      : pngComponent(keyword), kind(kind), position(at.n) {}

  void load(pngGui* gui) override;
  MNotifier::ChangeId changeId() override { return changeid::kKeywordChanged; }
  void setActive(int on, int keepParameter) override;
  int parameterKind() override { return kind; }
  virtual ND_Parm* createParameter() = 0;
  ND_Parm* createAndNotify(int);
  virtual ND_Parm* findParameter(int exact);
  virtual ND_Parm* findOrCreateParameter();
  // The parameter in the keyword of the same id that the keyword's owner
  // holds, found as findParameter finds it; never created.
  virtual ND_Parm* findParameterIn(int);
  // Gives the parameter the text when it has another (1); announced when
  // asked.
  int replaceParameterText(ND_Parm* parameter, const char* text, int announce);
  // The same for the keyword's parameter of the place (from 1).
  int replaceParameterTextAt(unsigned short number, const char* text, int announce);
  // The parameter gets the first text and the one behind it the second,
  // each when it has another; announced once when asked.
  int replaceParameterTexts(ND_Parm* parameter, const char* first, const char* second, int announce);
  int subKind = 0;
  int createWhenMissing = 0;

 protected:
  // The parameter of this component in the keyword given.
  ND_Parm* parameterOf(KeywordNode& keyword, int exact);
  void positionParameter(ND_Parm* created);
  int kind = 0;
  unsigned char position = 0;
};

// The base of the components that write one value: each says how it
// stores and what parameter it makes.
class kwAbstractValueComponent : public kwParameterComponent {
 public:
  using kwParameterComponent::kwParameterComponent;
  int store(pngGui* gui) override = 0;
  ND_Parm* createParameter() override = 0;
};

// A component with one GUI whose value it writes.
class kwValueComponent : public kwAbstractValueComponent {
 public:
  using kwAbstractValueComponent::kwAbstractValueComponent;
  void setGui(kwParameterGui* g);
  int parameterKind() override;
  ND_Parm* createParameter() override;

 protected:
  // The GUI's value and the component's parameter (findParameter(1)); false
  // when the keyword is not bound or either is missing.
  bool valueAndParameter(ND_Parm*& value, ND_Parm*& parameter);
  kwParameterGui* gui = nullptr;
};

// Two GUIs over the first two parameters of one kind, or over the
// parameter at a place and the one behind it: the first GUI shows and
// writes the first of them, the second GUI the next one. The two
// auxiliary objects are the caller's (where the GUIs' values come from) and
// are not owned.
class kwPairComponent : public kwParameterComponent {
 public:
  kwPairComponent(KeywordNode* keyword, par_type kind, void* firstAux = nullptr, void* secondAux = nullptr)
      : kwParameterComponent(keyword, kind), firstAux(firstAux), secondAux(secondAux) {}
  kwPairComponent(KeywordNode* keyword, kwPosition at) : kwParameterComponent(keyword, at), firstAux(), secondAux() {}
  // Adds the GUI and keeps it as the first (slot 0) or the second (1).
  void addGuiAt(int slot, kwParameterGui* gui);
  void load(pngGui* gui) override;
  int store(pngGui* gui) override;
  // A pair writes the values the keyword has; it makes none.
  ND_Parm* createParameter() override { return nullptr; }
  kwParameterGui* first() const { return guis[0]; }
  kwParameterGui* second() const { return guis[1]; }
  void* firstAux;
  void* secondAux;

 private:
  // The parameter of the GUI's slot (0 or 1), or null.
  ND_Parm* parameterOf(const pngGui* gui);
  kwParameterGui* guis[2] = {nullptr, nullptr};
};

// Writes the GUI's text into the parameter.
class kwStringComponent : public kwValueComponent {
 public:
  using kwValueComponent::kwValueComponent;
  int store(pngGui* gui) override;
};

// Writes the GUI's 16-bit number into the parameter.
class kwNumberComponent : public kwValueComponent {
 public:
  using kwValueComponent::kwValueComponent;
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
};

// The parameter is one of a list of tokens; the GUI shows and chooses it.
class kwTokenListComponent : public kwValueComponent {
 public:
  kwTokenListComponent(KeywordNode* keyword, std::vector<tokens> accepted)
      : kwValueComponent(keyword, static_cast<par_type>(PAR_SPECIAL_VALUE)), tokenList(std::move(accepted)) {}
  // One more token the component writes, behind those it has.
  void addToken(tokens token) { tokenList.push_back(token); }
  ND_Parm* findParameter(int exact) override;
  ND_Parm* findOrCreateParameter() override;
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;

 private:
  std::vector<tokens> tokenList;
};

// A token that is there or not: switching the component on creates it,
// off deletes it; a store never writes.
class kwKeywordTokenComponent : public kwValueComponent {
 public:
  // The token's GUI (a kwTokenValueGui) is made here and kept as the
  // component's GUI; the token created is the one it stands for.
  kwKeywordTokenComponent(KeywordNode* keyword, tokens token);
  int store(pngGui*) override { return 0; }
  ND_Parm* createParameter() override;
};
