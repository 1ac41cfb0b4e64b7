// The properties dialog: the controls of each kind of project item, loading
// an item into them, and the OK that renames or changes the item.
#include <QColor>

#include "base/toolbase.h"
#include "platform/classlib/gui/iresourceid.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "workbench/itemhelpers/itemhost.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

using namespace listdialogs;

namespace {

constexpr unsigned long kPropertiesTemplate = plmid::propertiesDialog::kPage;
constexpr unsigned long kFirstPage = plmtext::kGeneral, kLocalPage = plmtext::kHostOrigin,
                        kPlxPage = plmtext::kChangeManagement, kFieldPage = plmtext::kFieldDetails;
constexpr unsigned long kPropertiesName = 3611, kAlias = 3661, kLocation = 3613, kPropertiesType = 3615,
                        kAttribute = 3617, kLength = 3663, kPropertiesText = 3619, kChanged = 3621, kSize = 3623,
                        kSequence = plmtext::kKeepHostsSequenceNumbers, kOrigin = 3632, kCopied = 3634,
                        kRecordLength = 3636, kHeading1 = 3665, kHeading2 = 3666, kHeading3 = 3667, kEditing = 3669,
                        kKeywords = 3671, kParent = 3642, kPromotion = 3650, kAccessKey = 3644, kInfo = 3646,
                        kPropertiesPartList = 3655;
constexpr unsigned long kLabelName = plmtext::kActionsConfirmationListName, kLabelAlias = plmtext::kAlternativeName,
                        kLabelLocation = plmtext::kLocation, kLabelType = plmtext::kActionsConfirmationListType,
                        kLabelAttribute = plmtext::kAttribute, kLabelLength = plmtext::kDialogsTitleLength,
                        kLabelText = plmtext::kPropertiesDialogDescription, kLabelChanged = plmtext::kLastChanged,
                        kLabelSize = plmtext::kSize, kLabelOrigin = plmtext::kCopiedFrom,
                        kLabelCopied = plmtext::kCopiedOn, kLabelRecordLength = plmtext::kRecordLength,
                        kGroupHeadings = plmtext::kColumnHeadings, kLabelEditing = plmtext::kEditing,
                        kLabelKeywords = plmtext::kValidityChecking, kLabelParent = plmtext::kParentGroup,
                        kLabelPromotion = plmtext::kPromotionCode, kLabelAccessKey = plmtext::kAccessKey,
                        kLabelInfo = plmtext::kInformation, kLabelPartList = plmtext::kPartList;
constexpr unsigned long kServerUnknownMessage = plmtext::kGroupGenericUseGroupNameGroup;
constexpr unsigned long kRenameFailedMessage = 1168;

const char* const kLanguages[] = {
    "*NONE", "BND", "C", "CBL", "CBLLE", "CBL36", "CL", "CLD", "CLE", "CLLE", "CLP", "CMD", "DSPF",
    "DSPF36", "ICFF", "LF", "MENU", "MNU36", "MSGF36", "OCL36", "PF", "PNLGRP", "REXX", "RPG",
    "RPGLE", "RPG36", "RPT36", "SAVF", "SQLC", "SQLCBL", "SQLCBLLE", "SQLCLE", "SQLRPG", "SQLRPGLE",
    "SRT36", "TXT36", "UIM", "TOLQA"};

bool isChangeManagement(FilterType kind) { return kind >= 7 && kind <= 10; }

}  // namespace

struct PropertiesDialog::Controls {
  INotebook* notebook = nullptr;
  IMultiCellCanvas* firstPage = nullptr;
  IMultiCellCanvas* secondPage = nullptr;
  IMultiCellCanvas* buttonRow = nullptr;
  IPushButton* ok = nullptr;
  IEntryField* name = nullptr;
  IEntryField* alias = nullptr;
  IEntryField* location = nullptr;
  IComboBox* type = nullptr;
  IComboBox* attribute = nullptr;
  IEntryField* length = nullptr;
  IEntryField* text = nullptr;
  IEntryField* changed = nullptr;
  IEntryField* size = nullptr;
  ICheckBox* sequence = nullptr;
  IEntryField* origin = nullptr;
  IEntryField* copied = nullptr;
  IEntryField* recordLength = nullptr;
  IEntryField* headings[3] = {};
  IEntryField* editing = nullptr;
  IListBox* keywords = nullptr;
  IEntryField* parent = nullptr;
  IComboBox* promotion = nullptr;
  IComboBox* accessKey = nullptr;
  IEntryField* info = nullptr;
  IComboBox* partList = nullptr;
};

