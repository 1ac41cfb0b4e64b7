// The Java-facing wrappers of record and field kinds, keyword queries,
// indicator conditions, comments and position and name values: each answer
// comes from the model object the wrapper holds, as record pointers, C
// texts and plain numbers.
#include <algorithm>
#include <string>

#include "forms/formjava/formjava.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/referencefield.h"

namespace {

// The casts carry no check: the Java side hands over untyped record pointers, so the caller must
// pass a record of the kind the wrapper expects. A null pointer stays null.
ND_Record* asRecord(void* r) { return static_cast<ND_Record*>(r); }
ND_Field* asField(void* f) { return static_cast<ND_Field*>(f); }

}  // namespace

// --- nodes, comments, keywords ------------------------------------------------

unsigned jAnyNode::jprimaryDisplaySize() { return node_->primaryDisplaySize(); }
int jAnyNode::jsecondaryDisplaySizeDefined() { return node_->secondaryDisplaySizeDefined(); }

// A null text is added as an empty comment. With no node, or with a node that cannot own comments,
// the cast gives null and the text is dropped without a sign to the caller.
void jAnyNodeWithComments::jaddComment(char* text) {
  if (auto* owner = dynamic_cast<AnyNodeWithComments*>(node_)) owner->addComment(IString(text ? text : ""));
}
int jAnyNodeWithComments::jremoveAllComments() {
  auto* owner = dynamic_cast<AnyNodeWithComments*>(node_);
  // Zero is also the answer when the node cannot own comments, so the caller cannot tell that case
  // from a zero given by the model.
  return owner ? owner->removeAllComments() : 0;
}

// The match is handed back twice over: the return value is the keyword, and the parameter goes out
// through the pointer argument. Without a keyword owner nothing is written there, so the caller
// should set its variable before the call.
void* jAnyNodeWithKeywords::jfindCompositeKeyword(unsigned token, unsigned value, void** parameter) {
  return owner() ? owner()->findCompositeKeyword(static_cast<tokens>(token), static_cast<tokens>(value),
                                                 reinterpret_cast<ND_Parm**>(parameter))
                 : nullptr;
}
// The caller gets a new list and must delete it. The model fills the list's inner sequence
// directly through getKS(), which stays owned by the list. Without a keyword owner the answer is
// an empty list, not null.
jKeywordSequence* jAnyNodeWithKeywords::jwindowBorderKeywords() {
  auto* list = new jKeywordSequence();
  if (owner()) owner()->windowBorderKeywords(*list->getKS());
  return list;
}
// Ownership is as for the border keywords: a new list on each call, empty rather than null when
// there is no owner.
jKeywordSequence* jAnyNodeWithKeywords::jkeywordsOfType(unsigned token) {
  auto* list = new jKeywordSequence();
  if (owner()) owner()->keywordsOfType(static_cast<tokens>(token), *list->getKS());
  return list;
}

// --- file -------------------------------------------------------------------------

void* jFileNode::jpnode() { return file()->pnode(); }
unsigned jFileNode::jnodeType() { return static_cast<unsigned>(file()->nodeType()); }
const char* jFileNode::jname() { return keep(file()->name(), name_); }
void* jFileNode::jfindGroup(char* name) { return file()->findGroup(name); }
// The group name has its own buffer, so a pointer got earlier from jname() stays good after this
// call; another jgroupName() on the same wrapper replaces this text.
const char* jFileNode::jgroupName(unsigned long n) { return keep(file()->groupName(n), groupName_); }
void* jFileNode::jgroup(unsigned long n) { return file()->group(n); }

// --- records ----------------------------------------------------------------------

