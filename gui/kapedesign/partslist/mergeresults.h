// CodeMergeResultsWindow: the modal window that shows the results file of
// a code merge; the user goes on (result 1) or stops (result 0). Its place
// and size are kept in the profile under "Code Merge Results Rect".
#pragma once

#include <memory>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/istring.h"

class FlyOverTexts;
class IEntryField;
class IHandler;
class IMultiLineEdit;
class IStaticText;

class CodeMergeResultsWindow : public IFrameWindow {
public:
  static constexpr unsigned long kDialogId = 14300;
  static constexpr unsigned long kFileName = 14302;
  static constexpr unsigned long kResults = 14303;
  static constexpr unsigned long kGoOn = 14304;
  static constexpr unsigned long kHelp = 14305;
  static constexpr unsigned long kStop = 14307;
  static constexpr const char* kRectKey = "Code Merge Results Rect";

  CodeMergeResultsWindow(const IString& resultsFile, IWindow* owner);
  ~CodeMergeResultsWindow() override;

  IMultiLineEdit& results() { return *edit_; }
  // Closes with the result unless a close began already; the rectangle is
  // kept first.
  void finish(unsigned long result);
  // True from the first close on, for every window of the kind.
  static bool closing() { return closing_; }

private:
  void keepRect();
  std::unique_ptr<IMultiLineEdit> edit_;
  std::unique_ptr<IStaticText> infoArea_;
  std::unique_ptr<FlyOverTexts> flyOver_;
  std::unique_ptr<IHandler> commands_;
  std::unique_ptr<IHandler> keys_;
  static bool closing_;
};
