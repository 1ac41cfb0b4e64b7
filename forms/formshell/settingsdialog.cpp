/*
 * Builds a three-page notebook over the designer options, shows the stored values and writes them
 * back when OK is confirmed. Construction creates the pages and controls, attaches the select
 * handler and loads each option into both a control and a member that remembers the value shown.
 * OK checks the two sequence texts first, then passes the options to Settings and compares them
 * with the remembered values to set the change flags. Cancel dismisses without touching Settings.
 */
#include "forms/formshell/settingsdialog.h"

#include <string>

#include "forms/formshell/displaymessage.h"
#include "forms/formshell/formshell.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

namespace {
// A text that cannot be loaded gives an empty label, so one missing resource does not throw out of
// the dialog's constructor.
IString resText(unsigned long id) {
  try {
    return designerResources().loadString(id);
  } catch (const IException&) {
    return IString();
  }
}
IRectangle at(long x, long y, long w, long h) { return IRectangle(IPoint(x, y), ISize(w, h)); }
}  // namespace

// Must be built after notebook_ is found, because the three canvases take it in their
// constructors.
struct DesignerSettingsDialog::Pages {
  explicit Pages(DesignerSettingsDialog* d)
      : page1(1300, d->notebook_, d), page2(1301, d->notebook_, d), page3(1302, d->notebook_, d),
        frameToolBar(1303, &page1, d, at(10, 10, 330, 24), resText(11348)),
        flyGroup(1304, &page1, d, at(10, 40, 340, 80), resText(11349)),
        flyOn(1305, &page1, d, at(24, 64, 310, 22), resText(11350)),
        flySecond(1306, &page1, d, at(44, 90, 290, 22), resText(11351)),
        cacheGroup(1307, &page1, d, at(10, 128, 340, 80), resText(11352)),
        cache10(1308, &page1, d, at(24, 152, 310, 22), resText(11353)),
        cache80(1309, &page1, d, at(44, 178, 290, 22), resText(11354)),
        autosaveGroup(1310, &page2, d, at(10, 6, 340, 70), resText(11355)),
        autosaveText(1311, &page2, d, at(20, 28, 120, 22), resText(11356)),
        autosave(1312, &page2, d, at(145, 26, 60, 24)),
        autosaveUnit(1313, &page2, d, at(210, 28, 120, 22), resText(11357)),
        checkpointText(1314, &page2, d, at(20, 50, 120, 22), resText(11359)),
        checkpoints(1315, &page2, d, at(145, 48, 60, 24)),
        checkpointUnit(1316, &page2, d, at(210, 50, 120, 22), resText(11360)),
        seqGroup(1317, &page2, d, at(10, 82, 340, 70), resText(11361)),
        startText(1318, &page2, d, at(20, 104, 120, 22), resText(11362)),
        start(1319, &page2, d, at(145, 102, 90, 24)),
        startNote(1320, &page2, d, at(240, 104, 100, 22), resText(11363)),
        incrText(1321, &page2, d, at(20, 126, 120, 22), resText(11364)),
        incr(1322, &page2, d, at(145, 124, 90, 24)),
        incrNote(1323, &page2, d, at(240, 126, 100, 22), resText(11365)),
        quietSave(1324, &page2, d, at(10, 160, 330, 24), resText(11366)),
        designGroup(1325, &page3, d, at(10, 6, 340, 80), resText(11367)),
        toolBar(1326, &page3, d, at(24, 30, 310, 22), resText(11348)),
        palette(1327, &page3, d, at(24, 56, 310, 22), resText(11368)),
        listingGroup(1328, &page3, d, at(10, 94, 340, 56), resText(11369)),
        expanded(1329, &page3, d, at(24, 118, 310, 22), resText(11370)) {
    // These ranges and limits match the clamps and length checks in applyOK; change both places
    // together.
    autosave.setRange(0, 60);
    checkpoints.setRange(0, 100);
    start.setLimit(7);
    incr.setLimit(5);
  }
  // The canvases stay declared ahead of the controls: members are initialised in declaration
  // order, and the controls are given the canvases' addresses. Destruction runs in reverse, so the
  // controls go first.
  ICanvas page1, page2, page3;
  ICheckBox frameToolBar;
  IGroupBox flyGroup;
  ICheckBox flyOn, flySecond;
  IGroupBox cacheGroup;
  ICheckBox cache10, cache80;
  IGroupBox autosaveGroup;
  IStaticText autosaveText;
  ISpinButton autosave;
  IStaticText autosaveUnit, checkpointText;
  ISpinButton checkpoints;
  IStaticText checkpointUnit;
  IGroupBox seqGroup;
  IStaticText startText;
  IEntryField start;
  IStaticText startNote, incrText;
  IEntryField incr;
  IStaticText incrNote;
  ICheckBox quietSave;
  IGroupBox designGroup;
  ICheckBox toolBar, palette;
  IGroupBox listingGroup;
  ICheckBox expanded;
};