unsigned jRecordNode::jrcdType() { return rec()->rcdType(); }
int jRecordNode::jisSFLMSGCTL() { return rec()->isSFLMSGCTL(); }
int jRecordNode::jisSFLMSG() { return rec()->isSFLMSG(); }
int jRecordNode::jisUSRDFN() { return rec()->isUSRDFN(); }
int jRecordNode::jisMNUBAR() { return rec()->isMNUBAR(); }
int jRecordNode::jisPulldown() { return rec()->isPulldown(); }
int jRecordNode::jisWindowed() { return rec()->isWindowed(); }
int jRecordNode::jisRelativePRTF() { return rec()->isRelativePRTF(); }
const char* jRecordNode::jdate() { return keep(rec()->date(), date_); }
void* jRecordNode::jrelatedSFL() { return rec()->relatedSFL(); }
void* jRecordNode::jrelatedSFLCTL() { return rec()->relatedSFLCTL(); }
void* jRecordNode::jhelpSpecification(unsigned n) { return rec()->helpSpecification(n); }
const char* jRecordNode::jhelpSpecificationName(unsigned n) { return keep(rec()->helpSpecificationName(n), helpName_); }
int jRecordNode::jcanHaveFields() { return rec()->canHaveFields(); }
const char* jRecordNode::jnamedFieldName(unsigned n) { return keep(rec()->namedFieldName(n), namedFieldName_); }
void jRecordNode::jsortFieldChain() { rec()->sortFieldChain(); }
// The model takes the display size as 16 bits, here and in the window queries below. A larger
// value wraps: 65536 would ask about size 0.
void* jRecordNode::jwindowKwdForDSZ(unsigned size) { return rec()->windowKwdForDSZ(static_cast<unsigned short>(size)); }
unsigned long jRecordNode::jwindowWidth(unsigned size) { return rec()->windowWidth(static_cast<unsigned short>(size)); }
unsigned long jRecordNode::jminWindowWidth() { return rec()->minWindowWidth(); }
unsigned long jRecordNode::jmaxWindowWidth(unsigned size) {
  return rec()->maxWindowWidth(static_cast<unsigned short>(size));
}
unsigned long jRecordNode::jwindowHeight(unsigned size) {
  return rec()->windowHeight(static_cast<unsigned short>(size));
}
unsigned long jRecordNode::jminWindowHeight() { return rec()->minWindowHeight(); }
unsigned long jRecordNode::jmaxWindowHeight(unsigned size) {
  return rec()->maxWindowHeight(static_cast<unsigned short>(size));
}
// The list of records comes back as one text in windowRecords_, so asking for a second display
// size replaces the text handed out for the first.
const char* jRecordNode::jallWindowDefinitionRecords(unsigned size) {
  return keep(rec()->allWindowDefinitionRecords(static_cast<unsigned short>(size)), windowRecords_);
}
const char* jRecordNode::jallWindowPositionFields() { return keep(rec()->allWindowPositionFields(), windowFields_); }
void* jRecordNode::jnextNonSFLRecord() { return rec()->nextNonSFLRecord(); }
void* jRecordNode::jpreviousNonSFLRecord() { return rec()->previousNonSFLRecord(); }

// The base constructor has already installed a plain RecordNode; replaceNode deletes it and puts
// the special kind in its place, so that rec() reaches the special object. With a null record
// neither step happens. The other record kinds below follow the same pattern.
jDSPFRecord::jDSPFRecord(void* record) : jRecordNode(record) {
  if (record) replaceNode(new DSPFRecord(asRecord(record), nullptr, nullptr, 0));
}
jSFLRecord::jSFLRecord(void* record) : jRecordNode(record) {
  if (record) replaceNode(new SFLRecord(asRecord(record), nullptr, nullptr, 0));
}
jSFLMSGRecord::jSFLMSGRecord(void* record) : jRecordNode(record) {
  if (record) replaceNode(new SFLMSGRecord(asRecord(record), nullptr, nullptr, 0));
}
jabstractSFLCTLRecord::jabstractSFLCTLRecord(void* record) : jRecordNode(record) {
  if (record) replaceNode(new abstractSFLCTLRecord(asRecord(record), nullptr, nullptr, 0));
}
// Over a real record the constructors install a RecordNode, then an abstractSFLCTLRecord, then
// this SFLCTLRecord, and each replacement deletes the one before. The last one stays for the life
// of the wrapper.
jSFLCTLRecord::jSFLCTLRecord(void* record) : jabstractSFLCTLRecord(record) {
  if (record) replaceNode(new SFLCTLRecord(asRecord(record), nullptr, nullptr, 0));
}
jmessageSFLCTLRecord::jmessageSFLCTLRecord(void* record) : jabstractSFLCTLRecord(record) {
  if (record) replaceNode(new messageSFLCTLRecord(asRecord(record), nullptr, nullptr, 0));
}

