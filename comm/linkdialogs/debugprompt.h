// DebugServerPrompt: asks which active host server a debug session runs on,
// and remembers the choice per tool, kind of request and host system.
#pragma once

#include "base/toolbase.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"

#include <memory>
#include <string>
#include "platform/win/exports.h"

class ICheckBox;
class IListBox;
class IPushButton;
class IStaticText;

class PLAT_TEST_EXPORT DebugServerPrompt : public IFrameWindow {
public:
  DebugServerPrompt(IWindow* owner, const std::string& hostServer, int interactive, int batch,
                    int sameHost, int automatic, const std::string& section);
  ~DebugServerPrompt() override;

  // Refills the list; answers the number of servers listed.
  int fillDebugServerList();
  // The texts without the " *" marker, cut to 9 characters.
  std::string storedServer() const;
  std::string chosenServer() const;
  int serverCount() const { return serverCount_; }
  int cancelled() const { return cancelled_; }
  bool hasControls() const { return list_ != nullptr; }
  IListBox* list() const { return list_; }
  ICheckBox* rememberBox() const { return rememberBox_; }

private:
  friend class DebugPromptHandlers;
  std::string key() const;
  void placeFrame();
  // A selected line is the chosen server and OK is offered.
  void lineChosen();

  std::unique_ptr<MerrowProfile> profile_;
  IWindow* owner_;
  IStaticText* label_ = nullptr;
  IListBox* list_ = nullptr;
  IPushButton* okButton_ = nullptr;
  ICheckBox* rememberBox_ = nullptr;
  std::string hostServer_;
  int interactive_, batch_, sameHost_, automatic_;
  int cancelled_ = 0;
  std::string section_;
  std::string chosenServer_;
  std::string storedServer_;
  void* namedMemory_ = nullptr;
  int serverCount_ = 0;
  std::unique_ptr<class DebugPromptHandlers> handlers_;
};
