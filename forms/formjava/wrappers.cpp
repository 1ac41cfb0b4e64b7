// The Java-facing wrappers of the design model: each holds one model node
// object, made without an observer and an undo stack, and answers with
// record pointers, C texts and plain numbers.
#include <cstdio>
#include <string>

#include "forms/formjava/formjava.h"
#include "forms/formextract/formextract.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/websettingsnode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"
#include "platform/win/trace.h"

namespace {

// The number under which RString finds the word for OR that indicator texts use;
// indicatorColumnForm() loads it.
constexpr unsigned kOrWordText = 10299;

}  // namespace

// Turns a readable condition into column form: outer blanks go, a first indicator without N gets a
// blank in its place, and the OR word shrinks to O. With the word OR, "50 OR 60" becomes " 50 O
// 60", and "N50 ORN60" becomes "N50 ON60".
IString indicatorColumnForm(IString text) {
  std::string s = text.str();
  const size_t first = s.find_first_not_of(' ');
  // A text of blanks alone, or an empty one, ends here. The line that looks at s[0] relies on at
  // least one character being left.
  if (first == std::string::npos) return IString();
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
  // The blank holds the place of the N, so the digits start in the second column whether or not
  // the first indicator is negated.
  if (s[0] != 'N') s.insert(0, " ");
  std::string orWord;
  // The lookup can throw when the text cannot be loaded. The English word then stands in, so the
  // conversion goes on instead of failing.
  try {
    orWord = RString(kOrWordText).str();
  } catch (const IException&) {
    orWord = "OR";
  }
  // The search resumes after the inserted text, so a replacement is not scanned again and the loop
  // ends even if the new text contains the old one.
  auto replaceAll = [&s](const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  };
  // The blanks around the word keep it from matching inside another word. The character after it,
  // a blank or an N, separates the two patterns, so they cannot match at the same place.
  replaceAll(" " + orWord + " ", " O ");
  replaceAll(" " + orWord + "N", " ON");
  return IString(s);
}

static void titledBox(const char* title, const char* text) {
  IMessageBox box(CommonView::frame());
  box.setTitle(IString(title));
  box.show(IString(text), IMessageBox::okButton);
}

// A failed delete is reported to the user and not thrown further, so cleanup in destructors can
// carry on.
void reportDeleteFailure(const char* text) {
  plat::trace("ptr delete failed");
  titledBox("DELPTR(ptr)", text);
}

// The pointer is taken by reference and is null afterwards, whether the delete worked or threw an
// IException, so a second call does nothing. Other exceptions pass through. A throw reaches the
// catch only if the destructor is declared to allow it; otherwise the program ends.
template <typename T>
void deleteGuarded(T*& object) {
  if (!object) return;
  try {
    delete object;
    object = nullptr;
    plat::trace("ptr deleted");
  } catch (const IException& e) {
    object = nullptr;
    std::string text;
    // Up to four texts of the exception are joined by line breaks, with none in front of the
    // first: "a" and "b" give two lines. Further texts are left out.
    for (unsigned long i = 0; i < e.textCount() && i < 4; ++i) text += std::string(i ? "\n" : "") + e.text(i);
    reportDeleteFailure(text.c_str());
  }
}
// The template's body is in this file, so a file that sees just the declaration needs an
// instantiation to link against; this line emits the one for AnyNodeSequence.
template void deleteGuarded<AnyNodeSequence>(AnyNodeSequence*&);

// The pointer is into the argument's own buffer. If a temporary is passed, it is good until the
// end of the full expression, so it must not be stored.
const char* is2cs(const IString& text) { return text.c_str(); }
// Positions and counts are the same on both sides, so these two conversions add no offset.
unsigned long j2IPosition(unsigned long position) { return position; }
unsigned long I2jNumber(unsigned long number) { return number; }

// --- jAnyNode ---------------------------------------------------------------

jAnyNode::jAnyNode(void* record) {
  // This general node is a first step for the derived wrappers, whose constructors run later and
  // swap in their own kind through replaceNode. It stays when the class has no kind of its own.
  if (record) node_ = new AnyNode(static_cast<anynode*>(record), nullptr, nullptr, 0);
}
// The node is deleted through the general type, whatever kind was installed last, so the node
// classes need a virtual destructor.
jAnyNode::~jAnyNode() { deleteGuarded(node_); }

