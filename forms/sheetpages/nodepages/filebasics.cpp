/*
 * Lays out a file's first property page and keeps it current, with groups that depend on the DDS
 * type. The constructor builds only the groups that apply, so the others stay null and the later
 * methods test for that. refreshPage() reloads the values on kShowEveryValue; on other ids it
 * informs the skipping group and reloads REF or CCSID when that keyword changed. The refreshing
 * flag keeps the keyword branch from running again while groups are being reloaded.
 */
#include "forms/sheetpages/nodepages/filebasics.h"

#include <string>

#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/ccsidcanvas.h"
#include "forms/sheetpages/props/textguicanvas.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/nodepages/qualifiedswitch.h"
#include "forms/sheetpages/props/pages.h"
#include "platform/win/trace.h"

namespace {
constexpr unsigned long kFileNameLabel = 10235, kFileKindLabel = 10236, kRecordsLabel = 10245;

const char* kindName(DDS_TYPES type) {
  switch (type) {
    case DDS_DSPF: return "DSPF";
    case DDS_PRTF: return "PRTF";
    case DDS_PF: return "PF";
    case DDS_LF: return "LF";
    default: return "?";
  }
}

// Only three types have a help id here; a logical file gets 0, like an unknown type.
unsigned long helpOf(DDS_TYPES type) {
  switch (type) {
    case DDS_DSPF: return 28039;
    case DDS_PRTF: return 28256;
    case DDS_PF: return 28257;
    default: return 0;
  }
}
}  // namespace

BasicsFilePage::BasicsFilePage(IWindow* parent, FileNode* file)
    : PropertyPage(pageId, parent),
      nameLabel(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kFileNameLabel)),
      name(kwWidget::nextWindowId(), this, this),
      kindLabel(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kFileKindLabel)),
      kind(kwWidget::nextWindowId(), this, this),
      file(file) {
  const DDS_TYPES type = DDSModel::ddsType();
  // The fields the page only shows wear the read-only background.
  name.setReadOnly(true);
  kind.setReadOnly(true);
  kwShowReadOnly(&name);
  kwShowReadOnly(&kind);
  kind.setLimit(10);
  setRowHeight(1, 7);
  addToCell(&nameLabel, 2, 2);
  addToCell(&name, 4, 2, 2);
  setRowHeight(3, 7);
  addToCell(&kindLabel, 2, 4);
  addToCell(&kind, 4, 4, 2);
  setRowHeight(5, 7);
  // The next free grid row; a block that has others after it moves it on past its own row and a
  // narrow spacer. A printer file gets the record count in row 6, the text in 8 and skipping in
  // 10. A physical file has no record count, so the text takes 6, CCSID 8 and REF 10 and 11, with
  // the spacer in 12.
  unsigned long row = 6;
  if (type != DDS_PF) {
    recordsLabel = std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                                 pageText(kRecordsLabel));
    records = std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this);
    records->setReadOnly(true);
    kwShowReadOnly(records.get());
    records->setLimit(10);
    addToCell(recordsLabel.get(), 2, row);
    addToCell(records.get(), 4, row);
    setRowHeight(row + 1, 7);
    row += 2;
  }
  text = std::make_unique<DescriptionGroup>(this, static_cast<AnyNodeWithKeywords*>(file), TK_TEXT);
  addToCell(text.get(), 2, row, 4);
  setRowHeight(row + 1, 7);
  setColumnWidth(1, 7);
  setColumnWidth(3, 7);
  setColumnWidth(5, 0, true);
  setColumnWidth(6, 7);
  // The kind is filled in once here; refreshPage() does not set it again.
  kind.setText(kindName(type));
  row += 2;
  if (type == DDS_PRTF && file) {
    skip = std::make_unique<SpacingSkippingGroup>(this, *file, SpacingSkippingGroup::skips);
    addToCell(skip.get(), 2, row, 4);
    setRowHeight(row + 1, 7);
  }
  if (type == DDS_PF && file) {
    // The file's CCSID, then REF: the file, typed or browsed, whose fields
    // REFFLD names.
    ccsidCanvas = std::make_unique<CcsidGroup>(this, *file);
    addToCell(ccsidCanvas.get(), 2, row, 4);
    setRowHeight(row + 1, 7);
    row += 2;
    reference = std::make_unique<RefKeywordGroup>(this, file);
    addToCell(reference.get(), 2, row, 4, 2);
    setRowHeight(row + 2, 7);
  }
  helpId_ = helpOf(type);
}

BasicsFilePage::~BasicsFilePage() { plat::traceFlow("BasicsFilePage::~BasicsFilePage()"); }

QualifiedNameSwitch* BasicsFilePage::referenceGroup() const { return reference ? &reference->group() : nullptr; }

void BasicsFilePage::placeGuis() {
  text->placeGuis();
  if (ccsidCanvas) ccsidCanvas->placeGuis();
  if (reference) reference->placeGuis();
}

int BasicsFilePage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // For kShowEveryValue the skipping group is loaded by show() further down instead.
  if (skip && id != kShowEveryValue) skip->refresh(id, data);
  // A REF or CCSID keyword changed elsewhere is shown again.
  if (id >= changeid::kKeywordBack && id <= changeid::kKeywordChanged && data && data->data &&
      reinterpret_cast<anynode*>(data->data)->nodeType == NT_KEYWORD && !refreshing) {
    // The cast holds only because the node type was tested above: data->data can be a node of
    // another type, which has no keyword token.
    const unsigned token = static_cast<ND_Keyword*>(data->data)->token;
    Guard guard(refreshing);
    if (reference && token == TK_PF_REF) reference->refresh();
    if (ccsidCanvas && token == TK_PF_CCSID) ccsidCanvas->refresh();
  }
  // Other ids end here, so a change to one keyword does not reload the name, the text and the
  // record count.
  if (id != kShowEveryValue) return true;
  Guard guard(refreshing);
  name.setText(file->name());
  text->refresh();
  if (records) records->setText(IString(std::to_string(file->numberOfRecords())));
  if (skip) skip->show();
  if (reference) reference->refresh();
  if (ccsidCanvas) ccsidCanvas->refresh();
  return true;
}
