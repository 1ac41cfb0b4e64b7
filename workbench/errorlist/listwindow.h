// The frame of one list kind: the error list or the multi-file search
// result, with its menu bar, tool bar, information line, settings, events
// files and searches.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/toolbase.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/itoolbar.h"
#include "workbench/errorlist/errorlist.h"
#include "platform/win/exports.h"
#include "platform/win/lockfile.h"

class ErrorListDialog;
class EventsFileChoiceDialog;
class ListWindow;

class ListWindowCommandHandler : public ICommandHandler {
public:
  explicit ListWindowCommandHandler(ListWindow* frame) : frame_(frame) {}
  bool command(ICommandEvent& event) override;

protected:
  bool systemCommand(ICommandEvent& event) override;

private:
  ListWindow* frame_;
};

// The settings of a multi-file search and its run flags.
struct SearchSettings {
  IString searchHistory;
  IString serverName;
  IString searchString;
  IString localDirectory = " ";
  IString localFiles = "*";
  IString localEventsFile = "MERROWFIND.EVT";
  int includeSubdirectories = 0;
  IString library = "*LIBL";
  IString file;
  IString member = "*ALL";
  IString project;
  IString group;
  IString parts = "*ALL *ALL";
  int scan = 1;
  short columnOption = 1;
  int startColumn = 1;
  int endColumn = 80;
  int fromColumn = 1;
  int matchCase = 0;
};

class PLAT_TEST_EXPORT ListWindow : public IFrameWindow {
public:
  ListWindow(IWindow* owner, IWindow* extra, ListWindowType kind);
  ~ListWindow() override;

  ListWindowType kind() const { return kind_; }
  listContainer* container() const { return container_; }
  IMenuBar* menuBar() const { return menuBar_.get(); }
  myInfoArea* infoArea() const { return infoArea_.get(); }

  // The product information window of the tool set's base library.
  void showProductInformation();
  void showHelpPanel(unsigned long panel);
  // The frame's help window; null when it has none.
  IMerrowHelpWindow* helpWindow() const { return help_.get(); }
  bool hasOpenDialog() const;
  bool isShowOnUpdate() const;
  IWindow& show(bool visible = true);
  IWindow& hide() { return show(false); }
  // A close hides the frame, which stays for the next list; when no other
  // window of the program is left on the screen the program ends, as it
  // does when its last window closes.
  void closeWindow() override;
  void closeDialogs();
  // Runs a command as the menu would; what the handler answered.
  bool runCommand(unsigned long id);

  // Menu and tool-bar states.
  void updateMenuState(bool hasItems);
  void setExpandStates(bool expanded);
  void clearList();

  // Settings of the profile section of the kind.
  void loadSettings(MerrowProfile& profile);
  void setDefaultSettings();
  void arrangeToolBar();
  void saveSettings();

  // Events files (the history of opened files, most recent first, NUL
  // between two names).
  IString openedEventsFiles;
  int openEventsFile(const IString& spec);
  void refreshList();
  void setTitleText(const IString& text);
  IString searchTitlePart() const;
  int deleteEventsFile(const IString& spec, int report);
  int deleteFile(IString spec, int report);
  int deleteHistoryFiles();
  void deleteTemporaryCopies(const IString& spec);
  // The names of the history.
  std::vector<std::string> openedNames() const;
  IString defaultServer() const;

  // Line reports of the editor.
  void changedLine(const IString& file, const IString& line, const IString& markId);
  void deletedLine(const IString& file, const IString& line, const IString& markId);

  // Searches.
  SearchSettings search;
  IString lastFindString;
  std::atomic<int> stopRequested{0};
  std::atomic<int> searchFinished{0};
  std::atomic<int> resultsReady{0};
  void setServerName(const IString& name) { search.serverName = name; }
  void setSearchString(const IString& text) { search.searchString = text; }
  void setSearchHistory(const IString& history) { search.searchHistory = history; }
  IString getSearchHistory() const { return search.searchHistory; }
  void setColumnOptions(short option, int start, int end, int from, int matchCase);
  void setLocalSearch(const IString& directory, const IString& files, const IString& eventsFile, int subdirectories);
  void setMemberSearch(const IString& library, const IString& file, const IString& member);
  void setPartSearch(const IString& project, const IString& group, const IString& parts, int scan);
  // The search dialog, then the search when the user confirms it.
  void openSearchDialog();
  // Runs one search with the settings on a thread of its own behind the
  // progress window; returns when it has ended.
  void startSearch();
  void runSearch();
  int runLocalSearch();
  int findInMembers();
  int findInParts();
  int runHostSearch(const IString& command);
  void stopSearch(int clearInfo);
  // Waits for the search thread, if one ran.
  void joinSearch();
  bool searchRunning() const { return searchThread_.joinable() && !searchFinished; }

