// The prompter pages of CRTLIB, ADDLIBLE, CALL, DEBUGRUNJAVA, ADDPFM and
// CRTDUPOBJ: their controls, groups, and how a parameter string fills them.
#include "comm/hostquery/prompter/prompter.h"
#include "comm/hostquery/promptmessages.h"
#include "comm/hostquery/prompttexts.h"
#include "platform/classlib/iresourcelibrary.h"

// ---- shared by every page ---------------------------------------------------------

PromptPage::PromptPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                       unsigned long tabTextId, const IFont& font)
    : MrwPageNotebook(pageId, parent, notebook, tabTextId), font_(std::make_unique<IFont>(font)) {
  // Sets the font of the page itself; the copy in font_ is for finishControls, which the derived
  // constructors call later.
  setFont(font);
}

// Puts the controls first to last, both included, under one title. The numbers count from 0 in the
// order of the add calls, so the controls must be added before their group. The title comes from
// the message library or from the notebook's own texts.
void PromptPage::group(unsigned long titleId, int first, int last, bool fromMessages) {
  IString title;
  try {
    if (fromMessages)
      title = IResourceLibrary(kPromptMessageLibrary).loadString(titleId);
    else if (notebook()->mriDll())
      title = notebook()->mriDll()->loadString(titleId);
  } catch (const IException&) {
  }
  // Runs even when no title could be loaded: the group is then laid out with an empty title.
  groupLayout(title.c_str(), first, last);
}

void PromptPage::finishControls() {
  // Slots without a group give null and are skipped. This must come after the last group call, or
  // later group windows would miss the font.
  for (int slot = 0; slot < kMaxGroups; ++slot)
    if (IWindow* w = groupWindow(slot)) w->setFont(*font_);
}

// ---- records shared by several commands -----------------------------------------

namespace {

// The value lists end with a null pointer, which marks their length; a new value goes before it.
const char* const kTextValues[] = {"*CMDDFT", "*BLANK", "*USRDEF", nullptr};
const char* const kAutValues[] = {"*CMDDFT", "*LIBCRTAUT", "*ALL", "*CHANGE",
                                  "*EXCLUDE", "*USE", nullptr};
// Shared by the library halves of the FILE and PGM controls.
const char* const kLibraryValues[] = {"*CMDDFT", "*CURLIB", "*LIBL", nullptr};
// For boxes that offer no ready values and are just typed into.
const char* const kNone[] = {nullptr};
const char* const kCmdDftOnly[] = {"*CMDDFT", nullptr};

}  // namespace

// Serves both the CRTLIB and the ADDLIBLE page, so a change here shows in both.
const MRWENTRYFIELD_DESC kLibDesc = {6673, "LIB", prompttext::kName, 10, 0};
// Serves both the CRTLIB and the ADDPFM page. Their setPageParameters passes "*USRDEF", one of
// these values, together with the user's own text.
const MRWMULTILINEEDIT_DESC kTextDesc = {prompttext::kText, "TEXT", prompttext::kTextDescription, kTextValues, 60};
const MRWLABELCOMBOBOX_DESC kAutDesc = {7196, "AUT", prompttext::kCrtsrcpfAuthority, 10, kAutValues};
const MRWTWOLABELCOMBOBOX_DESC kFileDesc = {
    6973, "FILE", prompttext::kName, 10, kNone, prompttext::kLibrary, 10, kLibraryValues, 0};

// ---- CRTLIB -------------------------------------------------------------------------

namespace {
const char* const kCrtAutValues[] = {"*CMDDFT", "*SYSVAL", "*CHANGE", "*ALL", "*USE", "*EXCLUDE", nullptr};
const char* const kCrtObjAudValues[] = {"*CMDDFT", "*SYSVAL", "*NONE", "*USRPRF", "*CHANGE", "*ALL", nullptr};
// The two words must match those that CrtLibPage::setPageParameters gives to setYesNo.
const MRWLABEL3STATECHECKBOX_DESC kTypeDesc = {6674, "TYPE", prompttext::kProductionLibrary, "*PROD", "*TEST"};
const MRWNUMSPINCHECKBOX_DESC kAspDesc = {6675, "ASP", prompttext::kAuxiliaryStoragePool, 2, 1, 16, 0};
const MRWLABELCOMBOBOX_DESC kCrtAutDesc = {6676, "CRTAUT", prompttext::kCreateAuthority, 10, kCrtAutValues};
const MRWLABELCOMBOBOX_DESC kCrtObjAudDesc = {6677, "CRTOBJAUD", prompttext::kObjectAuditing, 10, kCrtObjAudValues};

}  // namespace

