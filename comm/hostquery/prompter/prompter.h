// The graphical prompters of host commands: a notebook of controls, one per
// parameter, filled from the command's parameter string and giving back the
// command the user completed. Internal to hostquery; the entries are in
// hostquery.h.
#pragma once

#include <memory>

#include "comm/hostquery/promptkit.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class IFont;
class PromptNotebook;

// ---- parsing of a parameter string ------------------------------------------

// One parameter of a command string: KEYWORD(value) or a positional value.
struct PLAT_TEST_EXPORT PromptParm {
  explicit PromptParm(const IString& s);
  IString text;     // as given, trailing white space removed
  IString keyword;  // upper-cased; empty for a positional parameter
  IString value;    // "/" turned into a blank except behind EXPDATE
  // Word n (from 1) of the value, and the number of words.
  IString valueWord(unsigned n) const { return value.word(n); }
  unsigned valueWords() const { return value.numWords(); }
};

PLAT_TEST_EXPORT int countPromptParms(const IString& s);
// The n-th parameter (from 1); empty when there are fewer.
PLAT_TEST_EXPORT IString nthPromptParm(const IString& s, int n);
// 1 when the value holds no opening parenthesis outside double quotes.
PLAT_TEST_EXPORT int isSimpleValue(const PromptParm& p);
// An optional sign and the leading digits of a word as a number; 0 when it
// starts with neither.
int leadingNumber(const IString& word);
// The notebook's size for a dialog font: 33 by 29 characters, at most
// 512 by 450 pixels.
PLAT_TEST_EXPORT ISize promptNotebookSize(const IFont& font);

// Puts the focus on the control's field (when it lacks it) and shows the
// required-value message over the owner. 1.
int showPromptError(IWindow* owner, UIparm* control, int field);

// ---- notebooks ----------------------------------------------------------------

// The panel id every notebook gets, and the command of the extra push button.
constexpr unsigned long kPromptPanelId = 19001;
constexpr unsigned long kPromptOnHostCommand = 105;
// The flags of the host prompt: prompting without the graphical prompter,
// through the focus-switching send, not logged, and the host's bits.
constexpr uint32_t kPromptOnHostFlags = 0xD0003900;

class PromptHostHandler : public ICommandHandler {
public:
  explicit PromptHostHandler(PromptNotebook& notebook) : notebook_(notebook) {}
  bool command(ICommandEvent& event) override;

private:
  PromptNotebook& notebook_;
};

class PLAT_TEST_EXPORT PromptNotebook : public MrwNotebook {
public:
  PromptNotebook(unsigned long notebookId, IWindow* parent, const char* title, const char* command,
                 IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
                 const IFont& font, const IString& server);
  ~PromptNotebook() override;
  // The last step of every command notebook's constructor.
  void finishNotebook();
  // Sends the bare command to the host, which prompts it in the emulator.
  void promptOnHost();
  const IFont& dialogFont() const { return *font_; }
  const IString& serverName() const { return server_; }

private:
  std::unique_ptr<IFont> font_;
  std::unique_ptr<PromptHostHandler> handler_;
  IString server_;
};

// One notebook per command; each creates its pages in order and ends with
// finishNotebook().
class CrtLibNotebook : public PromptNotebook {
public:
  CrtLibNotebook(unsigned long id, IWindow* parent, const char* title, const char* command,
                 IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
                 const IFont& font, const IString& server);
};
class CrtDupObjNotebook : public PromptNotebook {
public:
  CrtDupObjNotebook(unsigned long id, IWindow* parent, const char* title, const char* command,
                    IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
                    const IFont& font, const IString& server);
};
class AddPfmNotebook : public PromptNotebook {
public:
  AddPfmNotebook(unsigned long id, IWindow* parent, const char* title, const char* command,
                 IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
                 const IFont& font, const IString& server);
};
class CrtSrcPfNotebook : public PromptNotebook {
public:
  CrtSrcPfNotebook(unsigned long id, IWindow* parent, const char* title, const char* command,
                   IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
                   const IFont& font, const IString& server);
};
class AddLibleNotebook : public PromptNotebook {
public:
  AddLibleNotebook(unsigned long id, IWindow* parent, const char* title, const char* command,
                   IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
                   const IFont& font, const IString& server);
};
class CallNotebook : public PromptNotebook {
public:
  CallNotebook(unsigned long id, IWindow* parent, const char* title, const char* command,
               IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
               const IFont& font, const IString& server);
};
class CpyLibNotebook : public PromptNotebook {
public:
  CpyLibNotebook(unsigned long id, IWindow* parent, const char* title, const char* command,
                 IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
                 const IFont& font, const IString& server);
};
class CpySrcfNotebook : public PromptNotebook {
public:
  CpySrcfNotebook(unsigned long id, IWindow* parent, const char* title, const char* command,
                  IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
                  const IFont& font, const IString& server);
};
class DebugRunJavaNotebook : public PromptNotebook {
public:
  DebugRunJavaNotebook(unsigned long id, IWindow* parent, const char* title, const char* command,
                       IResourceLibrary* texts, const ISize& size, unsigned long panelId, const char* text,
                       const IFont& font, const IString& server);
};

