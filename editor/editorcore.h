// The source editor's library: what language plug-ins and editor extensions
// call back into while the editor runs them.
//
// A document is a chain of line elements (`tele`) linked through their first
// field; the chain holds the text lines and the show lines the editor adds
// (messages), which are not document text. Every call takes the context the
// editor passed to the plug-in (`QuilletCONTEXT`); a null element means the
// cursor line of the context's view. All calls are serialised: one runs at a
// time, and the editor calls its plug-ins on the thread that runs its
// commands, one call at a time.
#pragma once

#include <cstddef>

#define EDITCORE_API extern "C" __attribute__((visibility("default")))

// A line element. The editor's record goes on behind this first field.
struct tele {
  tele* next;  // the following element, null after the last
};

// The file record of a document: its second field is the document's name.
struct QuilletFILE {
  unsigned long size;  // bytes of the file when it was loaded
  char* name;          // full file name
};

// What plug-ins read of a document.
struct QuilletDOC {
  QuilletFILE* file;
  tele head;            // head.next is the first line
  tele* last;           // the last element, null when empty
  unsigned long flags;  // kQuilletDocDrop: tell the editor where the cursor went (lexdrop)
  long number;          // document number ("DOCNUM")
};
constexpr unsigned long kQuilletDocDrop = 8;

// The context of a view of a document: what a plug-in or extension is given.
// A zero-filled context stands for the current view; "GODOC" given such a
// context fills in the view and document it found.
struct QuilletCONTEXT {
  void* view;                  // the view (EditQueryCurrentView)
  QuilletDOC* document;
  void* storage;               // MemAllocate pool of the document
  volatile long* stopFlag;     // null until EditInitQueryStop set it
};

// Editor labels: a range of lines whose changes the owner hears of.
typedef void (*EditLabelCallback)(QuilletCONTEXT* context, int reason, unsigned long id);
constexpr int kEditLabelChanged = 0;
constexpr int kEditLabelDeleted = 1;
struct EditLABEL {
  unsigned long id;     // given by EditSetLabel
  tele* first;
  tele* last;
  unsigned short type;
  unsigned short notify;
  EditLabelCallback callback;
  void* owner;          // the owner's record, kept as given
};

// Results of editor commands (EditInvokeCommand and the command line): 0 is
// success; every failure also shows a message on the view's message line.
constexpr int kEditOk = 0;
constexpr int kEditNewDocument = 1;  // LX: a new, empty document (no such file)
constexpr int kEditLoaded = 2;       // LX: a document loaded from its file
constexpr int kEditUnknownCommand = -1;  // EDT0001
constexpr int kEditBadOperand = -2;      // EDT0002
constexpr int kEditNotFound = -3;        // EDT0003
constexpr int kEditFileError = -4;       // EDT0004
constexpr int kEditReadOnly = -5;        // EDT0005
constexpr int kEditNotAvailable = -6;    // EDT0006
constexpr int kEditPluginFailed = -7;    // EDT0007
constexpr int kEditModified = -8;        // EDT0008
constexpr int kEditNoDocument = -9;      // EDT0009
constexpr int kEditFileReadOnly = -10;   // EDT0010: SAVE over a file the user may not write
constexpr int kEditCommandFailed = -11;  // EDT0011: a command-shell command failed or was stopped

// EditQueryParameter writes at most this many bytes (terminator included):
// the smallest buffer its callers pass.
constexpr std::size_t kEditParameterBuffer = 260;

// The entries a plug-in or extension exports.
typedef int (*LScompCallFn)(QuilletCONTEXT* context, unsigned short callType, tele* element,
                            char* command, void** instanceSlot);
typedef int (*QuilletEntryFn)(const char* text);
constexpr unsigned short kLScompOpen = 1;
constexpr unsigned short kLScompCommand = 2;
constexpr unsigned short kLScompClose = 3;

// Text, styles and classes of a line.
EDITCORE_API int EditQueryText(QuilletCONTEXT* context, tele* element, unsigned short* length, char** text);
EDITCORE_API int EditSetText(QuilletCONTEXT* context, tele* element, unsigned short length, const char* text);
EDITCORE_API int EditQueryStyle(QuilletCONTEXT* context, tele* element, unsigned short* length, char* buffer);
EDITCORE_API int EditSetStyle(QuilletCONTEXT* context, tele* element, unsigned short length, const char* styles);
EDITCORE_API int EditResetStyles(QuilletCONTEXT* context);
EDITCORE_API int EditQueryClass(QuilletCONTEXT* context, tele* element, unsigned long* classes);
EDITCORE_API int EditSetClass(QuilletCONTEXT* context, tele* element, unsigned long classes);

