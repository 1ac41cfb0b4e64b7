// errorlist: the error list and the multi-file search of the source editor.
// The editor reaches it through its command "LIST" (`QuilletEntry`); the
// display-file designer's source page builds a `listContainer` of its own.
//
// A list is a tree of source files (`listFileObject`) with their messages,
// or the lines a search found, below them (`listStringObject`), filled from
// an events file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"

#define ERRORLIST_API __attribute__((visibility("default")))

class ListWindow;
class QMenu;
class SourceEditViewX;  // the designer's source page; only stored and passed back
class listContainer;
class listFileObject;
class InFile;

enum ListWindowType : std::uint8_t { compileErrors = 0, searchResults = 1, sourcePageErrors = 2 };
enum MessageInsertionOption : std::uint8_t { insertNone = 0, insertSelected = 1, insertAll = 2 };

// The most source files one list holds.
constexpr int kListMaxFiles = 100;

// An item of the list: a file at the top level or a message under a file.
class ERRORLIST_API listObject {
public:
  virtual ~listObject();
  listObject(const listObject&) = delete;
  listObject& operator=(const listObject&) = delete;

  IString text() const { return text_; }
  // The picture of the list's resource library, 0 for none.
  unsigned long icon() const { return icon_; }
  void setIcon(unsigned long icon);
  virtual bool isFile() const = 0;

  // The item's actions: opened (double click, Enter) and its selection.
  virtual void open(listContainer& container) = 0;
  virtual void selectionChanged(listContainer& container, bool selected) = 0;

protected:
  explicit listObject(const IString& text) : text_(text) {}

private:
  friend class listContainer;
  IString text_;
  unsigned long icon_ = 0;
  listContainer* container_ = nullptr;
  void* viewItem_ = nullptr;  // the row the container shows for it
};

class ERRORLIST_API listStringObject : public listObject {
public:
  // A message from its row text and its whole events-file record; the
  // severity class (0, 1 or 2) chooses the picture.
  listStringObject(const IString& text, const IString& record, int severityClass);
  // The placeholder row of a file whose messages the filter took.
  listStringObject();
  ~listStringObject() override;

  bool isFile() const override { return false; }
  void open(listContainer& container) override;
  void selectionChanged(listContainer& container, bool selected) override;

  listFileObject* file() const { return file_; }
  long startLine() const { return startLine_; }
  long endLine() const { return endLine_; }
  short startColumn() const { return startColumn_; }
  short endColumn() const { return endColumn_; }
  IString messageId() const { return messageId_; }
  IString markId() const { return markId_; }
  void setMarkId(const IString& id) { markId_ = id; }

  void openInEditor(listContainer& container);
  // Inserts the row text at the cursor line; as a message it becomes a
  // protected show line. The editor's result.
  int insertInEditor(listContainer& container, int asMessage);
  void clearMark(listContainer& container);

private:
  friend class listContainer;
  friend class listFileObject;
  listFileObject* file_ = nullptr;
  long startLine_ = 0;
  long endLine_ = 0;
  short startColumn_ = 0;
  short endColumn_ = 0;
  IString messageId_;
  IString markId_;
  int group_ = 1;  // 0, 1 or 2: where it stands among its file's messages
};

class ERRORLIST_API listFileObject : public listObject {
public:
  listFileObject(const IString& text, short fileId, short parentLine, int openByNumber, long documentNumber);
  ~listFileObject() override;

  bool isFile() const override { return true; }
  void open(listContainer& container) override;
  void selectionChanged(listContainer& container, bool selected) override;

  const std::vector<listStringObject*>& messages() const { return messages_; }
  short fileId() const { return fileId_; }
  short parentLine() const { return parentLine_; }
  long documentNumber() const { return documentNumber_; }
  bool isTemporary() const { return temporary_; }
  void setTemporary(bool temporary) { temporary_ = temporary; }

  // Opens the file in the editor; the editor's result.
  int openInEditor(listContainer& container, int activate);
  void resetInEditor(listContainer& container, int clearMarks, int clearMessageLines);
  // Marks every message of the file (or only inserts the selected one);
  // 1 when a message lies beyond the document's end or there is nothing.
  int markMessages(listContainer& container, listStringObject* selected);
  void resetMarks(listContainer& container);
  void clearMessageMark(listStringObject* message, listContainer& container);
  void forgetMarks();

  // The file's state in its document.
  IString marksToReset;
  int changed = 0;
  int marksSet = 0;
  int messagesInserted = 0;
  int filterChanged = 1;
  int insertionChanged = 1;
  int openByNumber = 0;
  int browseOnly = 0;

private:
  friend class listContainer;
  // Makes the document current without activating it: the editor's result.
  int makeCurrent(listContainer& container);
  std::vector<listStringObject*> messages_;
  short fileId_;
  short parentLine_;
  long documentNumber_;
  bool temporary_ = false;
};

// The list itself: a tree control with the list's settings, its source
// files and its link to the editor.
class ERRORLIST_API listContainer : public IWindow {
public:
  listContainer(unsigned long id, IWindow* parent, IWindow* owner, ListWindow* listWindow,
                SourceEditViewX* view, ListWindowType type, const IRectangle& rect = IRectangle());
  ~listContainer() override;

  // Reading an events file. The number of messages listed, or -1 when the
  // file could not be fetched or opened (the list then stays empty).
  int populate(IString eventsFile, int reuseCopy);
  void clear();