// --- fields -----------------------------------------------------------------------

void* jFieldNode::jreference() {
  ReferenceNode* r = fld()->reference();
  void* record = r ? r->pnode() : nullptr;
  deleteGuarded(r);
  return record;
}
// Unlike the node in jreference(), the indicator node is not deleted after use; jindicatorString()
// reads it through the same call and leaves it alone too.
void* jFieldNode::jindicators() {
  ConditionIndicatorNode* set = fld()->indicators();
  return set ? set->pnode() : nullptr;
}
// This follows jreference(): the keyword node is released once its record has been read, and a
// field without an alias gives null.
void* jFieldNode::jalias() {
  KeywordNode* k = fld()->alias();
  void* record = k ? k->pnode() : nullptr;
  deleteGuarded(k);
  return record;
}
const char* jFieldNode::jaliasAsString() { return keep(fld()->aliasAsString(), alias_); }
int jFieldNode::jisVisible() { return fld()->isVisible(); }
// The display length is read from the record itself and not asked of the field node, so it can
// differ from what jlength() answers. The cast goes through void* to turn the general record
// pointer into a field record. Without a record the length is 0.
unsigned jFieldNode::jdlength() {
  auto* f = static_cast<ND_Field*>(static_cast<void*>(fld()->pnode()));
  return f ? static_cast<unsigned>(f->dspLength) : 0u;
}
unsigned jFieldNode::jminLength() { return fld()->minLength(); }
unsigned jFieldNode::jmaxLength() { return fld()->maxLength(); }
int jFieldNode::jevenLengthOnly() { return fld()->evenLengthOnly(); }
unsigned jFieldNode::jvarLength() { return fld()->varLength(); }
unsigned jFieldNode::jminDecimals() { return fld()->minDecimals(); }
unsigned jFieldNode::jmaxDecimals() { return fld()->maxDecimals(); }
const char* jFieldNode::jlengthAsString() { return keep(fld()->lengthAsString(), lengthText_); }
// The kind passed in is named, not the type of the wrapped field. The text is replaced by the next
// call on this wrapper, so a caller that collects several names must copy each one.
const char* jFieldNode::jfieldTypeName(unsigned char kind) {
  return keep(fld()->fieldTypeName(static_cast<FldTypes>(kind)), typeName_);
}
int jFieldNode::jisContinuedField() { return fld()->isContinuedField(); }
int jFieldNode::jisValidContinuedField() { return fld()->isValidContinuedField(); }
int jFieldNode::jisDBReferenceField() { return fld()->isDBReferenceField(); }
int jFieldNode::jisSourceReferenceField() { return fld()->isSourceReferenceField(); }
int jFieldNode::jisGraphicField() { return fld()->isGraphicField(); }
int jFieldNode::jsupportsEditing() { return fld()->supportsEditing(); }
const char* jFieldNode::jshiftString() { return keep(fld()->shiftString(), shift_); }
// Going through unsigned char keeps a code above 127 positive. Held in a signed char, the byte
// 0xC1 is -63 and would widen straight to 4294967233; this way it arrives as 193.
unsigned jFieldNode::jfieldShift() { return static_cast<unsigned char>(fld()->fieldShift()); }
int jFieldNode::joutputCapable() { return fld()->outputCapable(); }
int jFieldNode::jrelativeRow() { return fld()->relativeRow(); }

// The jFieldNode constructor has already filled position_ from the same record. replaceNode
// changes node_ alone, so row and column answers stay in place when the node is exchanged.
jNamedField::jNamedField(void* record) : jFieldNode(record) {
  if (record) replaceNode(new NamedField(asField(record), nullptr, nullptr, 0));
}

