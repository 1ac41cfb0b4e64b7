/*
 * Keeps a tree of viewers in step with the model nodes a design page shows, and turns each change
 * they hear of into a notice for the current page. The group viewer owns record viewers and each
 * of those owns field and help viewers, so dropping a record viewer drops its whole branch. A full
 * resynchronisation runs through watchRecords and then watchItems, while single arrivals and
 * deletions are handled in the update methods before the notice is posted. Viewers are matched to
 * nodes by address.
 */
#include "forms/formclient/design/designviewers.h"

#include <algorithm>

#include "forms/formclient/design/designmodel.h"
#include "forms/formclient/design/designpage.h"
#include "forms/formclient/design/notices.h"
#include "forms/formmodel/changeids.h"

namespace {
// Help is judged against the indicator set of the current record list entry, or against a null set
// when there is no entry. postNotice hands this and fieldShows to noticeFor as its visibility
// tests.
int helpShows(ND_Help* help) {
  ND_RecLst* entry = DesignModel::pCurrentRls();
  return HelpNode(help).isVisible(entry ? entry->rlsIndSet : nullptr);
}
int fieldShows(ND_Field* field) { return FieldNode(field).isVisible(); }

// Keeps the viewers of the records in `now` (in that order), makes one for
// each record new there and drops the others.
template <class Viewer, class Record, class Make>
void keepViewersOf(std::vector<std::unique_ptr<Viewer>>& list, const std::vector<Record*>& now, Make make) {
  std::vector<std::unique_ptr<Viewer>> kept;
  for (Record* record : now) {
    // The null test matters because a viewer already moved into `kept` leaves an empty slot behind
    // in `list`.
    auto at = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Viewer>& v) {
      return v && v->viewedNode().pnode() == reinterpret_cast<anynode*>(record);
    });
    kept.push_back(at != list.end() ? std::move(*at) : make(record));
  }
  // The assignment destroys the viewers still left in the old list. Kept viewers are the same
  // objects as before, so pointers to them stay valid.
  list = std::move(kept);
}

template <class Record>
std::vector<Record*> childrenOf(void* parent, int type) {
  std::vector<Record*> children;
  for (void* c = QryFirst(parent, type); c; c = QryNxt(c)) children.push_back(static_cast<Record*>(c));
  return children;
}

template <class Viewer, class Record>
void dropViewerOf(std::vector<std::unique_ptr<Viewer>>& list, Record* record) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::unique_ptr<Viewer>& v) {
                              return v->viewedNode().pnode() == reinterpret_cast<anynode*>(record);
                            }),
             list.end());
}
}  // namespace

int designviewer::postNotice(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  DesignPage* page = DesignPage::currentDesignPage;
  if (!page || !data) return 0;
  const designnotice::Notice notice = designnotice::noticeFor(id, *data, helpShows, fieldShows);
  // A notice without a message has nothing to post, yet the change counts as handled; 0 is kept
  // for a missing page or missing data.
  if (!notice.message) return 1;
  page->postNotice(notice);
  return 1;
}

DesignRecordViewer::DesignRecordViewer(ND_Record* record) : RecordViewer(record) { watchItems(); }

void DesignRecordViewer::watchItems() {
  keepViewersOf(fields, childrenOf<ND_Field>(record(), NT_FIELD),
                [](ND_Field* f) { return std::make_unique<DesignFieldViewer>(f); });
  keepViewersOf(helps, childrenOf<ND_Help>(record(), NT_HELP),
                [](ND_Help* h) { return std::make_unique<DesignHelpViewer>(h); });
}

int DesignRecordViewer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (data && data->node && data->data) {
    auto* help = static_cast<ND_Help*>(data->data);
    // The lookup first keeps a help that is already watched from getting a second viewer, which
    // would post its changes twice.
    if (id == changeid::kHelpBack && !helpViewer(help)) helps.push_back(std::make_unique<DesignHelpViewer>(help));
    else if (id == changeid::kHelpDeleted) dropViewerOf(helps, help);
  }
  return designviewer::postNotice(id, data);
}

DesignHelpViewer* DesignRecordViewer::helpViewer(ND_Help* help) {
  for (auto& v : helps)
    if (v->viewedNode().pnode() == reinterpret_cast<anynode*>(help)) return v.get();
  return nullptr;
}

DesignFieldViewer* DesignRecordViewer::fieldViewer(ND_Field* field) {
  for (auto& v : fields)
    if (v->viewedNode().pnode() == reinterpret_cast<anynode*>(field)) return v.get();
  return nullptr;
}

DesignGroupViewer::DesignGroupViewer(ND_Group* group) : GroupViewer(group) { watchRecords(); }

// The record viewers go before the group's own watch.
DesignGroupViewer::~DesignGroupViewer() { records.clear(); }

void DesignGroupViewer::watchRecords() {
  std::vector<ND_Record*> now;
  // Entries without a record are skipped, and a record listed by several entries is taken once:
  // entries A, B, A give viewers for A and B, in that order.
  if (node.pnode())
    for (ND_RecLst* at = node.firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at)))
      if (at->rlsRecord && std::find(now.begin(), now.end(), at->rlsRecord) == now.end()) now.push_back(at->rlsRecord);
  keepViewersOf(records, now, [](ND_Record* r) { return std::make_unique<DesignRecordViewer>(r); });
  // The kept ones catch up with fields and help that came or went meanwhile.
  for (auto& viewer : records) viewer->watchItems();
}

int DesignGroupViewer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (data && data->data) {
    auto* record = static_cast<ND_Record*>(data->data);
    if (id == changeid::kRecordBack && !recordViewer(record))
      records.push_back(std::make_unique<DesignRecordViewer>(record));
    else if (id == changeid::kRecordDeleted)
      dropViewerOf(records, record);
  }
  return designviewer::postNotice(id, data);
}

DesignRecordViewer* DesignGroupViewer::recordViewer(ND_Record* record) {
  for (auto& v : records)
    if (v->record() == record) return v.get();
  return nullptr;
}

DesignFieldViewer* DesignGroupViewer::fieldViewer(ND_Field* field) {
  for (auto& v : records)
    if (DesignFieldViewer* viewer = v->fieldViewer(field)) return viewer;
  return nullptr;
}

DesignHelpViewer* DesignGroupViewer::helpViewer(ND_Record* record, ND_Help* help) {
  DesignRecordViewer* viewer = recordViewer(record);
  return viewer ? viewer->helpViewer(help) : nullptr;
}
