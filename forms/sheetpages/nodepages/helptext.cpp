/*
 * Shows and edits the one help keyword of a help specification, whose kind decides the labels,
 * limits and parameters in use. On a refresh, buildLocalData reads the keyword's parameters into
 * values, setHelpType lays the page out for the kind, and showKindValues fills the entries. User
 * input goes the other way: selected switches the kind through setHelpKind, and edit writes a
 * typed entry into the keyword and notifies. The refreshing flag keeps the page's own filling from
 * being taken for input, and the updating flag keeps its own notifications from reloading it.
 */
#include "forms/sheetpages/nodepages/helptext.h"

#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/basicdialog.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/props/pages.h"

namespace {

constexpr unsigned long kHelpKindLabel = 10853, kHelpTextHelp = 28068, kIndicatorsText = 11590;
// The properties window's message: fit the window to its top page again.
constexpr unsigned long kFitPage = 1083;
// Kinds 0 and 2 hold object and container joined in one kQualified parameter; kind 1 holds them
// apart in kDocument and kFolder. The name has its own parameter in each kind.
constexpr par_type kQualified = PAR_QUALIFIED_NAME, kRecordName = PAR_REF_RECORD_NAME;
constexpr par_type kLabel = static_cast<par_type>(74), kDocument = static_cast<par_type>(75),
                   kFolder = static_cast<par_type>(78), kModule = static_cast<par_type>(29);

// Labels (container, object, name) and entry limits of each kind: a
// document's folder may be a path, a panel group's help module a name of
// 32 in quotes.
struct KindLayout {
  unsigned long labels[3];
  unsigned long limits[3];
  const char* fallbacks[3];
};
constexpr KindLayout kLayouts[3] = {{{10856, 10855, 10854}, {10, 10, 10}, {"Library:", "File:", "Record:"}},
                                    {{10859, 10858, 10857}, {65, 14, 12}, {"Folder:", "Document:", "Label:"}},
                                    {{10862, 10861, 10860}, {10, 10, 34}, {"Library:", "Panel group:", "Module:"}}};
constexpr unsigned long kHelpKindTexts[3] = {10873, 10874, 10875};
constexpr const char* kKindFallbacks[3] = {"Record help", "Document help", "Panel group help"};

}  // namespace

// Index 2 gives type 3; the page's "no kind yet" index of -1 gives type 0.
int helpTypeFromIndex(signed char index) { return index >= 0 && index <= 2 ? index + 1 : 0; }

tokens helpKeywordFromIndex(signed char index) {
  switch (index) {
    case 0: return TK_HLPRCD;
    case 1: return TK_HLPDOC;
    case 2: return TK_HLPPNLGRP;
    default: return static_cast<tokens>(228);
  }
}

HelpTextPage::HelpTextPage(IWindow* parent, HelpNode* help)
    : HelpSpecPropertiesPage(parent, help),
      kindLabel(812, this, this, IRectangle(), pageText(kHelpKindLabel)),
      kinds(kindListId, this, this, IRectangle(), IComboBox::readOnlyDropDown),
      containerLabel(815, this, this),
      objectLabel(814, this, this),
      nameLabel(813, this, this),
      container(containerId, this, this),
      object(objectId, this, this),
      name(nameId, this, this),
      body(bodyId, this, this, IRectangle(), kwResourceText(10863, "HLPBDY")),
      excluded(excludedId, this, this, IRectangle(), kwResourceText(10864, "HLPEXCLD")),
      indicators(indicatorsId, this, this, IRectangle(), pageText(kIndicatorsText)) {
  showAsIndicatorsButton(indicators);
  // The items are added in index order because selected and showKindValues use the list position
  // directly as the kind index.
  for (int i = 0; i < 3; ++i) kinds.addAsLast(kwResourceText(kHelpKindTexts[i], kKindFallbacks[i]));
  // The container first, then the object and the name of the help.
  addToCell(&kindLabel, 2, 2);
  addToCell(&kinds, 4, 2, 3);
  addToCell(&containerLabel, 2, 4);
  addToCell(&container, 4, 4);
  addToCell(&objectLabel, 2, 6);
  addToCell(&object, 4, 6);
  addToCell(&nameLabel, 2, 8);
  addToCell(&name, 4, 8);
  // The indicators of the help keyword beside the third entry.
  addToCell(&indicators, 6, 8);
  // The labels stand level with their entries.
  for (IStaticText* l : {&containerLabel, &objectLabel, &nameLabel}) l->setAlignment(IStaticText::left, IStaticText::middle);
  addToCell(&body, 2, 10, 5);
  addToCell(&excluded, 2, 11, 5);
  for (unsigned long c : {1, 3, 5, 7, 9}) setColumnWidth(c, 7);
  for (unsigned long r : {1, 3, 5, 7, 9, 12}) setRowHeight(r, 7);
  // Record help's labels until the specification's type is shown.
  applyLayout(0);
  // This lays out the page but reads no parameters, so the entries stay empty until a refresh runs
  // buildLocalData and showKindValues. Without a help node the type is 0, kind stays -1 and the
  // indicators button is disabled.
  setHelpType(help ? help->helpType() : 0);
  helpId_ = kHelpTextHelp;
  firstFocus_ = &kinds;
  for (IWindow* w : std::initializer_list<IWindow*>{&kinds, &body, &excluded}) ISelectHandler::handleEventsFor(w);
  for (IWindow* w : std::initializer_list<IWindow*>{&container, &object, &name}) IEditHandler::handleEventsFor(w);
  // Returning 1 marks the command as handled, 0 leaves it to others.
  relay.onCommand = [this](unsigned long command) {
    if (command != indicatorsId) return 0;
    editIndicators();
    return 1;
  };
}

