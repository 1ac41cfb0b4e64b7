// Commands on the details view's rows and listings: copy, move, rename and
// properties of the selected rows, the selection for an open actions
// dialog, the host command of the properties dialog, and listing open
// listings again.
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>

#include "comm/hostquery/hostquery.h"
#include "platform/classlib/gui/iapp.h"
#include "workbench/projectdesk/windowparts.h"

using namespace deskwin;

namespace {

// The container part of an item key: the folder of a workstation file, the
// library and file of a member, the whole key otherwise; upper case.
std::string containerOfKey(const std::string& key, FilterType kind) {
  std::string part = key;
  if (kind == kFilterLoc) {
    const size_t separator = key.find_last_of("\\/");
    if (separator != std::string::npos) part = key.substr(0, separator);
    else if (const size_t colon = key.find(':'); colon != std::string::npos) part = key.substr(0, colon + 1);
  } else if (kind == kFilterMbr) {
    part = key.substr(0, key.find('('));
  }
  for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return part;
}

bool isChangeManaged(FilterType kind) {
  return kind == kFilterPrj || kind == kFilterGrp || kind == kFilterPrt || kind == kFilterPrl;
}

}  // namespace

int ProjectWindow::itemOperation(BaseActionType operation) {
  static const unsigned long kDoneText[] = {1149, 1148, 1150};
  const bool properties = operation == showItemProperties;
  if (guarded() || (operation > renameLocalFileAction && !properties)) return 0;
  propertiesDialog_.reset();
  int done = 0;
  bool cancelled = false;
  // Listings are read again once every dialog is done: their rows stay
  // the rows this loop walks.
  struct Refresh {
    IString name;
    FilterType kind;
    IString host;
  };
  std::vector<Refresh> refreshes;
  std::vector<projDetailsObject*> rowRefreshes;
  for (projDetailsObject* row : selectedRowObjects()) {
    if (cancelled) break;
    const int place = rowIndexOf(row);
    if (place < 0) continue;  // gone from the view meanwhile
    if (properties) {
      const FilterType kind = row->kind();
      IString qualified = row->qualifiedName();
      if (kind == kFilterObj) qualified += " OBJTYPE(" + row->type + ")";
      const IString host = isChangeManaged(kind) ? row->hostName + "/PLX" : row->hostName;
      if (propertiesDialog_ && propertiesKind_ == kind) {
        propertiesDialog_->initialize(row->displayName(), row->objectName(), qualified, host, row->partList());
      } else {
        propertiesDialog_.reset();
        propertiesDialog_ = std::make_unique<PropertiesDialog>(this, dialogFont(), row, kind, row->displayName(),
                                                               row->objectName(), qualified, host, row->partList());
        propertiesKind_ = kind;
      }
      propertiesDialog_->showModally();
      const bool ok = propertiesDialog_->pressedOK();
      if (!ok && !propertiesDialog_->nameWasChanged()) {
        cancelled = true;
        break;
      }
      ++done;
      if (propertiesDialog_->nameWasChanged()) {
        row->setDisplayName(propertiesDialog_->getNewName());
        w_->details->topLevelItem(place)->setText(0, toQ(row->displayName()));
      }
      if (propertiesDialog_->infoWasChanged()) rowRefreshes.push_back(row);
      if (!ok) cancelled = true;  // left after a name change
      continue;
    }
    // Only workstation files are copied, moved or renamed here.
    if (row->kind() != kFilterLoc) continue;
    localFileDialog dialog(this, dialogFont(), operation, row->qualifiedName(), row->description);
    dialog.showModally();
    if (!dialog.pressedOK()) {
      cancelled = true;
      break;
    }
    ++done;
    if (operation == renameLocalFileAction) {
      row->setDisplayName(dialog.getNewName());
      w_->details->topLevelItem(place)->setText(0, toQ(row->displayName()));
      rowRefreshes.push_back(row);
      continue;
    }
    // The copy or the moved file shows in the listings of its folder.
    const IString newName = dialog.getNewFullName();
    if (operation == moveLocalFileAction) {
      delete w_->details->takeTopLevelItem(place);
      rows_.erase(rows_.begin() + place);
    }
    refreshes.push_back({newName, kFilterLoc, IString("LOCAL")});
  }
  for (projDetailsObject* row : rowRefreshes) refreshRow(row);
  for (const Refresh& refresh : refreshes) refreshObjectOf(refresh.name, refresh.kind, refresh.host);
  if (cancelled) showStatusText(kTextCancelled);
  else if (properties) w_->status->setText(QString());
  else showStatusText(kDoneText[operation], IString(done));
  updateItemStates();
  return done;
}