jReferenceField::jReferenceField(void* record) : jNamedField(record) {
  if (record) replaceNode(new ReferenceField(asField(record), nullptr, nullptr, 0));
}
namespace {
// The cast is unchecked. It holds because the jReferenceField constructor and those of its derived
// wrappers install a reference field whenever there is a record; over a null record there is
// nothing to call.
ReferenceField* referenceOf(AnyNode* node) { return static_cast<ReferenceField*>(node); }
}  // namespace
const char* jReferenceField::jreferencedRecord() {
  return keep(referenceOf(node_)->referencedRecord(), referencedRecord_);
}
const char* jReferenceField::jreferencedField() { return keep(referenceOf(node_)->referencedField(), referencedField_); }
int jReferenceField::jreferencedLength() { return referenceOf(node_)->referencedLength(); }
unsigned jReferenceField::jreferencedType() { return referenceOf(node_)->referencedType(); }
// Like jfieldTypeName(), this names the code passed in; the caller supplies the code and nothing
// is taken from a stored type.
const char* jReferenceField::joriginalFieldTypeName(short code) {
  return keep(referenceOf(node_)->originalFieldTypeName(code), originalType_);
}
int jReferenceField::jisDLTCHK() { return referenceOf(node_)->isDLTCHK(); }
int jReferenceField::jisDLTEDT() { return referenceOf(node_)->isDLTEDT(); }

// Four nodes are made in turn over a real record: FieldNode, NamedField, ReferenceField and this
// DBReferenceField. The casts in the methods below depend on this last step.
jDBReferenceField::jDBReferenceField(void* record) : jReferenceField(record) {
  if (record) replaceNode(new DBReferenceField(asField(record), nullptr, nullptr, 0));
}
const char* jDBReferenceField::jDBLibrary() { return keep(static_cast<DBReferenceField*>(node_)->DBLibrary(), library_); }
const char* jDBReferenceField::jDBFile() { return keep(static_cast<DBReferenceField*>(node_)->DBFile(), file_); }
// The model gets pointers to local copies, with a null text turned into an empty one. Whatever it
// writes into them is lost on return, so the number is the one result the caller sees.
int jDBReferenceField::jreferenceInfoFromREF(char* file, char* record) {
  IString fileCopy(file ? file : ""), recordCopy(record ? record : "");
  return static_cast<DBReferenceField*>(node_)->referenceInfoFromREF(&fileCopy, &recordCopy);
}

jSourceReferenceField::jSourceReferenceField(void* record) : jReferenceField(record) {
  if (record) replaceNode(new SourceReferenceField(asField(record), nullptr, nullptr, 0));
}
jDateField::jDateField(void* record) : jNamedField(record) {
  if (record) replaceNode(new DateField(asField(record), nullptr, nullptr, 0));
}
jTimeField::jTimeField(void* record) : jNamedField(record) {
  if (record) replaceNode(new TimeField(asField(record), nullptr, nullptr, 0));
}
jTimestampField::jTimestampField(void* record) : jNamedField(record) {
  if (record) replaceNode(new TimestampField(asField(record), nullptr, nullptr, 0));
}
// The base is jFieldNode and not jNamedField, so no NamedField is ever installed for this kind;
// the same goes for the constant fields below.
jMessageConstant::jMessageConstant(void* record) : jFieldNode(record) {
  if (record) replaceNode(new MessageConstant(asField(record), nullptr, nullptr, 0));
}
const char* jMessageConstant::jmessageString() {
  return keep(static_cast<MessageConstant*>(node_)->messageString(), message_);
}
jConstantField::jConstantField(void* record) : jFieldNode(record) {
  if (record) replaceNode(new ConstantField(asField(record), nullptr, nullptr, 0));
}
// jsystemDate() casts node_ to DateConstant without a test, which holds because this replacement
// runs after the one in jConstantField.
jDateConstant::jDateConstant(void* record) : jConstantField(record) {
  if (record) replaceNode(new DateConstant(asField(record), nullptr, nullptr, 0));
}
int jDateConstant::jsystemDate() { return static_cast<DateConstant*>(node_)->systemDate(); }
// The model makes these fields only in a record; over an existing one they
// are plain field nodes.
jSFLPGMQField::jSFLPGMQField(void* record) : jFieldNode(record) {}
jSFLMSGKEYField::jSFLMSGKEYField(void* record) : jFieldNode(record) {}

// --- keywords ---------------------------------------------------------------------

