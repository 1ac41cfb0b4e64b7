#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/builder/nonvisualicon.h"
#include "platform/classlib/gui/icontrols.h"


#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QFontMetrics>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QFont>
#include <QApplication>
#include <QGuiApplication>
#include <QStyle>
#include <QScreen>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionSlider>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "gui/controlkit/calendar/room.h"
#include "gui/controlkit/components/beancenter.h"
#include "gui/controlkit/subfile/subfile.h"
#include "gui/controlkit/chart/graph.h"
#include "gui/controlkit/calendar/datecanvas.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "gui/partmodel/designglobals.h"
#include "platform/classlib/gui/igraphics.h"
#include "gui/controlkit/chart/room.h"
#include "gui/partmodel/builder/designlistbox.h"
#include "gui/partmodel/builder/designnotebook.h"
#include "gui/partmodel/builder/drawnwindows.h"
#include "gui/controlkit/media/designcontainer.h"
#include "gui/controlkit/media/agraphicbutton.h"
#include "gui/controlkit/components/ocxpart.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/win/library.h"

using controlkit::ClassEnum;
using ormel::Environment;

namespace {

const char* kNotImplemented = "*** THIS FUNCTION HAS NOT YET BEEN IMPLEMENTED ***";

// The builder's failure group and its reasons.
constexpr unsigned long kBuilderGroup = 7000;

bool isControlTypeOnly(ClassEnum type) {
  return type == ClassEnum::TextSpinButton || type == ClassEnum::NumericSpinButton ||
         type == ClassEnum::NoPartType;
}

std::string& moduleCodeCell() {
  static std::string code = OmnuiControls::moduleCodeOf(program_invocation_name);
  return code;
}

// The class's display name as a list shows it: its first word as one item,
// the words after it as a second.
QStringList displayNameItems(Environment* ev, PWindow* part) {
  IString name;
  if (const M_PWindow* meta = part->metaclassObject()) meta->getControlRealName(ev, name, part->get_ulVP(ev));
  const QString text = QString::fromLocal8Bit(std::string(name).c_str()).trimmed();
  if (text.isEmpty()) return {};
  const int blank = text.indexOf(' ');
  if (blank < 0) return {text};
  const QString rest = text.mid(blank + 1).trimmed();
  return rest.isEmpty() ? QStringList{text.left(blank)} : QStringList{text.left(blank), rest};
}

// The design-time slider: the class library's slider with no tick marks
// of its own; every tick (with the scale's tick marks) or a tick that has a
// text gets a short mark, and the text under it.
class DesignSlider : public QSlider {
public:
  DesignSlider(unsigned long ticks, bool allTicks, Qt::Orientation orientation, QWidget* parent)
      : QSlider(orientation, parent), ticks_(ticks), allTicks_(allTicks) {
    setRange(0, ticks ? static_cast<int>(ticks) - 1 : 0);
    setTickPosition(QSlider::NoTicks);
  }
  // False for a tick the slider does not have.
  bool setTickText(unsigned long index, const QString& text) {
    if (index >= ticks_) return false;
    texts_[index] = text;
    update();
    return true;
  }
  const std::map<unsigned long, QString>& tickTexts() const { return texts_; }

protected:
  void paintEvent(QPaintEvent* event) override {
    QSlider::paintEvent(event);
    if ((texts_.empty() && !allTicks_) || ticks_ < 2) return;
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const int span = style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option, this);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const bool across = orientation() == Qt::Horizontal;
    const int offset = ((across ? width() : height()) - span) / 2;
    const auto place = [&](unsigned long index) {
      return offset + QStyle::sliderPositionFromValue(minimum(), maximum(), static_cast<int>(index), span, !across);
    };
    painter.setPen(palette().color(QPalette::WindowText));
    // The marks, kTickLength pixels long, just past the groove.
    for (unsigned long index = 0; index < ticks_; ++index) {
      if (!allTicks_ && !texts_.count(index)) continue;
      const int at = place(index);
      if (across)
        painter.drawLine(at, groove.bottom() + 2, at, groove.bottom() + 1 + kTickLength);
      else
        painter.drawLine(groove.right() + 2, at, groove.right() + 1 + kTickLength, at);
    }
    // The texts under their marks, or beside them on an upright slider.
    const QFontMetrics metrics = painter.fontMetrics();
    for (const auto& [index, text] : texts_) {
      const int at = place(index);
      const int w = metrics.horizontalAdvance(text);
      if (across)
        painter.drawText(std::clamp(at - w / 2, 0, std::max(0, width() - w)), height() - 2, text);
      else
        painter.drawText(groove.right() + 4 + kTickLength,
                         std::clamp(at + metrics.ascent() / 2, metrics.ascent(), std::max(metrics.ascent(), height())),
                         text);
    }
  }

private:
  static constexpr int kTickLength = 2;
  unsigned long ticks_;
  bool allTicks_;
  std::map<unsigned long, QString> texts_;
};

// The design-time status bar: a line at each pane's right edge and in each
// pane the designer's pane text, placed by the pane's alignment (0 left, 1
// centred, 2 right) and drawn raised (border kind 1), without its border
// (2) or sunken (others), from the properties "paneEdges", "paneBorders"
// and "paneAligns" the pane layout sets; without panes, its own text.
class DesignStatusBar : public QLabel {
public:
  using QLabel::QLabel;

protected:
  void paintEvent(QPaintEvent* event) override {
    const QList<QVariant> edges = property("paneEdges").toList();
    if (edges.isEmpty()) {
      QLabel::paintEvent(event);
      return;
    }
    QFrame::paintEvent(event);
    const QList<QVariant> borders = property("paneBorders").toList(), aligns = property("paneAligns").toList();
    const QString text = QString::fromLocal8Bit(OmnuiControls::applicationText(kPaneText).c_str());
    QPainter painter(this);
    int left = 0;
    for (int i = 0; i < edges.size(); ++i) {
      const int right = std::min(width(), static_cast<int>(edges[i].toLongLong()));
      const QRect pane(left, 0, std::max(0, right - left), height());
      const long border = i < borders.size() ? borders[i].toLongLong() : 0;
      const long align = i < aligns.size() ? aligns[i].toLongLong() : 0;
      if (border != 2) {
        painter.setPen(palette().color(border == 1 ? QPalette::Light : QPalette::Mid));
        painter.drawLine(pane.left() + 1, 1, pane.right() - 1, 1);
        painter.drawLine(pane.left() + 1, 1, pane.left() + 1, height() - 2);
        painter.setPen(palette().color(border == 1 ? QPalette::Mid : QPalette::Light));
        painter.drawLine(pane.left() + 1, height() - 2, pane.right() - 1, height() - 2);
        painter.drawLine(pane.right() - 1, 1, pane.right() - 1, height() - 2);
      }
      const Qt::Alignment placed = align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(pane.adjusted(4, 0, -4, 0), static_cast<int>(placed | Qt::AlignVCenter), text);
      // The line at the pane's right edge.
      painter.setPen(palette().color(QPalette::Mid));
      if (right > 0 && right < width()) painter.drawLine(right, 1, right, height() - 2);
      left = right;
    }
  }

private:
  static constexpr unsigned long kPaneText = 15008;
};

}  // namespace

std::string notImplementedText(ClassEnum type) {
  return std::string(kNotImplemented) + std::to_string(static_cast<unsigned>(type));
}

// The class library's failed check, at the place the builder's callers
// know it by.
void OmnuiControls::errorNotImplemented(ClassEnum type) {
  constexpr unsigned long kReportedLine = 542;
  IExceptionThrow(IAssertionFailure(notImplementedText(type).c_str()),
                  IExceptionLocation("omnuic", "OmnuiControls::errorNotImplemented(ClassEnum)", kReportedLine));
}

OmnuiControls::OmnuiControls() {
  // Half the scroll thumb less its edges: the strip of a check box's box.
  if (QApplication::instance()) thumbHalf_ = (QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4) / 2;
  if (QGuiApplication::instance())
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      screenWidth_ = screen->size().width();
      screenHeight_ = screen->size().height();
    }
}

bool OmnuiControls::isBuilderClosing() const { return closing || NylGlobal::b_IsBuilderClosing != 0; }
bool OmnuiControls::isSingleNotebook() const { return singleNotebook || NylGlobal::b_SingleNB != 0; }

OmnuiControls* OmnuiControls::instance() {
  static OmnuiControls* builder = new OmnuiControls;  // kept to the end of the process
  return builder;
}

std::string OmnuiControls::defaultColorAreas(ClassEnum type) {
  unsigned areas = 0;
  if (isControlTypeOnly(type))
    areas = 2;
  else if (const controlkit::PartType* row = controlkit::partType(type))
    areas = row->colorAreas;
  std::string text;
  for (unsigned i = 0; i < areas; ++i) text += i ? " FFFFFFFF" : "FFFFFFFF";
  return text;
}

long OmnuiControls::colorAreaIndex(ClassEnum type, unsigned long which) {
  if (type == ClassEnum::TextSpinButton || type == ClassEnum::NumericSpinButton) return which == 0 ? 0 : 1;
  const controlkit::PartType* row = controlkit::partType(type);
  if (!row || which > 1) return -1;
  return which == 0 ? row->backgroundArea : row->foregroundArea;
}

void OmnuiControls::defaultStyles(ClassEnum type, unsigned long& styles, unsigned long& extStyles) {
  styles = partstyle::kVisible;
  extStyles = 0;
  switch (type) {
    case ClassEnum::NoPartType:
      styles = 0;
      break;
    case ClassEnum::EntryField:
    case ClassEnum::SubfileEntryField:
      styles |= partstyle::kTabStop | partstyle::kEntryAutoScroll | partstyle::kBorder;
      break;
    case ClassEnum::PushButton:
    case ClassEnum::GraphicPushButton:
    case ClassEnum::CheckBox:
    case ClassEnum::ComboBox:
    case ClassEnum::ListBox:
    case ClassEnum::MultiLineEdit:
    case ClassEnum::SpinButton:
    case ClassEnum::TextSpinButton:
    case ClassEnum::NumericSpinButton:
    case ClassEnum::ContainerControl:
    case ClassEnum::VScrollBar:
    case ClassEnum::HScrollBar:
    case ClassEnum::RadioButton:
      styles |= partstyle::kTabStop;
      break;
    case ClassEnum::Notebook:
      styles |= partstyle::kTabStop | partstyle::kNotebookMajorTabs;
      break;
    case ClassEnum::Slider:
      styles |= partstyle::kTabStop | partstyle::kSliderHorizontal;
      break;
    case ClassEnum::StaticText:
      styles |= partstyle::kTextLeft | partstyle::kTextVCenter;
      break;
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas:
      // A frame with its title, buttons and system menu, sized by its
      // border; the dialog background as the designer's profile says.
      styles |= partstyle::kFrameMinimize | partstyle::kFrameSystemMenu | partstyle::kFrameMaximize |
                partstyle::kFrameTitleBar | partstyle::kFrameSizingBorder;
      if (instance()->dialogBackground) styles |= partstyle::kFrameDialogBackground;
      break;
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas:
      // A page with a major tab that shows its text, a status line, sized
      // with its notebook.
      styles |= INotebook::kPageMajorTab | INotebook::kPageStatusTextOn | INotebook::kPageAutoSize;
      break;
    default:
      break;
  }
}

namespace {

constexpr unsigned long kWeekStartText = 15051;
constexpr unsigned long kCalendarDefaultText = 15052;
constexpr unsigned long kWeekStartUnit = 0x100000;

// The texts a program set for itself; they come before its resource library.
std::map<unsigned long, std::string>& programTexts() {
  static std::map<unsigned long, std::string> texts;
  return texts;
}

// A string of the named resource library: 0 with the text, 3 when the
// library lacks it or it is empty (text left as it was), 4 when the
// library cannot be read.
unsigned long libraryString(const char* library, unsigned long number, std::string& text) {
  try {
    const IResourceLibrary resources(library);
    if (!resources.hasResource(plat::ResourceType::String, number)) return 3;
    std::string found = resources.loadString(number).str();
    if (found.empty()) return 3;
    text = std::move(found);
    return 0;
  } catch (const IException&) {
    return 4;
  }
}

}  // namespace