// ---- pages --------------------------------------------------------------------

// What every prompter page shares: the dialog font, its controls by index
// and the distribution of a parameter string.
class PromptPage : public MrwPageNotebook {
public:
  PromptPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
             const IFont& font);
  PromptNotebook* promptNotebook() const { return static_cast<PromptNotebook*>(notebook()); }
  UIparm* at(int index) const { return controls_[index]; }
  template <class Control>
  Control* controlAt(int index) const {
    return static_cast<Control*>(controls_[index]);
  }

protected:
  template <class Control, class Desc>
  Control* add(const Desc* desc) {
    auto* c = new Control(desc, this, notebook(), *font_);
    control(next_++) = c;
    c->show();
    return c;
  }
  // A group title from the notebook's texts (or from the message library).
  void group(unsigned long titleId, int first, int last, bool fromMessages = false);
  void finishControls();
  // The common scheme: apply(p, position) gets each keyword parameter
  // (position 0) and each simple positional parameter before the page's
  // first keyword parameter; it answers whether the keyword is the page's.
  template <class Apply>
  void distribute(const IString& parms, Apply apply);

  std::unique_ptr<IFont> font_;
  int next_ = 0;
};

class CrtLibPage : public PromptPage {
public:
  CrtLibPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
             const IFont& font);
  void setPageParameters(IString parms, unsigned long pageId) override;
};

class CrtDupObjPage : public PromptPage {
public:
  CrtDupObjPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
                const IFont& font);
  void setPageParameters(IString parms, unsigned long pageId) override;
};

class AddPfmPage : public PromptPage {
public:
  AddPfmPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
             const IFont& font);
  void setPageParameters(IString parms, unsigned long pageId) override;
};

class AddLiblePage : public PromptPage {
public:
  AddLiblePage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
               const IFont& font);
  void setPageParameters(IString parms, unsigned long pageId) override;
};

class CallPage : public PromptPage {
public:
  CallPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
           const IFont& font);
  void setPageParameters(IString parms, unsigned long pageId) override;
  // 0 while positional parameters were given beyond those the page places.
  int verify() override;
  int surplus() const { return surplus_; }

private:
  int surplus_ = 0;
};

class DebugRunJavaPage : public PromptPage {
public:
  DebugRunJavaPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
                   const IFont& font);
  void setPageParameters(IString parms, unsigned long pageId) override;
  // 0 while positional parameters were given beyond those the page places.
  int verify() override;
  int surplus() const { return surplus_; }

private:
  int surplus_ = 0;
};

class CrtSrcPfPage : public PromptPage {
public:
  CrtSrcPfPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
               const IFont& font);
  void setPageParameters(IString parms, unsigned long pageId) override;
};

class CpyLibPage : public PromptPage {
public:
  CpyLibPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
             const IFont& font);
  void setPageParameters(IString parms, unsigned long pageId) override;
  void buildControls(const IFont& font);
};

class CpySrcfPage : public PromptPage {
public:
  CpySrcfPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook, unsigned long tabTextId,
              const IFont& font);
  void setPageParameters(IString parms, unsigned long pageId) override;
  void buildFilesPage(const IFont& font);
  void buildOptionsPage(const IFont& font);
};

template <class Apply>
void PromptPage::distribute(const IString& parms, Apply apply) {
  IString s = parms;
  s.stripTrailing();
  const int count = countPromptParms(s);
  bool keywordSeen = false;
  for (int n = 1; n <= count; ++n) {
    const PromptParm p(nthPromptParm(s, n));
    if (p.keyword.empty()) {
      if (!keywordSeen && isSimpleValue(p)) apply(p, n);
    } else if (apply(p, 0)) {
      keywordSeen = true;
    }
  }
}

