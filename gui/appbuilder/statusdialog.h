// The build's status window: a heading, the help indicators, the output of
// the make launcher as it comes and a button that stops the build. The
// runner's thread never touches the window: it queues what it reads and
// posts an event, and the window's own thread shows it; the end of the
// build arrives the same way, as event 1124 with the build result.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include "gui/appbuilder/buildrunner.h"
#include "gui/appbuilder/buildsettings.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/win/sharedmemory.h"

namespace appbuilder {

inline constexpr unsigned long kStatusIconId = 15001;  // of the designer's resource library
inline constexpr unsigned long kStatusClientId = 8105;
inline constexpr unsigned long kStatusHeadingId = 8102;
inline constexpr unsigned long kStatusIndicator1Id = 8103;
inline constexpr unsigned long kStatusIndicator2Id = 8104;
inline constexpr unsigned long kStatusOutputId = 8106;
inline constexpr unsigned long kStatusStopId = 8107;
inline constexpr unsigned long kEventBuildEnded = 1124;  // parameter 1: the build result
inline constexpr unsigned long kEventOutputWaiting = 1125;

class StatusDialog : public IFrameWindow, public BuildListener {
public:
  // Called on the window's thread once the launcher has ended: the build
  // result, whether the user stopped the build, and the trace file.
  using EndedHandler = std::function<void(int result, bool stopped, const std::filesystem::path& traceFile)>;

  // Builds and shows the window (minimized in batch mode) and starts the
  // build. The block's words are set to 0 first.
  StatusDialog(const std::string& title, BuildSettings& settings, plat::SharedMemory& block,
               std::filesystem::path launcher, EndedHandler ended);
  ~StatusDialog() override;

  // The stop button's work: the stop request for the launcher.
  void stopBuild();
  bool done() const { return done_; }
  bool stopped() const { return stopped_; }
  std::string outputText() const;
  // Adds a text of the builder's own to the output area (the window's thread).
  void appendOutput(const std::string& text);

  // BuildListener: called on the runner's thread.
  void buildOutput(const std::string& text) override;
  void buildEnded(int result) override;

private:
  class Events;
  void showWaitingOutput();
  void showLastLines();
  // Adds the text to the output area; `whole`: nothing of it is held back.
  void addToOutput(const std::string& text, bool whole);

  BuildSettings& settings_;
  plat::SharedMemory& block_;
  EndedHandler ended_;
  IMultiCellCanvas* client_ = nullptr;
  IStaticText* heading_ = nullptr;
  IStaticText* indicator1_ = nullptr;
  IStaticText* indicator2_ = nullptr;
  IPushButton* stop_ = nullptr;
  IMultiLineEdit* output_ = nullptr;
  std::unique_ptr<Events> events_;
  std::mutex waitingMutex_;
  std::string waiting_;  // read by the runner, not yet shown
  std::string shown_;
  std::string heldBack_;  // an incomplete character at the end of a block, shown with the next
  bool done_ = false;
  bool stopped_ = false;
  std::unique_ptr<BuildRunner> runner_;
};

}  // namespace appbuilder
