// pluginhost: the designer's plug-in manager (its stand-in lives in
// standins/pluginhost): the command ids the plug-ins own, their items in
// the menus the editor builds, the commands they take, and the parser of
// quoted words the designer's command interpreter shares with them.
#pragma once

#include <string>

#include "platform/win/exports.h"

class DoesCommands;
class IString;
class QMenu;
class QWidget;

class PLAT_EXPORT PluginManager {
public:
  // The designer's manager while the main window has one, else one with
  // the default command range.
  static PluginManager* PMainPluginManager();
  // The designer's manager: its plug-ins' commands in [first, last], the
  // designer's command interface for what they send, and the file name of
  // the command-exchange library they may load.
  PluginManager(DoesCommands* commands, unsigned long first, unsigned long last, std::string exchangeModule);
  ~PluginManager();
  PluginManager(const PluginManager&) = delete;
  PluginManager& operator=(const PluginManager&) = delete;

  unsigned long firstCommandId() const { return first_; }
  unsigned long lastCommandId() const { return last_; }
  bool ownsCommand(unsigned long id) const { return id >= first_ && id <= last_; }
  // Adds the plug-ins' items for a requester (0 the menu bar, 1 a pop-up
  // of the designer, 2 a part's pop-up menu); the number of items added.
  int buildMenu(QMenu* menu, int requester);
  // A command for the plug-ins: 1 when no plug-in serves the target.
  int doCommand(IString& target, IString& command, IString& text);
  // Shows a plug-in's help for the help id asked for in `window`; 0 when
  // no plug-in has help for it.
  int showHelpForPlugin(unsigned long helpId, QWidget* window);
  // The fly-over text of a plug-in entry's command; empty when no plug-in
  // owns the command or gives it none.
  IString pluginInfoText(unsigned long id) const;
  // Registers a plug-in file; 0 when it cannot be read.
  int addPlugin(const std::string& file);
  // Asks the user for a plug-in file and registers it; 0 when none was.
  int addPlugin(QWidget* owner);
  // Shows what the plug-ins are (the help panel for the window's Help).
  void viewInfo(QWidget* owner, unsigned long helpPanel, int modal);
  // The context a plug-in entry's command wants: 1 none, 2 the requesting
  // part's qualified name, 4 the selected parts' names; 0 when unknown.
  int pluginContext(unsigned long id) const;
  // Runs a plug-in entry's command with its context text; 1 when no
  // plug-in owns the command.
  int processPlugin(unsigned long id, const IString& context, IString& result);
  // The designer's command a function key claimed by a plug-in stands
  // for, 0 when no plug-in claims it.
  unsigned long processPluginAccelerator(unsigned long id);
  void saveToProfile();
  // The plug-ins of the menu take back the state saveToProfile kept;
  // `restore` 1 lets them restore their windows too.
  void retrieveFromProfile(unsigned long menuId, int restore);
  const std::string& exchangeModule() const { return exchangeModule_; }

private:
  unsigned long first_;
  unsigned long last_;
  DoesCommands* commands_ = nullptr;
  std::string exchangeModule_;
};

// Takes the first word out of `text` into `word`: a word in double quotes
// (a doubled quote inside stands for one), else up to the next blank;
// blanks before it and one after it go too. 0 when a word was taken, 1
// when there is none or its closing quote is missing (`text` unchanged).
PLAT_EXPORT int parseQuotes(IString& text, IString& word);
