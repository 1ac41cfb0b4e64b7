// SrcEditor: the link between a project and the source editor, made by the
// module code + "CA" module's entry "newSrcEditor" for a project base. The
// main window calls these operations only while a link exists.
#pragma once

#include "platform/classlib/istring.h"

class SrcEditor {
public:
  virtual ~SrcEditor() = default;
  // The program source has unsaved changes.
  virtual int nylModified() = 0;
  // Non-zero when the source was saved.
  virtual int nylSave(int quiet) = 0;
  virtual int nylSaveAs(const IString& newBase) = 0;
  virtual void nylChangeContext(const IString& newBase) = 0;
  virtual void nylRefresh() = 0;
  // 0 when the editor refuses to close.
  virtual int nylQuit() = 0;
  virtual int isSourceFileOpen() = 0;
  virtual int isHelpFileOpen() = 0;
  virtual void openSourceFile() = 0;
};

// The entry "newSrcEditor" of the link module.
using NewSrcEditorEntry = SrcEditor* (*)(const char* projectBase);