// Takes ownership of the new node. The argument is built before the old node is deleted, so a
// constructor that throws leaves the old one in place. The node already held must not be passed:
// it would be deleted and then stored again.
void jAnyNode::replaceNode(AnyNode* node) {
  deleteGuarded(node_);
  node_ = node;
}

// The model returns its texts by value, and a pointer into such a temporary would dangle at once.
// The copy in the wrapper keeps it good until the same store is filled again or the wrapper ends.
const char* jAnyNode::keep(const IString& text, IString& store) {
  store = text;
  return store.c_str();
}

// The plain answers from here on follow node_ without a test, so they need a wrapper that holds a
// node.
unsigned jAnyNode::jnodeType() { return static_cast<unsigned>(node_->nodeType()); }
const char* jAnyNode::jname() { return keep(node_->name(), name_); }
void* jAnyNode::jnext() { return node_->next(); }
void* jAnyNode::jprevious(void* parent) { return node_->previous(parent); }
void* jAnyNode::jparentNode() { return node_->parentNode(); }
int jAnyNode::jhasError() { return node_->hasError(); }
void* jAnyNode::jpnode() { return node_->pnode(); }
int jAnyNode::jcanHaveComments() { return node_->canHaveComments(); }
const char* jAnyNode::jasString() { return keep(node_->asString(), text_); }

// Event 0 counts as a failed assertion: a box reports it, and the program goes on. The id comes
// back unchanged in each case. A long file path is cut to fit the 300-byte buffer.
unsigned jAnyNode::jlogEvent(unsigned eventId) {
  if (eventId == 0) {
    char text[300];
    std::snprintf(text, sizeof text, "Assertion %s failed at line %d, file (%s)\n", "eventId", __LINE__, __FILE__);
    titledBox("ASSERTION VIOLATED!", text);
  }
  return eventId;
}

// The caller's own buffer is passed on and the same pointer returned, so the text must be writable
// and must be copied first if the old form is still needed.
char* jAnyNode::jxlate(char* text) {
  LUMO_SpecialCharsXlate(nullptr, 1, text, nullptr, nullptr, nullptr, nullptr, nullptr);
  return text;
}

// --- comments, keywords, descriptions ----------------------------------------

void* jAnyNodeWithComments::thisNode() { return node_; }
int jAnyNodeWithComments::jcanHaveComments() { return 1; }
// A node that cannot own comments gives an empty text, not null.
const char* jAnyNodeWithComments::jcomment(unsigned line) {
  auto* owner = dynamic_cast<AnyNodeWithComments*>(node_);
  return keep(owner ? owner->comment(line) : IString(), comment_);
}
unsigned jAnyNodeWithComments::jcommentLength() {
  auto* owner = dynamic_cast<AnyNodeWithComments*>(node_);
  return owner ? owner->commentLength() : 0;
}
void* jAnyNodeWithComments::jgetWebSettings() {
  auto* owner = dynamic_cast<AnyNodeWithComments*>(node_);
  return owner ? owner->getWebSettings() : nullptr;
}
// The chain is walked on each call, so a loop should keep the count instead of asking again.
unsigned jAnyNodeWithComments::jnumberOfWebSettings() {
  unsigned n = 0;
  for (void* w = jgetWebSettings(); w; w = QryNxt(w)) ++n;
  return n;
}

// The list is new on each call and the caller deletes it. Settings stand in chain order, and a
// node without any gives an empty list.
jWebSettingsSequence* jAnyNodeWithComments::jgetWebSettingsSequence() {
  auto* list = new jWebSettingsSequence();
  for (void* w = jgetWebSettings(); w; w = QryNxt(w)) list->jaddAsLast(w);
  return list;
}

namespace {
// A keyword owner over any record (the model's own classes need a kind).
class OwnerNode : public AnyNodeWithKeywords {
 public:
  using AnyNodeWithKeywords::AnyNodeWithKeywords;
};
}  // namespace

// The replacement is what makes keyword queries work: owner() finds its type by dynamic_cast, and
// with the plain node from the base it would return null and each lookup would come back empty.
jAnyNodeWithKeywords::jAnyNodeWithKeywords(void* record) : jAnyNodeWithComments(record) {
  if (record) replaceNode(new OwnerNode(static_cast<anynode*>(record), nullptr, nullptr, 0));
}

