// Node classes: objects over the node records of a design. A node object owns
// nothing but its wrapper state; the record lives in the design's node memory
// and outlives any number of node objects. A node made with an observer
// watches its record's notifier and hands every change of the record to that
// observer. Every node object is deleted through its virtual destructor.
#pragma once

#include <cstdio>
#include <vector>

#include "forms/formmodel/changeids.h"
#include "forms/formworkspace/nodes.h"
#include "forms/formshell/notifier.h"
#include "platform/classlib/gui/inotifier.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class UndoStack;
class UndoObject;
class NodeComments;
class KeywordSequence;
struct ND_Line;

// What a view or page implements to follow the changes of a node's record.
// A change arrives first as update(id, data); an answer of 0 (not handled)
// makes the node object call update(), which refreshes everything shown.
class PLAT_TEST_EXPORT AnynodeObserver {
 public:
  AnynodeObserver() = default;
  virtual ~AnynodeObserver() = default;
  virtual void update() = 0;
  virtual int update(MNotifier::ChangeId change, MNotifier::MNotificationData* data) {
    (void)change;
    (void)data;
    return 0;
  }
};

class PLAT_EXPORT AnyNode : public IObserver {
 public:
  AnyNode(anynode* record, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
          int autoDelete = 0);
  ~AnyNode() override;
  AnyNode(const AnyNode&) = delete;
  AnyNode& operator=(const AnyNode&) = delete;

  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override;

  // Structure operations.
  virtual int moveAfter(anynode* after, int notify);
  virtual int moveUp();
  virtual int moveDown();

  virtual short nodeType();
  virtual IString name();
  virtual void setName(const IString& name, int notify);
  // 1 when no live sibling of this node's type has the name; else 0 with the
  // message to show in `*messageId` (which may be null).
  virtual int isNameUnique(const IString& name, unsigned* messageId);
  virtual int isNameValid(const IString& name, unsigned* messageId);
  virtual anynode* next();
  virtual anynode* previous(void* parent);
  virtual anynode* parentNode();
  virtual int hasError();
  virtual anynode* pnode() const;
  virtual int canHaveComments();
  virtual int undo(UndoObject*) { return 0; }
  virtual IString asString();
  // Announcements on the record's notifier; nothing without one.
  virtual void notify(const char* const& id);
  virtual void notifyWithData(MNotifier::ChangeId change, void* data, int notifyMyself);
  virtual void notifyParent(MNotifier::ChangeId change);
  virtual anynode* duplicate(int notify, anynode* parent);
  virtual anynode* copy(ND_File* file);
  virtual anynode* paste(ND_ClipBoard* clipboard, ND_Line* line, unsigned short row, unsigned short column,
                         anynode* at);
  virtual void updateSKIPSPACEFastpath(ND_Keyword* keyword, tokens token);
  // Marks the record that holds this node changed.
  virtual void setChanged();

  // The XML form.
  virtual IString xmlIndent(short nodeType);
  virtual IString xmlText(const IString& text);
  // -1 without a stream; else the element's result, followed by what comes
  // after the element when that was 0.
  virtual int writeXML(FILE* stream);
  virtual int writeXMLElement(FILE* stream);
  virtual int writeXMLComments(FILE* stream);
  // Closes the element that writeXMLElement opened; nothing for an empty one.
  virtual int writeXMLEnd(FILE* stream);

  // The message's text, also written to the event log; the second form also
  // writes it, with "DDS" and the number before it, to the communication log.
  virtual IString logMessage(unsigned messageId, const char* i1 = nullptr, const char* i2 = nullptr,
                             const char* i3 = nullptr, const char* i4 = nullptr);
  virtual IString logMessage(int force, unsigned messageId, const char* i1, const char* i2, const char* i3,
                             const char* i4);
  virtual void setPnode(anynode* record);

  void handleNotifications();
  void stopHandlingNotifications();
  void setAutoDelete(int flag) { autoDelete = flag; }
  // Marks a keyword written as one its node inherits.
  void setxmlRef(int on) { xmlRef_ = on; }
  operator anynode*() { return pnode(); }

  void logicallyDelete(void* parent, int force);
  void logicallyUndelete(void* parent);
  void destroy(void* parent);
  void destroy();

  anynode* addNode();
  anynode* createNode(anynode* parent);
  void* allocMem(unsigned size);
  unsigned short primaryDisplaySize();
  int secondaryDisplaySizeDefined();

  // Paste helpers: the node receiving the paste owns what is pasted.
  anynode* pasteKeywords(ND_ClipBoard* clipboard);
  anynode* pasteHelpSpecs(ND_ClipBoard* clipboard);
  anynode* pasteKeys(ND_ClipBoard* clipboard);
  // Records pasted into the file behind `at` (at the end when null); groups
  // made anew with the records of the same names. The last pasted, or null.
  anynode* pasteRecords(ND_ClipBoard* clipboard, ND_NodeList* list, ND_Record* at);
  anynode* pasteGroup(ND_ClipBoard* clipboard, ND_Group* at);
  // Links `node` at the end of the parent's chain of its type; `*cell` and
  // `*last` keep the place between the calls of one paste (both start null).
  void* nodeLinkAtEnd(anynode* node, anynode* parent, anynode*** cell, anynode** last);

  static anynode* addNode(anynode* record, ND_File* file);
  // A new record of `type` appended to the parent's chain of that type.
  // Throws IOutOfMemory when the record cannot be had and IInvalidRequest
  // when the parent keeps no such chain or there is no file.
  static anynode* createNode(anynode* parent, short type, ND_File* file);
  static anynode* findName(void* first, const char* name, const void* self);
  static int isNameUnique(void* first, const IString& name, const void* self);
  // A free name of the prefix among the parent's children; the text lives in
  // one buffer that the next call overwrites.
  // `childType` names the chain (-1: fields of a record, records of a file).
  static char* defaultName(anynode* parent, const char* prefix, short childType = -1);