std::string OmnuiControls::applicationText(unsigned long number) {
  if (const auto set = programTexts().find(number); set != programTexts().end()) return set->second;
  std::string code = moduleCode();
  while (!code.empty() && code.back() == ' ') code.pop_back();
  std::string text;
  if (libraryString((code + "RC").c_str(), number, text) == 0) return text;
  // A program without the designer's library still titles its calendars.
  return number == kCalendarDefaultText ? "MMONTH YYEAR" : std::string();
}

// An empty text drops the program's own, so the library's answers again.
void OmnuiControls::setApplicationText(unsigned long number, const std::string& text) {
  if (text.empty())
    programTexts().erase(number);
  else
    programTexts()[number] = text;
}

unsigned long OmnuiControls::calendarWeekStartStyle() {
  const std::string text = applicationText(kWeekStartText);
  char* end = nullptr;
  const long n = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  return n >= 1 && n <= 6 ? static_cast<unsigned long>(n) * kWeekStartUnit : 0;
}

void OmnuiControls::loadDefaultText(IString& out) { out = IString(applicationText(kCalendarDefaultText)); }

// The named library is read for this call only; out keeps its text unless
// one is found.
unsigned long OmnuiControls::loadStringResource(IString& out, unsigned long number, const char* module) {
  if (!module || !*module) return 2;
  std::string text;
  const unsigned long code = libraryString(module, number, text);
  if (code == 0) out = IString(text);
  return code;
}

// ---------------------------------------------------------------------------
// The factory

namespace {

// The part's own list values, shown by its combination or list box.
QStringList listValues(Environment* ev, PWindow* part) {
  QStringList out;
  if (auto* values = dynamic_cast<PMultTextWindow*>(part))
    for (long i = 0; i < values->getMultTextEntryCount(ev, 0); ++i)
      out << QString::fromLocal8Bit(values->getMultTextEntry(ev, i, 0));
  return out;
}

}  // namespace

void OmnuiControls::initializeCanvas(Environment* ev, PWindow* part, QWidget* window) {
  auto* canvas = dynamic_cast<KAPESCanvas*>(part);
  if (!canvas || canvas->_get_b_Initialized(ev)) return;
  std::string face, size;
  bool bold = false, italic = false;
  if (profilePartFont && profilePartFont(face, size, bold, italic)) {
    // A size that is no number keeps the desktop's size.
    const unsigned long points = std::strtoul(size.c_str(), nullptr, 10);
    IFont font(IString(face.c_str()), points ? points : defaultFontSize());
    font.setBold(bold);
    font.setItalic(italic);
    canvas->set_pIWindow(ev, window);
    canvas->setFontInfoFromIFontAndUpdateIWindow(ev, font, false, 0);
  }
  canvas->_set_b_Initialized(ev, true);
}

QWidget* OmnuiControls::buildIWindow(Environment* ev, PWindow* part, QWidget* parent) {
  constexpr unsigned long kBuildFailed = 18;
  try {
    return buildTypedIWindow(ev, part, parent);
  } catch (const IException&) {
    setNylException(part, kBuilderGroup, kBuildFailed);
    return nullptr;
  }
}

namespace {

// With a Java machine on the path and the bean centre running (the
// designer starts it), the centre makes the bean of the part's id; the part
// keeps the archive of the bean's class and the bean takes the part's size.
// A bean the centre cannot make leaves the part as it is.
void startBean(Environment* ev, PWindow* part) {
  auto* bean = dynamic_cast<KAPESJavaBean*>(part);
  controlkit::BeanCenter* center = controlkit::BeanCenter::getBeanCenter();
  if (!bean || !NylGlobal::b_JVMInPath || !center->isInitialized()) return;
  const int id = static_cast<int>(part->_get_ul_ID(ev));
  try {
    center->createBean(id);
    bean->_set_s_JarName(ev, center->getJarname(id).c_str());
    center->setBeanSize(id, static_cast<int>(part->_get_l_Width(ev)), static_cast<int>(part->_get_l_Height(ev)));
  } catch (const controlkit::ABeanException&) {
  }
}

}  // namespace

QWidget* OmnuiControls::buildTypedIWindow(Environment* ev, PWindow* part, QWidget* parent) {
  const ClassEnum type = part->queryControlType(ev);
  const char* text = part->queryWindowText(ev);
  const QString label = QString::fromLocal8Bit(text ? text : "");
  QWidget* w = nullptr;
  switch (type) {
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas: {
      auto* frame = new QFrame(parent);
      frame->setFrameShape(QFrame::Box);
      frame->setWindowTitle(label);
      initFrameWindow(frame, part->_get_ul_Styles(ev), part->_get_ul_TolqaStyles(ev));
      if (part->_get_ul_Styles(ev) & partstyle::kFrameTitleBar) makeFrameTitle(ev, part, frame);
      // Its icon, as the frame is made.
      if (const char* file = part->getFileName(ev); file && *file) setFileName(ev, file, frame, type, part);
      w = frame;
      break;
    }
    case ClassEnum::Canvas:
      w = makeCanvasWindow(parent);
      // The background picture, tiled or not, as the canvas is made.
      if (const char* file = part->getFileName(ev); file && *file) setFileName(ev, file, w, type, part);
      initializeCanvas(ev, part, w);
      break;
    case ClassEnum::NotebookPageCanvas:
    case ClassEnum::NotebookPage: {
      // The page goes into the notebook, which is the page part's live window.
      PWindow* notebook = part->get_pPWParentNoExceptions(ev);
      const long index = notebook && notebook != unattached<PWindow>() ? notebook->getIndexOfPWindow(ev, part) : -1;
      // The placement is no user's page selection; the notebook acts on
      // selections again only once the page is in.
      clearNotebookPageSelect(parent);
      if (!addNotebookPage(ev, parent, part, index)) return nullptr;
      enableNotebookPageSelect(parent);
      return parent;
    }
    case ClassEnum::CheckBox:
      w = new QCheckBox(label, parent);
      break;
    case ClassEnum::RadioButton:
      w = new QRadioButton(label, parent);
      break;
    case ClassEnum::PushButton:
      w = makeColourButtonWindow(ev, part, parent);
      break;
    case ClassEnum::GraphicPushButton:
      // The button's picture, as the button is made.
      w = new QPushButton(label, parent);
      if (const char* file = part->getFileName(ev); file && *file) setFileName(ev, file, w, type, part);
      break;
    case ClassEnum::ComboBox: {
      // A stored style of no kind becomes the simple kind, kept by the part;
      // the drop-down kind shows as the simple one. The read-only kind takes
      // no typing.
      namespace st = partstyle;
      const unsigned long kinds = st::kComboSimple | st::kComboDropDown | st::kComboReadOnly;
      if (!(part->_get_ul_Styles(ev) & kinds)) {
        part->_set_ul_Styles(ev, part->_get_ul_Styles(ev) | st::kComboSimple);
        part->_set_ul_ExtStyles(ev, part->_get_ul_ExtStyles(ev));
      }
      auto* combo = new QComboBox(parent);
      const bool typed = (part->_get_ul_Styles(ev) & (st::kComboSimple | st::kComboDropDown)) != 0;
      combo->setEditable(!(part->_get_ul_Styles(ev) & st::kComboReadOnly) || typed);
      // The part's own values; the kinds that take typing show their
      // class's name in the list while the part has no values, and in the
      // field while it has no text of its own.
      const QStringList values = listValues(ev, part);
      QString named;
      if (typed) {
        IString name;
        if (const M_PWindow* meta = part->metaclassObject()) meta->getControlRealName(ev, name, part->get_ulVP(ev));
        named = QString::fromLocal8Bit(std::string(name).c_str());
      }
      combo->addItems(values.isEmpty() && !named.isEmpty() ? QStringList{named} : values);
      combo->setEditText(label.isEmpty() ? named : label);
      w = combo;
      break;
    }
    case ClassEnum::EntryField:
      w = makeEntryFieldWindow(ev, part, parent);
      break;
    case ClassEnum::SubfileEntryField:
      // A column of its subfile's grid, which shows it: its own window
      // takes no room.
      w = new QWidget(parent);
      w->setFixedSize(0, 0);
      break;
    case ClassEnum::GroupBox:
      w = new QGroupBox(label, parent);
      break;
    case ClassEnum::OutlineBox: {
      // A scrollable view port, without a title.
      auto* port = new QScrollArea(parent);
      port->setFrameShape(QFrame::Box);
      w = port;
      break;
    }
    case ClassEnum::ListBox: {
      // The part's own values, else its class's name as two items.
      auto* list = new DesignListBox(part->_get_ul_Styles(ev), parent);
      const QStringList values = listValues(ev, part);
      list->addItems(values.isEmpty() ? displayNameItems(ev, part) : values);
      w = list;
      break;
    }
    case ClassEnum::MultiLineEdit:
      w = new QPlainTextEdit(label, parent);
      break;
    case ClassEnum::Calendar: {
      auto* calendar = dynamic_cast<KAPESCalendar*>(part);
      w = makeCalendarWindow(calendar ? calendar->_get_ul_CalendarStyles(ev) : kCalendarDefaultStyles,
                             (part->_get_ul_TolqaStyles(ev) & kDemoDataFlag) != 0, parent);
      break;
    }
    case ClassEnum::Graph: {
      auto* graph = dynamic_cast<KAPESGraph*>(part);
      auto textOf = [](const char* t) { return IString(t ? t : ""); };
      w = makeGraphWindow(graph ? graph->_get_ul_GraphStyles(ev) : kGraphDefaultStyles, textOf(text),
                          textOf(graph ? graph->_get_s_XAxisLabel(ev) : nullptr),
                          textOf(graph ? graph->_get_s_YAxisLabel(ev) : nullptr),
                          (part->_get_ul_TolqaStyles(ev) & kDemoDataFlag) != 0, parent);
      break;
    }
    case ClassEnum::StaticText:
      w = makeStaticTextWindow(ev, part, parent);
      break;
    case ClassEnum::Image:
      w = makeImageWindow(ev, part, parent);
      break;
    case ClassEnum::MediaPanel:
      w = makeMediaPanelWindow(ev, part, parent);
      break;
    case ClassEnum::OCX: {
      if ((w = makeOcxWindow(ev, part, parent))) break;
      auto* l = new QLabel(label.isEmpty() ? QString::fromLatin1(controlkit::partType(type)->name.data(),
                                                                 int(controlkit::partType(type)->name.size()))
                                           : label,
                           parent);
      if (type != ClassEnum::StaticText) l->setFrameShape(QFrame::Panel);
      w = l;
      break;
    }
    case ClassEnum::Slider: {
      // Upright when the stored style says so.
      auto* slider = dynamic_cast<KAPESSlider*>(part);
      const unsigned long styles = part->_get_ul_Styles(ev) | part->_get_ul_ExtStyles(ev);
      const bool upright = (styles & partstyle::kSliderVertical) != 0;
      const bool allTicks = (styles & (partstyle::kSliderTickMarks | partstyle::kSliderIncrementNumbers)) != 0;
      w = new DesignSlider(slider ? slider->_get_ul_NumOfIncrements(ev) : 0, allTicks,
                           upright ? Qt::Vertical : Qt::Horizontal, parent);
      break;
    }
    case ClassEnum::SpinButton:
    case ClassEnum::TextSpinButton:
    case ClassEnum::NumericSpinButton: {
      // A numeric spin button shows a sample number, a text one its class's
      // name.
      auto* spin = new QSpinBox(parent);
      if (type == ClassEnum::NumericSpinButton) {
        constexpr int kSampleNumber = 123456789;
        spin->setRange(0, kSampleNumber);
        spin->setValue(kSampleNumber);
      } else if (const M_PWindow* meta = part->metaclassObject()) {
        IString name;
        meta->getControlRealName(ev, name, 0);
        spin->setSpecialValueText(QString::fromLocal8Bit(std::string(name).c_str()));
      }
      w = spin;
      break;
    }
    case ClassEnum::ProgressBar: {
      // The bar is shown full.
      auto* bar = new QProgressBar(parent);
      bar->setValue(100);
      w = bar;
      break;
    }
    case ClassEnum::VScrollBar:
    case ClassEnum::HScrollBar: {
      // A design-time scroll bar does not scroll: no range, so both arrows
      // are off.
      auto* bar = new QScrollBar(type == ClassEnum::VScrollBar ? Qt::Vertical : Qt::Horizontal, parent);
      bar->setRange(0, 0);
      w = bar;
      break;
    }
    case ClassEnum::Notebook:
      w = new DesignNotebook(part, ev, parent);
      break;
    case ClassEnum::ContainerControl:
      w = makeContainerWindow(ev, part, parent);
      break;
    case ClassEnum::Subfile:
      w = makeSubfileWindow(ev, part, parent);
      break;
    case ClassEnum::MessageSubfile: {
      // A list box showing its class's name as two items.
      auto* list = new DesignListBox(0, parent);
      list->addItems(displayNameItems(ev, part));
      w = list;
      break;
    }
    case ClassEnum::MenuBar:
      w = new QMenuBar(parent);
      break;
    case ClassEnum::StatusBar: {
      auto* l = new DesignStatusBar(label, parent);
      l->setFrameShape(QFrame::StyledPanel);
      w = l;
      break;
    }
    case ClassEnum::Audio:
    case ClassEnum::DDEClient:
    case ClassEnum::Timer:
    case ClassEnum::VComponentReference:
    case ClassEnum::ODBCInterface:
    case ClassEnum::AnimationControl:
    case ClassEnum::JavaBean: {
      // Non-visual parts show as a small labelled box at design time, with
      // their class's icon when its library has one.
      auto* l = new QLabel(QString::fromLatin1(controlkit::partType(type)->name.data(),
                                               int(controlkit::partType(type)->name.size())),
                           parent);
      if (const NonVisualIcon icon = nonVisualIcon(ev, part); !icon.picture.isNull()) {
        l->setPixmap(icon.picture);
        l->setToolTip(icon.name);
      }
      l->setFrameShape(QFrame::Box);
      l->setAlignment(Qt::AlignCenter);
      if (type == ClassEnum::JavaBean) startBean(ev, part);
      w = l;
      break;
    }
    case ClassEnum::MenuItem:
    case ClassEnum::Submenu:
    case ClassEnum::PopUpMenu:
      return buildMenuWindow(ev, part, parent, label);
    default:
      errorNotImplemented(type);
  }
  // Part rectangles count y up from the parent's bottom; windows count y down.
  const int width = static_cast<int>(part->_get_l_Width(ev));
  const int height = static_cast<int>(part->_get_l_Height(ev));
  const int left = static_cast<int>(part->_get_l_Left(ev));
  const int bottom = static_cast<int>(part->_get_l_Bottom(ev));
  const int parentHeight = parent ? parent->height() : height + bottom;
  w->setGeometry(left, parentHeight - bottom - height, width, height);
  w->setEnabled((part->_get_ul_TolqaStyles(ev) & kFlagEnabled) != 0);
  if (parent) w->setVisible((part->_get_ul_TolqaStyles(ev) & kFlagVisible) != 0);
  // The frame's menu bar stands at the frame's top, whatever the part's place.
  if (type == ClassEnum::MenuBar) setFrameMenuBar(parent, w);
  if (part->queryControlType(ev) == ClassEnum::StatusBar) {
    long widths[5], first[5], second[5];
    setStatusBarPanes(ev, part, w, parent ? parent->width() : width, widths, first, second);
  }
  return w;
}

