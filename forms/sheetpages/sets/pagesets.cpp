/*
 * Supplies the tabs and page windows of the properties notebook for fields, records, files, help
 * specifications, groups and keywords. A set wraps its node and hands itself to that wrapper;
 * addPages then lists page ids with their tab texts in display order, and page turns an id into a
 * window, or null for an id the set refuses. Field sets pass ids they don't handle themselves to
 * fieldPage, which passes the rest to commonPage. Special pages go in behind an anchor page
 * through insertAfter and come out through drop, so an anchor has to be listed before the page
 * that follows it. For this reason addPages lists the fixed pages first and inserts the special
 * ones last.
 */
#include "forms/sheetpages/sets/pagesets.h"

#include <cstring>
#include <new>

#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/sheetpages/nodepages/datetimebasics.h"
#include "forms/sheetpages/nodepages/editing.h"
#include "forms/sheetpages/nodepages/filebasics.h"
#include "forms/sheetpages/nodepages/groupbasics.h"
#include "forms/sheetpages/nodepages/helparea.h"
#include "forms/sheetpages/nodepages/helptext.h"
#include "forms/sheetpages/nodepages/keyfield.h"
#include "forms/sheetpages/nodepages/keyusage.h"
#include "forms/sheetpages/props/mapvalues.h"
#include "forms/sheetpages/nodepages/pfkeywords.h"
#include "forms/sheetpages/nodepages/printerattributes.h"
#include "forms/sheetpages/nodepages/printerfile.h"
#include "forms/sheetpages/nodepages/recordbasics.h"
#include "forms/sheetpages/nodepages/styles.h"
#include "forms/sheetpages/kwpages/basicspages.h"
#include "forms/sheetpages/kwpages/dspsizpage.h"
#include "forms/sheetpages/props/pages.h"
#include "platform/win/trace.h"

namespace {

// Tab texts of the pages.
constexpr unsigned long kGeneralTab = 10232, kAttributesTab = 10336, kColorsTab = 10364, kEditingTab = 10326,
                        kReferenceTab = 10359, kDefinitionTab = 10360, kReferencedTab = 10361,
                        kIndicatorsTab = 10298, kStylesTab = 10822, kMapValuesTab = 10952,
                        kKeyFieldTab = 10128, kHeadingsTab = 10960, kValidityTab = 11429,
                        kSubfileControlTab = 10273, kSubfileTab = 10280, kMessageSubfileTab = 10398,
                        kWindowTab = 10250, kBorderTab = 10262, kTitleTab = 10268, kCommandKeysTab = 10985,
                        kSpacingTab = 10306, kPrinterTab = 10234, kDatabaseFileTab = 10953,
                        kDisplaySizesTab = 10928, kHelpTextTab = 10851, kHelpAreaTab = 10852,
                        kKeywordTab = 10296;

// The cast gives null both for a null notebook and for one of another class, so callers need just
// one test before they use the SheetNotebook functions.
SheetNotebook* sheetOf(PropertiesNotebook* notebook) { return dynamic_cast<SheetNotebook*>(notebook); }

// The record defines its window for the primary display size itself.
bool definesWindow(RecordNode& record) {
  // Whatever non-zero value primaryDisplaySize returns, the index becomes 1, so only entries 0 and
  // 1 are ever read.
  const RecordWindowInfo info = record.windowInfo();
  return (info.window[record.primaryDisplaySize() ? 1 : 0].wdwFlags & WDW_IS_DEFINITION) != 0;
}

// Conditioned: the node has an indicator record of condition indicators.
bool conditioned(IndicatorNode* node) { return node && node->pnode() && node->indType() == 1; }

// A printer record placed by spacing and skipping from the one before: its
// own spacing keywords say so even when it has no fields.
bool isRelativePrinterRecord(RecordNode& record) { return DDSModel::isPRTF() && record.isRelativePRTF(); }

}  // namespace

// ---- shared --------------------------------------------------------------------

void SheetPages::insertAfter(unsigned long afterPageId, unsigned long pageId, unsigned long resourceId) {
  // The notebook's class is tested again on every call, so a set works the same way with either
  // kind of owner. The qualified call in the other branch goes straight to the NotebookPages
  // version, past any override.
  if (SheetNotebook* book = sheetOf(owner()))
    book->insertPageAfter(afterPageId, pageId, resourceId);
  else
    NotebookPages::insertPageAfter(afterPageId, pageId, resourceId);
}

void SheetPages::drop(unsigned long pageId) {
  if (SheetNotebook* book = sheetOf(owner()))
    book->removePage(pageId);
  else
    NotebookPages::removePage(pageId);
}