// Word n of the parameter's value, upper-cased.
inline IString upperWord(const PromptParm& p, unsigned n) { return IString(p.valueWord(n)).upperCase(); }
// The message library of the CRTLIB group titles.
constexpr const char* kPromptMessageLibrary = "linkmessages";

// Records that several commands share.
extern const MRWENTRYFIELD_DESC kLibDesc;
extern const MRWMULTILINEEDIT_DESC kTextDesc;
extern const MRWLABELCOMBOBOX_DESC kAutDesc;
extern const MRWTWOLABELCOMBOBOX_DESC kFileDesc;

// ---- controls -------------------------------------------------------------------

// Parameter ids that some controls treat in their own way.
namespace promptid {
constexpr uint32_t kCrtLibLib = 6673, kAddLiblePosition = 6874, kAddPfmFile = 6973,
                   kAddPfmMbr = 6974, kCrtDupObjObj = 7073, kCrtDupObjFromLib = 7074,
                   kCpySrcfFromFile = 7273, kCpySrcfToFile = 7274, kCpySrcfFromMbr = 7275,
                   kCpyLibFromLib = 7373, kCpyLibToLib = 7374, kCallPgm = 7474, kCallParm = 7475,
                   kDebugClass = 7619, kDebugParm = 7620;
}

// Records of this library's own two parameter kinds.
struct OptionsParmDesc {
  uint32_t id;
  const char* keyword;
  uint32_t labelTextId;
  const char* checkedValue;
  const char* clearedValue;
  uint32_t optionCount;
  const char* optionValues[6];
};

struct SizeParmDesc {
  uint32_t id;
  const char* keyword;
  uint32_t labelTextId;
  MrwValueList specialValues;
  uint32_t recordsWidth;
  int64_t recordsFirst;
  int64_t recordsMax;
  uint32_t incrementTextId;
  uint32_t incrementWidth;
  int incrementMin;
  long double incrementMax;
  uint32_t countTextId;
  uint32_t countWidth;
  int countMin;
  long double countMax;
};

class PromptTextHandler;

class PromptEntryField : public MrwEntryField {
public:
  PromptEntryField(const MRWENTRYFIELD_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook,
                   const IFont& font);
  ~PromptEntryField() override;
  void setValue(const IString& value);
  void setDefault() override;
  int verifyValue() override;
  int valueGiven = 0;

private:
  std::unique_ptr<PromptTextHandler> text_;
};

class PLAT_TEST_EXPORT PromptLabel3StateCheckBox : public MrwLabel3StateCheckBox {
public:
  PromptLabel3StateCheckBox(const MRWLABEL3STATECHECKBOX_DESC* desc, MrwPageNotebook* page,
                            MrwNotebook* notebook, const IFont& font);
  void setValue(int state, const IString& text);
  void setDefault() override;
  int valueGiven = 0;
};

class PromptMultiLineEdit : public MrwMultiLineEdit {
public:
  PromptMultiLineEdit(const MRWMULTILINEEDIT_DESC* desc, MrwPageNotebook* page,
                      MrwNotebook* notebook, const IFont& font);
  void setValue(const IString& special, const IString& text);
  void setDefault() override;
  int valueGiven = 0;
};

class PromptLabelComboBox : public MrwLabelComboBox {
public:
  PromptLabelComboBox(const MRWLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page,
                      MrwNotebook* notebook, const IFont& font);
  ~PromptLabelComboBox() override;
  virtual void setValue(const IString& value);
  void setDefault() override;
  int isDefault() override;
  int verifyValue() override;
  int valueGiven = 0;

private:
  std::unique_ptr<PromptTextHandler> text_;
};

class PromptChoiceComboBox : public PromptLabelComboBox {
public:
  PromptChoiceComboBox(const MRWLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page,
                       MrwNotebook* notebook, const IFont& font);
  void setValue(const IString& value) override;
  void setDefault() override;
  int isDefault() override;
  int verifyValue() override;
  int choiceGiven = 0;
};

class PromptComboListBox : public MrwComboListBox {
public:
  PromptComboListBox(const MRWCOMBOLISTBOX_DESC* desc, MrwPageNotebook* page,
                     MrwNotebook* notebook, const IFont& font);
  void setValue(const IString& text, const IString& list);
  void setDefault() override;
  void addValue() override;
  void processUIparm() override;
  int valueGiven = 0;
};