unsigned jKeywordNode::jmapTokenToColor(unsigned token) {
  return static_cast<unsigned>(KeywordNode::mapTokenToColor(static_cast<tokens>(token)));
}
unsigned jKeywordNode::jmapColorToToken(short code) {
  return static_cast<unsigned>(KeywordNode::mapColorToToken(code));
}
unsigned jKeywordNode::jmapDspAtr(unsigned token) { return KeywordNode::mapDspAtr(static_cast<tokens>(token)); }
unsigned jKeywordNode::jmapDspAtrToToken(unsigned short bit) {
  return static_cast<unsigned>(KeywordNode::mapDspAtrToToken(bit));
}
const char* jKeywordNode::jasText() { return keep(kwd()->asText(), asText_); }
// Null means that the keyword has no indicators. The node belongs to the model side and is not
// deleted here; just its record pointer goes out.
void* jKeywordNode::jindicators() {
  IndicatorNode* set = kwd()->indicators();
  return set ? set->pnode() : nullptr;
}
unsigned jKeywordNode::jdisplaySizeCondition() { return static_cast<unsigned>(kwd()->displaySizeCondition()); }
unsigned jKeywordNode::jcolorParm() { return static_cast<unsigned>(kwd()->colorParm()); }
unsigned jKeywordNode::jdspatrParm() { return kwd()->dspatrParm(); }
unsigned jKeywordNode::jcolorSubParm() { return static_cast<unsigned>(kwd()->colorSubParm()); }
unsigned jKeywordNode::jdspatrSubParm() { return kwd()->dspatrSubParm(); }
int jKeywordNode::jnumericParameter(unsigned n) { return kwd()->numericParameter(n); }
// The model is handed the address of a copy and never a null pointer: a missing library arrives as
// an empty text. The copy ends with the call, so changes to it do not reach the caller.
const char* jKeywordNode::jparameterAsString(void* parameter, char* library) {
  IString copy(library ? library : "");
  return keep(kwd()->parameterAsString(static_cast<ND_Parm*>(parameter), &copy), parameter_);
}
void* jKeywordNode::jfindParameterByType(unsigned kind) {
  return kwd()->findParameterOfKind(static_cast<par_type>(kind));
}
// The cast picks the overload. An unsigned value does not turn into an enum by itself, but it does
// convert to unsigned short, so without the cast the token would be taken for a parameter number,
// as in the method below.
void* jKeywordNode::jfindParameterByToken(unsigned token) { return kwd()->findParameter(static_cast<tokens>(token)); }
void* jKeywordNode::jfindParameter(unsigned short n) { return kwd()->findParameter(n); }
void* jKeywordNode::jfindSubParameter(unsigned token, unsigned kind) {
  return kwd()->findSubParameter(static_cast<tokens>(token), static_cast<par_type>(kind));
}

// --- groups and help ------------------------------------------------------------------

unsigned jGroupNode::jcommentLength() { return grp()->commentLength(); }
void* jGroupNode::jfindRecord(void* record, unsigned n) { return grp()->findRecord(asRecord(record), n); }

// One buffer serves all help wrappers. A pointer from jindicatorString() is good until the next
// such call on any of them, so the caller must copy the text before asking another help node.
IString jHelpNode::indicatorText_;
HelpNode* jHelpNode::help() const { return static_cast<HelpNode*>(node_); }
// The help node keeps the indicator node it hands out.
void* jHelpNode::jindicators() {
  IndicatorNode* set = help()->indicators();
  return set ? set->pnode() : nullptr;
}
// Help without indicators gives an empty text, not null. The model's text is first brought into
// column form, so it need not match what the node's own asString() returns.
const char* jHelpNode::jindicatorString() {
  IndicatorNode* set = help()->indicators();
  indicatorText_ = set ? indicatorColumnForm(set->asString()) : IString();
  return indicatorText_.c_str();
}
int jHelpNode::jisConditionedOn(void* set) { return help()->isConditionedOn(static_cast<ND_IndSet*>(set)); }
int jHelpNode::jisVisible(void* set) { return help()->isVisible(static_cast<ND_IndSet*>(set)); }
// The model's width is a signed long and may be negative. It is raised to 0 before the cast, since
// -1 would otherwise reach Java as 4294967295; a width of 40 passes unchanged. The 0L matters too:
// std::max needs both arguments of one type.
unsigned jHelpNode::jwidth(unsigned size) {
  return static_cast<unsigned>(std::max(0L, help()->width(static_cast<unsigned short>(size))));
}
// Any size other than 0 is folded to 1 before the question goes to the model, so 2 and 7 give the
// same answer as 1. The function is static and needs no node; jmaxHeight() does the same.
unsigned jHelpNode::jmaxWidth(unsigned size) { return HelpNode::maxWidth(size ? 1 : 0); }
// Negative heights become 0 for the same reason as negative widths.
unsigned jHelpNode::jheight(unsigned size) {
  return static_cast<unsigned>(std::max(0L, help()->height(static_cast<unsigned short>(size))));
}
unsigned jHelpNode::jmaxHeight(unsigned size) { return HelpNode::maxHeight(size ? 1 : 0); }