int ProjectWindow::addSelectionToDialog(selectedContainer* target) {
  if (!target) return 0;
  int added = 0;
  for (projDetailsObject* row : selectedRowObjects()) {
    target->addObject(new selectedObject(target, row->displayName(), row, row->type, row->objectName()));
    ++added;
  }
  return added;
}

void ProjectWindow::runHostCommandForDialog() {
  PropertiesDialog* dialog = propertiesDialog_.get();
  if (!dialog) return;
  // The run's own commands use the same request and monitor: while one
  // runs, the dialog's command waits for the user to try again.
  if (guarded()) {
    dialog->setCommandFailed(QRERC_BUSY);
    return;
  }
  chosenAction_ = nullptr;
  runner_.echoHostCommand(dialog->hostCommand(), dialog->serverName());
  runner_.runHostCommand(dialog->hostCommand(), dialog->serverName(), dialog->expectedMessage());
  dialog->setCommandFailed(runner_.lastHostRc());
}

void ProjectWindow::refreshRow(projDetailsObject* row) {
  if (!row || !row->list || rowIndexOf(row) < 0) return;
  // The row's own object is listed again: its listing's kind with the
  // row's full name as the request.
  const detailsListObject& listing = *row->list;
  const IString key = "<" + row->hostName + ">" + row->qualifiedName();
  const FilterType kind = listing.kind;
  const IString host = listing.hostText, extra = listing.extra;
  const bool withDate = datesWanted();
  background_.post([this, row, key, kind, host, extra, withDate] {
    auto temporary = std::make_shared<detailsListObject>(key, kind, host);
    temporary->extra = extra;
    auto rows = std::make_shared<std::vector<std::unique_ptr<projDetailsObject>>>();
    // The row's object comes from the host itself, never from the cache.
    const ListingResult result = listFilter(*temporary, *rows, withDate, false, &listStop_, true);
    finishJob([this, row, rows, result, temporary] { replaceRow(row, std::move(*rows), result); });
  });
}

void ProjectWindow::replaceRow(projDetailsObject* row, std::vector<std::unique_ptr<projDetailsObject>> fresh,
                               const ListingResult& result) {
  const int old = rowIndexOf(row);
  if (old < 0) return;  // taken out meanwhile
  int place = old;
  // Not found any more: the object is gone; a failure keeps the row.
  if (fresh.empty() && result.rc != 0) return;
  clearSortOrder();
  // The fresh rows go after the old one, which keeps its place until it
  // goes; they come selected.
  for (auto& added : fresh) {
    added->list = row->list;
    added->name = row->name;
    ++place;
    addRowItem(*added, place);
    w_->details->topLevelItem(place)->setSelected(true);
    rows_.insert(rows_.begin() + place, std::move(added));
  }
  delete w_->details->takeTopLevelItem(old);
  rows_.erase(rows_.begin() + old);
  updateItemStates();
}

int ProjectWindow::refreshObject(const IString& newName, const projDetailsObject* row) {
  return refreshObjectOf(newName, row ? row->kind() : kFilterLoc, row ? row->hostName : IString("LOCAL"));
}

int ProjectWindow::refreshObjectOf(const IString& newName, FilterType kind, const IString& host) {
  const std::string container = containerOfKey("<" + host.str() + ">" + newName.str(), kind);
  std::vector<Relist> again;
  for (const auto& listing : listings_) {
    if (listing->kind != kind || listing->flag) continue;
    if (containerOfKey(listing->key.str(), kind) == container) again.push_back(relistOf(*listing));
  }
  if (again.empty()) return 0;
  relistListings(std::move(again), true);
  return 1;
}

