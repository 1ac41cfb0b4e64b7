// Node classes: objects over the node records of a design. A node object owns
// nothing but its wrapper state; the record lives in the design's node memory
// and outlives any number of node objects. Every node object is deleted
// through its virtual destructor.
#pragma once

#include "forms/formmodel/nodes.h"
#include "platform/classlib/istring.h"

class AnynodeObserver;
class UndoStack;
class NodeComments;

class AnyNode {
 public:
  AnyNode(anynode* record, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
          int autoDelete = 0);
  virtual ~AnyNode();
  AnyNode(const AnyNode&) = delete;
  AnyNode& operator=(const AnyNode&) = delete;

  virtual short nodeType();
  virtual IString name();
  virtual anynode* next();
  virtual anynode* previous(void* parent);
  virtual anynode* parentNode();
  virtual anynode* pnode() const;
  virtual int canHaveComments();
  virtual void setPnode(anynode* record);

  operator anynode*() { return pnode(); }
  void setAutoDelete(int flag) { autoDelete = flag; }

  // The design that node operations work on: the file of the open (or
  // loading) document. Nodes that create records allocate them there.
  static ND_File* currentFile() { return pFile; }
  static void setCurrentFile(ND_File* file) { pFile = file; }

  // A new record of `type` appended to the parent's chain of that type.
  // Throws IOutOfMemory when the record cannot be had and IInvalidRequest
  // when the parent keeps no such chain or there is no file.
  static anynode* createNode(anynode* parent, short type, ND_File* file);
  // A block of the current design's node memory; throws IOutOfMemory.
  void* allocMem(unsigned size);

 protected:
  int autoDelete = 0;
  int namedNode = 0;
  AnynodeObserver* observer = nullptr;
  UndoStack* undoStack = nullptr;
  anynode* nodePtr = nullptr;

  static ND_File* pFile;
};

// A node that keeps comment lines (and web settings).
class AnyNodeWithComments : public AnyNode {
 public:
  using AnyNode::AnyNode;
  ~AnyNodeWithComments() override;

  int canHaveComments() override { return 1; }
  // The comment line at `index` (0 the first): " " for an empty line, ""
  // past the end.
  virtual IString comment(unsigned index);
  // Longest comment line.
  virtual unsigned commentLength() { return ND_COMMENT_LEN; }
  virtual ND_Comment* cmtPtr() = 0;
  virtual void setCmtPtr(ND_Comment* first) = 0;

  // Appends one comment line, cut to `commentLength()`.
  void addComment(IString text);
  // 1 when comment lines were deleted, else 0.
  int removeAllComments();
  // The first web setting of the node's record, or null.
  ND_WebSetting* getWebSettings();

 protected:
  void initComments();
  NodeComments* comments = nullptr;
};

// A node that owns a keyword chain.
class AnyNodeWithKeywords : public AnyNodeWithComments {
 public:
  using AnyNodeWithComments::AnyNodeWithComments;
  ND_Comment* cmtPtr() override { return nullptr; }
  void setCmtPtr(ND_Comment*) override {}
  // The head of the record's keyword chain, or null.
  ND_Keyword* firstKeyword() const;
};

// A node with a description text of its own.
class AnyNodeWithDescription : public AnyNodeWithKeywords {
 public:
  AnyNodeWithDescription(anynode* record, AnynodeObserver* observer = nullptr,
                         UndoStack* undo = nullptr, int autoDelete = 0)
      : AnyNodeWithKeywords(record, observer, undo, autoDelete) {
    namedNode = 1;
  }
  virtual IString description() = 0;
  // Replaces the node's description.
  virtual void setDescription(IString& text, int notify) = 0;
};

// The chain of comment records of one node.
class NodeComments : public AnyNode {
 public:
  NodeComments(AnyNodeWithComments* owner, ND_Comment* first, int autoDelete);
  ~NodeComments() override;

  short nodeType() override { return NT_COMMENT; }
  anynode* pnode() const override { return reinterpret_cast<anynode*>(firstComment); }
  IString asString(unsigned index);
  void addComment(IString text);
  int deleteAllComments();

 private:
  AnyNodeWithComments* owner;
  ND_Comment* firstComment;
  unsigned commentCount = 0;
};
