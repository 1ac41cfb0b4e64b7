// kapeca: the designer's link to the source editor. One SrcEditor per open
// project knows the project's program source (".WZN"), help source (".WZF")
// and events file (".EVT"), opens them in the editor, saves, renames and
// closes the editor's documents, and finds, inserts, lists and deletes the
// action and user subroutines and help panels through the designer's editor
// macros (macros.h). The designer loads the library by name (module code +
// "CA") and calls the entry "newSrcEditor"; it calls the virtual operations
// through the table, so their order is part of the interface.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/iquillet.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;
class PWindow;
class ActionSubroutineDialog;
class UserSubroutineDialog;

class PLAT_EXPORT SrcEditor : public IQuilletInstance {
public:
  explicit SrcEditor(const IString& baseName);
  ~SrcEditor() override;

  virtual int nylModified();
  // The changes its documents hold that are not saved, counted together.
  virtual long nylChanges();
  virtual int nylSave(int all);
  virtual int nylSave(const IString& file);
  virtual int nylSaveAs(const IString& newBaseName);
  virtual void nylChangeContext(const IString& newBaseName);
  virtual void nylRefresh();
  virtual int nylQuit();
  virtual void nylDisable();
  virtual void nylEnable();
  virtual void nylMinimize();
  virtual void nylRestore();
  virtual void nylShowErrorList();
  virtual void nylClearErrors();
  virtual IString sourceFileName();
  virtual IString helpFileName();
  virtual int openSourceFile();
  virtual int openHelpFile();
  virtual int openFile(IString file);
  virtual int isSourceFileOpen();
  virtual int isHelpFileOpen();
  virtual int isFileOpen(IString file);
  virtual int actionSubroutineExists(const IString& name);
  virtual int actionSubroutineExists(const IString& window, const IString& part, const IString& event);
  virtual void createOrLocateActionSubroutine(PWindow* part, const IString& event);
  virtual void createOrLocateActionSubroutine(const IString& window, const IString& part, const IString& event);
  virtual void deleteActionSubroutine(const IString& name);
  virtual IString listActionSubroutines();
  virtual void locateActionSubroutine(const IString& name);
  virtual void createOrLocateUserSubroutine(const IString& name);
  virtual void deleteUserSubroutine(const IString& name);
  virtual IString listUserSubroutines();
  virtual void locateUserSubroutine(const IString& name);
  virtual int userSubroutineExists(const IString& name);
  virtual void editActionSubroutines();
  virtual void editUserSubroutines();
  virtual void createActionSubroutineDialog();
  virtual void createUserSubroutineDialog();
  virtual void deleteActionSubroutineDialog();
  virtual void deleteUserSubroutineDialog();
  virtual void createOrLocateHelpPanel(const IString& panelId, const IString& partName);
  virtual void createLink(const IString& window, const IString& part, const IString& event,
                          const IString& subroutine);
  virtual void deleteLink(const IString& window, const IString& part, const IString& event);
  virtual void resynchLinks();
  virtual IString getLinkedSubroutine(PWindow* part, const IString& event);
  virtual void setBuffer(const IString& text);
  virtual IWindow* quilletWindow();

  static IString defaultSubroutineName(const IString& window, const IString& part, const IString& event);
  static IString defaultSubroutineName(PWindow* part, const IString& event);

  const IString& baseName() const { return baseName_; }
  const IString& keptActionSubroutines() const { return keptList_; }
  ActionSubroutineDialog* actionDialog() const { return actionDialog_; }
  UserSubroutineDialog* userDialog() const { return userDialog_; }
  // A dialog tells its link that it is gone.
  void forgetActionDialog() { actionDialog_ = nullptr; }
  void forgetUserDialog() { userDialog_ = nullptr; }

  // Every command and query the link sends, as "doit TEXT" and
  // "query NAME=VALUE" lines (tests read the transcript; null: none).
  static void setTranscript(std::vector<std::string>* lines);

  // The editor's commands and queries as the link sends them.
  static int doit(const std::string& command);
  static int doit(const std::string& command, const std::string& parameters);
  static IString query(const std::string& name);
  // A designer macro command: the macro prefix, then the text.
  static int macro(const std::string& text);

private:
  // Sends "godoc noact docnum N" for each document and runs `step`; false
  // from `step` ends the walk.
  void forEachDocument(const std::function<bool()>& step);
  // The part named by window and part in the project's design; null when
  // there is none (document-manager failures are swallowed).
  static PWindow* findPart(const IString& window, const IString& part);
  // Find, list or test without moving the editor: the current place is kept.
  IString lookWithoutMoving(const std::string& command, bool list);

  ActionSubroutineDialog* actionDialog_ = nullptr;
  UserSubroutineDialog* userDialog_ = nullptr;
  IString baseName_;
  IString keptList_;
  bool keptListRead_ = false;  // the kept list came from the editor's list macro
  bool lastListRead_ = false;  // the last list look-up ran the macro
  IString buffer_;
  // Refreshes the kept list of action subroutines from the source.
  void keepActionSubroutines();
};

// Quiets the editor's alarm, beep and messages for the life of the scope and
// puts back what they were (nothing when any of them answered empty).
class PLAT_EXPORT EditorQuietScope {
public:
  EditorQuietScope();
  ~EditorQuietScope();
  EditorQuietScope(const EditorQuietScope&) = delete;
  EditorQuietScope& operator=(const EditorQuietScope&) = delete;

private:
  IString beep_;
  IString alarm_;
  IString messages_;
};

// A name or path as one operand of an editor command: in double quotes, a
// quote inside written twice. Empty when the text cannot be one operand
// (it holds a line end or another control character).
PLAT_EXPORT std::string editorOperand(const std::string& text);

extern "C" PLAT_EXPORT SrcEditor* newSrcEditor(const char* baseName);