// Keeps the dependent check boxes in step with the ones they hang on.
struct DesignerSettingsDialog::Selection : ISelectHandler {
  explicit Selection(DesignerSettingsDialog& d) : dialog(d) {}
  // 1305 and 1308 are flyOn and cache10, the two boxes that enable another one. Returns false for
  // every event, including those acted on here.
  bool selected(IControlEvent& event) override {
    if (event.controlId() == 1305 || event.controlId() == 1308) dialog.updateDependents();
    if (event.controlId() == notebookId) dialog.followTopPage();
    return false;
  }
  DesignerSettingsDialog& dialog;
};

DesignerSettingsDialog::DesignerSettingsDialog(IWindow* owner)
    : BasicDialog(dialogId, owner, titleText, helpPanel) {
  notebook_ = control<INotebook>(notebookId);
  // The rest of the class dereferences notebook_ without a test, so construction ends here when
  // the control is absent.
  if (!notebook_) ITHROW(IAccessError("the settings dialog has no notebook", dialogId));
  pages_ = std::make_unique<Pages>(this);
  // Each page has its tab text and its help panel; the notebook itself
  // (its tabs holding the focus) shows the help of the page on top.
  const struct {
    ICanvas& page;
    unsigned long tabText, help;
  } pages[] = {{pages_->page1, 11345, 28086}, {pages_->page2, 11346, 28087}, {pages_->page3, 11347, 28088}};
  for (const auto& p : pages) {
    p.page.setHelpId(p.help);
    notebook_->addLastPage({resText(p.tabText), IString()}, &p.page);
  }
  notebook_->setHelpId(pages[0].help);
  if (auto* help = control<IPushButton>(helpId)) help->setHelpButton();
  selection_ = std::make_unique<Selection>(*this);
  // Attached only once pages_ exists, since the handler's calls reach into it.
  selection_->handleEventsFor(this);
  fill();
}

// Detaches the handler while the dialog and its controls are still whole; the members are
// destroyed only after this body.
DesignerSettingsDialog::~DesignerSettingsDialog() { selection_->stopHandlingEventsFor(this); }

// The values kept in the members are the baseline that applyOK compares against, so each option is
// read once and used for both.
void DesignerSettingsDialog::fill() {
  Pages& p = *pages_;
  frameToolBar_ = Settings::isFrameToolBarOn();
  p.frameToolBar.select(frameToolBar_ == 1);
  tooltips_ = Settings::tooltipOptions();
  // 0 is off, 1 ticks the first box and 2 ticks both. Another number, such as 3, shows both boxes
  // clear.
  p.flyOn.select(tooltips_ == 1 || tooltips_ == 2);
  p.flySecond.select(tooltips_ == 2);
  cache_ = Settings::cacheOptions();
  p.cache10.select((cache_ & 0x10) != 0);
  p.cache80.select((cache_ & 0x80) != 0);
  autosave_ = Settings::autosaveDelay();
  // The option is held in seconds and shown in whole minutes: 300 appears as 5.
  p.autosave.spinTo(autosave_ / 60);
  checkpoints_ = Settings::maxUserCheckpoints();
  p.checkpoints.spinTo(checkpoints_);
  seqStart_ = Settings::seqStart();
  seqIncr_ = Settings::seqIncr();
  p.start.setText(sequenceText(seqStart_));
  p.incr.setText(sequenceText(seqIncr_));
  quietSave_ = Settings::quietSave();
  p.quietSave.select(quietSave_ == 1);
  toolBar_ = Settings::isToolBarOn();
  p.toolBar.select(toolBar_ == 1);
  palette_ = Settings::isPaletteOn();
  p.palette.select(palette_ == 1);
  expanded_ = Settings::expandedListing();
  p.expanded.select(expanded_ == 1);
  updateDependents();
}

// When the top page has no window, the notebook keeps the help panel it had.
void DesignerSettingsDialog::followTopPage() {
  if (IWindow* top = notebook_->pageWindow(notebook_->topPage())) notebook_->setHelpId(top->helpId());
}

// Only enables or disables; the dependent box keeps its tick, so applyOK must test the leading box
// first.
void DesignerSettingsDialog::updateDependents() {
  pages_->flySecond.enable(pages_->flyOn.isSelected());
  pages_->cache80.enable(pages_->cache10.isSelected());
}

IString DesignerSettingsDialog::sequenceText(unsigned long value) {
  std::string digits = std::to_string(value);
  // Padding to three digits leaves at least one before the point: 7 becomes "007", then "0.07",
  // while 12345 becomes "123.45".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  digits.insert(digits.end() - 2, '.');
  return IString(digits.c_str());
}