// Null covers two cases, no node and a node that cannot own keywords. The callers treat both as
// having no keywords.
AnyNodeWithKeywords* jAnyNodeWithKeywords::owner() const { return dynamic_cast<AnyNodeWithKeywords*>(node_); }

void* jAnyNodeWithKeywords::jfirstKeyword() { return owner() ? owner()->firstKeyword() : nullptr; }

// This one keyword can be inherited, so it takes its own path. In that case start and option are
// ignored and nothing is written through second.
void* jAnyNodeWithKeywords::jfindKeyword(unsigned token, void* start, unsigned short option, void** second) {
  if (token == TK_CHGINPDFT) return jfindCHGINPDFTKeyword();
  return owner() ? owner()->findKeyword(static_cast<tokens>(token), static_cast<ND_Keyword*>(start), option,
                                        reinterpret_cast<ND_Keyword**>(second))
                 : nullptr;
}

void* jAnyNodeWithKeywords::jfindCHGINPDFTKeyword() {
  if (!owner()) return nullptr;
  if (ND_Keyword* own = owner()->findKeyword(TK_CHGINPDFT, nullptr, 3, nullptr)) return own;
  const short type = node_->nodeType();
  if (type == NT_FIELD) {
    // The wrapper may hold a general keyword owner that knows nothing of usage, so a temporary
    // FieldNode over the same record reads it.
    const char usage = FieldNode(static_cast<ND_Field*>(static_cast<void*>(node_->pnode()))).fieldUsage();
    if (usage != 'B' && usage != 'I') return nullptr;
  } else if (type != NT_RECORD) {
    return nullptr;
  }
  // The temporary wrapper ends at return. The keyword found is a record pointer and does not
  // belong to it.
  jAnyNodeWithKeywords parent(node_->parentNode());
  return parent.jfindCHGINPDFTKeyword();
}

// Own keywords come first in chain order, and an inherited CHGINPDFT goes last. A field of usage B
// with two own keywords and one inherited gives a list of three. The caller deletes the list.
jKeywordSequence* jAnyNodeWithKeywords::jgetKeywords() {
  auto* list = new jKeywordSequence();
  for (void* k = jfirstKeyword(); k; k = QryNxt(k)) list->jaddAsLast(k);
  const short type = node_ ? node_->nodeType() : -1;
  // The test for an own keyword is needed because jfindCHGINPDFTKeyword() would return that one
  // first, and it would then stand in the list twice.
  if ((type == NT_FIELD || type == NT_RECORD) && !owner()->findKeyword(TK_CHGINPDFT, nullptr, 3, nullptr))
    if (void* inherited = jfindCHGINPDFTKeyword()) list->jaddAsLast(inherited);
  return list;
}

// Counts through the full list, so an inherited keyword is included and the number agrees with
// jgetKeywords(). The temporary list is deleted before returning.
unsigned jAnyNodeWithKeywords::jnumberOfKeywords() {
  jKeywordSequence* list = jgetKeywords();
  const auto n = static_cast<unsigned>(list->jnumberOfElements());
  deleteGuarded(list);
  return n;
}

const char* jAnyNodeWithDescription::jdescription() {
  auto* described = dynamic_cast<AnyNodeWithDescription*>(node_);
  return keep(described ? described->description() : IString(), description_);
}

// --- file and records --------------------------------------------------------

jFileNode::jFileNode(void* record) : jAnyNodeWithDescription(record) {
  // Always the open document's file, whatever record was given.
  replaceNode(new FileNode(nullptr, nullptr, nullptr, 0));
}
FileNode* jFileNode::file() const { return static_cast<FileNode*>(node_); }
// The answers are literals, so the pointers never expire. Type 3 gives L, and a number outside 1
// to 4, 0 included, gives D.
const char* jFileNode::jddsType() {
  switch (file()->ddsType()) {
    case 1: return "R";
    case 2: return "P";
    case 3: return "L";
    case 4: return "I";
    default: return "D";
  }
}
unsigned long jFileNode::jnumberOfRecords() { return file()->numberOfRecords(); }
// Tells whether the model has a file open; the node held by this wrapper is not asked.
int jFileNode::jisValid() { return DDSModel::filePtr() ? 1 : 0; }
const char* jFileNode::jdateTime() { return keep(file()->dateTime(), dateTime_); }
int jFileNode::jisEmpty() { return file()->isEmpty(); }
const char* jFileNode::jrecordName(unsigned long n) { return keep(file()->recordName(n), recordName_); }
void* jFileNode::jrecord(unsigned long n) { return file()->record(n); }
void* jFileNode::jrecord(char* name) { return file()->record(name); }