class PromptTwoLabelComboBox : public MrwTwoLabelComboBox {
public:
  PromptTwoLabelComboBox(const MRWTWOLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page,
                         MrwNotebook* notebook, const IFont& font);
  ~PromptTwoLabelComboBox() override;
  void setValue(const IString& name, const IString& library);
  void setDefault() override;
  int isDefault() override;
  int verifyValue() override;
  IString parmValue() override;
  int valueGiven = 0;

private:
  std::unique_ptr<PromptTextHandler> text_[2];
};

// Page helpers: "*YES"/"*NO" and their like set a three-state box by the
// word; a qualified name (library and name as two words, or the name alone)
// sets a two-label combination box.
void setYesNo(PromptLabel3StateCheckBox* box, const IString& word, const char* checked, const char* unchecked);
void setQualified(PromptTwoLabelComboBox* box, const PromptParm& p);

class PromptTwoEntryField : public MrwTwoEntryField {
public:
  PromptTwoEntryField(const MRWTWOENTRYFIELD_DESC* desc, MrwPageNotebook* page,
                      MrwNotebook* notebook, const IFont& font);
  void setValue(const IString& first, const IString& second);
  void setDefault() override;
  IString parmValue() override;
  int valueGiven = 0;
};

class PLAT_TEST_EXPORT PromptNumSpinCheckBox : public MrwNumSpinCheckBox {
public:
  PromptNumSpinCheckBox(const MRWNUMSPINCHECKBOX_DESC* desc, MrwPageNotebook* page,
                        MrwNotebook* notebook, const IFont& font);
  void setValue(int useDefault, int number);
  void setDefault() override;
  int valueGiven = 0;
};

class PromptNumTextSpinButtons : public MrwNumTextSpinButtons {
public:
  PromptNumTextSpinButtons(const MRWNUMTEXTSPINBUTTONS_DESC* desc, MrwPageNotebook* page,
                           MrwNotebook* notebook, const IFont& font);
  void setValue(const IString& special, int number, int useSpecial, int useNumber);
  void setDefault() override;
  int valueGiven = 0;
};

class IStaticText;
class ICheckBox;
class IComboBox;
class IEntryField;
class IRadioButton;
class ISpinButton;
class OptionValueHandler;

// A list of options (SRCOPT): the default box, and option boxes that count
// while the default box is unchecked.
class PromptOptionsParm : public UIparm {
public:
  PromptOptionsParm(const OptionsParmDesc* desc, MrwPageNotebook* page, MrwNotebook* notebook,
                    const IFont& font);
  ~PromptOptionsParm() override;
  // state 0 checked, 1 unchecked (the options decide), 2 the command default.
  void setValue(int state, const IString& text, const int* optionFlags);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  void setOptions() override;
  IString saveOptions() override;
  void disableUip() override;
  void enableUip() override;
  Mrw3StateBox& defaultBox() const { return *defaultBox_; }
  ICheckBox& optionBox(int i) const { return *options_[size_t(i)]; }
  int optionCount() const { return int(options_.size()); }
  int valueGiven = 0;

private:
  friend class OptionDefaultHandler;
  void defaultClicked();
  const OptionsParmDesc* desc_;
  IStaticText* label_;
  Mrw3StateBox* defaultBox_;
  std::vector<ICheckBox*> options_;
  std::vector<std::unique_ptr<OptionValueHandler>> handlers_;
  IString saved_;
};

class SizeParmHandler;

// A size (SIZE): a special value, or a number of records with an optional
// increment and number of increments.
class PromptSizeParm : public UIparm {
public:
  PromptSizeParm(const SizeParmDesc* desc, MrwPageNotebook* page, MrwNotebook* notebook,
                 const IFont& font);
  ~PromptSizeParm() override;
  void setValue(int useSpecial, const IString& special, int useRecords, int records,
                int useIncrement, int increment, int useCount, int count);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  using UIparm::setOptions;
  void disableUip() override;
  void enableUip() override;
  int valueGiven = 0;

  IRadioButton* specialButton;
  IRadioButton* numberButton;
  IComboBox* specialBox;
  IEntryField* records;
  ICheckBox* incrementBox;
  ICheckBox* countBox;
  ISpinButton* incrementSpin;
  ISpinButton* countSpin;

private:
  std::vector<std::unique_ptr<IWindow>> owned_;
  std::unique_ptr<SizeParmHandler> handler_;
};
