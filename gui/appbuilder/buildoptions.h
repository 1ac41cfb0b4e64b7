// buildoptions: the build options prompt the builder shows before a build
// (its stand-in lives in standins/buildoptions). The dialog edits the options
// text in place; its result 2 means the user cancelled.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;

class PLAT_EXPORT BldOptionsPromptDialog {
public:
  static constexpr unsigned long kBuild = 1;
  static constexpr unsigned long kCancelled = 2;
  // `platform`: 1 the Windows targets, 2 Java. An empty `options` starts
  // from `defaults`.
  BldOptionsPromptDialog(const IString& projectTitle, int isApplication, const IString& defaults,
                         IString& options, IWindow* parent, int platform);
  ~BldOptionsPromptDialog();
  BldOptionsPromptDialog(const BldOptionsPromptDialog&) = delete;
  BldOptionsPromptDialog& operator=(const BldOptionsPromptDialog&) = delete;

  // Shows the dialog modally: kBuild with the options text changed, or
  // kCancelled with it unchanged.
  unsigned long showModally();

private:
  IString title_;
  int application_;
  IString defaults_;
  IString& options_;
  int platform_;
};
