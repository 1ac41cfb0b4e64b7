/*
 * Turns generic text, spin, check box and qualified name pages into pages for single keywords.
 * Each constructor hands ranges, tokens or message ids to its base class and then, in its body,
 * sets inherited fields such as label ids, parameter kinds, text limit, quoting and help panel.
 * Those values are therefore not in place while the base constructor runs and can only be used
 * afterwards. Behaviour of its own is confined to the default value pages, which take their limit
 * from the field that holds the keyword, and to the ALIAS and ALTNAME pages, which supply their
 * own entry fields, name checks and lists of names to compare with.
 */
#include "forms/sheetpages/kwpages/textpages.h"

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/validatekit.h"

namespace {

// Shared by the response indicator pages and the message text pages, so a change here relabels
// both families.
constexpr unsigned long kIndicatorLabel = 11399, kTextLabel = 10351;
// Response indicators 01-99, two digits; their texts up to 50 characters.
constexpr int kIndicatorDigits = 2, kLowestIndicator = 1, kHighestIndicator = 99;
constexpr unsigned short kIndicatorTextLimit = 50;
// Each length is used twice, as the limit of the entry field and as the textLimit of its page; the
// shared constant keeps the two equal.
constexpr unsigned short kAliasLength = 30, kAltnameLength = 8;

}  // namespace

// ---- response indicators ----------------------------------------------------------

ResponseIndicatorKeywordPage::ResponseIndicatorKeywordPage(IWindow* parent, KeywordNode* keyword,
                                                           int parametersRequired, int textRequired,
                                                           unsigned long help)
    : SpinTextKeywordPage(parent, keyword, kIndicatorDigits, kLowestIndicator, kHighestIndicator, 1) {
  // The spin members describe the indicator number, while labelId and parmType describe the text
  // beside it.
  spinLabelId = kIndicatorLabel;
  spinParmType = parameterKind(23);
  labelId = kTextLabel;
  parmType = parameterKind(6);
  textLimit = kIndicatorTextLimit;
  quoted = 1;
  // The constructor's parameter hides the member of the same name, so this-> is needed; without it
  // the parameter would be assigned to itself. textRequired has a different name from its member,
  // parmRequired, and needs no such help.
  this->parametersRequired = parametersRequired;
  parmRequired = textRequired;
  // A help id of 0 means none: setHelpId is skipped and whatever the base class set up stays. CACF
  // relies on this.
  if (help) setHelpId(help);
}

// The two zeros are parametersRequired and textRequired, in that order; both are int, so swapping
// them on a page such as CHANGE, which passes 1 and 0, would still compile.
PAGEUP_KeywordPage::PAGEUP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 0, 0, 28147) {}
PAGEDOWN_KeywordPage::PAGEDOWN_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 0, 0, 28147) {}
HLPRTN_KeywordPage::HLPRTN_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 0, 0, 28140) {}
HELP_KeywordPage::HELP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 0, 0, 28139) {}
DUP_KeywordPage::DUP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 0, 0, 28137) {}
CLEAR_KeywordPage::CLEAR_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 0, 0, 28132) {}
HOME_KeywordPage::HOME_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 0, 0, 28144) {}
CACF_KeywordPage::CACF_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 0, 0, 0) {}
CHANGE_KeywordPage::CHANGE_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 1, 0, 28130) {}
BLANKS_KeywordPage::BLANKS_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 1, 0, 28128) {}
INDTXT_KeywordPage::INDTXT_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ResponseIndicatorKeywordPage(parent, keyword, 1, 1, 28145) {}

// ---- one number, one text ----------------------------------------------------------

MSGLOC_KeywordPage::MSGLOC_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : SpinKeywordPage(parent, keyword, 2, 1, 28, 1) {
  // This page has a number and no text, so labelId and parmType describe the number here, unlike
  // on the indicator pages, where the spin members do that.
  labelId = 10658;
  parmType = parameterKind(12);
  setHelpId(28146);
}

HLPTITLE_KeywordPage::HLPTITLE_KeywordPage(IWindow* parent, KeywordNode* keyword) : TextKeywordPage(parent, keyword) {
  labelId = 10715;
  parmType = parameterKind(6);
  textLimit = 55;
  quoted = 1;
  setHelpId(28143);
}

MessageTextKeywordPage::MessageTextKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long help)
    : TextNumberKeywordPage(parent, keyword, kIndicatorDigits, kLowestIndicator, kHighestIndicator, 1) {
  // Same labels, kinds and limit as a response indicator page, but on a base where the text leads
  // and the number follows. The two requirement flags are not touched here, so the base class
  // decides them.
  labelId = kTextLabel;
  parmType = parameterKind(6);
  textLimit = kIndicatorTextLimit;
  quoted = 1;
  spinLabelId = kIndicatorLabel;
  spinParmType = parameterKind(23);
  setHelpId(help);
}

ERRMSG_KeywordPage::ERRMSG_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : MessageTextKeywordPage(parent, keyword, 28138) {}

// ---- default values -----------------------------------------------------------------