class PropertiesCommandHandler : public ICommandHandler {
public:
  explicit PropertiesCommandHandler(PropertiesDialog* dialog) : dialog_(dialog) {}

protected:
  bool command(ICommandEvent& event) override {
    if (event.commandId() == kCmdOK) {
      dialog_->setDialogResult(kCmdOK);
      dialog_->applyChanges(true);
      return true;
    }
    if (event.commandId() == kCmdCancel) {
      dialog_->setDialogResult(kCmdCancel);
      dialog_->dismiss(kCmdCancel);
      return true;
    }
    return false;
  }

private:
  PropertiesDialog* dialog_;
};

PropertiesDialog::PropertiesDialog(ListWindow* owner, IFont* font, projDetailsObject*,
                                   const FilterType kind, const IString& name,
                                   const IString& location, const IString& hostSpec,
                                   const IString& serverName, const IString partList)
    : IFrameWindow(IResourceId(kPropertiesTemplate, dialogLibrary()), owner),
      owner_(owner),
      font_(font),
      kind_(kind),
      c_(std::make_unique<Controls>()) {
  commandHandler_ = std::make_unique<PropertiesCommandHandler>(this);
  setFrameIcon(this, kIconProject);
  const NotebookFrame frame = beginNotebookFrame(this, kNotebookId, font_, owned_, infoArea_);
  c_->notebook = frame.notebook;
  c_->buttonRow = frame.buttonRow;
  c_->ok = frame.ok;
  // A line parts the button row from the notebook.
  separateExtension(c_->buttonRow);

  buildFirstPage();
  buildSecondPage();
  initialize(name, location, hostSpec, serverName, partList);

  c_->notebook->addLastPage({dialogString(kFirstPage), IString()}, c_->firstPage);
  if (c_->secondPage) {
    const unsigned long tab = kind_ == kindLocal ? kLocalPage : kind_ == kindField ? kFieldPage
                                                                                   : kPlxPage;
    c_->notebook->addLastPage({dialogString(tab), IString()}, c_->secondPage);
  }
  const ISize page = c_->firstPage->minimumSize();
  const ISize size = c_->secondPage ? c_->notebook->minimumSize()
                                    : ISize(page.width(), page.height() * 5 / 4);
  placeNotebook(this, c_->notebook, font_, *infoArea_, IPoint(100, 150), size);
  commandHandler_->handleEventsFor(this);
}

PropertiesDialog::~PropertiesDialog() {
  commandHandler_->stopHandlingEventsFor(this);
  dropWindows(infoArea_, owned_);
}

