// The includes, item roles and file-local helpers the project window's
// files share (icons, placeholders, settings, inserts, menu and utility
// texts, library messages) and the filter check of the filter dialogs.
#pragma once

#include "workbench/projectdesk/projectwindow.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "base/toolbase.h"
#include "platform/win/paths.h"
#include "platform/win/resourcetemplates.h"
#include "workbench/projectdesk/columndialog.h"
#include "workbench/projectdesk/hostbase.h"
#include "workbench/projectdesk/serverlist.h"
#include "workbench/projectdesk/windowparts.h"
#include "workbench/itemhelpers/safefile.h"
#include "comm/hostquery/hostquery.h"
#include "comm/linkconfig/linkconfig.h"

using namespace deskwin;

namespace {

// Members and project copies travel as plain text: 0x400 asks for them
// without the sequence numbers and dates of the host's records.
constexpr uint32_t kTransferOptions = 0x401;

// What a tree item carries beside its shown text.
constexpr int kRoleText = Qt::UserRole;
constexpr int kRoleKind = Qt::UserRole + 1;
constexpr int kRoleHost = Qt::UserRole + 2;
constexpr int kRolePlaceholder = Qt::UserRole + 3;
constexpr int kRoleSerial = Qt::UserRole + 4;
constexpr int kRoleLevel = Qt::UserRole + 5;
constexpr int kRoleIcon = Qt::UserRole + 6;

// Shows the icon `id` of the program's resource library in `column`.
inline void showIcon(QTreeWidgetItem* item, int column, unsigned long id) {
  item->setIcon(column, programIcon(id));
  item->setData(column, kRoleIcon, QVariant::fromValue(qulonglong(id)));
}
// The child that stands for an item's children until they are listed.
inline void addPlaceholder(QTreeWidgetItem* item) {
  auto* placeholder = new QTreeWidgetItem(item);
  placeholder->setData(0, kRolePlaceholder, true);
  showIcon(placeholder, 0, kindIconId(kFilterUnk));
}
// The id of the icon an item shows (0 when it shows none).
inline unsigned long shownIcon(const QTreeWidgetItem* item, int column) {
  return item && !item->icon(column).isNull() ? item->data(column, kRoleIcon).toULongLong() : 0;
}

// The level the product information names.
constexpr const char* kProductLevel = "V3R1M0";

// Messages of the tree's host lists.
constexpr unsigned long kMessageServerBusy = 1158;
// A listing that is open already (the list mode does not add it twice).
constexpr unsigned long kMessageAlreadyListed = 1138;
// The new-parts tree: each item's text and the texts of its children.
constexpr unsigned long kTextHostParts = 1551, kTextPlxParts = 1552;
struct NewPartsLevel {
  unsigned long item;
  unsigned long children[4];
};
constexpr NewPartsLevel kNewPartsTree[] = {
    {1550, {1551, 1552, 1553, 0}},
    {1551, {1554, 1555, 1556, 1557}},
    {1552, {1558, 1559, 1560, 0}},
};

inline IString settingOr(const char* name, const char* fallback) {
  char buffer[256] = {};
  if (UtilGetEnv(name, buffer, sizeof buffer) != 0 || !buffer[0]) return IString(fallback);
  return IString(buffer);
}

// The folder of the organizer's temporary files (the collected names, a
// project's copy on its way to a host): MERROWTMPDIR, a private folder of
// the system's temporary directory unless a setting names another.
inline std::filesystem::path temporaryFolder() {
  std::filesystem::path temp = plat::toLinuxPath(settingOr("MERROWTMPDIR", "").str());
  std::error_code ec;
  if (temp.empty() || !std::filesystem::is_directory(temp, ec)) temp = std::filesystem::temp_directory_path(ec);
  return temp;
}

// The entry bar's server box: its list is filled anew as it opens.
class ServerBox : public QComboBox {
public:
  using QComboBox::QComboBox;
  std::function<void()> opening;
  void showPopup() override {
    if (opening) opening();
    QComboBox::showPopup();
  }
};

// Every "&1".."&4" (or "%1".."%4") of a text by its insert; an empty
// insert leaves its marker.
inline IString withInserts(IString text, char marker, const IString* inserts) {
  std::string out = text.str();
  for (int i = 0; i < 4; ++i) {
    if (inserts[i].isEmpty()) continue;
    const std::string token = std::string(1, marker) + char('1' + i);
    for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + inserts[i].length()))
      out.replace(at, token.size(), inserts[i].str());
  }
  return IString(out);
}