jRecordNode::jRecordNode(void* record) : jAnyNodeWithDescription(record) {
  if (record) replaceNode(new RecordNode(static_cast<ND_Record*>(record), nullptr, nullptr, 0));
}
RecordNode* jRecordNode::rec() const { return static_cast<RecordNode*>(node_); }
unsigned long jRecordNode::jnumberOfFields() { return rec()->numberOfFields(); }
// Numbers are tried from 0 until the model has no field: with three named fields, 0 to 2 answer, 3
// gives null, and the count is 3. This relies on numbering without gaps.
unsigned long jRecordNode::jnumberOfNamedFields() {
  unsigned long n = 0;
  while (rec()->namedField(static_cast<unsigned>(n))) ++n;
  return n;
}
unsigned jRecordNode::jrecordType() { return rec()->recordType(); }
int jRecordNode::jisSFL() { return rec()->isSFL(); }
int jRecordNode::jisSFLCTL() { return rec()->isSFLCTL(); }
int jRecordNode::jisWindow() { return rec()->isWindow(); }
void* jRecordNode::jfield(unsigned n) { return rec()->field(n); }
void* jRecordNode::jfield(const char* name) { return rec()->field(IString(name)); }
const char* jRecordNode::jfieldName(unsigned n) { return keep(rec()->fieldName(n), fieldName_); }
void* jRecordNode::jnamedField(unsigned n) { return rec()->namedField(n); }

// --- fields ------------------------------------------------------------------

IString jFieldNode::indicatorText_;

// Besides the node, a position is set up from the record here. jrow() and jcolumn() answer from it
// and not from the node. A null record leaves both unset.
jFieldNode::jFieldNode(void* record) : jAnyNodeWithDescription(record) {
  if (!record) return;
  replaceNode(new FieldNode(static_cast<ND_Field*>(record), nullptr, nullptr, 0));
  position_ = FieldPosition(static_cast<ND_Field*>(record));
}
FieldNode* jFieldNode::fld() const { return static_cast<FieldNode*>(node_); }

const char* jFieldNode::jname() {
  std::fputs("jFieldNode::jname(void) 1", stderr);
  // The name is stored first and read back from name_, so the trace and the caller get the same
  // text.
  keep(fld()->name(), name_);
  std::fputs("jFieldNode::jname(void) 2", stderr);
  std::fprintf(stderr, "jFieldNode::jname(void) 1 (%s)", name_.c_str());
  return name_.c_str();
}
int jFieldNode::jisNamed() { return fld()->isNamed(); }
const char* jFieldNode::jsampleText() { return keep(fld()->sampleText(), sample_); }
// The buffer is static and shared by all field wrappers: asking a second field overwrites the text
// got from the first. A field without indicators gives an empty text.
const char* jFieldNode::jindicatorString() {
  ConditionIndicatorNode* set = fld()->indicators();
  indicatorText_ = set ? indicatorColumnForm(set->asString()) : IString();
  return indicatorText_.c_str();
}
unsigned jFieldNode::jlength() { return fld()->length(); }
unsigned jFieldNode::jdecimals() { return fld()->decimals(); }
unsigned jFieldNode::jfieldType() { return fld()->fieldType(); }
int jFieldNode::jisUnnamedConstantField() { return fld()->isUnnamedConstantField(); }
// The step through unsigned char keeps codes above 127 from turning into huge numbers, as in
// jfieldShift().
unsigned jFieldNode::jfieldUsage() { return static_cast<unsigned char>(fld()->fieldUsage()); }
unsigned jFieldNode::jrow(unsigned displaySize) { return position_.row(displaySize); }
unsigned jFieldNode::jcolumn(unsigned displaySize) { return position_.column(displaySize); }
void* jFieldNode::jparentRecord() { return fld()->parentNode(); }