namespace {

constexpr unsigned long kDeleteFailed = 45;

// The types whose live windows the builder deletes only for a non-visual
// class: every other part of them has no window the builder made.
bool deletedOnlyWhenNonVisual(ClassEnum type) {
  switch (type) {
    case ClassEnum::Audio:
    case ClassEnum::DDEClient:
    case ClassEnum::SpinButton:
    case ClassEnum::Timer:
    case ClassEnum::VComponentReference:
    case ClassEnum::ODBCInterface:
    case ClassEnum::AnimationControl:
      return true;
    case ClassEnum::TextSpinButton:
    case ClassEnum::NumericSpinButton:
      return false;
    default:
      return !controlkit::partType(type) || static_cast<unsigned>(type) > unsigned(ClassEnum::HScrollBar);
  }
}

}  // namespace

void OmnuiControls::deleteIWindow(Environment* ev, PWindow* part) {
  try {
    deleteIWindow_I(ev, part);
  } catch (const IException&) {
    // The steps done stay done; the failure is the part's.
    setNylException(part, kBuilderGroup, kDeleteFailed);
  }
}

void OmnuiControls::deleteIWindow_I(Environment* ev, PWindow* part) {
  QWidget* window = part->get_pIWindow(ev);
  const ClassEnum type = part->queryControlType(ev);
  if (type == ClassEnum::MenuItem) {
    // The live item is the menu's; while the designer closes the menu goes too.
    if (QAction* item = liveMenuItem(ev, part); item && !isBuilderClosing()) delete item;
    return;
  }
  if (auto* popup = dynamic_cast<KAPESPopUpMenu*>(part)) {
    // Its menu, and the items and submenus in it, go with its window.
    forgetLiveWindowsBelow(ev, part);
    deletePopUpFrame(ev, popup);
    return;
  }
  if (!window) return;
  if (type == ClassEnum::Submenu && !isBuilderClosing())
    if (QAction* item = liveMenuItem(ev, part->get_pPWParentNoExceptions(ev))) item->setMenu(nullptr);
  if (type == ClassEnum::SubfileEntryField && !isBuilderClosing()) {
    // A column leaves its subfile's grid at its place among the columns.
    const SubfileColumnPlace place = subfileColumnPlace(ev, part);
    if (part->checkException(ev)) return;
    if (place.subfile) place.subfile->deleteColumn(place.number);
  }
  if (deletedOnlyWhenNonVisual(part->queryControlType(ev))) {
    const M_PWindow* meta = part->metaclassObject();
    if (!meta || !meta->isNonVisiualType(ev)) {
      // Not the builder's window: it stays with its parent window.
      setNylException(part, kBuilderGroup, kDeleteFailed);
      return;
    }
  }
  if (auto* page = dynamic_cast<KAPESNotebookPagePart*>(part)) {
    // The live window is the notebook's: only the page goes, without its
    // removal reaching the part model as a page selection.
    if (isBuilderClosing()) return;
    const auto found = pages_.find(page->get_ulPageId(ev));
    if (found != pages_.end()) {
      forgetLiveWindowsBelow(ev, part);
      clearNotebookPageSelect(window);
      delete found->second;
      pages_.erase(found);
      enableNotebookPageSelect(window);
    }
    page->set_ulPageId(ev, 0);
    return;
  }
  if (type == ClassEnum::Notebook) clearNotebookPageSelect(window);
  if (auto* frame = dynamic_cast<KAPESFramePart*>(part)) {
    delete frame->getITitle(ev);
    if (!isBuilderClosing()) frame->setITitle(ev, nullptr);
  }
  // A frame extension or the menu bar leaves its frame's layout, which gives
  // the room to the client.
  if ((type == ClassEnum::MessageSubfile || type == ClassEnum::StatusBar || type == ClassEnum::MenuBar) &&
      !isBuilderClosing())
    removeFrameExtension(part->get_pIWParent(ev), window);
  forgetLiveWindowsBelow(ev, part);
  delete window;
}

void OmnuiControls::deletePopUpFrame(Environment* ev, KAPESPopUpMenu* popup) {
  delete popup->get_pIFrameWindow(ev);
  popup->set_pIFrameWindow(ev, nullptr);
  popup->set_pIMenuBar(ev, nullptr);
  popup->set_ulIMenuItemID(ev, 0);
}

void OmnuiControls::forgetLiveWindowsBelow(Environment* ev, PWindow* part) {
  // Children's live windows go with their parent's; a pop-up menu's window
  // stands apart and goes with it.
  for (PWindow* p = part->getNextDeepPWindow(ev, false, 0); p; p = part->getNextDeepPWindow(ev, true, 0)) {
    if (auto* popup = dynamic_cast<KAPESPopUpMenu*>(p)) deletePopUpFrame(ev, popup);
    p->set_pIWindow(ev, nullptr);
  }
}

QWidget* OmnuiControls::shownWindowOf(Environment* ev, PWindow* part) {
  if (auto* popup = dynamic_cast<KAPESPopUpMenu*>(part)) return popup->get_pIFrameWindow(ev);
  return part->get_pIWindow(ev);
}

void OmnuiControls::deleteChild(QWidget* window) {
  if (!window) return;
  window->update();
  for (QWidget* child : window->findChildren<QWidget*>()) child->update();
}

// ---------------------------------------------------------------------------
// Visibility and geometry

namespace {

bool hasNoWindowOfItsOwn(ClassEnum type) {
  switch (type) {
    case ClassEnum::MenuItem:
    case ClassEnum::SubfileEntryField:
    case ClassEnum::Submenu:
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas:
      return true;
    default:
      return false;
  }
}

int parentHeightOf(const QWidget* w) { return w->parentWidget() ? w->parentWidget()->height() : w->height(); }

}  // namespace

namespace {

// The types without a design-time form answer no question about one.
void requireDesignForm(ClassEnum type) {
  const auto n = static_cast<unsigned>(type);
  const bool none = n == 11 || n == 19 || n == 24 || n == 26 || n == 27 || n == 33 ||
                    (n > 47 && !isControlTypeOnly(type));
  if (none) OmnuiControls::errorNotImplemented(type);
}

// A rectangle of a widget's own coordinates (y down) as x, y up from its
// bottom edge, width and height.
struct UpRect {
  long x = 0, y = 0, width = 0, height = 0;
};
UpRect upRectIn(const QWidget* within, const QRect& r) {
  return {r.x(), within->height() - r.y() - r.height(), r.width(), r.height()};
}

// The rectangle of a menu item in its live menu, when it shows there.
bool menuItemRect(Environment* ev, PWindow* item, UpRect& out) {
  QAction* action = OmnuiControls::liveMenuItem(ev, item);
  if (!action) return false;
  PWindow* menuPart = item->get_pPWParentNoExceptions(ev);
  QWidget* menu = menuPart->get_pIWindow(ev);
  QRect r;
  if (auto* bar = qobject_cast<QMenuBar*>(menu))
    r = bar->actionGeometry(action);
  else if (auto* list = qobject_cast<QMenu*>(menu))
    r = list->actionGeometry(action);
  else
    return false;
  out = upRectIn(menu, r);
  return true;
}

// The page area of a live notebook: the pages' stack of the tab control.
UpRect notebookPageArea(QWidget* notebook) {
  auto* tabs = qobject_cast<QTabWidget*>(notebook);
  const QWidget* stack = tabs ? tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!stack) return {0, 0, notebook->width(), notebook->height()};
  return upRectIn(notebook, stack->geometry());
}