// Only fields and keywords are asked. A record, file, group or help node falls through both casts
// and yields null, and the caller must accept that. The result must not be deleted by the caller.
IndicatorNode* SheetPages::indicatorsOf(AnyNode& node) {
  // The node object owns what it hands out; it is asked once per page.
  if (auto* field = dynamic_cast<FieldNode*>(&node)) return field->indicators();
  if (auto* keyword = dynamic_cast<KeywordNode*>(&node)) return keyword->indicators();
  return nullptr;
}

// Knows two ids, styles and option indicators. It doesn't check whether the calling set lists
// them, so a set that must not show one has to refuse the id before it gets here.
PropertiesPage* SheetPages::commonPage(unsigned long pageId, AnyNode& node) {
  // Groups keep no styles of their own: their page has no node.
  if (pageId == pageid::styles) {
    // The kind comes from the set's own override, or is 18 for a set without one. It is read once,
    // so that the kind given to the page and the decision to pass a node can't differ.
    const int kind = styleKind();
    return new StylesPage(owner(), kind, kind == StylesPage::displayGroup || kind == StylesPage::printerGroup ? nullptr : &node);
  }
  if (pageId == pageid::optionIndicators) return new IndicatorsPage(owner(), node.pnode(), indicatorsOf(node));
  return nullptr;
}

// ---- fields --------------------------------------------------------------------

class FieldPagesBase::KeyWatch : public AnynodeObserver {
 public:
  // Handing itself to the RecordNode makes this object hear the record's changes instead of the
  // field's. The record member is declared last, so set and field are already in place when the
  // observer is handed over, and the record wrapper is destroyed first.
  KeyWatch(FieldPagesBase& set, ND_Field* field)
      : set(set), field(field), record(field->fieldRecord, this) {}
  // A change without an id can't be tied to a key, so it is ignored.
  void update() override {}
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override {
    // Returning 0 here and below leaves the set untouched by changes that don't concern this
    // field's key.
    if (id != changeid::kKeyBack && id != changeid::kKeyDeleted) return 0;
    auto* key = data ? static_cast<anynode*>(data->data) : nullptr;
    // The node type is checked before the cast, because keyName may only be read from a key node.
    // Names are compared over at most ND_NAME_LEN characters, so a name that fills its array needs
    // no terminator. With keys CUSTNO and ORDNO in the record, a set watching CUSTNO passes over
    // the announcement for ORDNO.
    if (!key || key->nodeType != NT_KEY ||
        std::strncmp(reinterpret_cast<ND_Key*>(key)->keyName, field->fieldName, ND_NAME_LEN) != 0)
      return 0;
    // From here the set handles the change as if its own field had announced it, and its answer
    // goes back to the record.
    return set.update(id, data);
  }

 private:
  FieldPagesBase& set;
  ND_Field* field;
  RecordNode record;
};

FieldPagesBase::FieldPagesBase(PropertiesNotebook* notebook) : SheetPages(notebook, 10224) {}

// Defined here because the unique_ptr needs the complete KeyWatch to delete it, and the header
// only declares that class.
FieldPagesBase::~FieldPagesBase() = default;

// A field without a record has no keys to follow and gets no watcher. Calling this again replaces
// the earlier watcher.
void FieldPagesBase::watchKeys(ND_Field* field) {
  if (field && field->fieldRecord) keyWatch = std::make_unique<KeyWatch>(*this, field);
}

// The base class handles the event first and its answer is what is returned; adding or removing
// the key page doesn't mark an event as taken.
bool FieldPagesBase::userMessage(IEvent& event) {
  const bool taken = SheetPages::userMessage(event);
  const unsigned long id = event.eventId();
  // Both ids lead to the same question, whether the field is keyed now. The tab therefore follows
  // the field's present state and not the kind of announcement.
  if (id == changeid::kKeyBack || id == changeid::kKeyDeleted)
    fieldNode().isKeyed() ? insertSpecialPages(special::keyField) : removeSpecialPages(special::keyField);
  return taken;
}

// The colors page is more than a tab here: outside physical files the editing page is anchored
// behind it, so this must run before any insertion of that page.
void FieldPagesBase::addLookPages() {
  addPage(DDSModel::isDSPF() ? pageid::displayAttributes : pageid::printerAttributes, kAttributesTab);
  addPage(pageid::colors, kColorsTab);
  // The indicators tab depends on the node as it is while the tabs are listed. It needs an
  // indicator node with a record behind it and type 1; any other type gives no tab.
  if (conditioned(fieldNode().indicators())) addPage(pageid::optionIndicators, kIndicatorsTab);
}