  // Texts of the list's resource library or the shared message library in
  // the information line.
  void showListText(unsigned long id, IString p1 = IString(), IString p2 = IString(), IString p3 = IString(),
                    IString p4 = IString());
  void showCommonText(unsigned long id, IString p1 = IString(), IString p2 = IString(), IString p3 = IString(),
                      IString p4 = IString());
  // A text of the list's resource library in the information line of one of
  // the list's dialogs; there a marker whose insert is empty stays as it is.
  static void showListTextKeepMarker(ErrorListDialog& dialog, unsigned long id, IString p1 = IString(),
                                     IString p2 = IString(), IString p3 = IString(), IString p4 = IString());
  // The frame's message box of the shared message library.
  int messageBox(unsigned long messageId, unsigned long helpId, const IString& p1, const IString& p2,
                 IWindow* over = nullptr);

  // The four dialog slots: events file, delete events files, find, search.
  ErrorListDialog* dialogs[4] = {nullptr, nullptr, nullptr, nullptr};

  // The host queries of the list, replaceable in tests.
  struct HostLink;
  static HostLink& hostLink();

private:
  friend class ListWindowCommandHandler;
  void runDialog(int slot, ErrorListDialog* dialog);
  void toggleSeverity(int index);
  void radio(unsigned long chosen, unsigned long first);

  ListWindowType kind_;
  int isSearch_;
  int firstShow_ = 1;
  IWindow* extra_;
  IWindow* owner_;
  std::unique_ptr<IMenuBar> menuBar_;
  std::unique_ptr<ITitle> title_;
  std::unique_ptr<myInfoArea> infoArea_;
  std::unique_ptr<IToolBar> toolBar_;
  std::vector<std::unique_ptr<IToolBarButton>> buttons_;
  std::unique_ptr<IFlyOverHelpHandler> flyOver_;
  bool flyOverOn_ = false;
  std::unique_ptr<IMerrowHelpWindow> help_;
  std::unique_ptr<ListWindowCommandHandler> handler_;
  listContainer* container_ = nullptr;
  std::unique_ptr<listContainer> containerHolder_;
  bool toolBarShown_ = true;
  std::thread searchThread_;
  // Held by a host search from before it deletes the host's events member
  // until the list has read the new one.
  std::unique_ptr<plat::LockFile> hostSearchLock_;
};

// What the list asks of the hosts, so that tests can stand in for them.
struct ListWindow::HostLink {
  virtual ~HostLink() = default;
  // 0 unreachable, 1 reachable.
  virtual int hostIsReachable(const IString& host);
  virtual int getFile(const IString& host, const IString& hostFile, const IString& localFile);
  virtual int getFileInfo(const IString& host, const IString& file, char* answer, unsigned short size);
  virtual int execute(const IString& host, const IString& command, unsigned long flags);
  virtual int deleteFile(const IString& host, const IString& file);
  // The default host, empty when none is configured.
  virtual IString defaultHost();
  // The configured hosts after the first entry of the list, and whether
  // change management is switched on.
  virtual std::vector<std::string> hostNames();
  virtual bool changeManagementActive();
};
PLAT_TEST_EXPORT void setListHostLink(ListWindow::HostLink* link);

// The stop flag of the local search, which a stop request sets.
std::atomic<int>& FindStringGlobalStop();

// The host commands of a search; empty, with the name at fault, when a
// library, file, member, project, group or part is not a host name.
PLAT_TEST_EXPORT std::string memberSearchCommand(const SearchSettings& s, std::string& badName);
PLAT_TEST_EXPORT std::string partSearchCommand(const SearchSettings& s, std::string& badName);

// Reads the option string of the search verbs into the window's settings:
// 0 help shown, 1 an events file of hits opened, 2 ask with the dialog,
// 3 complete.
PLAT_TEST_EXPORT int readSearchOptions(ListWindow* w, const IString& options);

// The process-wide windows of the two kinds (the editor entry's slots).
PLAT_TEST_EXPORT ListWindow*& listWindowSlot(ListWindowType kind);