FieldDefaultValueKeywordPage::FieldDefaultValueKeywordPage(IWindow* parent, KeywordNode* keyword,
                                                           unsigned long fallback, unsigned long entryLimit,
                                                           unsigned long help)
    : DefaultValueKeywordPage(parent, keyword), entryLimit(entryLimit) {
  labelId = 10673;
  parmType = parameterKind(6);
  quoted = 1;
  setHelpId(help);
  // The value is as long as its field; without one, the fallback.
  unsigned long limit = 0;
  // The limit stays 0 when there is no keyword, when it has no parent, or when the parent is not a
  // field, for example a record. The node type has to be tested before the cast, because only an
  // NT_FIELD node may be read as an ND_Field.
  if (anynode* holder = keyword ? keyword->parentNode() : nullptr)
    if (holder->nodeType == NT_FIELD) limit = FieldNode(reinterpret_cast<ND_Field*>(holder)).length();
  // A field length of 0 also ends in the fallback. On a DFTVAL page a field of length 8 gives 8,
  // and a keyword without a field gives 5000. This is worked out once, at construction.
  textLimit = static_cast<unsigned short>(limit ? limit : fallback);
}

// The base class prepares the page first, so the limit set here is the last one applied. For a DFT
// on a field of length 10, textLimit is 10 while the edit accepts 3563 characters. A text control
// that is null or not a multi-line edit is left as it is.
void FieldDefaultValueKeywordPage::preparePage() {
  DefaultValueKeywordPage::preparePage();
  if (auto* edit = dynamic_cast<IMultiLineEdit*>(textControl())) edit->setLimit(entryLimit);
}

// Without a field, a DFT is as long as the screen the file shows first.
DFT_KeywordPage::DFT_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : FieldDefaultValueKeywordPage(parent, keyword, FileNode().primaryDisplaySize() == 0 ? 1919 : 3563, 3563,
                                   28134) {}

// Fallback and entry limit are equal, so without a field typing stops exactly at textLimit.
DFTVAL_KeywordPage::DFTVAL_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : FieldDefaultValueKeywordPage(parent, keyword, 5000, 5000, 28135) {}

// ---- check boxes ----------------------------------------------------------------------

CHGINPDFT_KeywordPage::CHGINPDFT_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TokenBoxesKeywordPage(parent, keyword,
                            {{10419, "BL"},
                             {10339, "CS"},
                             {10340, "HI"},
                             {10343, "RI"},
                             {10344, "UL"},
                             {10420, "FE"},
                             {10421, "LC"},
                             {10422, "ME"},
                             {10929, "MF"}},
                            0, 2) {
  // Each pair above ties the resource id of a label to the token its box stands for, so the two
  // must be moved together.
  setHelpId(28131);
}

// ---- qualified names ------------------------------------------------------------------

HLPSCHIDX_KeywordPage::HLPSCHIDX_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : QualifiedNameKeywordPage(parent, keyword, parameterKind(31), 0) {
  labelId = 10701;
  secondLabelId = 10702;
  setHelpId(28141);
}

// Without a font the page writes "?" for the user to replace (the resource
// texts have no default font name).
CDEFNT_KeywordPage::CDEFNT_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : QualifiedNameKeywordPage(parent, keyword, parameterKind(33), 0) {
  labelId = 10701;
  secondLabelId = 10700;
  setHelpId(28129);
}

// ---- ALIAS and ALTNAME ---------------------------------------------------------------

AliasEntryField::AliasEntryField(unsigned long id, IWindow* parent)
    : CharFilterEntryField(id, parent, parent, kAliasLength) {}

// The characters of a name, and "_" anywhere but first.
int AliasEntryField::acceptsCharacter(char character, long position) {
  return charValidation::valid_Name_chars(character, position);
}

AltnameEntryField::AltnameEntryField(unsigned long id, IWindow* parent)
    : CharFilterEntryField(id, parent, parent, kAltnameLength) {}

// Same character rule as for ALIAS. It sees one character and its position; the finished name is
// judged separately by isWellFormed, which differs between the two pages.
int AltnameEntryField::acceptsCharacter(char character, long position) {
  return charValidation::valid_Name_chars(character, position);
}

// The message ids go in the order malformed, then taken.
ALIAS_KeywordPage::ALIAS_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : AliasKeywordPage(parent, keyword, kwpagemsg::kAliasMalformed, kwpagemsg::kAliasTaken) {
  labelId = 10672;
  parmType = parameterKind(3);
  textLimit = kAliasLength;
  emptyMessageId = 24017;
  setHelpId(28074);
}

// A call from a base constructor would not reach this override, so the entry has to be created
// after construction.
IWindow* ALIAS_KeywordPage::createTextControl() { return own(new AliasEntryField(kwWidget::nextWindowId(), this)); }

// The holder's siblings: the other fields of a field's record.
void* ALIAS_KeywordPage::firstOfNames(anynode* holder) {
  // Asking for the holder's own node type gives fields for a field and records for a record. The
  // holder is in that list too, so a search for duplicates has to pass over it. The holder must
  // not be null.
  return QryFirst(AnyNode(holder).parentNode(), holder->nodeType);
}

// Unlike ALIAS, this name is quoted and keeps its blanks. It is compared with the records of the
// file open in DDSModel, whatever node holds the keyword.
ALTNAME_KeywordPage::ALTNAME_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : AliasKeywordPage(parent, keyword, kwpagemsg::kAltnameMalformed, kwpagemsg::kAltnameTaken) {
  labelId = 10671;
  parmType = parameterKind(4);
  textLimit = kAltnameLength;
  quoted = 1;
  emptyMessageId = 24009;
  stripBlanks = 0;
  setHelpId(28075);
}

IWindow* ALTNAME_KeywordPage::createTextControl() {
  return own(new AltnameEntryField(kwWidget::nextWindowId(), this));
}

// The records of the open file.
void* ALTNAME_KeywordPage::firstOfNames(anynode*) { return QryFirst(DDSModel::filePtr(), NT_RECORD); }