void ProjectWindow::relistAll() {
  if (guarded()) return;
  // A listing that stands for its children's is made again, not listed.
  std::vector<Relist> all;
  for (const auto& listing : listings_) all.push_back(relistOf(*listing));
  relistListings(std::move(all), false);
}

ProjectWindow::Relist ProjectWindow::relistOf(const detailsListObject& listing) {
  return Relist{listing.key, listing.kind, listing.hostText, listing.parent ? listing.parent->key : IString(),
                listing.flag != 0};
}

void ProjectWindow::relistListings(std::vector<Relist> listings, bool keepOthers) {
  if (keepOthers) {
    for (const Relist& relist : listings) removeListing(relist.key);
  } else {
    clearDetails();
  }
  if (listings.empty()) return;
  // Listings read again for some of their rows leave the status line to
  // the command that changed the rows.
  const bool quiet = keepOthers;
  if (!quiet) beginHostRequest(IString(), programText(kTextListing));
  listStop_ = false;
  const bool withDate = datesWanted();
  const bool useCache = context_.options.USECACHE != 0;
  background_.post([this, listings, withDate, useCache, quiet] {
    struct Relisted {
      std::vector<std::unique_ptr<detailsListObject>> listings;
      std::vector<std::unique_ptr<projDetailsObject>> rows;
      IString names;
      int sum = 0;
      bool stopped = false;
      IString errorText;
      IString busyServer;
      int relisted = 0;
      // The listings opened under another one, and its key.
      std::vector<std::pair<detailsListObject*, IString>> parentKeys;
    };
    auto out = std::make_shared<Relisted>();
    for (const Relist& relist : listings) {
      const IString& key = relist.key;
      const IString& host = relist.host;
      if (listStop_.load()) {
        out->stopped = true;
        break;
      }
      auto listing = std::make_unique<detailsListObject>(key, relist.kind, host);
      listing->extra = serverExtraText(host.str());
      if (relist.standsForChildren) {
        listing->flag = 1;
        out->listings.push_back(std::move(listing));
        continue;
      }
      if (!relist.parentKey.isEmpty()) {
        listing->hasParent = 1;
        out->parentKeys.emplace_back(listing.get(), relist.parentKey);
      }
      // Listings shown already: a cached list is checked against the host.
      const ListingResult result = listFilter(*listing, out->rows, withDate, useCache, &listStop_, true,
                                              [this] { hostRequestOpened(); });
      if (result.rc == QRERC_BUSY && out->busyServer.isEmpty()) out->busyServer = host;
      else if (result.rc != 0 && out->errorText.isEmpty()) out->errorText = result.errorText;
      out->sum += result.count;
      out->names = ++out->relisted == 1 ? key : IString("*");
      out->listings.push_back(std::move(listing));
      if (result.stopped) {
        out->stopped = true;
        break;
      }
    }
    finishJob([this, out, quiet, withDate] {
      clearSortOrder();
      bool added = false;
      for (const auto& listing : out->listings) added = columns_.addGroupsFor(listing->kind, withDate) || added;
      if (added) applyColumnView();
      for (auto& row : out->rows) {
        addRowItem(*row);
        rows_.push_back(std::move(row));
      }
      for (auto& listing : out->listings) listings_.push_back(std::move(listing));
      // Listings opened under another one find it again by its key.
      for (const auto& [listing, parentKey] : out->parentKeys)
        for (const auto& other : listings_)
          if (other->key == parentKey && other->flag) listing->parent = other.get();
      updateItemStates();
      updateDetailsTitle();
      if (!quiet) {
        endHostRequest(out->names, out->sum);
      } else {
        enableCommand(deskcmd::kStop, false);
        listStop_ = false;
      }
      if (out->stopped) showListingStopped();
      if (!out->busyServer.isEmpty())
        postDeferredMessage(kMessageServerBusy, kMessageServerBusy, kMessageStyleOk, out->busyServer);
      else if (!out->errorText.isEmpty() && !out->stopped)
        w_->status->setText(toQ(out->errorText));
    });
  });
}