bool containsUp(const UpRect& r, long x, long y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

void OmnuiControls::showIWindow(Environment* ev, PWindow* part, bool noActivate) {
  const ClassEnum type = part->queryControlType(ev);
  requireDesignForm(type);
  if (part == deletingPart || part == partBeingRebuilt || !part->get_pIWindow(ev)) return;
  switch (type) {
    case ClassEnum::MenuItem:
    case ClassEnum::SubfileEntryField:
    case ClassEnum::Submenu:
      return;
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas:
      // A page added since the notebook last laid out its pages has the
      // notebook lay them out again.
      if (auto* notebook = dynamic_cast<KAPESNotebookPart*>(part->get_pPWParentNoExceptions(ev));
          notebook && notebook->_get_b_NBPAddedButNotShowYet(ev)) {
        shakeIWindow(part->get_pIWindow(ev));
        notebook->_set_b_NBPAddedButNotShowYet(ev, false);
      }
      return;
    case ClassEnum::Notebook: {
      QWidget* window = part->get_pIWindow(ev);
      placeIWindow(ev, part);  // back from off-screen
      window->show();
      if (part->_get_ul_TolqaStyles(ev) & 0x80) {
        shakeIWindow(window->parentWidget());
        frameNudgePending_ = true;
      }
      return;
    }
    default:
      break;
  }
  QWidget* window = shownWindowOf(ev, part);
  if (!window) return;
  if (noActivate) window->setAttribute(Qt::WA_ShowWithoutActivating);
  window->show();
  if (noActivate) window->setAttribute(Qt::WA_ShowWithoutActivating, false);
  if ((type == ClassEnum::FrameWindow || type == ClassEnum::FrameWindowCanvas) && frameNudgePending_) {
    frameNudgePending_ = false;
    shakeIWindow(window);
  }
}

void OmnuiControls::hideIWindow(Environment* ev, PWindow* part, bool offScreen) {
  const ClassEnum type = part->queryControlType(ev);
  requireDesignForm(type);
  QWidget* window = shownWindowOf(ev, part);
  if (!window || type == ClassEnum::MenuBar || hasNoWindowOfItsOwn(type)) return;
  if (type == ClassEnum::Notebook && offScreen) {
    // Just beyond the screen's corner, and still visible.
    window->move(static_cast<int>(screenWidth_ + 2), static_cast<int>(screenHeight_ + 2));
    return;
  }
  if (window->isVisible()) window->hide();
}

void OmnuiControls::getIWindowSize(Environment* ev, PWindow* part, long& width, long& height) {
  long x = 0, y = 0;
  getIWindowGeometry(ev, part, x, y, width, height);
}

void OmnuiControls::getIWindowPosition(Environment* ev, PWindow* part, long& x, long& y) {
  long width = 0, height = 0;
  getIWindowGeometry(ev, part, x, y, width, height);
}

void OmnuiControls::getIWindowGeometry(Environment* ev, PWindow* part, long& x, long& y, long& width, long& height) {
  const ClassEnum type = part->queryControlType(ev);
  requireDesignForm(type);
  // Without a live window the stored rectangle stands.
  x = part->_get_l_Left(ev);
  y = part->_get_l_Bottom(ev);
  width = part->_get_l_Width(ev);
  height = part->_get_l_Height(ev);
  UpRect r;
  switch (type) {
    case ClassEnum::SubfileEntryField:
      x = y = width = height = 0;
      return;
    case ClassEnum::MenuItem:
      if (!menuItemRect(ev, part, r)) return;
      break;
    case ClassEnum::Submenu:
      return;
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas:
      if (!part->get_pIWindow(ev)) return;
      r = notebookPageArea(part->get_pIWindow(ev));
      break;
    default: {
      QWidget* window = shownWindowOf(ev, part);
      if (!window) return;
      // A window of its own (a pop-up menu's) counts up from the screen's bottom.
      const long outer = window->parentWidget() ? parentHeightOf(window) : screenHeight_;
      r = {window->x(), outer - window->y() - window->height(), window->width(), window->height()};
      break;
    }
  }
  x = r.x;
  y = r.y;
  width = r.width;
  height = r.height;
}

PWindow* OmnuiControls::childAtPosition(Environment* ev, PWindow* part, long x, long y) {
  const ClassEnum type = part->queryControlType(ev);
  requireDesignForm(type);
  switch (type) {
    case ClassEnum::MenuBar:
    case ClassEnum::Submenu:
    case ClassEnum::PopUpMenu:
      for (PWindow* child = part->getNextShallowPWindow(ev, false, 0); child;
           child = part->getNextShallowPWindow(ev, true, 0)) {
        UpRect r;
        if (menuItemRect(ev, child, r) && containsUp(r, x, y)) return child;
      }
      return nullptr;
    case ClassEnum::Notebook: {
      auto* notebook = dynamic_cast<KAPESNotebookPart*>(part);
      auto* tabs = qobject_cast<QTabWidget*>(part->get_pIWindow(ev));
      if (!notebook || !tabs || tabs->count() == 0 || !containsUp(notebookPageArea(tabs), x, y)) return nullptr;
      return notebook->getNotebookPagePWindowWithPageHandle(ev, pageHandleOf(tabs->currentWidget()), false);
    }
    default:
      return nullptr;
  }
}

void OmnuiControls::queryTextRectangle(Environment* ev, PWindow* part, long& x1, long& y1, long& x2, long& y2) {
  const ClassEnum type = part->queryControlType(ev);
  requireDesignForm(type);
  QWidget* window = part->get_pIWindow(ev);
  long w = 0, h = 0;
  getIWindowSize(ev, part, w, h);
  const QFontMetrics metrics(window ? window->font() : QFont());
  const long band = metrics.height() + 9;
  auto put = [&](long a, long b, long c, long d) {
    x1 = a;
    y1 = b;
    x2 = c;
    y2 = d;
  };
  switch (type) {
    case ClassEnum::CheckBox:
    case ClassEnum::RadioButton:
      return put(thumbHalf_, 0, w, h);
    case ClassEnum::ContainerControl:
    case ClassEnum::Graph:
    case ClassEnum::Calendar:
    case ClassEnum::NoPartType:
      return put(0, h - band, w, h);
    case ClassEnum::EntryField:
    case ClassEnum::PushButton:
    case ClassEnum::StaticText:
      return put(0, 0, w, h);
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas:
      if (auto* frame = dynamic_cast<KAPESFramePart*>(part))
        if (QWidget* title = frame->getITitle(ev); title && window) {
          const UpRect r = upRectIn(window, QRect(title->mapTo(window, QPoint(0, 0)), title->size()));
          put(r.x, r.y, r.x + r.width, r.y + r.height);
        }
      return;
    case ClassEnum::GroupBox: {
      const long caption = metrics.size(0, QStringLiteral("0")).height();
      const long margin = metrics.averageCharWidth();
      return put(margin, h - caption, w - margin, h);
    }
    case ClassEnum::MenuItem: {
      UpRect r;
      if (menuItemRect(ev, part, r)) put(r.x, r.y, r.x + r.width, r.y + r.height);
      return;
    }
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas: {
      // A band along the bottom edge of the notebook control.
      const long notebookWidth = window ? window->width() : w;
      return put(0, 0, notebookWidth, band);
    }
    default:
      OmnuiControls::errorNotImplemented(type);
  }
}

void OmnuiControls::placeIWindow(Environment* ev, PWindow* part) {
  placeIWindowAt(ev, part, part->_get_l_Left(ev), part->_get_l_Bottom(ev), part->_get_l_Width(ev),
                 part->_get_l_Height(ev));
}

void OmnuiControls::placeIWindowAt(Environment* ev, PWindow* part, long left, long bottom, long width, long height) {
  if (auto* popup = dynamic_cast<KAPESPopUpMenu*>(part)) {
    // A pop-up menu moves its window and keeps its size.
    if (QWidget* frame = popup->get_pIFrameWindow(ev))
      frame->move(static_cast<int>(left), static_cast<int>(screenHeight_ - bottom - frame->height()));
    return;
  }
  QWidget* window = part->get_pIWindow(ev);
  const ClassEnum type = part->queryControlType(ev);
  if (!window || hasNoWindowOfItsOwn(type)) return;
  const bool scrollBar = type == ClassEnum::VScrollBar || type == ClassEnum::HScrollBar;
  const bool shown = window->isVisible();
  if (scrollBar && shown) window->hide();  // a scroll bar lays out its arrows only as it is shown
  window->setGeometry(static_cast<int>(left),
                      window->parentWidget() ? parentHeightOf(window) - static_cast<int>(bottom + height) : window->y(),
                      static_cast<int>(width), static_cast<int>(height));
  if (scrollBar && shown) window->show();
  // A frame extension stands where its frame lays it out, at the height given.
  if (part->_get_ul_TolqaStyles(ev) & kFlagFrameExtension) rearrangeFrame(window->parentWidget());
  afterGeometryChange(ev, part, window);
}

void OmnuiControls::afterGeometryChange(Environment* ev, PWindow* part, QWidget* window) {
  switch (part->queryControlType(ev)) {
    case ClassEnum::ContainerControl:
    case ClassEnum::Notebook:
      if (!window->isVisible() || part == partBeingRebuilt) break;
      window->update();
      // A notebook shows its page anew too.
      if (auto* tabs = qobject_cast<QTabWidget*>(window); tabs && tabs->count() > 0) {
        QWidget* page = tabs->currentWidget() ? tabs->currentWidget() : tabs->widget(0);
        page->update();
        for (QWidget* child : page->findChildren<QWidget*>()) child->update();
      }
      break;
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas:
      if (IWindowMonitor* monitor = part->get_pIWindowMonitor(ev)) monitor->refresh();
      break;
    default:
      break;
  }
}

void OmnuiControls::sizeIWindow(Environment* ev, PWindow* part) {
  long height = part->_get_l_Height(ev);
  // A combination box is never lower than its least height, a list box of
  // whole items than one item.
  QWidget* window = part->get_pIWindow(ev);
  if (window && part->queryControlType(ev) == ClassEnum::ComboBox)
    height = std::max<long>(height, window->minimumSizeHint().height());
  if (auto* list = dynamic_cast<DesignListBox*>(window); list && list->wholeItems())
    height = std::max<long>(height, list->itemHeight());
  placeIWindowAt(ev, part, part->_get_l_Left(ev), part->_get_l_Bottom(ev), part->_get_l_Width(ev), height);
}

void OmnuiControls::setSizeAndPosition(Environment* ev, PWindow* part, long width, long height, long left,
                                       long bottom) {
  QWidget* window = part->get_pIWindow(ev);
  const ClassEnum type = part->queryControlType(ev);
  long raised = height;
  if (window && type == ClassEnum::ComboBox) {
    const QSize least = window->minimumSizeHint();
    if (width > least.width() || height > least.height()) raised = std::max<long>(height, least.height());
  } else if (auto* list = dynamic_cast<DesignListBox*>(window); list && list->wholeItems()) {
    raised = DesignListBox::wholeItemsHeight(height, list->itemHeight(), list->extraHeight());
  }
  if (raised != height) {
    // The corner the user did not move stays where it is.
    long x = 0, y = 0, w = 0, h = 0;
    getIWindowGeometry(ev, part, x, y, w, h);
    anchorRaisedRectangle(x, y, w, h, left, bottom, width, height, width, raised);
    height = raised;
  }
  part->_set_l_Width(ev, width);
  part->_set_l_Height(ev, height);
  part->_set_l_Left(ev, left);
  part->_set_l_Bottom(ev, bottom);
  // A notebook is left where it is while a part is being built anew.
  if (!(type == ClassEnum::Notebook && partBeingRebuilt)) placeIWindow(ev, part);
}

void OmnuiControls::anchorRaisedRectangle(long currentLeft, long currentBottom, long currentWidth, long currentHeight,
                                          long& left, long& bottom, long requestedWidth, long requestedHeight,
                                          long newWidth, long newHeight) {
  const long currentRight = currentLeft + currentWidth, currentTop = currentBottom + currentHeight;
  const long right = left + requestedWidth, top = bottom + requestedHeight;
  const bool wider = newWidth > requestedWidth, higher = newHeight > requestedHeight;
  if (currentLeft == left && currentBottom == bottom) return;
  if (currentLeft == left && currentTop == top) {
    if (higher) bottom = currentTop - newHeight;
  } else if (currentRight == right && currentTop == top) {
    if (wider) left = currentRight - newWidth;
    if (higher) bottom = currentTop - newHeight;
  } else if (currentRight == right && currentBottom == bottom && wider) {
    left = currentRight - newWidth;
  }
}

void OmnuiControls::releaseSubfileColumn(Environment* ev, PWindow* column) {
  PWindow* parent = column->get_pPWParentNoExceptions(ev);
  if (!parent) return;
  if (controlkit::ASubfile* subfile = heldSubfile(parent->get_pIWindow(ev))) {
    subfile->scrollColumn(1);
    subfile->resetScrolledColumn();
  }
}

void OmnuiControls::showSubfileColumn(Environment* ev, PWindow* subfile, unsigned long number) {
  if (controlkit::ASubfile* live = heldSubfile(subfile->get_pIWindow(ev))) live->scrollColumn(number);
}

bool OmnuiControls::copyPositionPM2SOM(Environment* ev, PWindow* part) {
  if (!part->isIWindowInstantiated(ev)) return false;
  long x = 0, y = 0;
  getIWindowPosition(ev, part, x, y);
  if (x == part->_get_l_Left(ev) && y == part->_get_l_Bottom(ev)) return false;
  part->_set_l_Left(ev, x);
  part->_set_l_Bottom(ev, y);
  part->refreshSettingsNotebook(ev, "size");
  return true;
}

bool OmnuiControls::copySizePM2SOM(Environment* ev, PWindow* part) {
  if (!part->isIWindowInstantiated(ev)) return false;
  long w = 0, h = 0;
  getIWindowSize(ev, part, w, h);
  if (part->queryControlType(ev) == ClassEnum::JavaBean)
    // The bean takes the size its window was given.
    if (controlkit::BeanCenter* center = controlkit::BeanCenter::getBeanCenter(); center->isInitialized()) try {
        center->setBeanSize(static_cast<int>(part->_get_ul_ID(ev)), static_cast<int>(w), static_cast<int>(h));
      } catch (const controlkit::ABeanException&) {
      }
  if (w == part->_get_l_Width(ev) && h == part->_get_l_Height(ev)) return false;
  part->_set_l_Width(ev, w);
  part->_set_l_Height(ev, h);
  part->refreshSettingsNotebook(ev, "size");
  return true;
}

unsigned long OmnuiControls::setStatusBarPanes(Environment* ev, PWindow* part, QWidget* window, long width,
                                               long widths[5], long firstDigits[5], long secondDigits[5]) {
  auto* bar = dynamic_cast<KAPESStatusBar*>(part);
  unsigned long panes = 0;
  for (unsigned i = 0; i < 5; ++i) widths[i] = firstDigits[i] = secondDigits[i] = 0;
  for (unsigned i = 0; bar && i < 5; ++i) {
    const unsigned short code = bar->pane(i);
    if (code < 100) break;
    widths[i] = width * code / 10000 + (i > 0 ? widths[i - 1] : 0);
    firstDigits[i] = (code % 100) / 10;
    secondDigits[i] = code % 10;
    ++panes;
  }
  // The live status bar draws each pane with its border kind and alignment.
  if (window) {
    QList<QVariant> edges, borders, aligns;
    for (unsigned long i = 0; i < panes; ++i) {
      edges.push_back(QVariant::fromValue(widths[i]));
      borders.push_back(QVariant::fromValue(firstDigits[i]));
      aligns.push_back(QVariant::fromValue(secondDigits[i]));
    }
    window->setProperty("paneEdges", edges);
    window->setProperty("paneBorders", borders);
    window->setProperty("paneAligns", aligns);
    window->update();
  }
  (void)ev;
  return panes;
}

long OmnuiControls::parentFrameResized(Environment* ev, PWindow* part) {
  QWidget* window = part->get_pIWindow(ev);
  if (part->queryControlType(ev) != ClassEnum::StatusBar || !window) return 0;
  PWindow* parent = part->get_pPWParentNoExceptions(ev);
  QWidget* frame = parent && parent != unattached<PWindow>() ? parent->get_pIWindow(ev) : nullptr;
  long widths[5], first[5], second[5];
  setStatusBarPanes(ev, part, window, frame ? frame->width() : window->width(), widths, first, second);
  return 0;
}

bool OmnuiControls::positionWRTSiblings(Environment* ev, unsigned long where, PWindow* part) {
  const ClassEnum type = part->queryControlType(ev);
  switch (type) {
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas:
      if (where == 0) turnToNotebookPage(ev, part);
      return true;
    case ClassEnum::PopUpMenu:
      if (auto* menu = dynamic_cast<KAPESPopUpMenu*>(part); menu && where == 0)
        if (QWidget* frame = menu->get_pIFrameWindow(ev)) frame->raise();
      return true;
    case ClassEnum::NoPartType:
      return true;
    case ClassEnum::MenuItem:
    case ClassEnum::SubfileEntryField:
    case ClassEnum::Submenu:
    case ClassEnum::TextSpinButton:
    case ClassEnum::NumericSpinButton:
      break;
    default:
      if (!controlkit::partType(type) || type == ClassEnum::SpinButton) return false;
      break;
  }
  if (hasNoWindowOfItsOwn(type)) return true;
  // Restacked without moving, sizing or activating it.
  if (QWidget* window = part->get_pIWindow(ev)) {
    if (where == 0) window->raise();
    if (where == 1 || where == 2) window->lower();
  }
  return true;
}

void OmnuiControls::shakeIWindow(QWidget* window) {
  if (!window) return;
  const QRect own = window->geometry();
  QRect inner = own.adjusted(1, 1, -1, -1);
  if (inner.width() < 0 || inner.height() < 0) inner = QRect(0, 0, 0, 0);
  window->setGeometry(inner);
  window->setGeometry(inner.adjusted(-1, -1, 1, 1));
}

void OmnuiControls::setControlStyles(Environment* ev, unsigned long newStyles, unsigned long newExt,
                                     unsigned long oldStyles, unsigned long oldExt, PWindow* part) {
  constexpr unsigned kRecreate = 1, kShake = 2, kMonitorRefresh = 4, kRestack = 8;
  QWidget* window = part->get_pIWindow(ev);
  const ClassEnum type = part->queryControlType(ev);
  // A hidden control (or none) is rebuilt when it is next made.
  const bool shown = window && !window->isHidden();
  const bool changed = newStyles != oldStyles || newExt != oldExt;
  unsigned actions = 0;
  const auto n = static_cast<unsigned>(type);
  // Types whose styles never reach a live control here, and unknown ones.
  const bool unserved = n == 11 || n == 16 || n == 19 || n == 24 || n == 26 || n == 27 || n == 29 || n == 30 ||
                        n == 33 || n == 38 || (n > 47 && !isControlTypeOnly(type));
  if (unserved) errorNotImplemented(type);
  switch (type) {
    case ClassEnum::ContainerControl:
      break;
    case ClassEnum::Notebook:
      if (shown && changed && ((newStyles & partstyle::kNotebookMajorTabs) != (oldStyles & partstyle::kNotebookMajorTabs)))
        actions = kRecreate | kShake | kMonitorRefresh | kRestack;
      break;
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas:
      actions = kRecreate;
      break;
    default:
      if (shown && changed) actions = kRecreate;
      break;
  }
  if (actions & kRecreate) {
    part->destroyThenRecreateIWindow(ev, false);
    if (type == ClassEnum::Slider) shakeIWindow(part->get_pIWindow(ev));
  }
  if (actions & kShake) shakeIWindow(part->get_pIWindow(ev));
  if (actions & kRestack) part->positionWRTSiblings(ev, 0);
  if ((actions & kMonitorRefresh) && part->get_pIWindowMonitor(ev)) part->get_pIWindowMonitor(ev)->refresh();
}

bool OmnuiControls::getSetTabGroup(Environment* ev, PWindow* part, bool set, bool tabStop, bool on) {
  const unsigned long style = tabStop ? partstyle::kTabStop : partstyle::kGroup;
  unsigned long styles = part->_get_ul_Styles(ev);
  if (!set) return (styles & style) != 0;
  styles = on ? styles | style : styles & ~style;
  part->_set_ul_Styles(ev, styles);
  part->_set_ul_ExtStyles(ev, part->_get_ul_ExtStyles(ev));
  // An open styles page shows the new words.
  part->refreshSettingsNotebook(ev, "styles");
  return true;
}

unsigned long OmnuiControls::activeStyles(unsigned long styles, ClassEnum type, unsigned long) {
  namespace st = partstyle;
  auto holds = [styles](unsigned long style) { return (styles & style) != 0 ? 1ul : 0ul; };
  switch (type) {
    case ClassEnum::ComboBox:
      return holds(st::kComboSimple) | holds(st::kComboDropDown) << 1 | holds(st::kComboReadOnly) << 2;
    case ClassEnum::EntryField:
      return holds(st::kEntryReadOnly);
    case ClassEnum::ListBox:
      return holds(st::kListMultipleSelect);
    case ClassEnum::MultiLineEdit:
      return holds(st::kMleReadOnly);
    case ClassEnum::OutlineBox:
      return holds(st::kOutlineInner);
    case ClassEnum::Slider:
      return holds(st::kSliderVertical);
    case ClassEnum::StaticText:
      return holds(st::kTextCenter);
    case ClassEnum::TextSpinButton:
    case ClassEnum::NumericSpinButton:
      return holds(st::kSpinReadOnly);
    default:
      return 0;
  }
}

// The group style is a window style bit: it goes to the style word, and
// the extended word (the class library's own bits) has no part of it.
void OmnuiControls::addGroupStyle(Environment* ev, PWindow* part, unsigned long styles, unsigned long extStyles) {
  part->_set_ul_Styles(ev, styles | partstyle::kGroup);
  part->_set_ul_ExtStyles(ev, extStyles);
}

namespace {

// The window colours a part's colour goes to. The further window colours
// S1 to S4 and the notebook's N1 to N5 are roles of the palette (see the
// platform notes).
enum ColourRole : unsigned {
  kRoleBackground = 1u << 0,
  kRoleForeground = 1u << 1,
  kRoleS1 = 1u << 2,
  kRoleS2 = 1u << 3,
  kRoleS3 = 1u << 4,
  kRoleS4 = 1u << 5,
  kRoleN1 = 1u << 6,
  kRoleN2 = 1u << 7,
  kRoleN3 = 1u << 8,
  kRoleN4 = 1u << 9,
  kRoleN5 = 1u << 10,
};

// The window colours of colour 0 and of colour 1 of each type.
void colourRoles(ClassEnum type, unsigned& first, unsigned& second) {
  first = second = 0;
  switch (type) {
    case ClassEnum::Canvas:
    case ClassEnum::Image:
    case ClassEnum::MediaPanel:
      first = kRoleBackground;
      break;
    case ClassEnum::GroupBox:
      second = kRoleForeground;
      break;
    case ClassEnum::CheckBox:
    case ClassEnum::ComboBox:
    case ClassEnum::EntryField:
    case ClassEnum::MultiLineEdit:
    case ClassEnum::PushButton:
    case ClassEnum::RadioButton:
    case ClassEnum::Slider:
    case ClassEnum::StaticText:
    case ClassEnum::TextSpinButton:
    case ClassEnum::NumericSpinButton:
      first = kRoleBackground;
      second = kRoleForeground;
      break;
    case ClassEnum::ContainerControl:
      first = kRoleBackground | kRoleS4;
      second = kRoleS1 | kRoleForeground | kRoleS3;
      break;
    case ClassEnum::ListBox:
    case ClassEnum::MessageSubfile:
      first = kRoleBackground | kRoleS1;
      second = kRoleForeground | kRoleS2 | kRoleS3;
      break;
    case ClassEnum::Notebook:
      first = kRoleBackground | kRoleN1 | kRoleN2 | kRoleN3;
      second = kRoleForeground | kRoleS4 | kRoleN4 | kRoleN5 | kRoleS1;
      break;
    default:
      break;
  }
}

// Gives the window colours of `roles` the colour, or back the toolkit's
// own with `reset`.
void applyColourRoles(QWidget* window, unsigned roles, const QColor& colour, bool reset) {
  struct RoleColours {
    unsigned role;
    std::initializer_list<QPalette::ColorRole> palette;
  };
  static const RoleColours own[] = {
      {kRoleBackground, {QPalette::Window, QPalette::Base, QPalette::Button}},
      {kRoleForeground, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}},
      {kRoleS1, {QPalette::Highlight}},
      {kRoleS2, {QPalette::HighlightedText}},
      {kRoleS3, {QPalette::Mid}},
      {kRoleS4, {QPalette::AlternateBase}},
  };
  static const RoleColours tabs[] = {
      {kRoleN1, {QPalette::Window}},     {kRoleN2, {QPalette::Button}},     {kRoleN3, {QPalette::Base}},
      {kRoleN4, {QPalette::WindowText}}, {kRoleN5, {QPalette::ButtonText}},
  };
  auto paint = [&](QWidget* w, const RoleColours* table, std::size_t n) {
    QPalette palette = w->palette();
    const QPalette defaults = QApplication::palette(w);
    bool changed = false;
    for (std::size_t i = 0; i < n; ++i)
      if (roles & table[i].role) {
        for (QPalette::ColorRole r : table[i].palette) palette.setColor(r, reset ? defaults.color(r) : colour);
        changed = true;
      }
    if (!changed) return;
    w->setPalette(palette);
    if (!reset && (roles & kRoleBackground) && table == own) w->setAutoFillBackground(true);
  };
  paint(window, own, std::size(own));
  if (roles & (kRoleN1 | kRoleN2 | kRoleN3 | kRoleN4 | kRoleN5))
    if (auto* bar = window->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) paint(bar, tabs, std::size(tabs));
}

IColor iColourOf(Environment* ev, PWindow* part, unsigned long area) {
  return IColor(static_cast<unsigned char>(part->getRed(ev, area)), static_cast<unsigned char>(part->getGreen(ev, area)),
                static_cast<unsigned char>(part->getBlue(ev, area)));
}

constexpr unsigned long kSubfileColourAreas = 4;

// The types whose colours the builder gives their live controls (some give
// none): not the plain spin button (its parts answer a kind of spin
// button), not the part without a type, nor a number no type has.
bool servesColours(ClassEnum type) {
  if (type == ClassEnum::TextSpinButton || type == ClassEnum::NumericSpinButton) return true;
  return type != ClassEnum::SpinButton && type != ClassEnum::NoPartType && controlkit::partType(type);
}

}  // namespace

