// The project window's settings between runs (placement, split bars, tool
// bar options, view flags, fonts), its tool bar, the font commands, its
// help panels and the widths of the details view's columns.
#include <QEvent>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeWidget>

#include <algorithm>
#include <sstream>

#include "base/toolbase.h"
#include "platform/classlib/gui/fontdata.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/itoolbar.h"
#include "workbench/projectdesk/windowparts.h"

using namespace deskwin;

namespace {

constexpr const char* kSection = "Merrow Project";
constexpr unsigned long kToolBarId = 1081;
constexpr unsigned long kTextHelpTitle = 1104;
constexpr unsigned long kMessageNoHelp = 113;
constexpr unsigned long kMaxToolBarRows = 10;

// The tool bar's buttons: id, whether it starts a group, fly-over text and
// picture of the bitmap library.
struct ToolButtonSpec {
  unsigned long id;
  bool group;
  unsigned long flyText;
  unsigned long bitmap;
};
constexpr ToolButtonSpec kToolButtons[] = {
    {1082, true, 1194, 1},   {1083, false, 1195, 2},  {1084, true, 1196, 8},   {1085, false, 1197, 12},
    {1086, false, 1198, 22}, {1087, true, 1199, 5},   {1088, false, 1200, 4},  {1089, true, 1201, 16},
    {1090, true, 1202, 27},  {1091, false, 1203, 26}, {1092, true, 1204, 23},  {1093, false, 1205, 24},
    {1094, false, 1206, 25},
};
// The host command window has no stand-in: its button stays disabled.

const IResourceLibrary& toolBitmaps() {
  static IResourceLibrary library("ZOLWRC40");
  return library;
}

// A font under its prefix: face, size, bold, italic, fixed pitch and the
// outline mark; IAccessError (from the profile) when a key is missing.
IFont readProfileFont(const MerrowProfile& profile, const std::string& prefix) {
  const IString face = profile.elementWithKey((prefix + "Face").c_str(), kSection);
  const long size = profile.integerWithKey((prefix + "Size").c_str(), kSection);
  const bool bold = profile.integerWithKey((prefix + "Bold").c_str(), kSection) > 0;
  const bool italic = profile.integerWithKey((prefix + "Italic").c_str(), kSection) > 0;
  const bool fixed = profile.integerWithKey((prefix + "NonProp").c_str(), kSection) > 0;
  profile.integerWithKey((prefix + "Vector").c_str(), kSection);
  IFont font(face, static_cast<unsigned long>(std::clamp(size, 4L, 72L)));
  font.setBold(bold).setItalic(italic);
  if (fixed) {
    fontDataOf(font).setFixedPitch(true);
    fontDataOf(font).setStyleHint(QFont::TypeWriter);
  }
  return font;
}

void writeProfileFont(MerrowProfile& profile, const std::string& prefix, const IFont& font) {
  auto put = [&](const char* suffix, long long value) {
    profile.addOrReplaceElementWithKey((prefix + suffix).c_str(), value, kSection);
  };
  // Every font of this platform is an outline font.
  put("Vector", 1);
  put("NonProp", font.isFixed() || font.data().font.fixedPitch() ? 1 : 0);
  profile.addOrReplaceElementWithKey((prefix + "Face").c_str(), font.name(), kSection);
  put("Size", static_cast<long long>(font.pointSize()));
  put("Bold", font.isBold() ? 1 : 0);
  put("Italic", font.isItalic() ? 1 : 0);
}

int shareOf(QSplitter* splitter, int part) {
  if (!splitter) return 0;
  const QList<int> sizes = splitter->sizes();
  const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
  return total > 0 ? sizes[part] * 100 / total : 0;
}

// Gives a splitter its first pane's share now and again when it first gets
// its size, which a splitter not yet shown would otherwise share out anew.
class SplitShareKeeper : public QObject {
public:
  SplitShareKeeper(QSplitter* splitter, int share) : QObject(splitter), share_(share) {
    setObjectName("splitShareKeeper");
  }
  void apply(QSplitter* splitter) const {
    const int total = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    const int whole = total > 0 ? total : 1000;
    splitter->setSizes({whole * share_ / 100, whole - whole * share_ / 100});
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every size it gets until it shows keeps the share.
    auto* splitter = static_cast<QSplitter*>(watched);
    if (event->type() == QEvent::Resize) apply(splitter);
    if (event->type() == QEvent::Show) {
      apply(splitter);
      splitter->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

private:
  int share_;
};

void setShare(QSplitter* splitter, int firstShare) {
  if (!splitter) return;
  for (QObject* old : splitter->findChildren<QObject*>("splitShareKeeper", Qt::FindDirectChildrenOnly)) {
    splitter->removeEventFilter(old);
    delete old;
  }
  auto* keeper = new SplitShareKeeper(splitter, firstShare);
  keeper->apply(splitter);
  if (!splitter->isVisible()) splitter->installEventFilter(keeper);
  else delete keeper;
}

// Lays the tool bar out again whenever the window's size changes.
class ToolBarResizeHandler : public IResizeHandler {
public:
  explicit ToolBarResizeHandler(ProjectWindow* window) : window_(window) {}

protected:
  bool windowResize(IResizeEvent&) override {
    window_->layOutToolBar();
    return false;
  }

private:
  ProjectWindow* window_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Settings

void ProjectWindow::applySettingsDefaults() {
  const IFont system;
  setDialogFont(system);
  setListFont(system);
  for (unsigned long item : {deskcmd::kToolBarShown, deskcmd::kFlyOver, deskcmd::kViewPictureText})
    if (menu().containsItem(item)) menu().checkItem(item, true);
  setFlag(deskcmd::kToggleConfirm, true);
  setFlag(deskcmd::kToggleHelp2, true);
  setFlag(deskcmd::kToggleAutoOpen, true);
  splitShare_ = 35;
  monitorShare_ = 20;
}

void ProjectWindow::readSettings() {
  // The monitor starts without wrapping, and so does its flag.
  setFlag(deskcmd::kToggleWrap, false);
  MerrowProfile profile("Application settings");
  auto mark = [this](unsigned long item) {
    if (menu().containsItem(item)) menu().checkItem(item, true);
  };
  if (!profile.containsApplication(kSection)) {
    applySettingsDefaults();
  } else {
    try {
      const IRectangle rect(profile.integerWithKey("WinMinX", kSection), profile.integerWithKey("WinMinY", kSection),
                            profile.integerWithKey("WinMaxX", kSection), profile.integerWithKey("WinMaxY", kSection));
      // A rectangle no window could have keeps the window where it was built.
      if (rect.width() > 100 && rect.height() > 100) moveSizeTo(rect);
      splitShare_ = int(std::clamp(profile.integerWithKey("SplitBar", kSection), 5L, 95L));
      monitorShare_ = int(std::clamp(profile.integerWithKey("HorzSplitBar", kSection), 5L, 95L));
      std::istringstream words(profile.elementWithKey("Toolbar Options", kSection).str());
      std::string word[5];
      for (std::string& w : word) words >> w;
      if (word[0] == "1") mark(deskcmd::kToolBarShown);
      if (word[1] == "1") mark(deskcmd::kFlyOver);
      mark(word[2] == "1" ? deskcmd::kViewPictureText : word[3] == "1" ? deskcmd::kViewPicture : deskcmd::kViewText);
      setFlag(deskcmd::kToggleConfirm, profile.integerWithKey("Confirm Actions", kSection) > 0);
      setFlag(deskcmd::kToggleAutoOpen, profile.integerWithKey("Auto Open", kSection) > 0);
      setFlag(deskcmd::kToggleWrap, profile.integerWithKey("Monitor Wrap", kSection) > 0);
      setFlag(deskcmd::kToggleHelp2, profile.integerWithKey("Monitor Help2", kSection) > 0);
      setListFont(readProfileFont(profile, "ListFont"));
      setDialogFont(readProfileFont(profile, "DlgFont"));
    } catch (const IException&) {
      // A key is missing: the defaults for what was not read.
      applySettingsDefaults();
    }
  }
  try {
    setMonitorFont(readProfileFont(profile, "MonFont"));
  } catch (const IException&) {
    setMonitorFont(*dialogFont_);
  }
  setShare(w_->innerSplit, splitShare_);
  setShare(w_->outerSplit, 100 - monitorShare_);
}

void ProjectWindow::writeSettings() {
  try {
    MerrowProfile profile("Application settings");
    const IRectangle rect = this->rect();
    profile.addOrReplaceElementWithKey("WinMinX", (long long)rect.minX(), kSection);
    profile.addOrReplaceElementWithKey("WinMinY", (long long)rect.minY(), kSection);
    profile.addOrReplaceElementWithKey("WinMaxX", (long long)rect.maxX(), kSection);
    profile.addOrReplaceElementWithKey("WinMaxY", (long long)rect.maxY(), kSection);
    // A pane the user closed altogether keeps the share it had.
    if (const int share = shareOf(w_->outerSplit, 1); share > 0) monitorShare_ = share;
    if (const int share = shareOf(w_->innerSplit, 0); share > 0) splitShare_ = share;
    profile.addOrReplaceElementWithKey("HorzSplitBar", (long long)monitorShare_, kSection);
    profile.addOrReplaceElementWithKey("SplitBar", (long long)splitShare_, kSection);
    auto marked = [this](unsigned long item) { return menu().containsItem(item) && menu().isItemChecked(item); };
    std::string options = std::string(marked(deskcmd::kToolBarShown) ? "1" : "0") + " " +
                          (marked(deskcmd::kFlyOver) ? "1" : "0") + " " +
                          (marked(deskcmd::kViewPictureText) ? "1 0 0" : marked(deskcmd::kViewPicture) ? "0 1 0" : "0 0 1");
    profile.addOrReplaceElementWithKey("Toolbar Options", IString(options), kSection);
    profile.addOrReplaceElementWithKey("Confirm Actions", (long long)confirmActions_, kSection);
    profile.addOrReplaceElementWithKey("Auto Open", (long long)autoOpen_, kSection);
    profile.addOrReplaceElementWithKey("Monitor Wrap",
                                       (long long)(w_->monitor->lineWrapMode() != QPlainTextEdit::NoWrap), kSection);
    profile.addOrReplaceElementWithKey("Monitor Help2", (long long)runner_.helpOption, kSection);
    if (w_->details) writeProfileFont(profile, "ListFont", listFont_);
    if (dialogFont_) writeProfileFont(profile, "DlgFont", *dialogFont_);
    writeProfileFont(profile, "MonFont", monitorFont());
  } catch (const IException&) {
    // Settings that cannot be written are not reported.
  }
}

// ---------------------------------------------------------------------------
// Fonts

void ProjectWindow::setListFont(const IFont& font) {
  listFont_ = font;
  const QFont& qfont = font.data().font;
  w_->tree->setFont(qfont);
  w_->details->setFont(qfont);
  w_->status->setFont(qfont);
}

void ProjectWindow::setDialogFont(const IFont& font) { dialogFont_ = std::make_unique<IFont>(font); }

void ProjectWindow::setMonitorFont(const IFont& font) { w_->monitor->setFont(font.data().font); }

IFont ProjectWindow::monitorFont() const {
  IFont font;
  fontDataOf(font) = w_->monitor->font();
  return font;
}

bool ProjectWindow::chooseFont(IFont& font, unsigned long command) {
  if (fontChooser_) return fontChooser_(font, command);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font.data().font, w_->root);
  if (ok) fontDataOf(font) = chosen;
  return ok;
}

// ---------------------------------------------------------------------------
// The tool bar

void ProjectWindow::buildToolBar() {
  toolBar_ = std::make_unique<IToolBar>(kToolBarId, this);
  flyOver_ = std::make_unique<IFlyOverHelpHandler>(500, 250);
  const IResourceLibrary& bitmaps = toolBitmaps();
  for (const ToolButtonSpec& spec : kToolButtons) {
    auto button = std::make_unique<IToolBarButton>(spec.id, toolBar_.get(), this, 0);
    button->setText(programText(spec.id));
    button->setBitmap(IResourceId(spec.bitmap, bitmaps));
    flyOver_->setHelpText(button->handle(), programText(spec.flyText), programText(spec.flyText));
    toolBar_->addAsLast(button.get(), spec.group && spec.id != kToolButtons[0].id);
    toolButtons_.push_back(std::move(button));
  }
  addExtension(toolBar_.get(), aboveClient);
  auto marked = [this](unsigned long item) { return menu().containsItem(item) && menu().isItemChecked(item); };
  toolBar_->setButtonView(marked(deskcmd::kViewPictureText) ? IToolBar::pictureAndText
                          : marked(deskcmd::kViewPicture)   ? IToolBar::pictureOnly
                                                            : IToolBar::textOnly);
  if (marked(deskcmd::kToolBarShown)) toolBar_->show();
  else toolBar_->hide();
  if (marked(deskcmd::kFlyOver)) flyOver_->handleEventsFor(toolBar_.get());
  layOutToolBar();
  resizeHandler_ = std::make_unique<ToolBarResizeHandler>(this);
  resizeHandler_->handleEventsFor(this);
}

void ProjectWindow::layOutToolBar() {
  if (!toolBar_) return;
  // One row, and more while the buttons do not fit the window's width.
  toolBar_->fitRows(long(rect().width()) + 10, kMaxToolBarRows);
}

void ProjectWindow::setButtonView(unsigned long item) {
  IMenu& bar = menu();
  if (bar.containsItem(item) && bar.isItemChecked(item)) return;
  toolBar_->setButtonView(item == deskcmd::kViewPictureText ? IToolBar::pictureAndText
                          : item == deskcmd::kViewPicture   ? IToolBar::pictureOnly
                                                            : IToolBar::textOnly);
  for (unsigned long other : {deskcmd::kViewPictureText, deskcmd::kViewPicture, deskcmd::kViewText})
    if (bar.containsItem(other)) bar.checkItem(other, other == item);
  layOutToolBar();
}

// ---------------------------------------------------------------------------
// Help

void ProjectWindow::openHelp() {
  help_ = std::make_unique<IMerrowHelpWindow>(this);
  try {
    help_->addLibraries("ZOLPLM.IDM KAPEGUIB.IDM");
    help_->setTitle(programText(kTextHelpTitle));
  } catch (const IException&) {
    // The window goes on without them; its help requests show nothing.
    postDeferredMessage(kMessageNoHelp, kMessageNoHelp, kMessageStyleOk, IString("ZOLPLM.IDM"));
  }
}

void ProjectWindow::showHelpPanel(unsigned long panel) {
  if (!help_) return;
  try {
    help_->show(panel);
  } catch (const IException&) {
    // A panel the library lacks shows nothing.
  }
}

unsigned long ProjectWindow::shownHelpPanel() const { return help_ ? help_->shownPanel() : 0; }

// ---------------------------------------------------------------------------
// Column widths of the details view

namespace {
// The key under which a column's width is kept.
std::string widthKey(int column) { return std::string("DW_") + DetailsColumns::letterOf(column); }
}  // namespace

void ProjectWindow::restoreColumnWidths() {
  givenWidths_.assign(size_t(kColumnCount), 0);
  storedWidths_.assign(size_t(kColumnCount), false);
  MerrowProfile profile("Application settings");
  for (size_t c = 0; c < size_t(kColumnCount); ++c) {
    try {
      const long width = profile.integerWithKey(widthKey(int(c)).c_str(), kSection);
      if (width > 0 && width < 4000) {
        w_->details->setColumnWidth(int(c), int(width));
        storedWidths_[c] = true;
      }
    } catch (const IException&) {
      // The column keeps its width.
    }
    givenWidths_[c] = w_->details->columnWidth(int(c));
  }
}

void ProjectWindow::saveColumnWidths() {
  std::unique_ptr<MerrowProfile> profile;
  for (size_t c = 0; c < givenWidths_.size(); ++c) {
    const int width = w_->details->header()->sectionSize(int(c));
    // A column never in the view keeps what the profile has.
    if (width == givenWidths_[c] || width <= 0 || givenWidths_[c] <= 0) continue;
    try {
      if (!profile) profile = std::make_unique<MerrowProfile>("Application settings");
      profile->addOrReplaceElementWithKey(widthKey(int(c)).c_str(), (long long)width, kSection);
      givenWidths_[c] = width;
    } catch (const IException&) {
      return;
    }
  }
}

int ProjectWindow::columnWidth(int column) const { return w_->details->header()->sectionSize(column); }

void ProjectWindow::dragColumnWidth(int column, int width) { w_->details->header()->resizeSection(column, width); }

void ProjectWindow::hideShownColumns() {
  QHeaderView* header = w_->details->header();
  for (int logical = 1; logical < header->count(); ++logical) header->setSectionHidden(logical, true);
  columns_.setContext(false);
}
