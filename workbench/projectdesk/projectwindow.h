// The project window: the tree of the project's filters, the details view
// of the chosen filter's rows and the command monitor, over the class
// library's frame. Host lists and action runs go to one background thread;
// what they produce reaches the widgets on the window's thread only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "workbench/projectdesk/actionrun.h"
#include "workbench/projectdesk/commandmonitor.h"
#include "workbench/projectdesk/instanceguard.h"
#include "workbench/projectdesk/listing.h"
#include "workbench/projectdesk/projectreader.h"

// Texts of the program's resource library.
constexpr unsigned long kTextTreeTitle = 1189;
constexpr unsigned long kTextNewParts = 1550;
constexpr unsigned long kTextColumnName = 1590;
constexpr unsigned long kTextColumnType = 1591;
constexpr unsigned long kTextColumnDescription = 1592;
constexpr unsigned long kTextColumnChanged = 1593;
constexpr unsigned long kTextMonitor = 1594;
// The project window's frame id.
constexpr unsigned long kProjectWindowId = 1000;

// Runs the window's long operations one at a time, in order.
class BackgroundThread {
public:
  BackgroundThread();
  ~BackgroundThread();
  void post(std::function<void()> job);
  bool isBusy() const { return busy_.load(); }
  // Waits, at most `milliseconds`, until no job is waiting or running.
  bool waitIdle(unsigned long milliseconds);

private:
  void run();
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::atomic<bool> busy_{false};
  bool ending_ = false;
  std::thread thread_;
};

class ProjectWindow : public ListWindow {
public:
  ProjectWindow();
  ~ProjectWindow() override;

  // Claims the project for this window (and registers the window on the
  // message bus); the holder when another instance has it.
  std::optional<InstanceGuard::Holder> claimProject(const IString& path);
  // Reads the project file and shows its filters; the reader's result.
  int16_t openProject(const IString& path);
  const ProjectFilters& filters() const { return filters_; }
  ProjectOptions& options() { return context_.options; }
  ActionContext& context() { return context_; }

  // Lists the filter item's rows into the details view (in the background).
  void showListing(int itemIndex);
  // Selects details rows by their index.
  void selectRows(const std::vector<int>& rows);
  // Runs the action on the selected rows (in the background).
  ActionRunner::Request runActionOnSelection(const RunAction& action);
  // Runs a typed command on the server ("LOCAL" when none is given), as
  // it stands: the user's own text.
  ActionRunner::Request runCommand(const IString& command, const IString& server);
  void stopRun() { runner_.stopRun(); }
  bool isBusy() const { return background_.isBusy(); }
  // Waits, running the window's events, until the background work is done.
  bool waitIdle(unsigned long milliseconds);

  // What the window shows (for its checks).
  std::vector<std::string> treeTexts() const;
  std::vector<std::vector<std::string>> detailRows() const;
  std::string monitorText() const;
  std::string statusText() const;
  CommandMonitor& monitor() { return monitor_; }
  ActionRunner& runner() { return runner_; }

private:
  struct Widgets;
  void showRows(int itemIndex, std::vector<std::unique_ptr<projDetailsObject>> rows,
                std::unique_ptr<detailsListObject> listing, ListingResult result);
  void showStatus(const IString& text);
  // Runs fn on the window's thread after the current event.
  void onWindowThread(std::function<void()> fn);

  ProjectFilters filters_;
  ActionContext context_;
  CommandMonitor monitor_;
  ActionRunner runner_{monitor_};
  std::unique_ptr<detailsListObject> listing_;
  std::vector<std::unique_ptr<projDetailsObject>> rows_;
  std::unique_ptr<Widgets> w_;
  IString projectName_;
  InstanceGuard guard_;
  std::unique_ptr<IHandler> instanceHandler_;
  BackgroundThread background_;
};