void PropertiesDialog::buildFirstPage() {
  auto* page = new IMultiCellCanvas(kFirstPage, c_->notebook, c_->notebook);
  owned_.emplace_back(page);
  c_->firstPage = page;
  page->setBackgroundColor(pageColour());
  page->setColumnWidth(1, 10, true);
  page->setColumnWidth(3, 10);
  page->setColumnWidth(5, 10, true);
  page->setRowHeight(1, 10, true);
  unsigned long row = 2;
  auto label = [&](unsigned long id, unsigned long r, unsigned long span = 1) {
    auto* l = new IStaticText(id, page, page, IRectangle(), dialogString(id));
    owned_.emplace_back(l);
    page->addToCell(l, 2, r, span, 1);
  };
  auto entry = [&](unsigned long id, unsigned long limit, bool readOnly) {
    return addEntry(page, id, limit, readOnly, 260, owned_);
  };

  auto combo = [&](unsigned long id, IComboBox::Kind k) {
    auto* b = new IComboBox(id, page, page, IRectangle(), k);
    owned_.emplace_back(b);
    b->setLimit(10);
    return b;
  };
  const bool cm = isChangeManagement(kind_);
  c_->name = entry(kPropertiesName, kind_ == kindLocal ? 260 : (kind_ == 7 || kind_ == 8) ? 32 : 10,
                   kind_ == kindField || kind_ == 7 || kind_ == 8);
  label(kLabelName, row);
  page->addToCell(c_->name, 4, row);
  row = 4;
  if (kind_ == kindField) {
    c_->alias = entry(kAlias, 30, true);
    label(kLabelAlias, row);
    page->addToCell(c_->alias, 4, row);
    row = 6;
  }
  c_->location = entry(kLocation, kind_ == kindPlxPart ? 87 : 260, true);
  label(kLabelLocation, row);
  page->addToCell(c_->location, 4, row);
  const bool typeEditable = kind_ == kindLocal || kind_ == kindMember;
  c_->type = combo(kPropertiesType, typeEditable ? IComboBox::dropDown : IComboBox::readOnlyDropDown);
  if (typeEditable) {
    try {
      MerrowProfile profile("Application settings", "ZOLCMERROW.INI");
      profile.loadSourceTypesComboBox(c_->type);
    } catch (const IException&) {
    }
    c_->type->addAsFirst("*BLANK");
  } else if (kind_ == kindPlxPart) {
    c_->type->addAsLast("*BLANK");
    for (const char* t : kPartTypes) c_->type->addAsLast(t);
    c_->type->disable();
  }
  label(kLabelType, row + 2);
  page->addToCell(c_->type, 4, row + 2);
  row += 4;
  if (kind_ == kindLibrary || kind_ == kindObject || kind_ == kindPlxPart || kind_ == kindPlxPartList) {
    c_->attribute = combo(kAttribute, kind_ == kindLibrary || kind_ == kindObject
                                          ? IComboBox::readOnlyDropDown
                                          : IComboBox::dropDown);
    if (kind_ == kindLibrary) {
      c_->attribute->addAsLast("*PROD");
      c_->attribute->addAsLast("*TEST");
    } else if (kind_ == kindObject) {
      for (const char* a : kObjectAttributes) c_->attribute->addAsLast(a);
      c_->attribute->disable();
      // Disabled, with a text colour of its own.
      c_->attribute->setForegroundColor(IColor(IColor::black));
    } else {
      for (const char* l : kLanguages) c_->attribute->addAsLast(l);
    }
    label(kLabelAttribute, row);
    page->addToCell(c_->attribute, 4, row);
    row += 2;
  }
  if (kind_ == kindField) {
    c_->length = entry(kLength, 0, true);
    label(kLabelLength, row);
    page->addToCell(c_->length, 4, row);
    row += 2;
  }
  c_->text = entry(kPropertiesText, cm ? 80 : 50, kind_ == kindField);
  c_->text->setMinimumSize(ISize(420, c_->text->minimumSize().height()));
  label(kLabelText, row, 3);
  page->addToCell(c_->text, 2, row + 1, 3, 1);
  row += 3;
  if (kind_ == kindLocal || kind_ == kindLibrary || kind_ == kindObject || kind_ == kindMember ||
      kind_ == kindPlxPart || kind_ == kindPlxPartList) {
    c_->changed = entry(kChanged, 0, true);
    label(kLabelChanged, row);
    page->addToCell(c_->changed, 4, row);
    row += 2;
  }
  if (kind_ == kindLocal) {
    c_->size = entry(kSize, 0, true);
    label(kLabelSize, row);
    page->addToCell(c_->size, 4, row);
    row += 2;
    c_->sequence = new ICheckBox(kSequence, page, page, IRectangle(), dialogString(kSequence));
    owned_.emplace_back(c_->sequence);
    page->addToCell(c_->sequence, 2, row, 3, 1);
  }
  page->setRowHeight(row + 1, 10, true);
}