// The text of an item of a menu of the program's library ("~" marks
// dropped), the id when the library lacks it.
inline IString menuItemText(unsigned long menuId, unsigned long itemId) {
  try {
    const plat::MenuTemplate menu =
        plat::decodeMenu(programLibrary().resource(plat::ResourceType::Menu, menuId));
    for (const plat::MenuItemTemplate& item : menu.items) {
      if (item.id != itemId) continue;
      std::string text = item.text;
      text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
      return IString(text);
    }
  } catch (...) {
    // Without the library the item shows its id.
  }
  return IString(int(itemId));
}

inline IString utilityText(unsigned long id) {
  try {
    static IResourceLibrary library("ZOLUTLRC");
    return library.loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

inline bool hasPlaceholder(const QTreeWidgetItem* item) {
  return item->childCount() == 1 && item->child(0)->data(0, kRolePlaceholder).toBool();
}
inline std::string itemText(const QTreeWidgetItem* item) {
  return item->data(0, kRoleText).toString().toLocal8Bit().toStdString();
}

constexpr unsigned long kMessageStyleBits = 0x200029;
constexpr unsigned char kAnswerYes = 6;

// `prefix` heads the message's number in the box: "ZOL" for the window's
// messages, "Zol" for those it shows once it runs again.
inline bool showLibraryMessage(IWindow* owner, const char* prefix, unsigned long id, unsigned long helpId,
                               unsigned long style, const IString& i1, const IString& i2, unsigned long line) {
  MsgInfo message(MsgInfo::resourceLibrary, "ZOLUTLRC", prefix, id, 0, "zolplm", line,
                  style | kMessageStyleBits, i1, i2);
  message.show(owner, "ZOLUTLRC.IDM", helpId ? helpId : id, "ZOLERROR.LOG");
  return (style & kMessageStyleYesNo) && message.response() == kAnswerYes;
}
}  // namespace

// The Filters commands on the tree's current item: the menu bar and the
// tree's pop-up menu offer them alike (`filterCommandOffered`).
constexpr unsigned long kFilterItemCommands[] = {
    deskcmd::kCutFilter,  deskcmd::kCopyFilter,    deskcmd::kChangeFilter,   deskcmd::kRemoveFilter, deskcmd::kListAdd,
    deskcmd::kListReplace, deskcmd::kListJoin, deskcmd::kSelectListing, deskcmd::kRemoveListing};

// Refuses a filter text that another item has, or that cannot be listed;
// the dialog then stays open with the error shown.
class DeskFilterCheckHandler : public ProjDialogHandler {
public:
  DeskFilterCheckHandler(ProjectWindow* window, int except) : window_(window), except_(except) {}
  bool processOK(PLMDialogBase* dialog) override {
    const FilterCheck check = window_->checkFilter(except_, dialog->filter());
    auto* control = dynamic_cast<IControl*>(dialog->focusControl());
    if (check.outcome == FilterCheck::duplicate) {
      dialog->errorMessage(control, kMessageFilterExists, kMessageStyleOk, check.shown, IString());
      return false;
    }
    if (check.outcome == FilterCheck::refused) {
      const IString inserts[4] = {check.shown};
      dialog->errorMessage(control, withInserts(programText(kTextFilterNotListable), '&', inserts),
                           kMessageStyleOk);
      return false;
    }
    return true;
  }

private:
  ProjectWindow* window_;
  int except_;
};
