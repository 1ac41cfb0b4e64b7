// The source file of the open design: a DDS source read from a local file or
// from a host member (locked while the design is open) and written back
// whole. The frame makes one through the library's factory
// "SRCFfile", bound by name, and owns it; the source library implements
// this contract of the frame.
#pragma once

#include "forms/formworkspace/nodes.h"
#include <memory>
#include <vector>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class AnyNodeSequence;

// A node sequence made by the source, freed by the deleter the source gives
// with it (the frame does not know the sequence's type).
using NodeSequencePtr = std::unique_ptr<AnyNodeSequence, void (*)(AnyNodeSequence*)>;

// What the frame asks of the source file of its design.
class SourceFilex {
public:
  virtual ~SourceFilex() = default;
  // Reads the file; throws IException on failure (nothing changes then).
  virtual void load() = 0;
  // Writes the design back to its file; throws IException on failure.
  virtual void save() = 0;
  // Writes the design to another file, which becomes the file's name.
  virtual void saveAs(IString name) = 0;
  virtual IString name() const = 0;
  virtual void setAutosave(unsigned minutes) = 0;
  virtual void setCacheOptions(unsigned long options) = 0;
  virtual void loadCheckpoint(IString name, int) = 0;
  virtual IString qryEditDesignChkPtName() = 0;
  virtual void removeExcessUserChkPts() = 0;
  virtual int isLocal() const = 0;
  virtual int isUntitled() const = 0;
  virtual int hasUnsavedChanges() const = 0;
  virtual void fastExit() = 0;
  // The named records as nodes, which stay the source file's; null here
  // (the node layer is not loaded).
  virtual NodeSequencePtr listToSequence(IString records) = 0;
  // The events file of the source: its name with the extension ".evt" (a
  // host member's lies in the source's work folder). Loading writes it.
  virtual IString qryEventFileName() const = 0;
  // 1 when the source lines carry the sequence-number and date prefix.
  virtual int isPrefixed() const = 0;
  // Checkpoints: copies of the design as DDS source in the source's work
  // folder. The automatic one is made by the autosave timer; user ones are
  // named by the user and kept up to the settings' maximum.
  virtual void makeAutomaticChkPt() = 0;
  virtual void makeUserChkPt(const IString name) = 0;
  virtual IString qryAutomaticChkPtName() = 0;
  // The file of the user checkpoint with that name; empty when none.
  virtual IString qryUserChkPtFile(const IString name) = 0;
  virtual void removeUserChkPt(IString name) = 0;
  // The stored names of the user checkpoints, oldest first.
  virtual std::vector<IString> qryUserChkPtNames() { return {}; }
  // The files of the standard checkpoints taken at fixed moments; empty
  // while the source has none of that kind.
  virtual IString qryInitialLoadChkPtName() { return IString(); }
  virtual IString qryDesignEditChkPtName() { return IString(); }
  virtual IString qryRemoveDSZChkPtName() { return IString(); }
  // A copy of the design taken before a display size is removed from it;
  // throws IException when it cannot be written.
  virtual void makeRemoveDSZChkPt() {}
  // The two checkpoints of the source edit mode: Design-Edit is the design
  // as it stood when the user began to edit its source text; Edit-Design is
  // the edited text, taken from the named file (copied, so that it outlives
  // the file), which the frame loads as the design on the return. Both
  // throw IException when the copy cannot be written.
  virtual void makeDesignEditChkPt() {}
  virtual void makeEditDesignChkPt(const IString& /*file*/) {}
  // 1 when the design has no changes since it was loaded or saved.
  virtual int isUnchanged() const { return 1; }
  // The record length of the source's text as decimal text.
  virtual IString qryLRECLasString() const { return IString("80"); }
};

// Kinds of checkpoint that loadCheckpoint takes.
enum ChkPtKind { chkPtFile = 0, chkPtUser = 1, chkPtAutomatic = 2 };

// The factory the frame binds by name: a new source file of the name, or a
// new untitled file of the kind for an empty name. The caller owns it.
extern "C" PLAT_EXPORT SourceFilex* SRCFfile(const IString* name, DDS_TYPES kind);