void OmnuiControls::setIWindowColor(Environment* ev, PWindow* part, bool reset) {
  QWidget* window = part->get_pIWindow(ev);
  const ClassEnum type = part->queryControlType(ev);
  // The part without a type has no window either: it goes on to report
  // that its colours are not served.
  if ((!window && type != ClassEnum::NoPartType) || hasNoWindowOfItsOwn(type)) return;
  // A part's window has colours of its own: those set on the part that
  // holds it never spread to it (a black canvas leaves its buttons and
  // fields in their default colours).
  if (window && window->parentWidget() && !window->testAttribute(Qt::WA_SetPalette)) {
    QPalette own = QApplication::palette(window);
    own.setResolveMask(~QPalette::ResolveMask(0));  // every role its own, none inherited
    window->setPalette(own);
  }
  try {
    // An area takes part when it is set, or, in a reset, when it is default
    // now.
    auto takesPart = [&](unsigned long area) { return part->isColorAreaDefault(ev, area) == reset; };
    if (!servesColours(type)) errorNotImplemented(type);
    switch (type) {
      case ClassEnum::Subfile:
        if (controlkit::ASubfile* subfile = heldSubfile(window))
          for (unsigned long k = 0; k < kSubfileColourAreas; ++k)
            if (takesPart(k)) {
              if (reset)
                subfile->resetColorToDefault(static_cast<int>(k));
              else
                subfile->setAreaColor(static_cast<int>(k), iColourOf(ev, part, k));
            }
        break;
      case ClassEnum::Graph:
      case ClassEnum::Calendar: {
        controlkit::Graph* graph = heldGraph(window);
        controlkit::DateCanvas* calendar = heldDateCanvas(window);
        for (unsigned long k = 0; k < part->extraColorAreas(ev); ++k) {
          if (!takesPart(k)) continue;
          if (graph) reset ? graph->resetColourToDefault(k + 1) : graph->setcolour(iColourOf(ev, part, k), k + 1);
          if (calendar)
            reset ? calendar->resetColourToDefault(k + 1) : calendar->setcolour(iColourOf(ev, part, k), k + 1);
        }
        break;
      }
      case ClassEnum::PushButton:
        // The button's own colours: background, then foreground.
        if (controlkit::ColourPushButton* button = heldColourButton(window)) {
          for (unsigned long which = 0; which < 2; ++which) {
            const long area = part->getColorAreaIndex(ev, which);
            if (area == -1 || !takesPart(static_cast<unsigned long>(area))) continue;
            const IColor colour = iColourOf(ev, part, static_cast<unsigned long>(area));
            if (which == 0)
              reset ? button->resetBackgroundColor() : button->setBackgroundColor(colour);
            else
              reset ? button->resetForegroundColor() : button->setForegroundColor(colour);
          }
          break;
        }
        [[fallthrough]];
      default: {
        unsigned roles[2];
        colourRoles(type, roles[0], roles[1]);
        for (unsigned long which = 0; which < 2; ++which) {
          const long area = part->getColorAreaIndex(ev, which);
          if (area == -1 || !roles[which] || !takesPart(static_cast<unsigned long>(area))) continue;
          const unsigned long rgb = part->getRGB(ev, static_cast<unsigned long>(area));
          applyColourRoles(window, roles[which], QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)),
                           reset);
        }
        break;
      }
    }
  } catch (const IException&) {
    constexpr unsigned long kColourClassLibrary = 11;
    setNylException(part, kBuilderGroup, kColourClassLibrary);
    return;
  } catch (const std::exception&) {
    constexpr unsigned long kColourOther = 12;
    setNylException(part, kBuilderGroup, kColourOther);
    return;
  }
  if (!reset) return;
  // A control that keeps colours of its own is built anew; a canvas builds
  // anew the notebooks on it.
  if (type == ClassEnum::ContainerControl) {
    part->destroyThenRecreateIWindow(ev, false);
  } else if (type == ClassEnum::Canvas) {
    for (PWindow* p = part->getNextDeepPWindow(ev, false, 0); p; p = part->getNextDeepPWindow(ev, true, 0))
      if (p->metaclassObject() && p->metaclassObject()->isNotebookType(ev)) p->destroyThenRecreateIWindow(ev, false);
  } else {
    window->update();
    for (QWidget* child : window->findChildren<QWidget*>()) child->update();
  }
}

