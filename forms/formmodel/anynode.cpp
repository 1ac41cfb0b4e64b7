// The node base and its comment, keyword and description mix-ins.
#include "forms/formmodel/anynode.h"

#include <cstring>

#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/iexception.h"

ND_File* AnyNode::pFile = nullptr;

AnyNode::AnyNode(anynode* record, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : autoDelete(autoDelete), observer(observer), undoStack(undo), nodePtr(record) {}

AnyNode::~AnyNode() = default;

short AnyNode::nodeType() {
  anynode* record = pnode();
  return record ? static_cast<short>(record->nodeType) : -1;
}

IString AnyNode::name() {
  char buffer[2048];
  return IString(QryName(pnode(), buffer));
}

anynode* AnyNode::next() { return static_cast<anynode*>(QryNxt(pnode())); }

anynode* AnyNode::previous(void* parent) {
  return static_cast<anynode*>(QryPrv(pnode(), parent, nodeType()));
}

anynode* AnyNode::parentNode() { return nullptr; }

anynode* AnyNode::pnode() const { return nodePtr; }

int AnyNode::canHaveComments() { return 0; }

void AnyNode::setPnode(anynode* record) { nodePtr = record; }

anynode* AnyNode::createNode(anynode* parent, short type, ND_File* file) {
  void** cell = parent ? QryHdrPtr(parent, static_cast<unsigned short>(type)) : nullptr;
  if (!cell || !file) throw IInvalidRequest("The node cannot be created here.");
  auto* record = static_cast<anynode*>(ND_Add(file, CH_End(*cell), static_cast<unsigned short>(type)));
  if (!record) throw IOutOfMemory("The design's node memory is exhausted.");
  if (!*cell) *cell = record;
  return record;
}

void* AnyNode::allocMem(unsigned size) {
  void* block = pFile && size <= 0xFFFF ? CrtMemBlock(pFile, static_cast<unsigned short>(size)) : nullptr;
  if (!block) throw IOutOfMemory("The design's node memory is exhausted.");
  return block;
}

AnyNodeWithComments::~AnyNodeWithComments() { delete comments; }

void AnyNodeWithComments::initComments() {
  if (!comments) comments = new NodeComments(this, cmtPtr(), autoDelete);
}

IString AnyNodeWithComments::comment(unsigned index) {
  initComments();
  return comments->asString(index);
}

void AnyNodeWithComments::addComment(IString text) {
  initComments();
  comments->addComment(text);
}

int AnyNodeWithComments::removeAllComments() {
  initComments();
  return comments->deleteAllComments();
}

ND_WebSetting* AnyNodeWithComments::getWebSettings() {
  anynode* record = pnode();
  if (!record) return nullptr;
  switch (record->nodeType) {
    case NT_FILE: return reinterpret_cast<ND_File*>(record)->webSettings;
    case NT_RECORD: return reinterpret_cast<ND_Record*>(record)->webSettings;
    case NT_FIELD: return reinterpret_cast<ND_Field*>(record)->webSettings;
    case NT_GROUP: return reinterpret_cast<ND_Group*>(record)->webSettings;
    default: return nullptr;
  }
}

ND_Keyword* AnyNodeWithKeywords::firstKeyword() const {
  void** head = keywordHeadCell(pnode());
  return head ? static_cast<ND_Keyword*>(*head) : nullptr;
}

NodeComments::NodeComments(AnyNodeWithComments* owner, ND_Comment* first, int autoDelete)
    : AnyNode(nullptr, nullptr, nullptr, autoDelete),
      owner(owner),
      firstComment(first ? first : owner->cmtPtr()) {
  for (ND_Comment* c = firstComment; c; c = c->next) ++commentCount;
}

NodeComments::~NodeComments() {
  if (autoDelete == 1) deleteAllComments();
}

IString NodeComments::asString(unsigned index) {
  ND_Comment* c = firstComment;
  for (unsigned i = 0; c && i < index; ++i) c = c->next;
  if (!c) return IString();
  return c->commentText[0] ? IString(c->commentText) : IString(" ");
}

void NodeComments::addComment(IString text) {
  if (!pFile) throw IInvalidRequest("There is no design to add the comment to.");
  ND_Comment* end = static_cast<ND_Comment*>(CH_End(firstComment));
  auto* comment = static_cast<ND_Comment*>(ND_Add(pFile, end, NT_COMMENT));
  if (!comment) throw IOutOfMemory("The design's node memory is exhausted.");
  unsigned length = text.length();
  if (length > owner->commentLength()) length = owner->commentLength();
  if (length > ND_COMMENT_LEN) length = ND_COMMENT_LEN;
  std::memcpy(comment->commentText, text.c_str(), length);
  comment->commentText[length] = '\0';
  if (!firstComment) {
    firstComment = comment;
    owner->setCmtPtr(comment);
  }
  ++commentCount;
}

int NodeComments::deleteAllComments() {
  if (!firstComment || !pFile) return 0;
  LL_Dlt(pFile, firstComment, owner->pnode());
  commentCount = 0;
  firstComment = nullptr;
  owner->setCmtPtr(nullptr);
  return 1;
}
