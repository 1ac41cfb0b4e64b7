// ProjectTextFiles: the project's message file (stub + ".txm") and help
// text file (stub + ".ipm"), edited only in working copies (working stub +
// ".xxt" and ".xxp") that go back over the project's files when the
// project is saved; and the message editor window that works on them.
#pragma once

#include <memory>

#include "platform/classlib/istring.h"
#include "platform/win/lockfile.h"

class IWindow;
class MessageTextWindow;

class ProjectTextFiles {
public:
  ProjectTextFiles(IWindow* owner, const IString& projectStub);
  ~ProjectTextFiles();
  ProjectTextFiles(const ProjectTextFiles&) = delete;
  ProjectTextFiles& operator=(const ProjectTextFiles&) = delete;

  // Another project; an empty stub does nothing. With the flag the text
  // files of the current project stub are removed first (a Save As that
  // failed goes back to the old project that way).
  void setProject(const IString& newStub, int discardCurrentFiles);
  // The working copies back to the new stub (empty: the project's own);
  // 1 when nothing had to be copied or the copy worked, 0 after a message.
  int save(const IString& newStub);
  // The working copies to the destination stub's ".ipm" and ".txm".
  int copyBack(const IString& destinationStub);
  // Makes the working copies and shows the editor window.
  void openEditor();
  bool isModified() const;
  void setModified() { modified_ = 1; }
  // The editor window closed: it is deleted at the next open of the editor,
  // a change of project or the holder's end, once its events are over.
  void forgetEditor();

  const IString& workingStub() const { return workStub_; }
  const IString& projectStub() const { return projectStub_; }
  MessageTextWindow* editor() const { return editor_; }
  IWindow* owner() const { return owner_; }

private:
  void chooseWorkingStub();
  // The working stub becomes this designer's: no other process holds its
  // lock and its old copies are gone.
  bool holdWorkingStub();
  int removeWorkingCopies();
  int removeProjectFiles(const IString& stub);
  int makeMessageCopy();
  int makeHelpCopy();
  void closeEditor();

  IString workStub_;
  // Held while the working stub is in use, so that a second designer on the
  // same project neither removes these copies nor takes this stub.
  std::unique_ptr<plat::LockFile> workLock_;
  IString projectStub_;
  IWindow* owner_;
  MessageTextWindow* editor_ = nullptr;
  MessageTextWindow* closedEditor_ = nullptr;
  int modified_ = 0;
};