// Index 0 goes with the checked word and 1 with the unchecked one. The comparison is exact, so
// callers upper-case the word first: SHARE(*no) arrives as "*NO" and gives setValue(1, "*NO"). For
// another word the control keeps the state it has.
void setYesNo(PromptLabel3StateCheckBox* box, const IString& word, const char* checked,
              const char* unchecked) {
  if (word == checked)
    box->setValue(0, checked);
  else if (word == unchecked)
    box->setValue(1, unchecked);
}

// In a qualified value the library is the first word and the name the second, while the control
// takes the name first. MYLIB and FILE1 give setValue("FILE1", "MYLIB"); FILE1 alone leaves the
// library at the command's default.
void setQualified(PromptTwoLabelComboBox* box, const PromptParm& p) {
  if (p.valueWords() > 1)
    box->setValue(p.valueWord(2), p.valueWord(1));
  else
    box->setValue(p.valueWord(1), kCommandDefault);
}

// The order of the add calls is a contract: the numbers in group and in controlAt, used by
// setPageParameters, are places in that order. A control inserted in the middle shifts those
// behind it, and controlAt would then ask for the wrong type.
CrtLibPage::CrtLibPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                       unsigned long tabTextId, const IFont& font)
    : PromptPage(pageId, parent, notebook, tabTextId, font) {
  if (pageId == 6665) {
    add<PromptEntryField>(&kLibDesc);
    add<PromptLabel3StateCheckBox>(&kTypeDesc);
    add<PromptMultiLineEdit>(&kTextDesc);
    add<PromptLabelComboBox>(&kAutDesc);
    add<PromptNumSpinCheckBox>(&kAspDesc);
    add<PromptLabelComboBox>(&kCrtAutDesc);
    add<PromptLabelComboBox>(&kCrtObjAudDesc);
    group(promptmessage::kLibraryGroup, 0, 2, true);
    group(promptmessage::kAuthoritiesAndStorageGroup, 3, 6, true);
    finishControls();
  }
  // Runs for an unknown page id too; such a page is initialised without controls.
  initPageNotebook();
}

// Spreads a parameter string over the controls. The callback gets a position counting from 1 for a
// plain parameter and 0 for one given as KEYWORD(value), and returns true just for a keyword this
// page knows.
void CrtLibPage::setPageParameters(IString parms, unsigned long pageId) {
  if (pageId != 6665) return;
  // Shared by the positional and the keyword form, so both accept the same words.
  auto type = [this](const IString& word) {
    setYesNo(controlAt<PromptLabel3StateCheckBox>(1), word, "*PROD", "*TEST");
  };
  // For "TEST *prod", position 1 puts TEST in control 0, and position 2 is upper-cased to "*PROD"
  // and checks the box. Further plain parameters have no control here and are passed over; those
  // values need their keywords.
  distribute(parms, [&](const PromptParm& p, int position) {
    if (position == 1) controlAt<PromptEntryField>(0)->setValue(p.text);
    if (position == 2) type(IString(p.text).upperCase());
    // A plain parameter is finished here; the keyword is looked at just for position 0.
    if (position) return false;
    const IString& k = p.keyword;
    // Most of the keywords take the first word of their value. TEXT hands over the whole value,
    // since a description may contain blanks, and ASP is turned into a number for the spin
    // control.
    if (k == "LIB")
      controlAt<PromptEntryField>(0)->setValue(p.valueWord(1));
    else if (k == "TYPE")
      type(upperWord(p, 1));
    else if (k == "TEXT")
      controlAt<PromptMultiLineEdit>(2)->setValue("*USRDEF", p.value);
    else if (k == "AUT")
      controlAt<PromptLabelComboBox>(3)->setValue(p.valueWord(1));
    else if (k == "ASP")
      controlAt<PromptNumSpinCheckBox>(4)->setValue(0, leadingNumber(p.valueWord(1)));
    else if (k == "CRTAUT")
      controlAt<PromptLabelComboBox>(5)->setValue(p.valueWord(1));
    else if (k == "CRTOBJAUD")
      controlAt<PromptLabelComboBox>(6)->setValue(p.valueWord(1));
    else
      return false;
    return true;
  });
}