// Takes the handlers off the same controls the constructor put them on; a control added to one
// list belongs in the other too.
HelpTextPage::~HelpTextPage() {
  for (IWindow* w : std::initializer_list<IWindow*>{&kinds, &body, &excluded}) ISelectHandler::stopHandlingEventsFor(w);
  for (IWindow* w : std::initializer_list<IWindow*>{&container, &object, &name}) IEditHandler::stopHandlingEventsFor(w);
}

// Index must be 0 to 2, as it is not checked. The entries are emptied before their limits change,
// so no text of the former kind is left over a shorter limit: a folder may have 65 characters, a
// library just 10. Callers must fill the entries again afterwards. The refreshing guard keeps edit
// from treating the emptied entries as typed text and deleting parameters.
void HelpTextPage::applyLayout(int index) {
  const KindLayout& layout = kLayouts[index];
  IStaticText* labels[3] = {&containerLabel, &objectLabel, &nameLabel};
  IEntryField* entries[3] = {&container, &object, &name};
  Guard guard(refreshing);
  for (int i = 0; i < 3; ++i) {
    labels[i]->setText(kwResourceText(layout.labels[i], layout.fallbacks[i]));
    entries[i]->setText(IString());
    entries[i]->setLimit(layout.limits[i]);
  }
}

// Changes the display and the kind index, not the specification; setHelpKind does that. For type
// 2, kind becomes 1 and both check boxes are disabled. For type 0 the boxes are disabled too, but
// kind keeps its former value.
void HelpTextPage::setHelpType(int type) {
  // Another type keeps the labels and limits shown.
  if (type >= 1 && type <= 3) {
    applyLayout(type - 1);
    kind = static_cast<signed char>(type - 1);
  }
  // A help body goes with record and panel-group help, an exclusion with
  // panel-group help alone.
  body.enable(type == 1 || type == 3);
  excluded.enable(type == 3);
  // Asks kind rather than type, so the button stays enabled once a valid type has been shown.
  indicators.enable(kind != -1);
  // The window fits itself to the page's new labels and entries.
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->sendEvent(kFitPage);
}

// Clears the name as well, so texts read from a keyword must be stored after this call.
void HelpTextPage::setDefaults(int index) {
  KindValues& v = values[index];
  v.name = IString();
  switch (index) {
    case 0: v.object = Settings::defaultHLPRCDFile(), v.container = Settings::defaultHLPRCDLibrary(); break;
    case 1: v.object = Settings::defaultHLPDOCDocument(), v.container = Settings::defaultHLPDOCFolder(); break;
    default: v.object = Settings::defaultHLPPNLGRPPanelGroup(), v.container = Settings::defaultHLPPNLGRPLibrary(); break;
  }
}

