// The command window: the lines of one host command (the command and the
// messages it produced) collected in a temporary file and shown by the
// workbench editor program.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

#include <cstdio>

class PLAT_EXPORT CmdWindowServer {
public:
  // An empty command becomes a single blank (nothing to show for it).
  CmdWindowServer(const char* server, const char* command);
  ~CmdWindowServer();
  CmdWindowServer(const CmdWindowServer&) = delete;
  CmdWindowServer& operator=(const CmdWindowServer&) = delete;

  // Appends the text (and a line feed unless `noLineEnd`); 0, or 257 when
  // the log cannot be created or the text was not written whole.
  int logCmdWindow(const char* text, unsigned short noLineEnd, unsigned long reserved);
  // Starts the editor for the command and, when lines were logged, for the
  // log; closes the log. Failures to start are not reported. The editor
  // removes a log it was given; any other log goes with this object.
  void showCmdWindow();

  const IString& logName() const { return logName_; }

private:
  IString command_;
  IString server_;
  IString logName_;
  IString commandLine_;
  std::FILE* log_ = nullptr;
  bool handedOver_ = false;
};