// Ids are not checked against the file kind or the listed tabs. A set that has no editing or
// styles page must turn those ids away itself.
PropertiesPage* FieldPagesBase::fieldPage(unsigned long pageId) {
  FieldNode& field = fieldNode();
  switch (pageId) {
    case pageid::displayAttributes: return new DisplayAttributesPage(owner(), field, pageId);
    case pageid::printerAttributes: return new PrinterAttributesPage(owner(), field);
    case pageid::colors: return new FieldColorPage(owner(), field);
    case pageid::editing: return new FieldEditPage(owner(), field);
    default: return commonPage(pageId, field);
  }
}

ConstantFieldPages::ConstantFieldPages(ND_Field* field, PropertiesNotebook* notebook) : FieldPagesBase(notebook) {
  // The probe is a short-lived wrapper without an observer, used only to read the type that
  // decides which class the lasting node gets.
  FieldNode probe(field);
  if (probe.fieldType() == 2)
    node = std::make_unique<DateConstant>(field, this);
  else
    node = std::make_unique<ConstantField>(field, this);
}

ConstantFieldPages::~ConstantFieldPages() { plat::traceFlow("ConstantFieldPages::~ConstantFieldPages()"); }

void ConstantFieldPages::addPages() {
  addPage(pageid::constant, kGeneralTab);
  addLookPages();
  // Has to follow addLookPages, since the editing page goes behind the colors page.
  if (node->supportsEditing()) insertSpecialPages(0);
}

PropertiesPage* ConstantFieldPages::page(unsigned long pageId) {
  if (pageId == pageid::constant) {
    // Repeats the constructor's test for type 2, so the date page is always given a DateConstant.
    if (node->fieldType() == 2) return new DateConstantPage(owner(), *node);
    return new ConstantFieldPage(owner(), node.get());
  }
  // Without this line commonPage would build a styles page, which this set doesn't list.
  if (pageId == pageid::styles) return nullptr;
  return fieldPage(pageId);
}

// Editing is the one special page of this set, so the flags are not looked at: addPages passes 0
// and still gets the page.
void ConstantFieldPages::insertSpecialPages(unsigned int) { insertAfter(pageid::colors, pageid::editing, kEditingTab); }
void ConstantFieldPages::removeSpecialPages(unsigned int) { drop(pageid::editing); }

MessageConstantPages::MessageConstantPages(ND_Field* field, PropertiesNotebook* notebook)
    : FieldPagesBase(notebook), node(field, this) {}

void MessageConstantPages::addPages() {
  addPage(pageid::messageConstant, kGeneralTab);
  addLookPages();
  addPage(pageid::styles, kStylesTab);
}

PropertiesPage* MessageConstantPages::page(unsigned long pageId) {
  if (pageId == pageid::messageConstant) return new MessageConstantPage(owner(), node);
  // This set keeps the styles page but has no editing page, which fieldPage would otherwise build
  // on request.
  if (pageId == pageid::editing) return nullptr;
  return fieldPage(pageId);
}

TextConstantPages::TextConstantPages(ND_Field* field, PropertiesNotebook* notebook)
    : FieldPagesBase(notebook), node(field, this) {}

void TextConstantPages::addPages() {
  addPage(pageid::textConstant, kGeneralTab);
  addLookPages();
}

PropertiesPage* TextConstantPages::page(unsigned long pageId) {
  if (pageId == pageid::textConstant) return new TextConstantPage(owner(), node);
  // Both ids would be answered further down, by fieldPage and commonPage, so they are refused
  // before the call.
  if (pageId == pageid::editing || pageId == pageid::styles) return nullptr;
  return fieldPage(pageId);
}

ReferenceFieldPages::ReferenceFieldPages(ND_Field* field, PropertiesNotebook* notebook) : FieldPagesBase(notebook) {
  FieldNode probe(field);
  // Kept for the life of the set: it chooses the node class here, the styles kind (10 for a source
  // reference, 9 for a database reference) and whether a styles tab is listed.
  source = probe.isSourceReferenceField();
  if (source)
    node = std::make_unique<SourceReferenceField>(field, this);
  else
    node = std::make_unique<DBReferenceField>(field, this);
  watchKeys(field);
}

ReferenceFieldPages::~ReferenceFieldPages() = default;