  // The design that node operations work on: the file of the open (or
  // loading) document. Nodes that create records allocate them there.
  static ND_File* currentFile() { return pFile; }
  // The open document's file, or the current file while none is open.
  static ND_File* designFile();
  static void setCurrentFile(ND_File* file) { pFile = file; }

 protected:
  // The message context that keyword and parameter creation works in.
  static void* pmInfo();

  int autoDelete = 0;
  int namedNode = 0;
  AnynodeObserver* observer = nullptr;
  UndoStack* undoStack = nullptr;
  int skipNextNotification = 0;
  anynode* nodePtr = nullptr;
  int handlingNotifications = 0;
  int xmlRef_ = 0;

  static ND_File* pFile;
};

// The node object that fits the record (file, record, field, keyword, help
// specification or key field), owned by the caller; null for other types.
PLAT_EXPORT AnyNode* CreateNode(anynode* record);

// A node that keeps comment lines (and web settings).
class PLAT_EXPORT AnyNodeWithComments : public AnyNode {
 public:
  using AnyNode::AnyNode;
  ~AnyNodeWithComments() override;

  int canHaveComments() override { return 1; }
  int writeXMLComments(FILE* stream) override;
  // The comment line at `index` (0 the first): " " for an empty line, ""
  // past the end.
  virtual IString comment(unsigned index);
  // Longest comment line.
  virtual unsigned commentLength() { return ND_COMMENT_LEN; }
  virtual ND_Comment* cmtPtr() = 0;
  virtual void setCmtPtr(ND_Comment* first) = 0;

  void initComments();
  // Appends one comment line, cut to `commentLength()`.
  void addComment(IString text);
  // 1 (and DataChange announced) when comment lines were deleted, else 0.
  int removeAllComments();
  int setAllComments(NodeComments*);
  // The first web setting of the node's record, or null.
  ND_WebSetting* getWebSettings();

 protected:
  NodeComments* comments = nullptr;
};

// A node that owns a keyword chain.
class PLAT_EXPORT AnyNodeWithKeywords : public AnyNodeWithComments {
 public:
  using AnyNodeWithComments::AnyNodeWithComments;
  ND_Comment* cmtPtr() override;
  void setCmtPtr(ND_Comment* first) override;
  int writeXMLComments(FILE* stream) override;

  // The owner's reactions to a keyword created, changed or deleted.
  virtual void afterChangeKeyword(ND_Keyword* keyword);
  virtual void afterDeleteKeyword(ND_Keyword* keyword);
  virtual void afterCreateKeyword(ND_Keyword* keyword);

  // The head of the record's keyword chain, or null.
  ND_Keyword* firstKeyword() const;
  // The first keyword of `token` (mapped to the open file's vocabulary) from
  // `from` on, in the search `mode` of QryKwdForEdit.
  ND_Keyword* findKeyword(tokens token, ND_Keyword* from = nullptr, unsigned short mode = 1,
                          ND_Keyword** previous = nullptr) const;
  void keywordsOfType(tokens token, KeywordSequence& result);
  void windowBorderKeywords(KeywordSequence& result);
  // The keyword of `token` with a special-value parameter `value`; the
  // earliest in the sorted chain wins.
  ND_Keyword* findCompositeKeyword(tokens token, tokens value, ND_Parm** parameter) const;
  ND_Keyword* createKeyword(tokens token, int ignored, unsigned short position, ND_Keyword** place);
  ND_Keyword* createKeyword(tokens token, unsigned short position, ND_Keyword** place, int notify);
  ND_Keyword* createKeyword(tokens token, tokens parameterToken, unsigned short position, ND_Keyword** place);
  void deleteKeyword(ND_Keyword* keyword, ND_Keyword* previous);
  void deleteKeywords(tokens token);
  void undeleteKeywords(tokens token);
  void undelete_DFT_NULL();
};

// A node with a description text of its own.
class PLAT_EXPORT AnyNodeWithDescription : public AnyNodeWithKeywords {
 public:
  AnyNodeWithDescription(anynode* record, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                         int autoDelete = 0)
      : AnyNodeWithKeywords(record, observer, undo, autoDelete) {
    namedNode = 1;
  }
  virtual IString description();
  // Replaces the node's description.
  virtual void setDescription(IString& text, int notify) = 0;
};

// The chain of comment records of one node.
class PLAT_EXPORT NodeComments : public AnyNode {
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

// Ordered lists of keyword and node records; they own the list, not the
// records.
template <class Element>
class NodeSequence {
 public:
  NodeSequence() { elements.reserve(100); }
  void addAsLast(Element* e) { elements.push_back(e); }
  // Behind `position` (1-based; 0 puts it first).
  void addAsNext(Element* e, unsigned long position) {
    elements.insert(elements.begin() + static_cast<long>(position < elements.size() ? position : elements.size()), e);
  }
  // 1-based; null past the end.
  Element* elementAt(unsigned long position) const {
    return position >= 1 && position <= elements.size() ? elements[position - 1] : nullptr;
  }
  void removeAt(unsigned long position) {
    if (position >= 1 && position <= elements.size()) elements.erase(elements.begin() + static_cast<long>(position - 1));
  }
  void removeAll() { elements.clear(); }
  unsigned long numberOfElements() const { return elements.size(); }

 private:
  std::vector<Element*> elements;
};

class KeywordSequence : public NodeSequence<ND_Keyword> {};
class AnyNodeSequence : public NodeSequence<anynode> {};