jTextConstantNode::jTextConstantNode(void* record) : jFieldNode(record) {
  if (record) replaceNode(new TextConstantNode(static_cast<ND_Field*>(record), nullptr, nullptr, 0));
}
const char* jTextConstantNode::jasText() {
  return keep(static_cast<TextConstantNode*>(node_)->asText(), asText_);
}
int jTextConstantNode::jisPureDBCS() { return static_cast<TextConstantNode*>(node_)->isPureDBCS(); }
int jTextConstantNode::jisHexdecimal() { return static_cast<TextConstantNode*>(node_)->isHexdecimal(); }

// --- keywords ------------------------------------------------------------------

IString jKeywordNode::indicatorText_;

jKeywordNode::jKeywordNode(void* record) : jAnyNode(record) {
  if (record) replaceNode(new KeywordNode(static_cast<ND_Keyword*>(record), nullptr, nullptr, 0));
}
KeywordNode* jKeywordNode::kwd() const { return static_cast<KeywordNode*>(node_); }
unsigned jKeywordNode::jkeywordId() { return static_cast<unsigned>(kwd()->keywordId()); }
const char* jKeywordNode::jparmsAsString() { return keep(kwd()->parmsAsString(), parms_); }
// Keyword wrappers share one static buffer of their own, apart from the field one, so a field's
// text survives this call but another keyword's does not.
const char* jKeywordNode::jindicatorString() {
  IndicatorNode* set = kwd()->indicators();
  indicatorText_ = set ? indicatorColumnForm(set->asString()) : IString();
  return indicatorText_.c_str();
}
int jKeywordNode::isConditioned() { return kwd()->indicators() ? 1 : 0; }
// Reads the parameter chain's head from the record itself. The result can be wrapped in a
// jKeywordParm, but it may be null and must be tested first.
void* jKeywordNode::jgetFirstParm() { return static_cast<ND_Keyword*>(static_cast<void*>(node_->pnode()))->firstParm; }

// --- sequences -------------------------------------------------------------------

jAnyNodeSequence::jAnyNodeSequence() : sequence_(new AnyNodeSequence()), owning_(1) {}
// Only the value 1 hands the sequence over to the wrapper; with any other number the caller keeps
// it and must delete it.
jAnyNodeSequence::jAnyNodeSequence(AnyNodeSequence* sequence, int owning) : sequence_(sequence), owning_(owning) {}
// A copy shares the sequence without owning it, which prevents a double delete. The owner must
// therefore outlive its copies, and elements added through either show in both.
jAnyNodeSequence::jAnyNodeSequence(const jAnyNodeSequence& other) : sequence_(other.sequence_), owning_(0) {}
jAnyNodeSequence::~jAnyNodeSequence() {
  if (owning_ == 1) deleteGuarded(sequence_);
}
// The new element goes in behind the given position, so adding at 2 returns 3. Zero means there is
// no sequence.
unsigned long jAnyNodeSequence::jaddAsNext(void* element, unsigned long position) {
  if (!sequence_) return 0;
  sequence_->addAsNext(static_cast<anynode*>(element), position);
  return position + 1;
}
unsigned long jAnyNodeSequence::jaddAsLast(void* element) {
  if (!sequence_) return 0;
  sequence_->addAsLast(static_cast<anynode*>(element));
  return sequence_->numberOfElements();
}
void* jAnyNodeSequence::jelementAt(unsigned long position) {
  return sequence_ ? sequence_->elementAt(position) : nullptr;
}
unsigned long jAnyNodeSequence::jnumberOfElements() { return sequence_ ? sequence_->numberOfElements() : 0; }

jKeywordSequence::jKeywordSequence() : sequence_(new KeywordSequence()) {}
// The sequence still belongs to the wrapper, so the caller may fill it but must not delete it.
KeywordSequence* jKeywordSequence::getKS() { return sequence_; }
// Takes over the sequence: the destructor deletes it, and there is no owning flag as in
// jAnyNodeSequence. Null is accepted and reads as an empty list.
jKeywordSequence::jKeywordSequence(void* sequence) : sequence_(static_cast<KeywordSequence*>(sequence)) {}
jKeywordSequence::~jKeywordSequence() { deleteGuarded(sequence_); }
unsigned long jKeywordSequence::jaddAsNext(void* keyword, unsigned long position) {
  if (!sequence_) return 0;
  sequence_->addAsNext(static_cast<ND_Keyword*>(keyword), position);
  return position + 1;
}
unsigned long jKeywordSequence::jaddAsLast(void* keyword) {
  // A wrapper made over null gets its sequence with the first element added here, while
  // jaddAsNext() in the same state adds nothing and returns 0.
  if (!sequence_) sequence_ = new KeywordSequence();
  sequence_->addAsLast(static_cast<ND_Keyword*>(keyword));
  return sequence_->numberOfElements();
}
void* jKeywordSequence::jelementAt(unsigned long position) {
  return sequence_ ? sequence_->elementAt(position) : nullptr;
}
unsigned long jKeywordSequence::jnumberOfElements() { return sequence_ ? sequence_->numberOfElements() : 0; }