// --- indicator sets and conditions --------------------------------------------------------

jIndicatorSetNode::jIndicatorSetNode(void* record) : jAnyNode(record) {
  if (record) replaceNode(new IndicatorSetNode(static_cast<ND_IndSet*>(record), nullptr, nullptr, 0));
}
int jIndicatorSetNode::jisUsed() { return static_cast<IndicatorSetNode*>(node_)->isUsed(); }
int jIndicatorSetNode::jisCurrent() { return static_cast<IndicatorSetNode*>(node_)->isCurrent(); }
// The current set belongs to the model as a whole. The answer does not depend on which set this
// wrapper holds; jisCurrent() is the question about the wrapped one.
void* jIndicatorSetNode::jcurrent() { return IndicatorSetNode::current(); }
// The search runs over the current set, not the wrapped one. A temporary set node on the stack
// finds the first indicator, and the indicator's node is deleted before that set node goes out of
// scope. Its record pointer is read first and returned. No current set, or an empty one, gives
// null.
void* jIndicatorSetNode::jgetFirstIndicator() {
  ND_IndSet* current = IndicatorSetNode::current();
  if (!current) return nullptr;
  IndicatorSetNode set(current);
  ConditionIndicatorNode* first = set.getFirstIndicator();
  void* record = first ? first->pnode() : nullptr;
  deleteGuarded(first);
  return record;
}

jIndicatorNode::jIndicatorNode() : jAnyNode(nullptr) {}
// Only the kinds hold a model object.
jIndicatorNode::jIndicatorNode(void*, void*) : jAnyNode(nullptr) {}
// A plain jIndicatorNode has no model object, so 0 stands for no type; the derived kinds install
// one and get past the test.
int jIndicatorNode::jindType() { return node_ ? static_cast<IndicatorNode*>(node_)->indType() : 0; }

// There is no null test here, unlike in the record and field wrappers: a node is made even over a
// null record, so jindType() reaches the model in each case.
jDSZIndicatorNode::jDSZIndicatorNode(void* record, void* parent) : jIndicatorNode(record, parent) {
  replaceNode(new DSZIndicatorNode(static_cast<ND_DspSiz*>(record), static_cast<anynode*>(parent)));
}
// This kind is made from a display size number and has no record behind it, which is why the base
// receives null.
jKwdDSZIndicatorNode::jKwdDSZIndicatorNode(unsigned displaySize, void* parent) : jIndicatorNode(nullptr, parent) {
  replaceNode(new KwdDSZIndicatorNode(displaySize, static_cast<anynode*>(parent)));
}
// The value is copied out through a temporary wrapper returned by value, so the result stays
// usable after this node is gone.
jDisplaysizeIndicator jKwdDSZIndicatorNode::jdisplaysizeIndicator() {
  return jDisplaysizeIndicator(static_cast<int>(static_cast<KwdDSZIndicatorNode*>(node_)->displaysizeIndicator().displaySize()));
}
jConditionIndicatorNode::jConditionIndicatorNode(void* record, void* parent) : jIndicatorNode(record, parent) {
  replaceNode(new ConditionIndicatorNode(static_cast<ND_Ind*>(record), static_cast<anynode*>(parent)));
}

// The owner must be the address of a comment-owning node object, not of a record, while the second
// argument is a comment record. Neither cast from void* can check or adjust the pointer, so
// swapping the two would go unnoticed here.
jNodeComments::jNodeComments(void* owner, void* firstComment) : jAnyNode(nullptr) {
  replaceNode(new NodeComments(static_cast<AnyNodeWithComments*>(owner), static_cast<ND_Comment*>(firstComment), 0));
}
const char* jNodeComments::jasString(unsigned line) {
  return keep(static_cast<NodeComments*>(node_)->asString(line), text_);
}