void ReferenceFieldPages::addPages() {
  addPage(pageid::reference, kReferenceTab);
  addPage(pageid::referenceDefinition, kDefinitionTab);
  addPage(pageid::referencedField, kReferencedTab);
  // Flags are gathered while the fixed tabs are listed and acted on once at the end, when every
  // anchor page is present.
  unsigned int flags = 0;
  if (DDSModel::isPF()) {
    addPage(pageid::databaseField, kHeadingsTab);
    // The validity tab is left out for the physical field types that take no checks. The type is
    // worked out from the field record itself, which the node converts to.
    if (!isPhysicalFieldTypeWithoutChecks(kwdFieldType(static_cast<ND_Field*>(*node)))) flags |= special::validity;
    if (node->isKeyed()) flags |= special::keyField;
  } else {
    addLookPages();
    if (!source) addPage(pageid::styles, kStylesTab);
    // The keyword token is mapped for the current file before the search, so the lookup uses the
    // id that belongs to that file.
    if (node->findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_MAPVAL)))) flags |= special::mapValues;
  }
  if (node->supportsEditing()) flags |= special::editing;
  // For a keyed physical-file field with checks and editing, the tabs become reference, key field,
  // definition, referenced field, editing, headings, validity.
  if (flags) insertSpecialPages(flags);
}

PropertiesPage* ReferenceFieldPages::page(unsigned long pageId) {
  if (pageId == pageid::keyField) return new KeyFieldPage(owner(), node.get());
  switch (pageId) {
    case pageid::referenceDefinition: return new ReferenceDefinitionPage(owner(), *node);
    case pageid::referencedField: return new ReferencedFieldPage(owner(), *node);
    case pageid::reference:
      if (node->isSourceReferenceField()) return new SourceReferencePage(owner(), *node);
      return new DatabaseReferencePage(owner(), *node);
    case pageid::mapValues: return new MapValuesPage(owner(), node.get());
    case pageid::databaseField: return new DatabaseFieldPage(owner(), *node);
    case pageid::validityChecking: return new ValidityCheckingPage(owner(), *node);
    default: return fieldPage(pageId);
  }
}

void ReferenceFieldPages::insertSpecialPages(unsigned int flags) {
  if (flags & special::keyField) insertAfter(pageid::reference, pageid::keyField, kKeyFieldTab);
  // The anchor depends on the file kind because physical files list no look pages, and so have no
  // colors page to stand behind.
  if (flags & special::editing)
    insertAfter(DDSModel::isPF() ? pageid::referencedField : pageid::colors, pageid::editing, kEditingTab);
  if (flags & special::mapValues) insertAfter(pageid::referenceDefinition, pageid::mapValues, kMapValuesTab);
  if (flags & special::validity) insertAfter(pageid::databaseField, pageid::validityChecking, kValidityTab);
}

void ReferenceFieldPages::removeSpecialPages(unsigned int flags) {
  if (flags & special::keyField) drop(pageid::keyField);
  if (flags & special::editing) drop(pageid::editing);
  if (flags & special::mapValues) drop(pageid::mapValues);
  if (flags & special::validity) drop(pageid::validityChecking);
}

NamedFieldPages::NamedFieldPages(ND_Field* field, PropertiesNotebook* notebook)
    : FieldPagesBase(notebook), node(field, this) {
  watchKeys(field);
}

// For sets that put a page of their own in the first tab. Such a set must override page as well,
// because the version here knows only the named-field page as a first page and would answer null.
NamedFieldPages::NamedFieldPages(ND_Field* field, PropertiesNotebook* notebook, unsigned long firstPage)
    : FieldPagesBase(notebook), node(field, this), firstPage(firstPage) {
  watchKeys(field);
}

void NamedFieldPages::addPages() {
  addPage(firstPage, kGeneralTab);
  unsigned int flags = 0;
  if (DDSModel::isPF()) {
    addPage(pageid::databaseField, kHeadingsTab);
    // As with reference fields, the special pages wait until the fixed tabs, here including
    // styles, have been listed.
    if (!isPhysicalFieldTypeWithoutChecks(kwdFieldType(static_cast<ND_Field*>(node)))) flags |= special::validity;
    if (node.isKeyed()) flags |= special::keyField;
  } else {
    addLookPages();
  }
  addPage(pageid::styles, kStylesTab);
  if (node.supportsEditing()) flags |= special::editing;
  if (flags) insertSpecialPages(flags);
}

PropertiesPage* NamedFieldPages::page(unsigned long pageId) {
  if (pageId == pageid::keyField) return new KeyFieldPage(owner(), &node);
  switch (pageId) {
    case pageid::namedField: return new BasicsFieldPage(owner(), node);
    case pageid::databaseField: return new DatabaseFieldPage(owner(), node);
    case pageid::validityChecking: return new ValidityCheckingPage(owner(), node);
    default: return fieldPage(pageId);
  }
}

void NamedFieldPages::insertSpecialPages(unsigned int flags) {
  // The mapped values are the date, time and timestamp sets' own.
  if (flags & special::keyField) insertAfter(firstPage, pageid::keyField, kKeyFieldTab);
  // Validity and editing share the headings page as anchor in a physical file, so the later
  // insertion ends up nearer to it. With all three flags the order is general, key field,
  // headings, editing, validity, styles; swapping these two statements would swap the two tabs.
  if (flags & special::validity) insertAfter(pageid::databaseField, pageid::validityChecking, kValidityTab);
  if (flags & special::editing)
    insertAfter(DDSModel::isPF() ? pageid::databaseField : pageid::colors, pageid::editing, kEditingTab);
}