namespace {

QFont qFontOf(const FontRecord& record) {
  QFont font(QString::fromLocal8Bit(record.faceName.c_str()));
  if (record.pointSize) font.setPointSize(static_cast<int>(record.pointSize));
  font.setBold(record.flags & kFontBold);
  font.setItalic(record.flags & kFontItalic);
  font.setUnderline(record.flags & kFontUnderline);
  font.setStrikeOut(record.flags & kFontStrikeOut);
  return font;
}

// Runs `apply(i, area)` for the part's font areas 0 to 3, which are the
// graph's areas 1, 3, 5 and 10, with the graph's refreshing off; whether
// any answered true.
template <class Apply>
bool forGraphFontAreas(controlkit::Graph& graph, Apply apply) {
  static const unsigned long kGraphFontAreas[] = {1, 3, 5, 10};
  const bool refreshing = graph.isRefreshEnabled();
  graph.setRefreshEnabled(false);
  bool any = false;
  for (std::size_t i = 0; i < std::size(kGraphFontAreas); ++i) any = apply(i, kGraphFontAreas[i]) || any;
  graph.setRefreshEnabled(refreshing);
  return any;
}

IFont iFontOf(const FontRecord& record) {
  IFont font(IString(record.faceName), record.pointSize);
  font.setBold(record.flags & kFontBold);
  font.setItalic(record.flags & kFontItalic);
  font.setUnderscore(record.flags & kFontUnderline);
  font.setStrikeout(record.flags & kFontStrikeOut);
  return font;
}

}  // namespace

void OmnuiControls::setIWindowFont(Environment* ev, PWindow* part, bool noAdjust) {
  const WaitPointer wait;
  QWidget* window = part->get_pIWindow(ev);
  auto* text = dynamic_cast<PTextWindow*>(part);
  const ClassEnum type = part->queryControlType(ev);
  if (!window || !text || hasNoWindowOfItsOwn(type) || type == ClassEnum::NoPartType) return;
  std::vector<FontRecord>& fonts = text->fonts(ev);
  auto isSet = [&](std::size_t area) { return area < fonts.size() && !(fonts[area].flags & kFontDefault); };
  try {
    switch (type) {
      case ClassEnum::FrameWindow:
      case ClassEnum::FrameWindowCanvas:
        // A frame shows its font in its title.
        if (auto* frame = dynamic_cast<KAPESFramePart*>(part))
          if (QWidget* title = frame->getITitle(ev)) title->setFont(isSet(0) ? qFontOf(fonts[0]) : QFont());
        break;
      case ClassEnum::Subfile:
        if (controlkit::ASubfile* subfile = heldSubfile(window))
          for (std::size_t i = 0; i < fonts.size() && i < part->fontAreas(ev); ++i)
            if (isSet(i)) subfile->setSfFont(iFontOf(fonts[i]), static_cast<int>(i));
        break;
      case ClassEnum::Graph:
        if (controlkit::Graph* graph = heldGraph(window)) {
          const bool changed = forGraphFontAreas(*graph, [&](std::size_t i, unsigned long area) {
            return isSet(i) && graph->setAreasFont(iFontOf(fonts[i]), area) != 0;
          });
          if (changed) graph->refreshIfEnabled();
        }
        break;
      case ClassEnum::Calendar:
        if (controlkit::DateCanvas* calendar = heldDateCanvas(window)) {
          const int refreshing = calendar->isRefreshEnabled();
          calendar->setRefreshEnabled(0);
          for (std::size_t i = 0; i < fonts.size() && i < part->fontAreas(ev); ++i)
            if (isSet(i)) calendar->setAreasFont(iFontOf(fonts[i]), static_cast<unsigned long>(i + 1));
          calendar->setRefreshEnabled(refreshing);
          // The new fonts are laid out at once, not at some later change.
          calendar->refreshLayout();
          window->update();
        }
        break;
      default:
        window->setFont(isSet(0) ? qFontOf(fonts[0]) : QFont());
        break;
    }
  } catch (const IException&) {
    constexpr unsigned long kFontGroup = 8000, kFontClassLibrary = 4;
    setNylException(part, kFontGroup, kFontClassLibrary);
    return;
  }
  if (!noAdjust) adjustAfterFontChange(ev, part, window);
}

