#include "forms/sheetpages/nodepages/qualifiedswitch.h"

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/paramguis/textguis.h"
#include "forms/sheetpages/props/keywordswitch.h"

namespace {
constexpr unsigned long kBrowseText = 10356, kRefSwitchText = 10971,
                        kFormatSwitchText = 10972, kRecordFormatText = 10992, kLibraryText = 10701,
                        kFileText = 10680;
constexpr int kBrowseFiles = 6;  // the selection mode of database files
}  // namespace

QualifiedNameSwitch::QualifiedNameSwitch(AnyNodeWithKeywords* node, tokens token, const Texts& texts,
                                         IMultiCellCanvas* switchCanvas, unsigned long column, unsigned long row,
                                         IMultiCellCanvas* nameCanvas, par_type kind, const char* placeholder,
                                         bool withRecord) {
  switchSelector = new kwKeywordSelector(new kwCheckBox(kwResourceText(texts.switchText, texts.switchFallback),
                                                            token, switchCanvas, static_cast<uint32_t>(column),
                                                            static_cast<uint32_t>(row)));
  auto* group = new kwKeywordComponent(node, token);
  const uint32_t nameRow = texts.fileNames ? 2 : 1, libraryRow = texts.fileNames ? 1 : 2;
  auto* nameLabel = new kwStaticText(kwResourceText(texts.nameText, texts.nameFallback), nameCanvas, 2, nameRow);
  auto* libraryLabel =
      new kwStaticText(kwResourceText(texts.libraryText, texts.libraryFallback), nameCanvas, 2, libraryRow);
  kwTextParameterGui* nameGui = nullptr;
  kwTextParameterGui* libraryGui = nullptr;
  if (texts.fileNames) {
    // The GUIs make their entries and own their labels.
    libraryGui = new kwLibraryNameParameterGui(nullptr, libraryLabel, nameCanvas, 4, libraryRow, 1, 1, 1);
    nameGui = new kwFileNameParameterGui(nullptr, nameLabel, nameCanvas, 4, nameRow, 1, 1);
    library = static_cast<kwTextControl*>(libraryGui->widget());
    name = static_cast<kwTextControl*>(nameGui->widget());
  } else {
    name = new kwTextControl(nameCanvas, 4, nameRow);
    name->setLength(10, 10);
    library = new kwTextControl(nameCanvas, 4, libraryRow);
    library->setLength(10, 10);
    nameGui = new kwTextParameterGui(nullptr, name, new kwWidgetEventHandler(nullptr),
                                     new kwGeneralNameValidation(10, 0, nullptr), new kwNameConverter);
    libraryGui = new kwTextParameterGui(nullptr, library, new kwWidgetEventHandler(nullptr),
                                        new kwGeneralNameValidation(10, 1, nullptr), new kwNameConverter);
    nameGui->add(nameLabel);  // the GUIs own their labels
    libraryGui->add(libraryLabel);
  }
  // An object must be named: until one is typed the keyword holds the
  // placeholder, as other names do.
  nameGui->setDefaultValue(placeholder);
  if (texts.libraryDefault) libraryGui->setDefaultValue(texts.libraryDefault);
  qualified = new kwQualifiedNameComponent(nullptr, kind);
  qualified->addGuis(libraryGui, nameGui);
  group->addComponent(qualified);
  browse = new dbBrowser(group, kBrowseFiles,
                         new kwPushButton(kwResourceText(kBrowseText, "Browse..."), nameCanvas, 6, 2));
  group->add(browse);
  group->setSwitchGui(browse);
  if (withRecord) {
    recordSwitch = new kwComponentSelector(nameCanvas, kRecordFormatText, 2, 3, 1, 1, 0);
    auto* names = new kwDatabaseNameComponent(nullptr, static_cast<par_type>(PAR_REF_RECORD_NAME));
    auto* recordGui = new kwRecordNameParameterGui(names, nullptr, nameCanvas, 4, 3, 1, 1, false);
    record = static_cast<kwTextControl*>(recordGui->widget());
    names->setGui(recordGui);
    names->setBrowser(browse);
    group->addSelectorComponent(recordSwitch, names);
  }
  switchSelector->addComponent(group);
  nameCanvas->setColumnWidth(1, 7);
  nameCanvas->setColumnWidth(3, 7);
  nameCanvas->setColumnWidth(5, 7);
}

QualifiedNameSwitch::~QualifiedNameSwitch() { delete switchSelector; }

void QualifiedNameSwitch::place() { switchSelector->place(); }

void QualifiedNameSwitch::refresh() { switchSelector->refresh(nullptr, 0); }

QualifiedNameCanvas::QualifiedNameCanvas(IWindow* parent, AnyNodeWithKeywords* node, tokens token,
                                         const QualifiedNameSwitch::Texts& texts, par_type kind,
                                         const char* placeholder, bool withRecord)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      names(std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this)),
      group_(std::make_unique<QualifiedNameSwitch>(node, token, texts, this, 1, 1, names.get(), kind, placeholder,
                                                   withRecord)) {
  addToCell(names.get(), 1, 2);
  // Room beyond what the cells need goes to the right, not between them.
  setColumnWidth(2, 0, true);
  names->setColumnWidth(7, 0, true);
  names->setRowHeight(withRecord ? 4 : 3, 0, true);
}

QualifiedNameCanvas::~QualifiedNameCanvas() { group_.reset(); }

void QualifiedNameCanvas::placeGuis() {
  group_->place();
  names->setMinimumSize(names->minimumSize());
  setMinimumSize(minimumSize());
}

RefKeywordGroup::RefKeywordGroup(IWindow* parent, AnyNodeWithKeywords* file)
    : QualifiedNameCanvas(parent, file, TK_PF_REF,
                          QualifiedNameSwitch::Texts{kRefSwitchText, "Fields referred to in file (REF)", kFileText,
                                                     "File", kLibraryText, "Library", "*CURLIB", true},
                          PAR_QUALIFIED_NAME, "?", true) {}

FormatKeywordGroup::FormatKeywordGroup(IWindow* parent, AnyNodeWithKeywords* record)
    : QualifiedNameCanvas(parent, record, TK_PF_FORMAT,
                          QualifiedNameSwitch::Texts{kFormatSwitchText, "Share the record format of file (FORMAT)",
                                                     kFileText, "File", kLibraryText, "Library", nullptr, true},
                          PAR_QUALIFIED_NAME, "F") {}