void NamedFieldPages::removeSpecialPages(unsigned int flags) {
  if (flags & special::keyField) drop(pageid::keyField);
  if (flags & special::mapValues) drop(pageid::mapValues);
  if (flags & special::validity) drop(pageid::validityChecking);
  if (flags & special::editing) drop(pageid::editing);
}

// Exactly the first page, and then the database field's pages or its look
// pages; no styles, validity or editing pages.
template <unsigned long FormatPage>
void DateTimeFieldPages<FormatPage>::addPages() {
  addPage(firstPage, kGeneralTab);
  if (DDSModel::isPF()) {
    addPage(pageid::databaseField, kHeadingsTab);
    // A physical file takes only the key-field page and leaves here, so the mapped-values keyword
    // is looked up for other file kinds only.
    if (node.isKeyed()) insertSpecialPages(special::keyField);
    return;
  }
  addLookPages();
  if (node.findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_MAPVAL))))
    insertSpecialPages(special::mapValues);
}

template <unsigned long FormatPage>
PropertiesPage* DateTimeFieldPages<FormatPage>::page(unsigned long pageId) {
  switch (pageId) {
    case pageid::dateField: return new DateFieldPage(owner(), node);
    case pageid::timeField: return new TimeFieldPage(owner(), node);
    case pageid::timestampField: return new TimestampFieldPage(owner(), node);
    case pageid::keyField: return new KeyFieldPage(owner(), &node);
    case pageid::databaseField: return new DatabaseFieldPage(owner(), node);
    case pageid::mapValues: return new MapValuesPage(owner(), &node);
    // Only these look-page ids are passed on. Sending everything to fieldPage would also build the
    // editing and styles pages, which date and time fields don't have.
    case pageid::displayAttributes:
    case pageid::printerAttributes:
    case pageid::colors:
    case pageid::optionIndicators: return fieldPage(pageId);
    default: return nullptr;
  }
}

// One page per call: the key-field page before the mapped values.
template <unsigned long FormatPage>
void DateTimeFieldPages<FormatPage>::insertSpecialPages(unsigned int flags) {
  // If both flags are set, only the key-field page is inserted. addPages never combines them,
  // since the key-field flag is used for physical files and the mapped values for the others.
  if (flags & special::keyField)
    insertAfter(firstPage, pageid::keyField, kKeyFieldTab);
  else if (flags & special::mapValues)
    insertAfter(firstPage, pageid::mapValues, kMapValuesTab);
}

template <unsigned long FormatPage>
void DateTimeFieldPages<FormatPage>::removeSpecialPages(unsigned int flags) {
  // Follows the same one-page rule as insertion: with both flags set the mapped-values page stays,
  // so removing both pages takes two calls.
  if (flags & special::keyField)
    drop(pageid::keyField);
  else if (flags & special::mapValues)
    drop(pageid::mapValues);
}
// The member bodies are in this source file, so other sources can link only against the instances
// named here. A set for another format page needs its own line.
template class DateTimeFieldPages<pageid::dateField>;
template class DateTimeFieldPages<pageid::timeField>;
template class DateTimeFieldPages<pageid::timestampField>;

// ---- records ---------------------------------------------------------------------

StdRecordPages::StdRecordPages(ND_Record* record, PropertiesNotebook* notebook)
    : SheetPages(notebook, 10223), node(record, this) {}

// Display records give 1 when windowed and 0 otherwise. Of the rest, a relatively placed printer
// record gives 17 and anything else 18.
int StdRecordPages::styleKind() {
  if (DDSModel::isDSPF()) return node.isWindowed() ? 1 : 0;
  return isRelativePrinterRecord(node) ? 17 : 18;
}

void StdRecordPages::addPages() {
  addPage(pageid::recordBasics, kGeneralTab);
  // Listed ahead of the window pages, because insertSpecialPages anchors the window page behind
  // this one when it is present.
  if (isRelativePrinterRecord(node)) addPage(pageid::recordSpacing, kSpacingTab);
  if (DDSModel::isDSPF()) addPage(pageid::commandKeys, kCommandKeysTab);
  addPage(pageid::styles, kStylesTab);
  // Both flags go in one call, but the title and border pages appear only if the record defines
  // the window itself.
  if (node.isWindow()) insertSpecialPages(special::window | special::windowFrame);
}