// --- values -------------------------------------------------------------------------------
// Defined here, not in the header: the Java side binds each member in the
// library.

jRowCol::jRowCol() : RowCol(1, 1) {}
jRowCol::jRowCol(uint16_t row, uint16_t col) : RowCol(row, col) {}
jRowCol::jRowCol(jROW_COL pair) : RowCol(pair.row, pair.col) {}
jRowCol::~jRowCol() = default;
unsigned jRowCol::jrow() const { return row(); }
unsigned jRowCol::jcol() const { return col(); }

jFieldPosition::jFieldPosition(void* field) : FieldPosition(asField(field)) {}
// The default position fills the entry for display size 0 with row 1, column 1. Entries for other
// sizes keep whatever the base class gives them.
jFieldPosition::jFieldPosition() { inDisplaySize(0).set(1, 1); }
jFieldPosition::~jFieldPosition() = default;
void jFieldPosition::jpositionOf(void* field) { positionOf(asField(field)); }
unsigned jFieldPosition::jrow(unsigned displaySize) const { return row(displaySize); }
unsigned jFieldPosition::jcolumn(unsigned displaySize) const { return column(displaySize); }
int jFieldPosition::jrelativeRow() const { return relativeRow(); }
int jFieldPosition::jrelativeColumn() const { return relativeColumn(); }
int jFieldPosition::jisValid() const { return 0; }
int jFieldPosition::jisRelativeColumnPossible(void* record) const { return isRelativeColumnPossible(asRecord(record)); }
void* jFieldPosition::jpreviousField() const { return previousField(); }
// The base is built empty and then receives the row and column of display size 0, cut to 16 bits.
// Relative offsets and the other sizes are not copied by this constructor, and the text buffer
// starts empty.
jFieldPosition::jFieldPosition(const FieldPosition& position) {
  inDisplaySize(0).set(static_cast<unsigned short>(position.row(0)), static_cast<unsigned short>(position.column(0)));
}
// The computed position passes through the constructor above, so the returned value carries the
// pair for display size 0.
jFieldPosition jFieldPosition::jDDSPosition(void* record) const { return jFieldPosition(DDSPosition(asRecord(record))); }
jFieldPosition jFieldPosition::jscreenPosition(void* record) const {
  return jFieldPosition(screenPosition(asRecord(record)));
}
// The result is a copy of the entry. Changing it leaves this position as it was.
jFieldPositionInDisplaySize jFieldPosition::jinDisplaySize(unsigned displaySize) {
  return jFieldPositionInDisplaySize(inDisplaySize(static_cast<unsigned short>(displaySize)));
}
// The text is formed against the open document's file, so it can change when another document is
// open. The pointer lasts until the next call or the end of this object.
const char* jFieldPosition::jasString() {
  text_ = asString(DDSModel::filePtr());
  return text_.c_str();
}

jFieldPositionInDisplaySize::jFieldPositionInDisplaySize() = default;
jFieldPositionInDisplaySize::~jFieldPositionInDisplaySize() = default;
int jFieldPositionInDisplaySize::jrelativeRow() const { return relativeRow(); }
int jFieldPositionInDisplaySize::jrelativeCol() const { return relativeCol(); }
// The offsets arrive unsigned but may stand for negative numbers: 4294967295 becomes -1 after the
// cast, which is how a step of one row back gets through.
jFieldPositionInDisplaySize::jFieldPositionInDisplaySize(jRowCol pair, unsigned relativeRow, unsigned relativeCol) {
  set(pair.row(), pair.col());
  setRelativeRow(static_cast<int>(relativeRow));
  setRelativeCol(static_cast<int>(relativeCol));
}
jFieldPositionInDisplaySize::jFieldPositionInDisplaySize(const FieldPositionInDisplaySize& value) {
  set(value.row(), value.col());
  setRelativeRow(value.relativeRow());
  setRelativeCol(value.relativeCol());
}
const char* jFieldPositionInDisplaySize::jasString() {
  text_ = asString();
  return text_.c_str();
}