// ---- ADDLIBLE -----------------------------------------------------------------------

namespace {
// *AFTER, *BEFORE and *REPLACE refer to a library already in the list, which is what the control's
// second box is for.
const char* const kPositionValues[] = {"*CMDDFT", "*FIRST", "*LAST", "*AFTER", "*BEFORE", "*REPLACE", nullptr};
const MRWTWOLABELCOMBOBOX_DESC kPositionDesc = {6874, "POSITION",      prompttext::kAddliblePosition,
                                                8,    kPositionValues, prompttext::kAddlibleReferenceLibrary,
                                                10,   kNone,           0};
}  // namespace

AddLiblePage::AddLiblePage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                           unsigned long tabTextId, const IFont& font)
    : PromptPage(pageId, parent, notebook, tabTextId, font) {
  // Control 0 is the library and 1 the position, each in a group of its own.
  if (pageId == 6865) {
    add<PromptEntryField>(&kLibDesc);
    add<PromptTwoLabelComboBox>(&kPositionDesc);
    group(prompttext::kLibrary, 0, 0);
    group(prompttext::kAddlibleListPosition, 1, 1);
    finishControls();
  }
  initPageNotebook();
}

void AddLiblePage::setPageParameters(IString parms, unsigned long pageId) {
  if (pageId != 6865) return;
  // Unlike setQualified, this keeps the order of the words: "*after QGPL" gives setValue("*AFTER",
  // "QGPL"). Only the first word is upper-cased, since it must match the list. "*LAST" alone
  // leaves the reference library at the command's default.
  auto position = [this](const PromptParm& p) {
    controlAt<PromptTwoLabelComboBox>(1)->setValue(
        upperWord(p, 1), p.valueWords() > 1 ? p.valueWord(2) : IString(kCommandDefault));
  };
  // "MYLIB *FIRST" and "LIB(MYLIB) POSITION(*FIRST)" end in the same two controls.
  distribute(parms, [&](const PromptParm& p, int n) {
    if (n == 1) controlAt<PromptEntryField>(0)->setValue(p.text);
    if (n == 2) position(p);
    if (n) return false;
    if (p.keyword == "LIB")
      controlAt<PromptEntryField>(0)->setValue(p.valueWord(1));
    else if (p.keyword == "POSITION")
      position(p);
    else
      return false;
    return true;
  });
}

// ---- CALL and DEBUGRUNJAVA -----------------------------------------------------------

namespace {
const MRWTWOLABELCOMBOBOX_DESC kPgmDesc = {
    7474, "PGM", prompttext::kCallProgram, 10, kNone, prompttext::kLibrary, 10, kLibraryValues, 0};
// Used with "*LIST" in setPageParameters, where the second argument carries the entries
// themselves.
const MRWCOMBOLISTBOX_DESC kCallParmDesc = {7475, "PARM", prompttext::kCallParameters, 50, kCmdDftOnly, 1};
const MRWLABELCOMBOBOX_DESC kClassDesc = {7619, "CLASS", prompttext::kJavaClass, 256, kCmdDftOnly};
const MRWCOMBOLISTBOX_DESC kJavaParmDesc = {7620, "PARM", prompttext::kJavaParameters, 256, kCmdDftOnly, 1};
}  // namespace