PropertiesPage* StdRecordPages::page(unsigned long pageId) {
  switch (pageId) {
    case pageid::recordBasics: return new BasicsRecordPage(owner(), node);
    case pageid::commandKeys: return new CommandKeyUsagePage(owner(), node);
    case pageid::recordSpacing: return new RecordSpacingPage(owner(), node);
    case pageid::window: return new WindowPage(owner(), node);
    case pageid::windowBorder: return new WindowBorderPage(owner(), node);
    case pageid::windowTitle: return new WindowTitlePage(owner(), node);
    // A record has no option-indicators page: of the common pages only its styles.
    case pageid::styles: return commonPage(pageId, node);
    default: return nullptr;
  }
}

// The order of the steps matters: title is anchored on window, and border on title. For a display
// record that defines its window, the list general, command keys, styles becomes general, window,
// title, border, command keys, styles.
void StdRecordPages::insertSpecialPages(unsigned int flags) {
  if (flags & special::window)
    insertAfter(hasPage(pageid::recordSpacing) ? pageid::recordSpacing : pageid::recordBasics, pageid::window,
                kWindowTab);
  // A record that only refers to another's window has no title or border
  // of its own.
  if ((flags & special::windowFrame) && definesWindow(node)) {
    insertAfter(pageid::window, pageid::windowTitle, kTitleTab);
    // The title and border keywords come back together with their pages, the reverse of what
    // removeSpecialPages does, so tabs and keywords stay in step.
    node.undeleteKeywords(TK_WDWTITLE);
    insertAfter(pageid::windowTitle, pageid::windowBorder, kBorderTab);
    node.undeleteKeywords(TK_WDWBORDER);
  }
}

void StdRecordPages::removeSpecialPages(unsigned int flags) {
  if (flags & special::window) drop(pageid::window);
  // Unlike insertion, this doesn't ask whether the record defines its window. Passing the flag
  // always deletes the title and border keywords from the record, not just their tabs.
  if (flags & special::windowFrame) {
    drop(pageid::windowTitle);
    node.deleteKeywords(TK_WDWTITLE);
    drop(pageid::windowBorder);
    node.deleteKeywords(TK_WDWBORDER);
  }
}

// Only the general tab is offered. The set also overrides both special-page methods with empty
// ones, so window changes add nothing.
void UserDefinedPages::addPages() { addPage(pageid::recordBasics, kGeneralTab); }

PropertiesPage* UserDefinedPages::page(unsigned long pageId) {
  return pageId == pageid::recordBasics ? new BasicsRecordPage(owner(), node) : nullptr;
}

SubfileRecPages::SubfileRecPages(ND_Record* record, PropertiesNotebook* notebook)
    : SheetPages(notebook, 10223), given(record) {
  // A null record counts as kind 0 and so takes the control-record branch.
  const unsigned kind = record ? record->recType : 0;
  if (kind == 1 || kind == 3) {
    // The set can be opened from either record of the pair. Kinds 1 and 3 are taken as the
    // subfile, any other kind as the control record. The given record is wrapped first because its
    // partner is looked up through that wrapper.
    subfile = std::make_unique<RecordNode>(record, this);
    control = std::make_unique<RecordNode>(subfile->relatedSFLCTL(), this);
  } else {
    control = std::make_unique<RecordNode>(record, this);
    subfile = std::make_unique<RecordNode>(control->relatedSFL(), this);
  }
}

void SubfileRecPages::addPages() {
  addPage(pageid::recordBasics, kGeneralTab);
  addPage(pageid::subfileControl, kSubfileControlTab);
  addPage(pageid::subfile, kSubfileTab);
  addPage(pageid::styles, kStylesTab);
  // Only a set opened from a record of kind 3 starts without the command-keys page. Opened from
  // the control record, or with a null record, it gets the page.
  unsigned int flags = given && given->recType == 3 ? 0u : static_cast<unsigned int>(special::commandKeys);
  if (control->isWindowed()) flags |= special::window | special::windowFrame;
  if (flags) insertSpecialPages(flags);
}

PropertiesPage* SubfileRecPages::page(unsigned long pageId) {
  switch (pageId) {
    // The basics page works on both records and the styles page on the subfile; the remaining
    // pages all edit the control record.
    case pageid::recordBasics: return new BasicsRecordPage(owner(), *subfile, control.get());
    case pageid::subfileControl: return new SubfileSizePage(owner(), *control);
    case pageid::subfile: return new SubfileControlPage(owner(), *control);
    case pageid::commandKeys: return new CommandKeyUsagePage(owner(), *control);
    case pageid::window: return new WindowPage(owner(), *control);
    case pageid::windowBorder: return new WindowBorderPage(owner(), *control);
    case pageid::windowTitle: return new WindowTitlePage(owner(), *control);
    case pageid::styles: return commonPage(pageId, *subfile);
    default: return nullptr;
  }
}