// Stops at the first character that is not a digit, so "12a4" gives 12. applyOK calls it only on
// texts that passed validSequenceText.
unsigned long DesignerSettingsDialog::sequenceValue(const IString& text) {
  std::string digits = text.str();
  if (const std::size_t dot = digits.find('.'); dot != std::string::npos) digits.erase(dot, 1);
  unsigned long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value;
}

bool DesignerSettingsDialog::validSequenceText(const IString& text, unsigned long limit) {
  const std::string& s = text.str();
  if (s.empty()) return false;
  int dots = 0;
  bool nonZero = false;
  for (char c : s) {
    if (c == '.') {
      if (++dots > 1) return false;
    } else if (c < '0' || c > '9') {
      return false;
    } else if (c != '0') {
      nonZero = true;
    }
  }
  if (!nonZero) return false;
  // With limit 7, "999999" passes and "1000000" does not, while "9999.99" passes through its
  // point. A text with a point is not measured here; the entry field's own limit bounds it.
  return dots == 1 || s.size() < limit;
}

bool DesignerSettingsDialog::applyOK() {
  Pages& p = *pages_;
  // Brings a value outside the range back to the nearest end.
  auto clamp = [](ISpinButton& spin, long upper) {
    if (spin.value() > upper) spin.spinTo(upper);
    if (spin.value() < 0) spin.spinTo(0);
  };
  clamp(p.autosave, 60);
  clamp(p.checkpoints, 100);
  struct Check {
    IEntryField& field;
    unsigned long limit, message;
  } checks[] = {{p.start, 7, badStartMessage}, {p.incr, 5, badIncrementMessage}};
  // Both texts are checked before the first setter runs, so a rejected one leaves every stored
  // option as it was. The page is turned before the focus moves to the field on it.
  for (const Check& c : checks) {
    if (validSequenceText(c.field.text(), c.limit)) continue;
    DisplayMessage(handle(), nullptr, c.message, IMessageBox::okButton | IMessageBox::errorIcon, 0);
    notebook_->turnToPage(1);
    c.field.setFocus();
    return false;
  }
  const int frameToolBar = p.frameToolBar.isSelected() ? 1 : 0;
  Settings::setFrameToolBarOn(frameToolBar);
  changes_.frameToolBar = frameToolBar != frameToolBar_;
  const unsigned tooltips = !p.flyOn.isSelected() ? 0 : p.flySecond.isSelected() ? 2 : 1;
  Settings::setTooltipOptions(static_cast<std::uint16_t>(tooltips));
  changes_.tooltips = tooltips != tooltips_;
  // The second box counts only under the first, giving 0, 0x10 or 0x90. Unlike the other options,
  // this one is written only when it differs.
  const unsigned cache = !p.cache10.isSelected() ? 0 : p.cache80.isSelected() ? 0x90 : 0x10;
  if (cache != cache_) {
    Settings::setCacheOptions(static_cast<std::uint16_t>(cache));
    changes_.cache = 1;
  }
  // Back to seconds; the clamp to 60 minutes keeps the product at 3600 or less, which fits the
  // 16-bit option.
  const unsigned autosave = static_cast<unsigned>(p.autosave.value()) * 60;
  Settings::setAutosaveDelay(static_cast<std::uint16_t>(autosave));
  changes_.autosaveDelay = autosave != autosave_;
  const unsigned checkpoints = static_cast<unsigned>(p.checkpoints.value());
  Settings::setMaxUserCheckpoints(static_cast<std::uint16_t>(checkpoints));
  changes_.maxCheckpoints = checkpoints != checkpoints_;
  const unsigned long start = sequenceValue(p.start.text()), incr = sequenceValue(p.incr.text());
  Settings::setSeqStart(start);
  Settings::setSeqIncr(incr);
  changes_.sequenceNumbers = start != seqStart_ || incr != seqIncr_;
  const int quiet = p.quietSave.isSelected() ? 1 : 0;
  Settings::setQuietSave(quiet);
  changes_.quietSave = quiet != quietSave_;
  const int toolBar = p.toolBar.isSelected() ? 1 : 0, palette = p.palette.isSelected() ? 1 : 0,
            expanded = p.expanded.isSelected() ? 1 : 0;
  Settings::setToolBarOn(toolBar);
  Settings::setPaletteOn(palette);
  Settings::setExpandedListing(expanded);
  changes_.toolBar = toolBar != toolBar_;
  changes_.palette = palette != palette_;
  changes_.expandedListing = expanded != expanded_;
  // Reached only after everything has been applied, so confirmed() stays 0 after a cancel or a
  // rejected text.
  confirmed_ = 1;
  return true;
}

bool DesignerSettingsDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case okId:
      // A rejected text leaves the dialog open for correction, yet the command still counts as
      // handled.
      if (applyOK()) dismiss(okId);
      return true;
    case cancelId: dismiss(cancelId); return true;
    default: return false;
  }
}