void PropertiesDialog::buildSecondPage() {
  if (kind_ != kindLocal && kind_ != kindField && kind_ != kindPlxGroup && kind_ != kindPlxPart &&
      kind_ != kindPlxPartList)
    return;
  auto* page = new IMultiCellCanvas(kind_ == kindLocal ? kLocalPage : kind_ == kindField ? kFieldPage
                                                                                        : kPlxPage,
                                    c_->notebook, c_->notebook);
  owned_.emplace_back(page);
  c_->secondPage = page;
  page->setBackgroundColor(pageColour());
  page->setColumnWidth(1, 10, true);
  page->setColumnWidth(3, 10);
  page->setColumnWidth(5, 10, true);
  page->setRowHeight(1, 10, true);
  auto label = [&](unsigned long id, unsigned long col, unsigned long r, unsigned long span = 1) {
    auto* l = new IStaticText(id, page, page, IRectangle(), dialogString(id));
    owned_.emplace_back(l);
    page->addToCell(l, col, r, span, 1);
  };
  auto entry = [&](unsigned long id, unsigned long limit, bool readOnly) {
    return addEntry(page, id, limit, readOnly, 220, owned_);
  };

  auto combo = [&](unsigned long id, const char* first) {
    auto* b = new IComboBox(id, page, page, IRectangle(), IComboBox::dropDown);
    owned_.emplace_back(b);
    b->addAsLast(first);
    return b;
  };
  if (kind_ == kindLocal) {
    c_->origin = entry(kOrigin, 34, true);
    c_->copied = entry(kCopied, 0, true);
    c_->recordLength = entry(kRecordLength, 5, true);
    label(kLabelOrigin, 2, 2, 3);
    page->addToCell(c_->origin, 3, 3, 2, 1);
    label(kLabelCopied, 2, 5, 3);
    page->addToCell(c_->copied, 3, 6, 2, 1);
    label(kLabelRecordLength, 2, 8, 3);
    page->addToCell(c_->recordLength, 3, 9, 2, 1);
    page->setRowHeight(10, 10, true);
    return;
  }
  if (kind_ == kindField) {
    auto* group = new IMultiCellCanvas(kGroupHeadings, page, page);
    owned_.emplace_back(group);
    label(kGroupHeadings, 2, 2, 3);
    for (int i = 0; i < 3; ++i) {
      c_->headings[i] = new IEntryField(kHeading1 + unsigned(i), group, group);
      owned_.emplace_back(c_->headings[i]);
      c_->headings[i]->setLimit(20);
      c_->headings[i]->setReadOnly();
      c_->headings[i]->setBackgroundColor(pageColour());
      group->addToCell(c_->headings[i], unsigned(2 * i + 1), 1);
    }
    page->addToCell(group, 2, 3, 3, 3);
    c_->editing = entry(kEditing, 0, true);
    label(kLabelEditing, 2, 8);
    page->addToCell(c_->editing, 4, 8);
    label(kLabelKeywords, 2, 10, 3);
    c_->keywords = new IListBox(kKeywords, page, page);
    owned_.emplace_back(c_->keywords);
    c_->keywords->disable();
    page->addToCell(c_->keywords, 2, 11, 3, 3);
    page->setRowHeight(14, 10, true);
    return;
  }
  c_->parent = entry(kParent, 32, kind_ != kindPlxGroup);
  label(kLabelParent, 2, 2);
  page->addToCell(c_->parent, 4, 2);
  if (kind_ == kindPlxGroup) {
    c_->promotion = combo(kPromotion, "*NONE");
    c_->promotion->addAsLast("*PARENT");
    label(kLabelPromotion, 2, 4);
    page->addToCell(c_->promotion, 4, 4);
  } else {
    c_->accessKey = combo(kAccessKey, "*NONE");
    label(kLabelAccessKey, 2, 4);
    page->addToCell(c_->accessKey, 4, 4);
  }
  c_->info = entry(kInfo, 0, true);
  label(kLabelInfo, 2, 6);
  page->addToCell(c_->info, 4, 6);
  if (kind_ == kindPlxGroup) {
    page->setRowHeight(7, 10, true);
    return;
  }
  c_->partList = combo(kPropertiesPartList, "*NONE");
  label(kLabelPartList, 2, 10);
  page->addToCell(c_->partList, 4, 10);
  page->setRowHeight(11, 10, true);
}

void PropertiesDialog::selectOrAppend(IComboBox* box, const IString& value) {
  unsigned long i = box->locateText(value);
  if (i == IBaseListControl::notFound) i = box->addAsLast(value);
  box->select(i);
  box->setText(value);
}

// A failed load leaves the dialog for reading only.
void PropertiesDialog::lock() {
  loadFailed_ = true;
  c_->ok->disable();
  c_->name->setReadOnly();
}