void OmnuiControls::showWaitPointer(bool on) {
  // Without a GUI application there is no pointer to show.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void OmnuiControls::resetIWindowFont(Environment* ev, PWindow* part) {
  QWidget* window = part->get_pIWindow(ev);
  auto* text = dynamic_cast<PTextWindow*>(part);
  const ClassEnum type = part->queryControlType(ev);
  if (!window || !text) return;
  std::optional<WaitPointer> wait(std::in_place);
  const std::vector<FontRecord>& fonts = text->fonts(ev);
  auto isDefault = [&](std::size_t area) { return area < fonts.size() && (fonts[area].flags & kFontDefault); };
  switch (type) {
    case ClassEnum::Subfile:
      if (controlkit::ASubfile* subfile = heldSubfile(window))
        for (std::size_t i = 0; i < fonts.size(); ++i)
          if (isDefault(i)) subfile->resetFont(static_cast<int>(i));
      break;
    case ClassEnum::Graph:
      if (controlkit::Graph* graph = heldGraph(window)) {
        forGraphFontAreas(*graph, [&](std::size_t i, unsigned long area) {
          return isDefault(i) && graph->resetAreasFontToDefault(area) != 0;
        });
        graph->refreshIfEnabled();
      }
      break;
    case ClassEnum::Calendar:
      if (controlkit::DateCanvas* calendar = heldDateCanvas(window)) {
        for (std::size_t i = 0; i < fonts.size(); ++i)
          if (isDefault(i)) calendar->resetAreasFontToDefault(static_cast<unsigned long>(i + 1));
        window->update();
      }
      break;
    default: {
      QWidget* shown = window;
      if (auto* frame = dynamic_cast<KAPESFramePart*>(part))
        if (QWidget* title = frame->getITitle(ev)) shown = title;
      shown->setFont(QFont());
      adjustAfterFontChange(ev, part, window);
      break;
    }
  }
  wait.reset();
  if (type != ClassEnum::Subfile && type != ClassEnum::Graph && type != ClassEnum::Calendar)
    part->destroyThenRecreateIWindow(ev, false);
}

std::string OmnuiControls::defaultFontName() { return QApplication::font().family().toStdString(); }

unsigned long OmnuiControls::defaultFontSize() {
  const int points = QApplication::font().pointSize();
  return points > 0 ? static_cast<unsigned long>(points) : 0;
}

namespace {

// The part's live window was sized to `width` x `height` by the builder:
// the part's monitor records the change and keeps it in the part, or,
// without one that takes it, the part keeps it here.
void grownLiveWindow(Environment* ev, PWindow* part, long width, long height) {
  OmnuiControls::instance()->placeIWindowAt(ev, part, part->_get_l_Left(ev), part->_get_l_Bottom(ev), width, height);
  IWindowMonitor* monitor = part->get_pIWindowMonitor(ev);
  if (monitor && monitor->windowRectChanged(0, part->_get_l_Left(ev), part->_get_l_Bottom(ev), width, height, 1)) return;
  part->setSize(ev, width, height);
  part->copyAttributesPM2Ormel(ev, 3);
}

}  // namespace

void OmnuiControls::adjustAfterFontChange(Environment* ev, PWindow* part, QWidget* window) {
  switch (part->queryControlType(ev)) {
    case ClassEnum::Canvas:
      // The notebooks on the canvas lay themselves out again.
      for (PWindow* c = part->getNextShallowPWindow(ev, false, 0); c; c = part->getNextShallowPWindow(ev, true, 0))
        if (c->metaclassObject() && c->metaclassObject()->isNotebookType(ev)) shakeIWindow(c->get_pIWindow(ev));
      window->update();
      break;
    case ClassEnum::ComboBox: {
      // A combination box grows to its new least size.
      const QSize least = window->minimumSizeHint();
      if (window->width() < least.width() || window->height() < least.height())
        grownLiveWindow(ev, part, std::max<long>(window->width(), least.width()),
                        std::max<long>(window->height(), least.height()));
      break;
    }
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas:
      refreshMenuMonitors(ev, part);
      break;
    case ClassEnum::ListBox:
      // Whole items of the new font: one at least.
      if (auto* list = dynamic_cast<DesignListBox*>(window); list && list->wholeItems()) {
        list->measureItems();
        if (window->height() < list->itemHeight()) grownLiveWindow(ev, part, window->width(), list->itemHeight());
      }
      break;
    case ClassEnum::Notebook:
      for (PWindow* p = part; p; p = p == part ? part->getNextDeepPWindow(ev, false, 0) : part->getNextDeepPWindow(ev, true, 0))
        if (IWindowMonitor* monitor = p->get_pIWindowMonitor(ev)) monitor->refresh();
      window->update();
      shakeIWindow(window);
      break;
    default:
      break;
  }
}

void OmnuiControls::refreshMenuMonitors(Environment* ev, PWindow* part) {
  PWindow* root = nullptr;
  switch (part->queryControlType(ev)) {
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas:
      for (PWindow* c = part->getNextShallowPWindow(ev, false, 0); c && !root; c = part->getNextShallowPWindow(ev, true, 0))
        if (c->metaclassObject() && c->metaclassObject()->isMenuBarType(ev)) root = c;
      break;
    case ClassEnum::MenuBar:
    case ClassEnum::Submenu:
    case ClassEnum::PopUpMenu:
      root = part;
      break;
    case ClassEnum::MenuItem:
      root = part->get_pPWParentNoExceptions(ev);
      if (root == unattached<PWindow>()) root = nullptr;
      break;
    default:
      errorNotImplemented(part->queryControlType(ev));
  }
  if (!root) return;
  if (IWindowMonitor* monitor = root->get_pIWindowMonitor(ev)) monitor->refresh();
  for (PWindow* p = root->getNextDeepPWindow(ev, false, 0); p; p = root->getNextDeepPWindow(ev, true, 0)) {
    const M_PWindow* meta = p->metaclassObject();
    if (meta && (meta->isMenuItemType(ev) || meta->isSubmenuType(ev)))
      if (IWindowMonitor* monitor = p->get_pIWindowMonitor(ev)) monitor->refresh();
  }
}

namespace {

// The types whose live control shows a part's text (the rest of the
// types handled before are served by their own cases).
bool showsControlText(ClassEnum type) {
  switch (type) {
    case ClassEnum::CheckBox:
    case ClassEnum::GroupBox:
    case ClassEnum::PushButton:
    case ClassEnum::RadioButton:
    case ClassEnum::EntryField:
    case ClassEnum::StaticText:
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas:
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas:
      return true;
    default:
      return false;
  }
}

}  // namespace

void OmnuiControls::setControlText(Environment* ev, PWindow* part, const char* text) {
  try {
    showControlText(ev, part, text);
  } catch (const std::exception&) {
    constexpr unsigned long kTextShownGroup = 8000, kTextNotShown = 7;
    setNylException(part, kTextShownGroup, kTextNotShown);
  }
}