// --- groups, help, references, web settings -------------------------------------

jGroupNode::jGroupNode(void* record) : jAnyNodeWithComments(record) {
  // Over a record only: a group node over none would make a new group.
  if (record) replaceNode(new GroupNode(static_cast<ND_Group*>(record), nullptr, nullptr, 0));
}
GroupNode* jGroupNode::grp() const { return static_cast<GroupNode*>(node_); }
int jGroupNode::jisEmpty() { return grp()->isEmpty(); }
// Counts by trying numbers from 0 up to the first without a record, in the same way as the named
// fields.
unsigned long jGroupNode::jnumberOfRecords() {
  unsigned long n = 0;
  while (grp()->record(n)) ++n;
  return n;
}
const char* jGroupNode::jrecordName(unsigned long n) { return keep(grp()->recordName(n), recordName_); }
void* jGroupNode::jrecord(unsigned long n) { return grp()->record(n); }
void* jGroupNode::jrecord(char* name) { return grp()->record(name); }

IString jHelpNode::typeName_;

jHelpNode::jHelpNode(void* record) : jAnyNodeWithKeywords(record) {
  if (record) replaceNode(new HelpNode(static_cast<ND_Help*>(record), nullptr, nullptr, 0));
}
unsigned jHelpNode::jhelpType() { return static_cast<unsigned>(static_cast<HelpNode*>(node_)->helpType()); }
// Names the type passed in, not that of the wrapped node. A type without a name gives an empty
// text, and the static buffer is shared by all help wrappers.
const char* jHelpNode::jhelpTypeName(char type) {
  const char* name = HelpNode::helpTypeName(static_cast<hlp_typ>(type));
  typeName_ = IString(name ? name : "");
  return typeName_.c_str();
}

jReferenceNode::jReferenceNode(void* record) : jAnyNode(record) {
  if (record) replaceNode(new ReferenceNode(static_cast<ND_Ref*>(record), nullptr, nullptr, 0));
}
ReferenceNode* jReferenceNode::ref() const { return static_cast<ReferenceNode*>(node_); }
const char* jReferenceNode::jlibrary() { return keep(ref()->library(), library_); }
const char* jReferenceNode::jfile() { return keep(ref()->file(), file_); }
const char* jReferenceNode::jrecord() { return keep(ref()->record(), record_); }
const char* jReferenceNode::jfield() { return keep(ref()->field(), field_); }
int jReferenceNode::jisSourceReference() { return ref()->isSourceReference(); }

jWebSettingsNode::jWebSettingsNode(void* record) : jAnyNode(record) {
  if (record) replaceNode(new WebSettingsNode(static_cast<ND_WebSetting*>(record), nullptr, nullptr, 0));
}
WebSettingsNode* jWebSettingsNode::web() const { return static_cast<WebSettingsNode*>(node_); }
// Web settings wrappers allow for a missing node and then answer 0 here.
int jWebSettingsNode::jisPermanent() { return node_ ? web()->getPermanent() : 0; }
unsigned jWebSettingsNode::jgetType() { return node_ ? web()->getType() : 0; }
// Null means that there is no setting at all, which a caller can tell from a setting whose value
// is empty.
const char* jWebSettingsNode::jgetValue() {
  if (!node_) return nullptr;
  return keep(web()->getValue(), value_);
}

void* jWebSettingsNode::jparentNode() { return node_; }
jWebSettingsSequence::jWebSettingsSequence() = default;
// Each call makes a new wrapper that the caller must delete. If there is no element at the
// position, the wrapper holds no node, and its value, type and permanence queries still answer.
jWebSettingsNode* jWebSettingsSequence::jelementAtC(unsigned long position) {
  return new jWebSettingsNode(jelementAt(position));
}