CallPage::CallPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                   unsigned long tabTextId, const IFont& font)
    : PromptPage(pageId, parent, notebook, tabTextId, font) {
  // Control 0 is the program with its library, control 1 the list of its parameters; one group
  // frames both.
  if (pageId == 7465) {
    add<PromptTwoLabelComboBox>(&kPgmDesc);
    add<PromptComboListBox>(&kCallParmDesc);
    group(prompttext::kCallProgram, 0, 1);
    finishControls();
  }
  initPageNotebook();
}

void CallPage::setPageParameters(IString parms, unsigned long pageId) {
  if (pageId != 7465) return;
  // A plain second parameter fills the list with one word, while PARM(...) passes its whole value,
  // so several parameters need the keyword form. "MYPGM A B" sets the program and A, and then B,
  // at position 3, sets surplus_, which makes verify fail.
  distribute(parms, [&](const PromptParm& p, int n) {
    if (n == 1) setQualified(controlAt<PromptTwoLabelComboBox>(0), p);
    if (n == 2) controlAt<PromptComboListBox>(1)->setValue("*LIST", p.valueWord(1));
    if (n >= 3) surplus_ = 1;
    if (n) return false;
    if (p.keyword == "PGM")
      setQualified(controlAt<PromptTwoLabelComboBox>(0), p);
    else if (p.keyword == "PARM")
      controlAt<PromptComboListBox>(1)->setValue("*LIST", p.value);
    else
      return false;
    return true;
  });
}

// More positional parameters than the page can place: the command does not
// verify, so the user sees it.
int CallPage::verify() { return surplus_ ? 0 : MrwPageNotebook::verify(); }

// Built like CallPage, but control 0 is a single box, as a Java class has no library.
DebugRunJavaPage::DebugRunJavaPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                                   unsigned long tabTextId, const IFont& font)
    : PromptPage(pageId, parent, notebook, tabTextId, font) {
  if (pageId == 7565) {
    add<PromptLabelComboBox>(&kClassDesc);
    add<PromptComboListBox>(&kJavaParmDesc);
    group(prompttext::kJavaDebugTitle, 0, 1);
    finishControls();
  }
  initPageNotebook();
}

void DebugRunJavaPage::setPageParameters(IString parms, unsigned long pageId) {
  if (pageId != 7565) return;
  // The class name is not upper-cased here, because Java class names are case-sensitive. As on the
  // CALL page, a third plain parameter sets surplus_ and a list of several parameters has to come
  // as PARM(...).
  distribute(parms, [&](const PromptParm& p, int n) {
    if (n == 1) controlAt<PromptLabelComboBox>(0)->setValue(p.valueWord(1));
    if (n == 2) controlAt<PromptComboListBox>(1)->setValue("*LIST", p.valueWord(1));
    if (n >= 3) surplus_ = 1;
    if (n) return false;
    if (p.keyword == "CLASS")
      controlAt<PromptLabelComboBox>(0)->setValue(p.valueWord(1));
    else if (p.keyword == "PARM")
      controlAt<PromptComboListBox>(1)->setValue("*LIST", p.value);
    else
      return false;
    return true;
  });
}

// Returns 0, meaning incomplete, before the base class looks at the controls: they may all be
// valid although a parameter was left out.
int DebugRunJavaPage::verify() { return surplus_ ? 0 : MrwPageNotebook::verify(); }

// ---- ADDPFM -----------------------------------------------------------------------------

namespace {
// Also the value list of SRCTYPE, so a value added for the expiration date would be offered there
// as well.
const char* const kExpDateValues[] = {"*CMDDFT", "*NONE", nullptr};
const MRWENTRYFIELD_DESC kMbrDesc = {6974, "MBR", prompttext::kName, 10, 0};
const MRWLABEL3STATECHECKBOX_DESC kShareDesc = {6975, "SHARE", prompttext::kAddpfmShareOpenDataPath, "*YES", "*NO"};
const MRWLABELCOMBOBOX_DESC kExpDateDesc = {6976, "EXPDATE", prompttext::kAddpfmExpirationDate, 10, kExpDateValues};
const MRWLABELCOMBOBOX_DESC kSrcTypeDesc = {6977, "SRCTYPE", prompttext::kAddpfmSourceType, 10, kExpDateValues};
}  // namespace