// Walking the chain.
EDITCORE_API int EditIsShowLine(tele* element);
EDITCORE_API tele* EditPreviousLine(QuilletCONTEXT* context, tele* element);
EDITCORE_API long EditQueryLineNumber(QuilletCONTEXT* context, tele* element);
EDITCORE_API tele* lexGetElement(QuilletDOC* document, long lineNumber);

// Commands and parameters.
EDITCORE_API int EditInvokeCommand(QuilletCONTEXT* context, tele* element, const char* command,
                                   const char* parameter);
EDITCORE_API int EditPostCommand(QuilletCONTEXT* context, tele* element, const char* command);
// Writes the name, a blank and the value; returns the value (empty when unset).
EDITCORE_API char* EditQueryParameter(QuilletCONTEXT* context, tele* element, const char* name, char* buffer);

// View: cursor, selection, messages, menus.
// The handle of the class-library window that shows the view (an
// IWindowHandle value; 0 when no window shows it). lexscra and lexinsert2
// take it as their view, 0 meaning the current view.
EDITCORE_API void* EditQueryCurrentView(QuilletCONTEXT* context);
EDITCORE_API int EditQueryCursor(QuilletCONTEXT* context, tele** element, unsigned short* column);
EDITCORE_API int EditSetCursor(QuilletCONTEXT* context, tele* element, unsigned short column);
EDITCORE_API int EditQueryTextSelection(QuilletCONTEXT* context, tele** first, unsigned short* firstColumn,
                                        tele** last, unsigned short* lastColumn);
EDITCORE_API int EditAddMessage(QuilletCONTEXT* context, int kind, tele* first, unsigned short firstColumn,
                                tele* last, unsigned short lastColumn, const char* prefix, long number,
                                char severity, const char* text);
EDITCORE_API int EditRemoveMessage(QuilletCONTEXT* context, int kind, tele* first, unsigned short firstColumn,
                                   tele* last, unsigned short lastColumn);
EDITCORE_API int EditDisplayMessage(QuilletCONTEXT* context, const char* text);
EDITCORE_API int EditUpdateMessageLine(QuilletCONTEXT* context, const char* text);
EDITCORE_API int EditCheckMenuItem(QuilletCONTEXT* context, unsigned short menuId, int checked);

// Pending lines, labels, stop flag, locking.
EDITCORE_API int EditFreeLineRange(QuilletCONTEXT* context, tele* first, tele* last);
EDITCORE_API int EditSetLabel(QuilletCONTEXT* context, EditLABEL* label);
EDITCORE_API int EditQueryLabel(QuilletCONTEXT* context, EditLABEL* label);
EDITCORE_API int EditDestroyLabel(QuilletCONTEXT* context, unsigned long id);
EDITCORE_API long EditInitQueryStop(volatile long** slot);
EDITCORE_API int EditLockEdit(QuilletCONTEXT* context, int lock);
EDITCORE_API int EditUnlockEdit(QuilletCONTEXT* context, int lock);
EDITCORE_API int EditQueryFileDataPtr(QuilletCONTEXT* context, void** pointer);
EDITCORE_API int EditSetFileDataPtr(QuilletCONTEXT* context, void* pointer);

// Double-byte support: this editor works on single-byte text.
EDITCORE_API int EditIsDBCSSystem(void);
EDITCORE_API int EditIsCharDBCS(unsigned char character);
EDITCORE_API int EditQueryDBCSRange(unsigned char* buffer);

// Storage that the editor frees with the document.
EDITCORE_API void* MemAllocate(void* storage, unsigned long size);

// Line helpers of the editor's macro layer.
EDITCORE_API int lexsavset(QuilletDOC* document, const char* name, const char* value);
EDITCORE_API int lexdrop(QuilletDOC* document, tele* element);
EDITCORE_API int lexscra(void* view, tele* element);
EDITCORE_API tele* lexinsert2(const char* text, void* view, tele* after, long, long, long);
EDITCORE_API int lexPrefixRenumber(QuilletDOC* document, long start, long increment);

// The plain entries of extensions such as the error list: the current view.
EDITCORE_API int QuilletCommand(const char* command);
EDITCORE_API int QuilletQuery(const char* name, char* buffer);
EDITCORE_API int QuilletDialogUp(int up);