  ListWindowType type() const { return listType_; }
  ListWindow* listWindow() const { return listWindow_; }
  MessageInsertionOption getMessageInsertionSetting() const { return messageInsertion_; }
  void setChangedMessageInsertion(MessageInsertionOption option);
  int getAutoRefresh() const { return autoRefresh_; }
  void setAutoRefresh(int on) { autoRefresh_ = on; }
  int ignoringMarks() const { return ignoreMarks_; }
  void setIgnoringMarks(int on) { ignoreMarks_ = on; }
  long getValidMessages() const { return validMessages_; }
  int isPopulated() const { return populated_; }
  int isEventsFileLoaded() const { return eventsFileLoaded_; }
  int isPopulatedwithValidMessages() const { return validMessages_ > 0; }
  IString eventFile() const { return eventFileName_; }
  IString getSeverityFilter() const { return severityFilter_; }
  void setSourceEditView(SourceEditViewX* view) { sourceEditView_ = view; }
  int isErrorList() const { return isErrorList_; }
  // Message ids and severity letters in front of each message text.
  void setShowMessageIds(bool on) { showMessageIds_ = on; }

  // The tree.
  const std::vector<listFileObject*>& files() const { return files_; }
  short indexOfFileId(short id) const;
  bool hasChildren(listObject* object) const;
  listStringObject* lastChildOfFile(listFileObject* file) const;
  static int stringObjectCompare(const listStringObject* a, const listStringObject* b);
  void addFileObject(listFileObject* file);
  void addStringObjectAsFirstChildOfFile(listStringObject* message, listFileObject* file);
  void addStringObjectBefore(listStringObject* newItem, listStringObject* next, listFileObject* file);
  void addStringObjectAfter(listStringObject* newItem, listStringObject* previous, listFileObject* file);
  void addStringObjectAsLastChildOfFile(listStringObject* message, listFileObject* file);
  void removeStringObject(listStringObject* message, listFileObject* file, int dropEmptyFile);
  void removeFileObject(listFileObject* file);
  int removeCleanFiles();
  int expandAllFiles(int expand);
  bool isExpanded(listFileObject* file) const;
  void setExpanded(listFileObject* file, bool expanded);
  // The item with the cursor, or null; every item in display order.
  listObject* cursoredObject() const;
  void setCursor(listObject* object);
  std::vector<listObject*> allObjects() const;
  void setRefresh(bool on);

  // The container's share of the list's commands; 1 when the id is one.
  int executeCommand(unsigned long id, const IWindowHandle& owner);
  // Find, severity filter, message help.
  int findString(const IString& text);
  void setSeverityFilter(const IString& filter);
  void showMessageHelp(listStringObject* message);
  // A help request over an item (or none): a message's own help in the
  // error lists, else the list's help panel.
  void helpRequested(listObject* under);
  // The entries of the pop-up menu over an item (none: the empty area),
  // each with its id as data; false when no menu opens there. The divider
  // built in code (not one of the script's menus) has its own id.
  static constexpr unsigned long menuDivider = 1242;
  bool fillPopupMenu(QMenu& menu, listObject* object);
  // Line reports of the editor and inserting one message into its source.
  int indicateChangedErrors(const IString& file, const IString& line, const IString& markId, int deleted);
  int fileHasChildren(const IString& file) const;
  void insertMessageIntoSource(listStringObject* message);

  // The editor link: commands and queries (reply: the query word, a blank
  // and the value, in a buffer of 2800 characters).
  int EditorCmd(const IString command);
  void EditorQry(const IString query, char* reply);
  SourceEditViewX* getSourceEditView();
  void flipToSourceEditView();
  void updateEditor(listStringObject* message);
  int positionCursorInEditor(listStringObject* message);
  void activateMarkTriggers(int on);
  void addMarkToFileToReset(const IString& markId);
  void initializeEditorForMessages();

  // What the list frame shows; nothing for a list without a frame.
  void itemSelected(listObject* object, int acquired);
  void fileExpanded(int expanded);
  void setFocusToFrame();
  void showHelp(unsigned long id);
  void setInfoAreaText(const IString& text);
  void setInfoAreaText(unsigned long id, IString p1 = IString(), IString p2 = IString(), IString p3 = IString(),
                       IString p4 = IString());
  void setInfoAreaCommonText(unsigned long id, IString p1 = IString(), IString p2 = IString(),
                             IString p3 = IString(), IString p4 = IString());
  int displayCommonErrorMessage(unsigned long messageId, unsigned long helpId, const IString p1, const IString p2);

  // The temporary directory, without a separator at its end.
  IString getTempDir() const;

  struct Impl;

private:
  friend class listFileObject;
  friend class listStringObject;
  // The reader's work (the file tables of one section).
  struct ReadState;
  void finishSection(ReadState& state);
  void insertMessage(ReadState& state, int slot, listStringObject* message, int group);
  void detachView(listObject* object);
  void showPopupMenu(listObject* object);
  // A command of a pop-up item or accelerator, carried out by the frame.
  void runFrameCommand(unsigned long id);

  std::unique_ptr<Impl> d_;
  IWindow* owner_;
  ListWindow* listWindow_;
  SourceEditViewX* sourceEditView_;
  ListWindowType listType_;
  MessageInsertionOption messageInsertion_ = insertSelected;
  int isErrorList_ = 0;
  IString severityFilter_ = "IWEST";
  int autoRefresh_ = 1;
  IString eventFileName_;
  int populated_ = 0;
  int eventsFileLoaded_ = 0;
  int ignoreMarks_ = 0;
  long validMessages_ = 0;
  bool showMessageIds_ = true;
  std::vector<listFileObject*> files_;
  listFileObject* primaryFile_ = nullptr;
};

// The extension's entry: the text after the editor command "LIST".
extern "C" ERRORLIST_API int QuilletEntry(const char* text);