void OmnuiControls::showControlText(Environment* ev, PWindow* part, const char* text) {
  const QString t = QString::fromLocal8Bit(text ? text : "");
  QWidget* window = part->get_pIWindow(ev);
  switch (part->queryControlType(ev)) {
    case ClassEnum::MenuItem:
      if (part->_get_ul_Styles(ev) & (partstyle::kMenuItemSeparator | partstyle::kMenuItemBitmap)) return;
      if (QAction* item = liveMenuItem(ev, part)) {
        item->setText(t);
        refreshMenuMonitors(ev, part);
      }
      return;
    case ClassEnum::Notebook:
      return;
    case ClassEnum::SubfileEntryField:
      // The column is built anew with the text as its heading.
      setNonOmnuiAttributes(ev, part);
      return;
    case ClassEnum::Graph:
      if (controlkit::Graph* graph = heldGraph(window)) {
        graph->settitleText(IString(text ? text : ""));
        window->update();
      }
      return;
    case ClassEnum::PopUpMenu:
      // The one item of the pop-up's menu bar shows the text.
      if (auto* popup = dynamic_cast<KAPESPopUpMenu*>(part))
        if (QWidget* bar = popup->get_pIMenuBar(ev); bar && !bar->actions().isEmpty()) bar->actions()[0]->setText(t);
      return;
    case ClassEnum::Calendar:
      // A calendar's text is the format of its month and year title.
      if (controlkit::DateCanvas* calendar = heldDateCanvas(window)) {
        calendar->setmonthYearFormatString(IString(text ? text : ""));
        window->update();
      }
      return;
    case ClassEnum::ContainerControl:
      // With its title attribute the text is the container's title, shown
      // above the records.
      if (controlkit::AContainer* view = heldContainer(window))
        showContainerAttributes(ev, part, *view, IString(text ? text : ""));
      return;
    default:
      break;
  }
  if (!window) return;
  if (!showsControlText(part->queryControlType(ev))) errorNotImplemented(part->queryControlType(ev));
  if (auto* frame = dynamic_cast<KAPESFramePart*>(part))
    if (auto* title = qobject_cast<QLabel*>(frame->getITitle(ev))) title->setText(t);
  if (showKitText(window, IString(text ? text : ""))) return;
  if (auto* page = dynamic_cast<KAPESNotebookPagePart*>(part)) {
    if (auto* tabs = qobject_cast<QTabWidget*>(window)) {
      const int at = tabs->indexOf(notebookPage(page->get_ulPageId(ev)));
      clearNotebookPageSelect(tabs);
      if (at >= 0) tabs->setTabText(at, t);
      enableNotebookPageSelect(tabs);
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(window)) {
    button->setText(t);
  } else if (auto* line = qobject_cast<QLineEdit*>(window)) {
    line->setText(t);
  } else if (auto* label = qobject_cast<QLabel*>(window)) {
    label->setText(t);
  } else if (auto* group = qobject_cast<QGroupBox*>(window)) {
    group->setTitle(t);
  } else if (auto* combo = qobject_cast<QComboBox*>(window)) {
    combo->setEditText(t);
  } else if (auto* edit = qobject_cast<QPlainTextEdit*>(window)) {
    edit->setPlainText(t);
  } else {
    window->setWindowTitle(t);
  }
}

// ---------------------------------------------------------------------------
// Notebook pages

namespace {
constexpr unsigned long kPageNoPlace = 29;
constexpr unsigned long kPageNoNotebook = 27;
constexpr unsigned long kPageNoPage = 34;
}  // namespace

long OmnuiControls::addNotebookPage(Environment* ev, QWidget* notebook, PWindow* page, long index) {
  auto* tabs = qobject_cast<QTabWidget*>(notebook);
  auto* pagePart = dynamic_cast<KAPESNotebookPagePart*>(page);
  if (!tabs || !pagePart) {
    setNylException(page, kBuilderGroup, kPageNoNotebook);
    return 0;
  }
  const char* text = page->queryWindowText(ev);
  auto* sheet = new QWidget;
  const QString label = QString::fromLocal8Bit(text ? text : "");
  PWindow* notebookPart = page->get_pPWParentNoExceptions(ev);
  const long count = notebookPart && notebookPart != unattached<PWindow>()
                         ? static_cast<long>(notebookPart->getPWindowCount(ev, 0))
                         : 0;
  if (index == -1 || tabs->count() == 0) {
    tabs->addTab(sheet, label);
    // A page made while a part is being deleted: the notebook leaves the screen.
    if (deletingPart && notebookPart && notebookPart != unattached<PWindow>() && notebookPart->get_pIWindow(ev))
      hideIWindow(ev, notebookPart, true);
  } else if (index == count - 1) {
    tabs->addTab(sheet, label);
  } else if (index >= count || count == 0) {
    delete sheet;
    setNylException(page, kBuilderGroup, kPageNoPlace);
    return 0;
  } else {
    // Before the page of the part that follows.
    auto* next = dynamic_cast<KAPESNotebookPagePart*>(
        dynamic_cast<PContainerWindow*>(notebookPart)->getNthChildPWindow(ev, index + 1));
    if (notebookPart->checkException(ev)) {
      delete sheet;
      return 0;
    }
    const int at = next ? tabs->indexOf(notebookPage(next->get_ulPageId(ev))) : -1;
    tabs->insertTab(at, sheet, label);
  }
  const unsigned long id = nextPageId_++;
  pages_[id] = sheet;
  pagePart->set_ulPageId(ev, id);
  return 1;
}

void OmnuiControls::setNotebookPageControl(Environment* ev, PWindow* page, QWidget* window) {
  PWindow* notebookPart = page->get_pPWParent(ev);
  if (page->checkException(ev)) return;
  QWidget* notebook = notebookPart ? notebookPart->get_pIWindow(ev) : nullptr;
  // A refusal still ends the page change.
  const auto refuse = [&] {
    setNylException(page, kBuilderGroup, kPageNoPage);
    enableNotebookPageSelect(notebook);
  };
  auto* pagePart = dynamic_cast<KAPESNotebookPagePart*>(page);
  QWidget* sheet = pagePart ? notebookPage(pagePart->get_ulPageId(ev)) : nullptr;
  if (!sheet || !window) return refuse();
  clearNotebookPageSelect(notebook);
  // A page holds one window: a second one is refused.
  for (QWidget* held : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (held != window) return refuse();
  // The window was placed from the notebook's bottom edge; it keeps that
  // distance from the bottom of the page area, as high as the page part
  // (without one yet, the area lies below the tabs).
  QRect place = window->geometry();
  if (auto* tabs = qobject_cast<QTabWidget*>(window->parentWidget())) {
    const long area = page->_get_l_Height(ev);
    place.translate(0, area > 0 ? static_cast<int>(area) - tabs->height() : -tabs->tabBar()->sizeHint().height());
  }
  window->setParent(sheet);
  window->setGeometry(place);
  window->show();
  enableNotebookPageSelect(notebook);
  if (notebook) notebook->update();
}

unsigned long OmnuiControls::pageHandleOf(const QWidget* page) const {
  for (const auto& [id, sheet] : pages_)
    if (sheet == page) return id;
  return 0;
}

void OmnuiControls::clearNotebookPageSelect(QWidget* notebook) {
  if (auto* n = dynamic_cast<DesignNotebook*>(notebook); n && !n->busy()) n->setActOnSelect(false);
}

void OmnuiControls::enableNotebookPageSelect(QWidget* notebook) {
  auto* n = dynamic_cast<DesignNotebook*>(notebook);
  if (!n || n->busy()) return;
  auto* part = dynamic_cast<KAPESNotebookPart*>(n->part());
  if (part && part->areNBPsBeingAdded(nullptr)) return;
  n->setActOnSelect(true);
}

void OmnuiControls::turnToNotebookPage(Environment* ev, PWindow* page) {
  auto* pagePart = dynamic_cast<KAPESNotebookPagePart*>(page);
  if (!pagePart) return;
  // The turn is no user's selection; afterwards the notebook acts on
  // selections again, whatever it did before.
  QWidget* notebook = page->get_pIWindow(ev);
  clearNotebookPageSelect(notebook);
  restoreTopPage(ev, page, pagePart->get_ulPageId(ev));
  enableNotebookPageSelect(notebook);
}

unsigned long OmnuiControls::queryTopPage(Environment* ev, PWindow* page) const {
  auto* tabs = qobject_cast<QTabWidget*>(page->get_pIWindow(ev));
  return tabs ? pageHandleOf(tabs->currentWidget()) : 0;
}

void OmnuiControls::restoreTopPage(Environment* ev, PWindow* page, unsigned long kept) {
  auto* tabs = qobject_cast<QTabWidget*>(page->get_pIWindow(ev));
  QWidget* sheet = notebookPage(kept);
  if (!tabs || !sheet || tabs->currentWidget() == sheet) return;
  auto* n = dynamic_cast<DesignNotebook*>(tabs);
  const bool acting = n && n->actsOnSelect();
  clearNotebookPageSelect(tabs);
  tabs->setCurrentWidget(sheet);
  if (n) n->setActOnSelect(acting);
  tabs->update();
}

void OmnuiControls::refreshPageMonitors(Environment* ev, PWindow* page) {
  for (PWindow* p = page; p; p = p == page ? page->getNextDeepPWindow(ev, false, 1) : page->getNextDeepPWindow(ev, true, 1))
    if (IWindowMonitor* monitor = p->get_pIWindowMonitor(ev)) monitor->refresh();
  if (QWidget* notebook = page->get_pIWindow(ev)) notebook->update();
}

QWidget* OmnuiControls::notebookPage(unsigned long pageId) const {
  const auto found = pages_.find(pageId);
  return found == pages_.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------
// Slider tick texts and orientation

long OmnuiControls::applySliderTickTexts(Environment* ev, PWindow* part) {
  auto* slider = dynamic_cast<DesignSlider*>(part->get_pIWindow(ev));
  auto* sliderPart = dynamic_cast<KAPESSlider*>(part);
  if (!slider || !sliderPart) return 0;
  const char* stored = sliderPart->_get_s_TickText(ev);
  std::string work = stored ? stored : "";
  work.erase(0, work.find_first_not_of(' ') == std::string::npos ? work.size() : work.find_first_not_of(' '));
  work += ' ';
  if (work.size() <= 1) return 0;
  constexpr long kNotANumber = 7, kNoText = 8, kRefused = 10;
  std::size_t at = 0;
  while (at + 1 < work.size()) {
    const std::size_t blank = work.find(' ', at);
    const std::string index = work.substr(at, blank - at);
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos) return kNotANumber;
    const std::size_t end = work.find(' ', blank + 1);
    if (end == std::string::npos) return kNoText;
    std::string text = work.substr(blank + 1, end - blank - 1);
    for (char& c : text)
      if (c == '\x1F') c = ' ';
    // An index too long for a number is no tick of the slider either.
    if (index.size() > 9 || !slider->setTickText(std::stoul(index), QString::fromLocal8Bit(text.c_str())))
      return kRefused;
    at = end + 1;
  }
  return 0;
}

bool OmnuiControls::checkSliderStyleChange(unsigned long newStyles, unsigned long styles, unsigned long newExt,
                                           unsigned long ext, unsigned long& code) {
  auto has = [](unsigned long word, unsigned long extWord, unsigned long style) {
    return (word & style) != 0 || (extWord & style) != 0;
  };
  const unsigned long p = partstyle::kSliderHorizontal, q = partstyle::kSliderVertical;
  code = 0;
  if (has(newStyles, newExt, p) && has(newStyles, newExt, q)) {
    code = 2;
    return false;
  }
  if (has(styles, ext, p) && has(styles, ext, q)) {
    code = 3;
    return false;
  }
  return (has(styles, ext, p) && has(newStyles, newExt, q)) || (has(styles, ext, q) && has(newStyles, newExt, p));
}

// ---------------------------------------------------------------------------
// The libraries bound by name

std::string OmnuiControls::moduleCodeOf(const std::string& argument0) {
  const std::size_t slash = argument0.find_last_of("/\\");
  std::string code = slash == std::string::npos ? argument0 : argument0.substr(slash + 1);
  code.resize(4, ' ');
  return code;
}

std::string OmnuiControls::moduleCode() { return moduleCodeCell(); }
void OmnuiControls::setModuleCode(const std::string& code) { moduleCodeCell() = code; }

namespace {
constexpr unsigned long kMayNotebookOpen = 1229;
constexpr unsigned long kNotebookOpenedOrClosed = 1230;
constexpr unsigned long kNoNotebookAnswered = 22;
constexpr unsigned long kNotebookLibraryFailed = 43;
}  // namespace

bool OmnuiControls::openSettingsNotebook(Environment* ev, PWindow* part, QWidget* owner) {
  const bool single = isSingleNotebook() && mainWindowEvent;
  if (single && mainWindowEvent(kMayNotebookOpen, nullptr) == 0) return false;
  try {
    if (!notebookLibrary_) notebookLibrary_ = plat::loadLibrary(moduleCode() + "NB");
    using Entry = void* (*)(PWindow*, Environment*);
    auto entry = reinterpret_cast<Entry>(plat::procAddress(notebookLibrary_, "newSettingsNotebook"));
    void* notebook = entry ? entry(part, ev) : nullptr;
    if (!entry) throw std::runtime_error("no entry newSettingsNotebook");
    if (!notebook) {
      setNylException(part, kBuilderGroup, kNoNotebookAnswered);
      return false;
    }
    part->set_pSettings(ev, notebook);
    static_cast<SettingsNotebook*>(notebook)->setOwner(owner);
    if (single) mainWindowEvent(kNotebookOpenedOrClosed, notebook);
    // A live OCX control with property pages of its own shows them too.
    if (part->queryControlType(ev) == ClassEnum::OCX)
      if (controlkit::AOCXPart* ocx = heldOcx(part->get_pIWindow(ev)); ocx && ocx->hasPropertyPages())
        ocx->showPropertyPages();
    return true;
  } catch (...) {
    // Whatever failed, the library, its entry or the notebook itself.
    setNylException(part, kBuilderGroup, kNotebookLibraryFailed);
    return false;
  }
}

unsigned long OmnuiControls::defaultControlAttributes(ClassEnum type) {
  // A container starts in the details view with headings and titles.
  if (type == ClassEnum::ContainerControl)
    return partstyle::kContainerFlagA | partstyle::kContainerFlagB | partstyle::kContainerChoice1;
  if (type != ClassEnum::MenuItem) errorNotImplemented(type);
  return 0;
}

SettingsNotebook::~SettingsNotebook() = default;
void SettingsNotebook::refresh(const char*) {}
void SettingsNotebook::enable(bool) {}
void SettingsNotebook::bringToFront() {}
unsigned long SettingsNotebook::windowHandle() const { return 0; }
void SettingsNotebook::setOwner(QWidget*) {}

void OmnuiControls::closeSettingsNotebook(Environment* ev, PWindow* part) {
  if (isSingleNotebook() && mainWindowEvent) mainWindowEvent(kNotebookOpenedOrClosed, nullptr);
  delete static_cast<SettingsNotebook*>(part->get_pSettings(ev));
  // The part no longer holds a notebook: a later open makes a new one.
  part->set_pSettings(ev, nullptr);
}

void OmnuiControls::enableNotebook(bool notebook, bool window, PWindow* part, Environment* ev) {
  if (void* settings = part->get_pSettings(ev)) static_cast<SettingsNotebook*>(settings)->enable(notebook);
  if (QWidget* live = part->get_pIWindow(ev))
    live->setEnabled(window && (part->_get_ul_TolqaStyles(ev) & kFlagEnabled) != 0);
}

void OmnuiControls::surfaceSettingsNotebook(void* notebook) {
  if (!notebook) return;
  ++notebooksSurfaced;
  static_cast<SettingsNotebook*>(notebook)->bringToFront();
}

long OmnuiControls::generateRC(ClassEnum type, unsigned long id, const char* iconFile, const char* name,
                               unsigned long shortcutKey, unsigned long a, unsigned long b, unsigned long c) {
  // A library or entry that cannot be bound throws plat::Error to the caller;
  // the entry's answer goes back as it is.
  if (!codeLibrary_) codeLibrary_ = plat::loadLibrary(moduleCode() + "CG");
  using Entry = long (*)(unsigned long, unsigned long, const char*, const char*, unsigned long, unsigned long,
                         unsigned long, unsigned long);
  auto entry = reinterpret_cast<Entry>(plat::procAddress(codeLibrary_, "addCodeFromPWindow"));
  return entry(static_cast<unsigned long>(type), id, iconFile, name, shortcutKey, a, b, c);
}

long OmnuiControls::endGenerateRC(Environment* ev, PWindow* part) {
  if (!codeLibrary_) codeLibrary_ = plat::loadLibrary(moduleCode() + "CG");
  using Entry = long (*)(PWindow*, Environment*);
  auto entry = reinterpret_cast<Entry>(plat::procAddress(codeLibrary_, "endCodeFromPWindow"));
  return entry(part, ev);
}
