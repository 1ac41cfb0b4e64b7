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
constexpr int kBrowseFiles = 6;      // the selection mode of database files
constexpr int kBrowseReferences = 3;  // the selection mode of a referenced file
}  // namespace

QualifiedNameSwitch::QualifiedNameSwitch(AnyNodeWithKeywords* node, tokens token, const Texts& texts,
                                         IMultiCellCanvas* switchCanvas, unsigned long column, unsigned long row,
                                         IMultiCellCanvas* nameCanvas, par_type kind, const char* placeholder,
                                         bool withRecord, const Cells* cells) {
  switchSelector = new kwKeywordSelector(new kwCheckBox(kwResourceText(texts.switchText, texts.switchFallback),
                                                            token, switchCanvas, static_cast<uint32_t>(column),
                                                            static_cast<uint32_t>(row)));
  auto* group = new kwKeywordComponentGroup(node, token);
  // Two columns of labels and entries with gaps before, between and after.
  const Cells pairs{2, 4, texts.fileNames ? 1u : 2u, texts.fileNames ? 2u : 1u, 3, 6, 2, kBrowseFiles};
  const Cells& at = cells ? *cells : pairs;
  const uint32_t nameRow = at.nameRow, libraryRow = at.libraryRow;
  auto* nameLabel =
      new kwStaticText(kwResourceText(texts.nameText, texts.nameFallback), nameCanvas, at.labelColumn, nameRow);
  auto* libraryLabel = new kwStaticText(kwResourceText(texts.libraryText, texts.libraryFallback), nameCanvas,
                                        at.labelColumn, libraryRow);
  kwTextParameterGui* nameGui = nullptr;
  kwTextParameterGui* libraryGui = nullptr;
  if (texts.fileNames) {
    // The GUIs make their entries and own their labels.
    libraryGui =
        new kwLibraryNameParameterGui(nullptr, libraryLabel, nameCanvas, at.entryColumn, libraryRow, 1, 1, 1);
    nameGui = new kwFileNameParameterGui(nullptr, nameLabel, nameCanvas, at.entryColumn, nameRow, 1, 1);
    library = static_cast<kwTextControl*>(libraryGui->widget());
    name = static_cast<kwTextControl*>(nameGui->widget());
  } else {
    name = new kwTextControl(nameCanvas, at.entryColumn, nameRow);
    name->setLength(10, 10);
    library = new kwTextControl(nameCanvas, at.entryColumn, libraryRow);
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
  browse = new dbBrowser(group, at.browseMode,
                         new kwPushButton(kwResourceText(kBrowseText, "Browse..."), nameCanvas, at.browseColumn,
                                          at.browseRow));
  group->add(browse);
  group->setSwitchGui(browse);
  if (withRecord) {
    recordSwitch = new kwComponentSelector(nameCanvas, kRecordFormatText, static_cast<int>(at.labelColumn),
                                           static_cast<int>(at.recordRow), 1, 1, 0);
    auto* names = new kwDatabaseNameComponent(nullptr, static_cast<par_type>(PAR_REF_RECORD_NAME));
    auto* recordGui =
        new kwRecordNameParameterGui(names, nullptr, nameCanvas, at.entryColumn, at.recordRow, 1, 1, false);
    record = static_cast<kwTextControl*>(recordGui->widget());
    names->setGui(recordGui);
    names->setBrowser(browse);
    group->addSelectorComponent(recordSwitch, names);
  }
  switchSelector->addComponent(group);
  if (cells) return;
  nameCanvas->setColumnWidth(1, 7);
  nameCanvas->setColumnWidth(3, 7);
  nameCanvas->setColumnWidth(5, 7);
}

QualifiedNameSwitch::~QualifiedNameSwitch() { delete switchSelector; }

void QualifiedNameSwitch::place() { switchSelector->place(); }

void QualifiedNameSwitch::refresh() { switchSelector->refresh(nullptr, 0); }

QualifiedNameCanvas::QualifiedNameCanvas(IWindow* parent, AnyNodeWithKeywords* node, tokens token,
                                         const QualifiedNameSwitch::Texts& texts, par_type kind,
                                         const char* placeholder, bool withRecord, const Frame& frame)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      // The box first, so that the check box made after it lies on its edge.
      frame_(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this)),
      names(std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this)),
      group_(std::make_unique<QualifiedNameSwitch>(node, token, texts, this, frame.switchColumn, 1, names.get(), kind,
                                                   placeholder, withRecord, &frame.cells)) {
  if (frame.boxDisabled) frame_->disable();
  addToCell(frame_.get(), 1, 1, frame.boxColumns, 4);
  addToCell(names.get(), frame.namesColumn, 3, 2, 1);
  setRowHeight(2, 7);
  setRowHeight(4, 7);
  for (unsigned long column : frame.narrowColumns)
    if (column) setColumnWidth(column, 7);
  setColumnWidth(frame.wideColumn, 0, true);
}

QualifiedNameCanvas::~QualifiedNameCanvas() { group_.reset(); }

void QualifiedNameCanvas::placeGuis() {
  group_->place();
  names->setMinimumSize(names->minimumSize());
  setMinimumSize(minimumSize());
}

namespace {
// REF: the library, the file and the record format one under the other
// with a gap between each, the browse button beside the record format.
constexpr QualifiedNameCanvas::Frame kRefFrame{3, 5, 3, {1, 2, 5}, 4, false, {1, 3, 1, 3, 5, 5, 5, kBrowseReferences}};
// FORMAT: the library above the file, the browse button beside the file.
constexpr QualifiedNameCanvas::Frame kFormatFrame{2, 4, 2, {1, 4, 0}, 3, true, {2, 4, 1, 2, 0, 6, 2, kBrowseReferences}};
}  // namespace

RefKeywordGroup::RefKeywordGroup(IWindow* parent, AnyNodeWithKeywords* file)
    : QualifiedNameCanvas(parent, file, TK_PF_REF,
                          QualifiedNameSwitch::Texts{kRefSwitchText, "Fields referred to in file (REF)", kFileText,
                                                     "File", kLibraryText, "Library", "*CURLIB", true},
                          PAR_QUALIFIED_NAME, "?", true, kRefFrame) {}

FormatKeywordGroup::FormatKeywordGroup(IWindow* parent, AnyNodeWithKeywords* record)
    : QualifiedNameCanvas(parent, record, TK_PF_FORMAT,
                          QualifiedNameSwitch::Texts{kFormatSwitchText, "Share the record format of file (FORMAT)",
                                                     kFileText, "File", kLibraryText, "Library", nullptr, true},
                          PAR_QUALIFIED_NAME, "F", false, kFormatFrame) {}