int PropertiesDialog::initialize(const IString& name, const IString& location,
                                 const IString& hostSpec, const IString& serverName,
                                 const IString& partList) {
  nameChanged_ = infoChanged_ = 0;
  if (kind_ == kindField)
    setFocus();
  else
    c_->name->setFocus();
  originalName_ = name;
  originalName_.strip();
  // A workstation file name keeps its case: the file system tells names apart by it.
  if (kind_ != kindLocal) originalName_.upperCase();
  hostSpec_ = hostSpec;
  serverName_ = serverName;
  infoArea_->setInactiveText(IString());
  c_->name->setText(name);
  c_->location->setText(location);

  attributes_ = std::make_unique<ItemAttributes>(hostSpec, serverName);
  const int rc = attributes_->query();
  const ItemAttributes& a = *attributes_;
  bool failed = false;
  if (rc != 0) {
    failed = true;
    const IString hostText(ItemHost::current().rcText(rc).substr(0, 199));
    LogMessage("MERROWPROJ", "ZOL", hostText);
    infoArea_->setInactiveText(hostText);
    if (rc == kHostRcUnknownServer || rc == kHostRcInactive) {
      showOrganizerMessage(this, kServerUnknownMessage, kServerUnknownMessage, 0x10000, 0, serverName,
                           IString());
      c_->name->setFocus();
    }
    lock();
  }
  if (c_->alias) c_->alias->setText(a.alias);
  selectOrAppend(c_->type, a.type.empty() ? IString("*BLANK") : a.type);
  if (failed) c_->type->disable();
  if (c_->attribute) {
    selectOrAppend(c_->attribute, a.attribute.empty() ? IString("*BLANK") : a.attribute);
    if (failed) c_->attribute->disable();
  }
  if (c_->length)
    c_->length->setText(IString(a.length) + (a.decimals ? "." + IString(a.decimals) : IString()));
  c_->text->setText(a.text);
  if (failed) c_->text->setReadOnly();
  if (c_->changed) {
    // Each load replaces the text: an item without a date shows none.
    c_->changed->setText(IString());
    if (kind_ == kindPlxPart) {
      c_->changed->setText(a.cmChanged);
    } else if (a.changedDate.year) {
      const long seconds =
          (long(a.changedTime.hour) * 60 * 60 + a.changedTime.minute * 60 + a.changedTime.second) % 86400;
      try {
        c_->changed->setText(getNLSDateTime(
            IDate(a.changedDate.year, a.changedDate.month, a.changedDate.day),
            ITime(static_cast<unsigned long>(seconds))));
      } catch (const IException&) {
        c_->changed->setText(IString());
      }
    }
  }
  if (c_->size) c_->size->setText(IString(a.size));
  if (kind_ == kindLocal) {
    c_->sequence->select(a.keepSequenceNumbers != 0);
    if (failed) c_->sequence->disable();
    c_->origin->setText(a.origin);
    IDate date;
    ITime time;
    c_->copied->setText(hostDateToDateTime(a, date, time) && !a.origin.empty()
                            ? getNLSDateTime(date, time)
                            : IString());
    const uint16_t recordLength = uint16_t(a.length);
    c_->recordLength->setText(recordLength ? IString(unsigned(recordLength)) : IString());
  }
  if (kind_ == kindField) {
    for (int i = 0; i < 3; ++i)
      c_->headings[i]->setText(i == 0 ? a.heading1 : i == 1 ? a.heading2 : a.heading3);
    c_->editing->setText(a.editing);
    c_->keywords->removeAll();
    for (unsigned w = 1; w <= a.validityKeywords.numWords(); ++w) {
      IString keyword = a.validityKeywords.word(w);
      keyword.change("_", " ");
      c_->keywords->addAsLast(keyword);
    }
  }
  if (kind_ == kindPlxGroup) {
    c_->parent->setText(a.parentGroup);
    selectOrAppend(c_->promotion, a.prmCode);
    c_->info->setText(a.cmInfo);
    if (failed) {
      c_->parent->setReadOnly();
      c_->promotion->disable();
    }
  }
  if (kind_ == kindPlxPart) {
    c_->parent->setText(a.parentGroup);
    selectOrAppend(c_->accessKey, a.accKey.empty() ? IString("*NONE") : a.accKey);
    c_->info->setText(a.cmInfo);
    selectOrAppend(c_->partList, partList.empty() ? IString("*NONE") : partList);
    if (failed) {
      c_->accessKey->disable();
      c_->partList->disable();
    }
  }
  showWhatTakesNoTyping();
  return rc;
}