void SubfileRecPages::insertSpecialPages(unsigned int flags) {
  // The window page stands behind command keys if that tab exists, otherwise behind the subfile
  // tab.
  if (flags & special::window)
    insertAfter(hasPage(pageid::commandKeys) ? pageid::commandKeys : pageid::subfile, pageid::window, kWindowTab);
  if (flags & special::windowFrame) {
    insertAfter(pageid::window, pageid::windowTitle, kTitleTab);
    insertAfter(pageid::windowTitle, pageid::windowBorder, kBorderTab);
  }
  // On opening, the window pages are inserted before this page exists. Since it is anchored on the
  // subfile tab too, it still lands in front of them: subfile, command keys, window, title,
  // border. A window added later finds the command-keys tab and gives the same order.
  if (flags & special::commandKeys) insertAfter(pageid::subfile, pageid::commandKeys, kCommandKeysTab);
}

void SubfileRecPages::removeSpecialPages(unsigned int flags) {
  if (flags & special::window) drop(pageid::window);
  if (flags & special::windowFrame) {
    drop(pageid::windowTitle);
    drop(pageid::windowBorder);
  }
  if (flags & special::commandKeys) drop(pageid::commandKeys);
}

void MsgSubfileRecPages::addPages() {
  addPage(pageid::recordBasics, kGeneralTab);
  addPage(pageid::messageSubfile, kMessageSubfileTab);
  addPage(pageid::subfileControl, kSubfileControlTab);
  addPage(pageid::subfile, kSubfileTab);
  addPage(pageid::styles, kStylesTab);
  if (control->isWindowed()) insertSpecialPages(special::window | special::windowFrame);
}

PropertiesPage* MsgSubfileRecPages::page(unsigned long pageId) {
  // One page class serves the whole span of ids, so this relies on their numeric order: a new id
  // with a value between recordBasics and windowTitle would get this page as well. Styles is
  // tested separately.
  if (pageId >= pageid::recordBasics && pageId <= pageid::windowTitle) return new MessageSubfilePage(owner(), *subfile);
  if (pageId == pageid::styles) return commonPage(pageId, *subfile);
  return nullptr;
}

void MsgSubfileRecPages::insertSpecialPages(unsigned int flags) {
  // This set lists no command-keys page, so the window page can always stand directly behind the
  // subfile tab.
  if (flags & special::window) insertAfter(pageid::subfile, pageid::window, kWindowTab);
  if (flags & special::windowFrame) {
    insertAfter(pageid::window, pageid::windowTitle, kTitleTab);
    insertAfter(pageid::windowTitle, pageid::windowBorder, kBorderTab);
  }
}

void MsgSubfileRecPages::removeSpecialPages(unsigned int flags) {
  if (flags & special::window) drop(pageid::window);
  if (flags & special::windowFrame) {
    drop(pageid::windowTitle);
    drop(pageid::windowBorder);
  }
}

// ---- files ----------------------------------------------------------------------

void DspfFilePages::addPages() {
  addPage(pageid::fileBasics, kGeneralTab);
  addPage(pageid::displaySizes, kDisplaySizesTab);
  addPage(pageid::windowBorder, kBorderTab);
  addPage(pageid::commandKeys, kCommandKeysTab);
}

PropertiesPage* DspfFilePages::page(unsigned long pageId) {
  switch (pageId) {
    case pageid::fileBasics: return new BasicsFilePage(owner(), node);
    case pageid::commandKeys: return new CommandKeyUsagePage(owner(), node);
    // The display sizes live in the file's table: the page works on the file.
    case pageid::displaySizes: return new DSPSIZ_KeywordPage(owner(), nullptr);
    case pageid::windowBorder: return new WindowBorderPage(owner(), node);
    default: return nullptr;
  }
}

void PrtfFilePages::addPages() {
  addPage(pageid::fileBasics, kGeneralTab);
  addPage(pageid::printerFile, kPrinterTab);
}

PropertiesPage* PrtfFilePages::page(unsigned long pageId) {
  switch (pageId) {
    case pageid::fileBasics: return new BasicsFilePage(owner(), node);
    case pageid::printerFile: return new PrinterFilePage(owner(), node);
    default: return nullptr;
  }
}

int PrtfFilePages::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // Accepts 1027 and the range 1070 to 1072, ends included; 1069 or 1073 returns 0 and posts
  // nothing.
  if (id != 1027 && (id < 1070 || id > 1072)) return 0;
  if (owner()) {
    // Without change data the event still goes out, with two null pointers, so a receiver must
    // test them. Only the addresses are posted, not copies of what they point to.
    anynode* changed = data ? data->node : nullptr;
    void* extra = data ? data->data : nullptr;
    owner()->postEvent(id, IEventData(static_cast<const void*>(changed)), IEventData(static_cast<const void*>(extra)));
  }
  // An accepted id is reported as handled even when there is no notebook to post to.
  return 1;
}