namespace {
// The model parses copies of the texts; the caller's buffers are not written.
void parseCopies(DBName& name, char* alias, char* part1, char* part2, char* part3, char* part4) {
  // A null part is read as empty, so a caller with fewer parts can pass null for the rest. As
  // parse() works on the copies, a caller gets its results from the name object and not from the
  // texts it passed.
  auto copy = [](const char* text) { return IString(text ? text : ""); };
  IString a = copy(alias), p1 = copy(part1), p2 = copy(part2), p3 = copy(part3), p4 = copy(part4);
  name.parse(a, p1, p2, p3, p4);
}
}  // namespace

jDBName::jDBName() = default;
// A null text makes the same name as an empty one.
jDBName::jDBName(const char* text) : DBName(IString(text ? text : "")) {}
jDBFieldName::jDBFieldName() = default;
jDBFieldName::jDBFieldName(const char* text) : DBFieldName(IString(text ? text : "")) {}

void jDBName::jparse(char* alias, char* part1, char* part2, char* part3, char* part4) {
  parseCopies(*this, alias, part1, part2, part3, part4);
}
// The name goes to parseCopies as a DBName reference, which is how both name kinds share one
// helper.
void jDBFieldName::jparse(char* alias, char* part1, char* part2, char* part3, char* part4) {
  parseCopies(*this, alias, part1, part2, part3, part4);
}

// --- parameters, display sizes, attributes ------------------------------------------------

jKeywordParm::jKeywordParm(void* parameter) : parm_(static_cast<ND_Parm*>(parameter)) {}
jKeywordParm::~jKeywordParm() = default;
// This reads parmForm, while jpartype() reads parmType. The two names look alike but answer
// different questions.
unsigned jKeywordParm::jParmType() const { return parm_->parmForm; }
unsigned jKeywordParm::jpartype() const { return parm_->parmType; }
// The next parameter comes back as a bare record pointer; to read it, the caller wraps it in
// another jKeywordParm.
void* jKeywordParm::jnext() const { return parm_->next; }
void* jKeywordParm::jsubParm() const { return parm_->subParms; }
// The address of the value inside the parameter is returned, not a copy. It is what jParmInfo
// expects, and it is good as long as the parameter exists.
void* jKeywordParm::jinfo() const { return &parm_->parmValue; }

// The getters do not check which member the parameter's kind makes meaningful; the caller has to
// know that, for instance from jpartype(). As with jKeywordParm, the pointer is borrowed and must
// not be null.
jParmInfo::jParmInfo(void* value) : value_(static_cast<ND_ParmValue*>(value)) {}
jParmInfo::~jParmInfo() = default;
// The two token getters read the same member, so they differ in name alone.
uint16_t jParmInfo::jgetKeyToken() const { return value_->token; }
uint16_t jParmInfo::jgetParToken() const { return value_->token; }
// The next four getters all read the one code byte. What the number means depends on the parameter
// it came from.
uint8_t jParmInfo::jgetBarcodeId() const { return value_->code; }
uint8_t jParmInfo::jgetRelOper() const { return value_->code; }
uint8_t jParmInfo::jgetEvent() const { return value_->code; }
uint8_t jParmInfo::jgetKey() const { return value_->code; }
// This is the model's own text and not a kept copy, so it changes or ends with the parameter.
const char* jParmInfo::jgetString() const { return value_->text; }
int16_t jParmInfo::jgetNumber() const { return value_->num16; }
int32_t jParmInfo::jgetLnumber() const { return value_->num32; }
float jParmInfo::jgetFnumber() const { return value_->flt; }
char jParmInfo::jgetCharacter() const { return value_->ch; }

jDisplaysizeIndicator::jDisplaysizeIndicator(int size) : size_(size) {}
jDisplaysizeIndicator::~jDisplaysizeIndicator() = default;
int jDisplaysizeIndicator::jdisplaySize() const { return size_; }

jDisplayAttribute::jDisplayAttribute(long) {}
jDisplayAttribute::~jDisplayAttribute() = default;
jIndicatorSet::jIndicatorSet() = default;
jIndicatorSet::~jIndicatorSet() = default;