// What takes no typing shows the page colour, the rest the field colour (the
// pages' colour would reach them too): read-only fields, disabled controls
// and the type box of the kinds whose type is not changed here; a library's
// attribute box, chosen from its list only, keeps the field colour.
void PropertiesDialog::showWhatTakesNoTyping() {
  auto show = [](IWindow* w, bool noTyping) {
    if (w) w->setBackgroundColor(noTyping || !w->isEnabled() ? pageColour() : fieldColour());
  };
  for (IEntryField* e : {c_->name, c_->alias, c_->location, c_->length, c_->text, c_->changed, c_->size, c_->origin,
                         c_->copied, c_->recordLength, c_->headings[0], c_->headings[1], c_->headings[2], c_->editing,
                         c_->parent, c_->info})
    if (e) show(e, e->isReadOnly());
  show(c_->type, kind_ != kindLocal && kind_ != kindMember);
  for (IWindow* w : std::initializer_list<IWindow*>{c_->attribute, c_->keywords, c_->promotion, c_->accessKey,
                                                    c_->partList})
    show(w, false);
}

IString PropertiesDialog::getNewName() const {
  IString name = c_->name->text();
  return name.strip();
}

void PropertiesDialog::setInfoText(const char* text) { infoArea_->setInactiveText(IString(text)); }

IString PropertiesDialog::infoText() const { return infoArea_->inactiveText(); }

int PropertiesDialog::run(const IString&, const IString& command, const IString& expected) {
  hostCommand_ = command;
  expectedMessage_ = expected;
  commandFailed_ = 0;
  if (owner_) owner_->sendEvent(IMessageId::command, IEventParameter1(kCmdRunHostCommand));
  return commandFailed_;
}

bool PropertiesDialog::applyChanges(bool closeOnSuccess) {
  if (loadFailed_ || !attributes_) return false;
  PropertyValues values;
  values.name = c_->name->text();
  values.location = c_->location->text();
  values.type = c_->type->text();
  if (c_->attribute) values.attribute = c_->attribute->text();
  values.text = c_->text->text();
  if (c_->sequence) values.keepSequenceNumbers = c_->sequence->isSelected();
  if (c_->parent) values.parentGroup = c_->parent->text();
  if (c_->promotion) values.promotionCode = c_->promotion->text();
  if (c_->accessKey) values.accessKey = c_->accessKey->text();
  if (c_->partList) values.partList = c_->partList->text();

  PropertyChanges changes(ItemKind(kind_), serverName_, originalName_, *attributes_, *this);
  const PropertyChanges::Outcome outcome = changes.apply(values);
  if (outcome != PropertyChanges::missingName) {
    nameChanged_ = changes.nameChanged();
    infoChanged_ = changes.infoChanged();
  }
  c_->name->setText(values.name);
  hostCommand_ = changes.hostCommand();
  switch (outcome) {
    case PropertyChanges::done:
      if (closeOnSuccess) dismiss(kCmdOK);
      return true;
    case PropertyChanges::missingName:
      infoArea_->setInactiveText(IString());
      showOrganizerMessage(this, kMissingEntry, kMissingEntry, 0, 345, IString(), IString());
      c_->name->setFocus();
      return false;
    case PropertyChanges::badName:
    case PropertyChanges::badValue:
      infoArea_->setInactiveText("The value " + changes.refusedValue() +
                                 " is not valid here; correct it or press Cancel.");
      c_->name->setFocus();
      return false;
    case PropertyChanges::moveFailed: {
      const IString refused = changes.refusedValue();
      const unsigned split = refused.indexOf('\n');
      showOrganizerMessage(this, kRenameFailedMessage, kRenameFailedMessage, 0x10000, 0,
                           refused.subString(1, split - 1), refused.subString(split + 1));
      c_->name->setFocus();
      return false;
    }
    case PropertyChanges::renameFailed:
      c_->name->setFocus();
      setInfoText("Rename failed. See monitor window messages");
      return false;
    case PropertyChanges::changeFailed:
      setInfoText("Failed");
      setFocus();
      return false;
  }
  return false;
}