// Control 0, the file, stands alone in the first group; controls 1 to 5 describe the member.
// setPageParameters relies on these numbers.
AddPfmPage::AddPfmPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                       unsigned long tabTextId, const IFont& font)
    : PromptPage(pageId, parent, notebook, tabTextId, font) {
  if (pageId == 6965) {
    add<PromptTwoLabelComboBox>(&kFileDesc);
    add<PromptEntryField>(&kMbrDesc);
    add<PromptLabel3StateCheckBox>(&kShareDesc);
    add<PromptLabelComboBox>(&kExpDateDesc);
    add<PromptLabelComboBox>(&kSrcTypeDesc);
    add<PromptMultiLineEdit>(&kTextDesc);
    group(prompttext::kAddpfmPhysicalFile, 0, 0);
    group(prompttext::kAddpfmMember, 1, 5);
    finishControls();
  }
  initPageNotebook();
}

void AddPfmPage::setPageParameters(IString parms, unsigned long pageId) {
  if (pageId != 6965) return;
  // Plain parameters reach just the file and the member. For "FILE1 MBR1" the file gets the
  // default library and control 1 gets MBR1; a third one is passed over, so SHARE, EXPDATE,
  // SRCTYPE and TEXT need their keywords.
  distribute(parms, [&](const PromptParm& p, int n) {
    if (n == 1) setQualified(controlAt<PromptTwoLabelComboBox>(0), p);
    if (n == 2) controlAt<PromptEntryField>(1)->setValue(p.valueWord(1));
    if (n) return false;
    const IString& k = p.keyword;
    // SHARE is upper-cased because setYesNo compares exactly. TEXT keeps its whole value, blanks
    // included.
    if (k == "FILE")
      setQualified(controlAt<PromptTwoLabelComboBox>(0), p);
    else if (k == "MBR")
      controlAt<PromptEntryField>(1)->setValue(p.valueWord(1));
    else if (k == "SHARE")
      setYesNo(controlAt<PromptLabel3StateCheckBox>(2), upperWord(p, 1), "*YES", "*NO");
    else if (k == "EXPDATE")
      controlAt<PromptLabelComboBox>(3)->setValue(p.valueWord(1));
    else if (k == "SRCTYPE")
      controlAt<PromptLabelComboBox>(4)->setValue(p.valueWord(1));
    else if (k == "TEXT")
      controlAt<PromptMultiLineEdit>(5)->setValue("*USRDEF", p.value);
    else
      return false;
    return true;
  });
}

// ---- CRTDUPOBJ ------------------------------------------------------------------------

namespace {
const char* const kObjValues[] = {"*CMDDFT", "*ALL", nullptr};
const char* const kFromLibValues[] = {"*CMDDFT", "*CURLIB", nullptr};
const char* const kToLibValues[] = {"*CMDDFT", "*FROMLIB", "*SAME", "*CURLIB", nullptr};
// setPageParameters upper-cases what the user typed for OBJTYPE, so the entries must stay in upper
// case to match it.
const char* const kObjTypeValues[] = {
    "*CMDDFT", "*ALL",    "*ALRTBL", "*AUTL",   "*BNDDIR", "*CHTFMT", "*CLD",    "*CLS",
    "*CMD",    "*CRQD",   "*CSI",    "*CSPMAP", "*CSPTBL", "*DTAARA", "*FCT",    "*FILE",
    "*FNTRSC", "*FNTTB",  "*FORMDF", "*FTR",    "*GSS",    "*JOBD",   "*JOBQ",   "*LOCALE",
    "*MENU",   "*MODULE", "*MSGF",   "*MSGQ",   "*M36CFG", "*NODGRP", "*NODL",   "*OUTQ",
    "*OVL",    "*PAGDFN", "*PAGSEG", "*PDG",    "*PGM",    "*PNLGRP", "*PRDAVL", "*PRDDFN",
    "*PRDLOD", "*PSFCFG", "*QMFORM", "*QMQRY",  "*QRYDFN", "*SBSD",   "*SCHIDX", "*SRVPGM",
    "*SSND",   "*TBL",    "*USRIDX", "*USRSPC", "*WSCST",  nullptr};
const MRWLABELCOMBOBOX_DESC kObjDesc = {7073, "OBJ", prompttext::kCrtdupobjObject, 10, kObjValues};
const MRWLABELCOMBOBOX_DESC kFromLibDesc = {7074, "FROMLIB", prompttext::kCrtdupobjLibrary, 10, kFromLibValues};
const MRWCOMBOLISTBOX_DESC kObjTypeDesc = {7075, "OBJTYPE", prompttext::kCrtdupobjObjectType, 7, kObjTypeValues, 1};
const MRWLABELCOMBOBOX_DESC kNewObjDesc = {7076, "NEWOBJ", prompttext::kCrtdupobjNewObject, 10, kCmdDftOnly};
const MRWLABELCOMBOBOX_DESC kToLibDesc = {7077, "TOLIB", prompttext::kCrtdupobjToLibrary, 10, kToLibValues};
const MRWLABEL3STATECHECKBOX_DESC kDataDesc = {7078, "DATA", prompttext::kCrtdupobjDuplicateData, "*YES", "*NO"};
}  // namespace

