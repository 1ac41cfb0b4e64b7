/*
 * Ties a check box to the presence of an optional file parameter beside the help record's name.
 * The constructor lays out the base class's entries in two canvases and ends with a refresh; a
 * refresh reads the box's state back from the keyword. Ticking the box writes the file parameter,
 * and unticking deletes it but keeps its text for the next tick.
 */
#include "forms/sheetpages/helppages/hlprcdpage.h"

#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {
constexpr par_type kHelpFile = PAR_QUALIFIED_NAME;
constexpr unsigned long kHelpFileText = 11334;
// Indexes into the part list the constructor passes; its pairFrom argument of 1 must stay equal to
// kLibraryPart, with the file right after it.
constexpr size_t kLibraryPart = 1, kFilePart = 2;

// Without a default file the file switched on reads "?", as an empty record.
IString fileOrPlaceholder(const char* file) { return IString(file && *file ? file : "?"); }
}  // namespace

HLPRCD_KeywordPage::HLPRCD_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TextPartsKeywordPage(parent, keyword,
                           {{10676, "Record", PAR_REF_RECORD_NAME, 10, IString("?")},
                            {10701, "Library", kHelpFile, 10, IString(Settings::defaultHLPRCDLibrary())},
                            {10680, "File", kHelpFile, 10, fileOrPlaceholder(Settings::defaultHLPRCDFile())}},
                           1, 0, false, 1, true),
      box(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this)),
      recordCanvas(std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this)),
      fileCanvas(std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this)),
      libraryDefault(Settings::defaultHLPRCDLibrary()),
      fileDefault(Settings::defaultHLPRCDFile()) {
  // The record above the box; the file's switch on the box's top edge, its
  // library and name inside.
  placePart(0, *recordCanvas, 2);
  placePart(kLibraryPart, *fileCanvas, 2);
  placePart(kFilePart, *fileCanvas, 3);
  for (IMultiCellCanvas* canvas : {recordCanvas.get(), fileCanvas.get()}) {
    canvas->setColumnWidth(1, 14);
    canvas->setColumnWidth(3, 7);
  }
  fileBox = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                        kwResourceText(kHelpFileText, "File:"));
  addToCell(recordCanvas.get(), 4, 2, 2, 1);
  // The box starts in row 4 and spans 6 rows, 4 to 9, so the check box in row 4 meets its top edge
  // and the canvas in row 7 falls inside.
  addToCell(box.get(), 2, 4, 5, 6);
  addToCell(fileBox.get(), 4, 4);
  addToCell(fileCanvas.get(), 4, 7, 2, 1);
  setSizes({{1, 7}, {3, 7}, {7, 7}}, {{1, 7}, {3, 7}, {8, 7}, {10, 7}});
  setColumnWidth(5, 0, true);
  setRowHeight(11, 1, true);  // the room below goes under the box
  setHelpId(28248);
  refreshPage(kShowEveryValue, nullptr);
}

HLPRCD_KeywordPage::~HLPRCD_KeywordPage() = default;

int HLPRCD_KeywordPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  TextPartsKeywordPage::refreshPage(id, data);
  // Runs after the base class so that the defaults of a switched-off file are what the entries end
  // up showing.
  showHelpFile();
  return 1;
}

void HLPRCD_KeywordPage::showHelpFile() {
  if (!fileBox) return;
  // While this is set, controlSelected ignores the file box, so selecting it here cannot be taken
  // for a user's click; the earlier value is put back at the end.
  const int before = refreshing;
  refreshing = 1;
  const bool given = keyword->findParameterOfKind(kHelpFile) != nullptr;
  fileBox->select(given);
  for (const size_t part : {kLibraryPart, kFilePart}) entry(part)->enable(given);
  if (!given) {
    entry(kLibraryPart)->setText(libraryDefault);
    entry(kFilePart)->setText(fileDefault);
  }
  refreshing = before;
}

void HLPRCD_KeywordPage::controlLeft(IWindow* control, Leave why) {
  // The file's entries write nothing while the file is switched off.
  if ((control == entry(kLibraryPart) || control == entry(kFilePart)) && !fileBox->isSelected()) return;
  TextPartsKeywordPage::controlLeft(control, why);
}

void HLPRCD_KeywordPage::controlSelected(IWindow* control) {
  if (control != fileBox.get()) {
    TextPartsKeywordPage::controlSelected(control);
    return;
  }
  if (!keyword || refreshing) return;
  if (fileBox->isSelected()) {
    if (switchedOff.length()) {
      keyword->replaceParameter(switchedOff.c_str(), kHelpFile, 0);
      notifyKeywordChange();
      refreshPage(kShowEveryValue, nullptr);
    } else {
      // Nothing is remembered yet, so the base class stores the pair; one call is enough because
      // library and file form one qualified parameter.
      store(kFilePart);
    }
  } else if (ND_Parm* p = keyword->findParameterOfKind(kHelpFile)) {
    // The text is copied before the deletion, since p must not be used after it.
    switchedOff = IString(parameterText(p));
    keyword->deleteParameterOfKind(kHelpFile, 0);
    notifyKeywordChange();
    refreshPage(kShowEveryValue, nullptr);
  }
}