void PfFilePages::addPages() {
  addPage(pageid::fileBasics, kGeneralTab);
  addPage(pageid::databaseFile, kDatabaseFileTab);
}

PropertiesPage* PfFilePages::page(unsigned long pageId) {
  if (pageId == pageid::databaseFile) return new PfKeywordsPage(owner(), &node);
  switch (pageId) {
    case pageid::fileBasics: return new BasicsFilePage(owner(), node);
    default: return nullptr;
  }
}

// ---- help specifications, groups, keywords --------------------------------------

HelpSpecPages::HelpSpecPages(ND_Help* help, PropertiesNotebook* notebook)
    : SheetPages(notebook, 10226), node(help, this) {}

int HelpSpecPages::styleKind() {
  const int type = static_cast<int>(node.helpType());
  // Types up to 1 give 11, type 2 gives 12, and anything higher gives 13.
  return type <= 1 ? 11 : type == 2 ? 12 : 13;
}

void HelpSpecPages::addPages() {
  addPage(pageid::helpText, kHelpTextTab);
  addPage(pageid::helpArea, kHelpAreaTab);
  addPage(pageid::styles, kStylesTab);
}

PropertiesPage* HelpSpecPages::page(unsigned long pageId) {
  if (pageId == pageid::helpArea) return new HelpAreaPage(owner(), node);
  if (pageId == pageid::helpText) return new HelpTextPage(owner(), &node);
  // commonPage would also build an indicators page; testing for styles first keeps that page out
  // of this set.
  return pageId == pageid::styles ? commonPage(pageId, node) : nullptr;
}

StdGroupPages::StdGroupPages(ND_Group* group, PropertiesNotebook* notebook)
    : SheetPages(notebook, 10225), node(group, this) {
  plat::traceFlow("StdGroupPages::StdGroupPages(PNDGRP,PropertiesNotebook*)");
}

StdGroupPages::~StdGroupPages() { plat::traceFlow("StdGroupPages::~StdGroupPages()"); }

// commonPage compares this kind with the group kinds of StylesPage to decide whether the page is
// given the node.
int StdGroupPages::styleKind() { return DDSModel::isDSPF() ? 15 : 16; }

void StdGroupPages::addPages() {
  addPage(pageid::groupBasics, kGeneralTab);
  addPage(pageid::styles, kStylesTab);
}

PropertiesPage* StdGroupPages::page(unsigned long pageId) {
  plat::traceFlow("StdGroupPages::page(unsigned long)");
  if (pageId == pageid::groupBasics) return new BasicsGroupPage(owner(), &node);
  return pageId == pageid::styles ? commonPage(pageId, node) : nullptr;
}

BasicKeywordPages::BasicKeywordPages(ND_Keyword* keyword, PropertiesNotebook* notebook,
                                                 unsigned long title)
    : SheetPages(notebook, title), node(keyword, this) {}

int BasicKeywordPages::isConditioned() {
  return conditioned(node.indicators()) ? 1 : 0;
}

void BasicKeywordPages::addPages() {
  addPage(pageid::keywordBasics, kKeywordTab);
  // The condition is tested only while the tabs are listed; page builds the indicators page for
  // its id without asking again.
  if (isConditioned()) addPage(pageid::optionIndicators, kIndicatorsTab);
}

PropertiesPage* BasicKeywordPages::page(unsigned long pageId) {
  if (pageId == pageid::keywordBasics) return new BasicsKeywordPage(owner(), &node);
  // Only the indicators id is passed on, so a keyword never gets the styles page that commonPage
  // could build.
  return pageId == pageid::optionIndicators ? commonPage(pageId, node) : nullptr;
}

UnknownKeywordPages::UnknownKeywordPages(ND_Keyword* keyword, PropertiesNotebook* notebook)
    : BasicKeywordPages(keyword, notebook, 10227) {
  plat::traceFlow("UnknownKeywordPages::UnknownKeywordPages(PNDKWD,PropertiesNotebook*)");
}

UnknownKeywordPages::~UnknownKeywordPages() { plat::traceFlow("UnknownKeywordPages::~UnknownKeywordPages()"); }

PropertiesPage* UnknownKeywordPages::page(unsigned long pageId) {
  plat::traceFlow("UnknownKeywordPages::page(unsigned long)");
  // Adds nothing but the trace: the ids answered and refused are those of the basic keyword set.
  return BasicKeywordPages::page(pageId);
}