// Strips the old parameters first, so that writing twice leaves no duplicates. An empty name makes
// no parameter: kind 1 with a name gets kLabel, kDocument and kFolder in that order, without one
// just the last two. A null record is left alone.
void HelpTextPage::writeParameters(int index, ND_Keyword* record) {
  if (!record) return;
  KeywordNode keyword(record);
  keyword.stripParameters();
  const KindValues& v = values[index];
  const std::string qualified = TarsinFileName(v.object.c_str(), v.container.c_str());
  switch (index) {
    case 0:
      if (v.name.length()) keyword.createParameter(kRecordName, v.name.c_str(), 0);
      keyword.createParameter(kQualified, qualified.c_str(), 0);
      break;
    case 1:
      if (v.name.length()) keyword.createParameter(kLabel, v.name.c_str(), 0);
      keyword.createParameter(kDocument, v.object.c_str(), 0);
      keyword.createParameter(kFolder, v.container.c_str(), 0);
      break;
    default:
      if (v.name.length()) keyword.createParameter(kModule, v.name.c_str(), 0);
      keyword.createParameter(kQualified, qualified.c_str(), 0);
      break;
  }
}

// The updating guard makes refreshPage return at once for these notifications; otherwise the page
// would reload and empty the entry being typed in.
void HelpTextPage::notifyKeywordChange(ND_Keyword* record) {
  Guard guard(updating);
  KeywordNode keyword(record);
  keyword.notifyParent();
  keyword.notifyWithData(changeid::kKeywordChanged, record, 1);
}

// Does nothing for the kind already shown or an index outside 0 to 2. The former kind's texts and
// keyword pointer stay in values, so going from 0 to 1 and back to 0 creates a kind 1 keyword,
// then restores the kind 0 one with undeleteKeywords instead of making another.
void HelpTextPage::setHelpKind(signed char next) {
  if (next == kind || next < 0 || next > 2) return;
  Guard guard(updating);
  // Must come before setHelpType, which overwrites kind with the new index.
  if (kind != -1) help->deleteKeywords(helpKeywordFromIndex(kind));
  reinterpret_cast<ND_Help*>(help->pnode())->helpKind = static_cast<uint8_t>(helpTypeFromIndex(next));
  setHelpType(helpTypeFromIndex(next));
  KindValues& v = values[next];
  if (!v.keyword) {
    v.keyword = help->createKeyword(helpKeywordFromIndex(next), 1, 0, nullptr);
    // Defaults are used just when neither a name nor an object is remembered for this kind.
    if (!v.name.length() && !v.object.length()) setDefaults(next);
    writeParameters(next, v.keyword);
    notifyKeywordChange(v.keyword);
  } else {
    help->undeleteKeywords(helpKeywordFromIndex(next));
  }
}

void HelpTextPage::editIndicators() {
  ND_Keyword* record = kind == -1 ? nullptr : values[kind].keyword;
  if (!record) return;
  // Declared before the dialog, so it outlives the dialog that works with its indicators.
  KeywordNode keyword(record);
  IndicatorsDialog dialog(this, reinterpret_cast<anynode*>(record), keyword.indicators());
  dialog.showModally();
  showKindValues();
}

// Fills the values of the current type alone; the other kinds keep what they hold. With a type
// outside 1 to 3, or a keyword of another kind, nothing changes.
void HelpTextPage::buildLocalData() {
  const int type = help->helpType();
  if (type < 1 || type > 3) return;
  const int k = type - 1;
  // The help keyword the specification carries, when it is of its type.
  ND_Keyword* record = QryHlpTxtKwdPtr(reinterpret_cast<ND_Help*>(help->pnode()));
  if (!record || record->token != helpKeywordFromIndex(static_cast<signed char>(k))) return;
  values[k].keyword = record;
  // Set before the parameters are read, so a part the keyword lacks shows its default. A keyword
  // with no parameters at all gets the defaults written into it.
  setDefaults(k);
  if (!record->firstParm) {
    writeParameters(k, record);
    return;
  }
  KindValues& v = values[k];
  for (ND_Parm* p = record->firstParm; p; p = p->next) {
    const IString text(parameterText(p));
    if (p->parmType == kQualified && k != 1) {
      const TarsinFileName qualified(text.c_str());
      v.object = qualified.fileName();
      v.container = qualified.library();
    } else if ((k == 0 && p->parmType == kRecordName) || (k == 1 && p->parmType == kLabel) ||
               (k == 2 && p->parmType == kModule)) {
      v.name = text;
    } else if (k == 1 && p->parmType == kDocument) {
      v.object = text;
    } else if (k == 1 && p->parmType == kFolder) {
      v.container = text;
    }
  }
}

