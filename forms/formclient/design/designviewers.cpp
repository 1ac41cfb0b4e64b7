#include "forms/formclient/design/designviewers.h"

#include <algorithm>

#include "forms/formclient/design/designmodel.h"
#include "forms/formclient/design/designpage.h"
#include "forms/formclient/design/notices.h"
#include "forms/formmodel/changeids.h"

namespace {
int helpShows(ND_Help* help) {
  ND_RecLst* entry = DesignModel::pCurrentRls();
  return HelpNode(help).isVisible(entry ? entry->rlsIndSet : nullptr);
}
int fieldShows(ND_Field* field) { return FieldNode(field).isVisible(); }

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
  if (!notice.message) return 1;
  page->postNotice(notice);
  return 1;
}

DesignRecordViewer::DesignRecordViewer(ND_Record* record) : RecordViewer(record) {
  for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f))
    fields.push_back(std::make_unique<DesignFieldViewer>(static_cast<ND_Field*>(f)));
  for (void* h = QryFirst(record, NT_HELP); h; h = QryNxt(h))
    helps.push_back(std::make_unique<DesignHelpViewer>(static_cast<ND_Help*>(h)));
}

int DesignRecordViewer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (data && data->node && data->data) {
    auto* help = static_cast<ND_Help*>(data->data);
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
  records.clear();
  if (!node.pnode()) return;
  for (ND_RecLst* at = node.firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at)))
    if (at->rlsRecord) records.push_back(std::make_unique<DesignRecordViewer>(at->rlsRecord));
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

DesignHelpViewer* DesignGroupViewer::helpViewer(ND_Record* record, ND_Help* help) {
  DesignRecordViewer* viewer = recordViewer(record);
  return viewer ? viewer->helpViewer(help) : nullptr;
}
