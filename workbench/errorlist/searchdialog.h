// The multi-file search dialog: where to search (workstation files, host
// members or the parts of a change-management project), what to search for,
// which columns and whether case must match; with the name-pair dialog and
// the part list it uses.
#pragma once

#include <string>
#include <vector>

#include "workbench/errorlist/dialogs.h"
#include "platform/win/exports.h"

// The part list of the search dialog: a name and a type per row.
class PLAT_TEST_EXPORT NamePairContainer : public IWindow {
public:
  struct NamePairItem {
    IString firstName, secondName;
  };
  NamePairContainer(unsigned long id, IWindow* parent, IWindow* owner);
  void add(const IString& first, const IString& second);
  void remove(std::size_t index);
  void removeAll();
  const std::vector<NamePairItem>& items() const { return items_; }
  // The row with the cursor, or -1.
  int cursored() const;
  void setCursor(int index);

private:
  std::vector<NamePairItem> items_;
};

// 1 when the list holds the pair, each name compared without case.
int containsPair(const NamePairContainer& list, const IString& first, const IString& second);

// Asks for one part: its name and its type.
class PLAT_TEST_EXPORT NamePairDialog : public ErrorListDialog {
public:
  explicit NamePairDialog(ErrorListDialog* owner);
  bool ok() override;
  IString firstName() const { return first_; }
  IString secondName() const { return second_; }

private:
  IEntryField* firstField_;
  IEntryField* secondField_;
  IString first_, second_;
};

class PLAT_TEST_EXPORT MultiFileSearchDialog : public ErrorListDialog {
public:
  MultiFileSearchDialog(ListWindow* owner, const IString& searchHistory);

  int setSearchText(const IString& text);
  int setLocalSettings(const IString& directory, const IString& files, const IString& eventsFile, int subdirectories);
  int setMemberSettings(const IString& library, const IString& file, const IString& member);
  int setPartSettings(const IString& project, const IString& group, const IString& parts, int scan);
  int showColumnSettings(short option, int start, int end, int from, int matchCase);
  int selectServer(const IString& name);
  int fillServerChoice(int withProjectServers, int withoutPlainServers);

  bool ok() override;
  bool cancel(int flag) override;
  bool otherCommand(unsigned long id) override;
  // A file or library chosen in the file dialog (1061 workstation, 1065
  // host) goes into the fields.
  bool browse(unsigned long id) override;
  // The defaults.
  bool command1060() override;
  bool itemSelected(unsigned long id) override;
  bool validate() override;
  int setDefaults();
  int serverChosen();
  int columnOptionChosen(unsigned long id);
  int addPair();
  int removePair();
  // Takes a name chosen with Browse ("<server>rest" or a local path) into
  // the fields and the server choice.
  void takeBrowsedName(const IString& name);
  // The checks made before a search; false (after telling the user) keeps
  // the dialog open.
  bool contentsAreValid();

  IComboBox* server() const { return server_; }
  IComboBox* searchText() const { return search_; }
  IEntryField* field(unsigned long id) const;
  ISpinButton* spin(unsigned long id) const;
  IRadioButton* radio(unsigned long id) const;
  ICheckBox* check(unsigned long id) const;
  IPushButton* button(unsigned long id) const;
  NamePairContainer* parts() const { return parts_; }
  IWindow* shownGroup() const { return shown_; }
  int allPartsChosen = 0;
  NamePairDialog* namePairDialog = nullptr;

private:
  std::string serverText() const { return server_->text().str(); }
  IWindow* group(unsigned long id) const;
  // The group that the server text asks for: local, part or member search.
  IWindow* groupFor(const std::string& server) const;
  IComboBox* server_;
  IComboBox* search_;
  NamePairContainer* parts_;
  IWindow* shown_ = nullptr;
  IString keptDirectory_;
};
