// The design page's watches over the model: its file, the group it shows,
// each record of the group, and the records' fields and help
// specifications. A change of a watched node posts what it asks of the
// drawing to the current design page (designnotice); nothing is drawn
// inside the change, the page does it when the editing step is over.
#pragma once

#include <memory>
#include <vector>

#include "forms/formclient/views/viewers.h"
#include "platform/win/exports.h"

namespace designviewer {
// Posts the message a change asks for to the current design page (one per
// object and kind of update, however often it changed); 0 when there is
// no current design page.
PLAT_TEST_EXPORT int postNotice(MNotifier::ChangeId id, MNotifier::MNotificationData* data);
}  // namespace designviewer

// A viewer whose node's changes are posted to the current design page.
template <class Viewer>
class PostingViewer : public Viewer {
 public:
  using Viewer::Viewer;
  using Viewer::update;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override {
    return designviewer::postNotice(id, data);
  }
};

// The page's own watch of the open file (page length and width, file-level
// window borders and spacing).
class DesignFileViewer : public PostingViewer<FileViewer> {
 public:
  using PostingViewer::PostingViewer;
};

class DesignHelpViewer : public PostingViewer<HelpViewer> {
 public:
  using PostingViewer::PostingViewer;
};

// A field of a shown record: length, colour, text and the rest.
class DesignFieldViewer : public PostingViewer<FieldViewer> {
 public:
  using PostingViewer::PostingViewer;
};

// A record of the shown group with the viewers of its fields and help
// specifications (a field changed elsewhere, in the properties window or by
// undo, announces it to its own observers only).
class PLAT_TEST_EXPORT DesignRecordViewer : public RecordViewer {
 public:
  explicit DesignRecordViewer(ND_Record* record);
  using RecordViewer::update;
  // Help specifications that come back or go are watched or dropped here.
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ND_Record* record() { return reinterpret_cast<ND_Record*>(node.pnode()); }
  // Watches the fields and help specifications the record holds now: the
  // viewers of those it kept stay (the properties window may be showing
  // one), those it gained get one, those it lost lose theirs.
  void watchItems();
  DesignHelpViewer* helpViewer(ND_Help* help);
  DesignFieldViewer* fieldViewer(ND_Field* field);
  size_t helpCount() const { return helps.size(); }
  size_t fieldCount() const { return fields.size(); }

 private:
  std::vector<std::unique_ptr<DesignHelpViewer>> helps;
  std::vector<std::unique_ptr<DesignFieldViewer>> fields;
};

// The group a design page shows, with a viewer for each of its records.
class PLAT_TEST_EXPORT DesignGroupViewer : public GroupViewer {
 public:
  explicit DesignGroupViewer(ND_Group* group);
  ~DesignGroupViewer() override;
  using GroupViewer::update;
  // Records that come back or go are watched or dropped here.
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // Watches the records the group holds now (and their fields and help):
  // a viewer lives as long as its record, field or help specification stays
  // in the group, through any number of layouts.
  void watchRecords();
  DesignRecordViewer* recordViewer(ND_Record* record);
  DesignHelpViewer* helpViewer(ND_Record* record, ND_Help* help);
  // The viewer of a field of any of the group's records, or null.
  DesignFieldViewer* fieldViewer(ND_Field* field);
  size_t recordCount() const { return records.size(); }

 private:
  std::vector<std::unique_ptr<DesignRecordViewer>> records;
};