// The check boxes have no copy in values: they show whether the specification has the keyword now.
void HelpTextPage::showKindValues() {
  if (kind == -1) return;
  Guard guard(refreshing);
  kinds.select(static_cast<unsigned long>(kind));
  container.setText(values[kind].container);
  object.setText(values[kind].object);
  name.setText(values[kind].name);
  body.select(help->findKeyword(TK_HLPBDY) != nullptr);
  excluded.select(help->findKeyword(TK_HLPEXCLD) != nullptr);
}

int HelpTextPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (updating) return true;
  if (id == kShowEveryValue || (id >= changeid::kKeywordBack && id <= changeid::kKeywordChanged)) {
    // The order matters: the type selects the layout, the layout empties the entries, and
    // showKindValues then fills them from what buildLocalData read.
    buildLocalData();
    setHelpType(help->helpType());
    showKindValues();
  } else if (PropertiesWindow* w = PropertiesWindow::propWindow()) {
    // Another change of the help specification: the window fits itself to
    // the page again.
    w->sendEvent(kFitPage);
  }
  return true;
}

bool HelpTextPage::selected(IControlEvent& event) {
  if (refreshing) return false;
  if (event.controlWindow() == &kinds) {
    const unsigned long chosen = kinds.selection();
    if (chosen != IBaseListControl::notFound) setHelpKind(static_cast<signed char>(chosen));
    // Needed after a switch because setHelpType has emptied the entries; it also sets the list
    // back if the kind was not changed.
    showKindValues();
    return true;
  }
  ICheckBox* box = event.controlWindow() == &body ? &body : event.controlWindow() == &excluded ? &excluded : nullptr;
  if (!box) return false;
  switchKeyword(help, box == &body ? TK_HLPBDY : TK_HLPEXCLD, box->isSelected());
  return true;
}

// Returns false even after writing, so the event goes on to other handlers.
bool HelpTextPage::edit(IControlEvent& event) {
  if (refreshing || kind == -1) return false;
  IWindow* control = event.controlWindow();
  if (control != &container && control != &object && control != &name) return false;
  KindValues& v = values[kind];
  if (!v.keyword) return false;
  Guard guard(updating);
  KeywordNode keyword(v.keyword);
  bool changed = false;
  // Only the parameter of the changed entry is written, and only when its
  // text differs from the one remembered.
  auto put = [&](par_type parmKind, const IString& text, unsigned short position) {
    if (ND_Parm* p = keyword.findParameterOfKind(parmKind))
      keyword.replaceParameter(p, text.c_str(), 0);
    else
      keyword.createParameter(parmKind, text.c_str(), position);
    changed = true;
  };
  if (control == &name) {
    const IString text = name.text();
    if (text == v.name) return false;
    const par_type first = kind == 0 ? kRecordName : kind == 1 ? kLabel : kModule;
    // An emptied name removes its parameter instead of leaving an empty one.
    if (text.length()) {
      put(first, text, 1);
    } else if (ND_Parm* p = keyword.findParameterOfKind(first)) {
      keyword.deleteParameter(p, 0);
      changed = true;
    }
    v.name = text;
  } else {
    // The object and its container are names: upper-cased unless quoted.
    IString second = object.text(), third = container.text();
    // Converts copies, so the entry keeps what was typed. The comparisons below use the converted
    // text: retyping the same unquoted name in lower case counts as no change.
    kwNameConverter names;
    names.toSource(second);
    names.toSource(third);
    const bool secondChanged = control == &object;
    if (kind == 1) {
      if (secondChanged && second != v.object) {
        put(kDocument, second, 0);
        v.object = second;
      } else if (!secondChanged && third != v.container) {
        put(kFolder, third, 0);
        v.container = third;
      }
    } else if (secondChanged && second != v.object) {
      // The joined parameter needs an object. Emptying the object therefore deletes the whole
      // parameter, container included, and typing one writes it together with the container now in
      // its entry.
      if (second.length()) {
        put(kQualified, IString(TarsinFileName(second.c_str(), third.c_str()).c_str()), 0);
      } else if (ND_Parm* p = keyword.findParameterOfKind(kQualified)) {
        keyword.deleteParameter(p, 0);
        changed = true;
      }
      v.object = second;
    } else if (!secondChanged && second.length() && third != v.container) {
      // Reached just when there is an object; a container typed beside an empty object entry is
      // not written here, but is picked up when the object is typed.
      put(kQualified, IString(TarsinFileName(second.c_str(), third.c_str()).c_str()), 0);
      v.container = third;
    }
  }
  if (changed) notifyKeywordChange(v.keyword);
  return false;
}