CrtDupObjPage::CrtDupObjPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                             unsigned long tabTextId, const IFont& font)
    : PromptPage(pageId, parent, notebook, tabTextId, font) {
  // Controls 0 to 2 say what is copied, 3 to 5 where it goes. Control 2 is a list and 5 a check
  // box, unlike the four name boxes, so setPageParameters has to treat these two apart.
  if (pageId == 7065) {
    add<PromptLabelComboBox>(&kObjDesc);
    add<PromptLabelComboBox>(&kFromLibDesc);
    add<PromptComboListBox>(&kObjTypeDesc);
    add<PromptLabelComboBox>(&kNewObjDesc);
    add<PromptLabelComboBox>(&kToLibDesc);
    add<PromptLabel3StateCheckBox>(&kDataDesc);
    group(prompttext::kCrtdupobjCopy, 0, 2);
    group(prompttext::kCrtdupobjCopyTo, 3, 5);
    finishControls();
  }
  initPageNotebook();
}

// The first five controls stand in the order of the positional parameters, so position n belongs
// to control n - 1. DATA, control 5, is reached by keyword alone.
void CrtDupObjPage::setPageParameters(IString parms, unsigned long pageId) {
  if (pageId != 7065) return;
  // The name controls by position (1, 2, 4, 5) and by keyword.
  static const char* const kNames[] = {"OBJ", "FROMLIB", "", "NEWOBJ", "TOLIB"};
  // For "OBJ1 LIB1 *file NEW1 LIB2" controls 0, 1, 3 and 4 get the names, and position 3 is
  // upper-cased to "*FILE" for the list in control 2. Positions above 5 are passed over.
  distribute(parms, [&](const PromptParm& p, int n) {
    if (n == 3) controlAt<PromptComboListBox>(2)->setValue("*LIST", IString(p.text).upperCase());
    else if (n >= 1 && n <= 5) controlAt<PromptLabelComboBox>(n - 1)->setValue(p.text);
    // Plain parameters stop here; the comparisons below are meant for keywords.
    if (n) return false;
    // Index 2 is left out, because that control is not a label combo box and its entry in kNames
    // is just a placeholder that keeps the other indexes in step.
    for (int i : {0, 1, 3, 4})
      if (p.keyword == kNames[i]) {
        // TOLIB(LIB2), for example, matches at index 4 and fills control 4; the return ends the
        // search at the first match.
        controlAt<PromptLabelComboBox>(i)->setValue(p.valueWord(1));
        return true;
      }
    if (p.keyword == "OBJTYPE")
      controlAt<PromptComboListBox>(2)->setValue("*LIST", IString(p.value).upperCase());
    else if (p.keyword == "DATA")
      setYesNo(controlAt<PromptLabel3StateCheckBox>(5), upperWord(p, 1), "*YES", "*NO");
    else
      return false;
    return true;
  });
}
