/*
 * Implements two built-in controls, a gauge and a lamp, and the registry that finds and creates
 * them by ProgID or class id. A static type library lists each control's members, and the dispids
 * it gives must agree with those the control's own code tests for. Saving and loading go through
 * that table: save reads each listed property by dispid, and load looks up each name and hands the
 * text to putProperty. A control's window keeps no picture but calls back into the control's draw
 * at each paint.
 */
#include "platform/ocx/ocxregistry.h"

#include <QPainter>
#include <QWidget>
#include <sstream>

namespace ocx {

Control::~Control() = default;

// The match is exact, so case counts. The pointer leads into the type library's own list, not to a
// copy.
const PropertyInfo* Control::property(const std::string& name) const {
  for (const PropertyInfo& p : typeLibrary().properties)
    if (p.name == name) return &p;
  return nullptr;
}

// Values are kept on one line: "\\" and "\n" stand for a backslash and a
// line end.
std::string Control::save() const {
  std::string out;
  for (const PropertyInfo& p : typeLibrary().properties) {
    out += p.name + "=";
    // Without the escapes a value of two lines would be cut at its line end by load, which reads
    // one property per line.
    for (char c : getProperty(p.dispid)) out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : std::string(1, c);
    out += "\n";
  }
  return out;
}

namespace {
// Works in one pass from left to right, so an escaped backslash is used up before the letter after
// it is looked at: two backslashes and an n give a backslash and an n, not a line end. A single
// backslash at the very end stays as it is.
std::string unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      out += text[i + 1] == 'n' ? '\n' : text[i + 1];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
}  // namespace

// Lines without "=" and names the type library lacks are skipped, and properties the text leaves
// out keep their values. An InvokeError from putProperty ends the load with the earlier lines
// already applied.
void Control::load(const std::string& state) {
  std::istringstream in(state);
  for (std::string line; std::getline(in, line);) {
    // Only the first "=" splits the line, so a value may hold more of them: "Caption=a=b" sets the
    // caption to "a=b".
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (const PropertyInfo* p = property(line.substr(0, eq))) putProperty(p->dispid, unescaped(line.substr(eq + 1)));
  }
}

namespace {

long number(const std::string& text) {
  try {
    std::size_t used = 0;
    const long v = std::stol(text, &used);
    // std::stol stops at the first character it cannot use: "12x" uses 2 of 3 characters and is
    // refused. Empty text and numbers too large for a long make it throw, which ends in the same
    // InvokeError.
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  throw InvokeError("not a number: \"" + text + "\"");
}

// A widget that draws through a function of its control.
class DrawnWidget : public QWidget {
public:
  DrawnWidget(QWidget* parent, std::function<void(QPainter&, const QRect&)> draw)
      : QWidget(parent), draw_(std::move(draw)) {}
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The rectangle is asked for at each paint, so the picture follows the widget's present size.
    draw_(p, rect());
  }
private:
  std::function<void(QPainter&, const QRect&)> draw_;
};

class DrawnWindow : public IWindow {
public:
  DrawnWindow(IWindow* parent, const IRectangle& rect, std::function<void(QPainter&, const QRect&)> draw)
      : IWindow([draw](QWidget* c) { return new DrawnWidget(c, draw); }, 0, parent, parent, rect) {
    show();
  }
};

}  // namespace

std::unique_ptr<IWindow> Control::createWindow(IWindow* parent, const IRectangle& rect) {
  // The function holds a bare pointer to the control, so the control must outlive the window: a
  // later paint would call draw on a destroyed object.
  return std::make_unique<DrawnWindow>(parent, rect, [this](QPainter& p, const QRect& r) { draw(p, r); });
}

namespace {

// A gauge: a bar filled to its value with a caption.
const TypeLibrary kGauge{
    "{6A1E0C01-5B1D-4D2E-9F00-00000000A001}",
    "Plenvo.Gauge",
    "{6A1E0C01-5B1D-4D2E-9F00-00000000E001}",
    {{"Value", 1, vtI4, "The filled part in per cent (0 to 100)"},
     {"Caption", 2, vtBstr, "The text over the bar"},
     {"BarColor", 3, vtColor, "The bar's colour as 0xRRGGBB"}},
    {{"Step", 10, vtI4, {{"amount", vtI4}}, "Adds amount to the value (kept within 0 to 100); returns the new value"},
     {"Reset", 11, vtEmpty, {}, "Sets the value to 0"}},
    {{"Change", 100, {{"value", vtI4}}, "The value changed"}},
    {"Value", "Caption", "BarColor"}};

class Gauge : public Control {
public:
  const TypeLibrary& typeLibrary() const override { return kGauge; }
  std::string getProperty(long dispid) const override {
    switch (dispid) {
      case 1: return std::to_string(value_);
      case 2: return caption_;
      case 3: return std::to_string(color_);
    }
    throw InvokeError("no property " + std::to_string(dispid));
  }
  void putProperty(long dispid, const std::string& v) override {
    switch (dispid) {
      case 1: return setValue(number(v));
      case 2: caption_ = v; return;
      case 3: color_ = number(v); return;
    }
    throw InvokeError("no property " + std::to_string(dispid));
  }
  std::string invoke(long dispid, const std::vector<std::string>& args) override {
    if (dispid == 10 && args.size() == 1) {
      // The sum goes through setValue's limits: at 95 a Step of 10 stores 100, and "100" is
      // returned.
      setValue(value_ + number(args[0]));
      return std::to_string(value_);
    }
    if (dispid == 11 && args.empty()) {
      setValue(0);
      return "";
    }
    throw InvokeError("no method " + std::to_string(dispid) + " with " + std::to_string(args.size()) + " arguments");
  }
  // Ctrl+Up and Ctrl+Down step the value by 10.
  bool translateAccelerator(const IKeyboardEvent& key) override {
    // The release of the key is turned away too, otherwise one press would step twice.
    if (!key.isVirtual() || key.isUpTransition() || !key.isCtrlDown() || key.isShiftDown() || key.isAltDown())
      return false;
    if (key.virtualKey() != IKeyboardEvent::up && key.virtualKey() != IKeyboardEvent::down) return false;
    // At 0 or 100 the value may stay as it is, but the key still counts as used.
    setValue(value_ + (key.virtualKey() == IKeyboardEvent::up ? 10 : -10));
    return true;
  }
  void draw(QPainter& p, const QRect& r) const override {
    p.fillRect(r, QColor(250, 250, 250));
    QRect bar = r.adjusted(4, 4, -4, -4);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    // The right edge moves in by the unfilled share: for a bar 101 wide at 40 per cent that is 100
    // * 60 / 100 + 1 = 61, which leaves a fill 39 wide inside the frame.
    p.fillRect(bar.adjusted(1, 1, -(bar.width() - 1) * (100 - int(value_)) / 100 - 1, -1),
               QColor::fromRgb(QRgb(0xFF000000u | unsigned(color_))));
    p.setPen(Qt::black);
    p.drawText(bar, Qt::AlignCenter, QString::fromStdString(caption_ + " " + std::to_string(value_) + "%"));
    // Context-help mode shows a question mark at the bar's end.
    if (inContextHelp()) p.drawText(bar.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, "?");
  }
private:
  // Every change of the value passes here, which keeps it within 0 to 100 and fires Change only
  // when it really differs. The new value is stored before the event, so a sink that reads the
  // property back sees it.
  void setValue(long v) {
    v = std::clamp(v, 0L, 100L);
    if (v == value_) return;
    value_ = v;
    fire(100, {std::to_string(v)});
  }
  long value_ = 0;
  std::string caption_ = "Gauge";
  long color_ = 0x3C8CDC;
};

// A lamp: on or off, with a label; a click toggles it. It is active in
// place as soon as it is shown.
const TypeLibrary kLamp{
    "{6A1E0C01-5B1D-4D2E-9F00-00000000A002}",
    "Plenvo.Lamp",
    "",
    {{"On", 1, vtBool, "Lit or dark"}, {"Label", 2, vtBstr, "The text beside the lamp"}},
    {{"Toggle", 10, vtBool, {}, "Switches the lamp; returns whether it is lit now"}},
    {},
    {"On", "Label"}};

class Lamp : public Control {
public:
  const TypeLibrary& typeLibrary() const override { return kLamp; }
  unsigned long miscStatus() const override { return kActivateWhenVisible; }
  std::string getProperty(long dispid) const override {
    if (dispid == 1) return on_ ? "1" : "0";
    if (dispid == 2) return label_;
    throw InvokeError("no property " + std::to_string(dispid));
  }
  void putProperty(long dispid, const std::string& v) override {
    // Any number other than 0 lights the lamp, while getProperty answers only "1" or "0".
    if (dispid == 1) on_ = number(v) != 0;
    else if (dispid == 2) label_ = v;
    else throw InvokeError("no property " + std::to_string(dispid));
  }
  std::string invoke(long dispid, const std::vector<std::string>& args) override {
    if (dispid != 10 || !args.empty()) throw InvokeError("no method " + std::to_string(dispid));
    on_ = !on_;
    return on_ ? "1" : "0";
  }
  void draw(QPainter& p, const QRect& r) const override {
    p.fillRect(r, QColor(240, 240, 240));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(on_ ? QColor(255, 210, 40) : QColor(80, 80, 80));
    // The lamp is a circle 8 less across than the shorter side: in 100 by 24 it is 16 across with
    // its top at 4, and the label starts at 26.
    const int d = std::min(r.height(), r.width()) - 8;
    p.drawEllipse(4, (r.height() - d) / 2, d, d);
    p.drawText(r.adjusted(d + 10, 0, 0, 0), Qt::AlignVCenter, QString::fromStdString(label_));
  }
private:
  bool on_ = false;
  std::string label_ = "Lamp";
};

}  // namespace

// The one registry is built at the first call, and the language lets only one thread build it.
Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

// The order here is the order progIds lists. Entries point to the static type libraries and do not
// own them.
Registry::Registry() {
  entries_.push_back({&kGauge, [] { return std::make_unique<Gauge>(); }});
  entries_.push_back({&kLamp, [] { return std::make_unique<Lamp>(); }});
}

std::vector<std::string> Registry::progIds() const {
  std::vector<std::string> ids;
  for (const Entry& e : entries_) ids.push_back(e.library->progId);
  return ids;
}

const TypeLibrary* Registry::typeLibrary(const std::string& name) const {
  for (const Entry& e : entries_)
    if (e.library->progId == name || e.library->classId == name) return e.library;
  return nullptr;
}

// Each call makes a new control with its default state, owned by the caller.
std::unique_ptr<Control> Registry::create(const std::string& name) const {
  for (const Entry& e : entries_)
    if (e.library->progId == name || e.library->classId == name) return e.make();
  return nullptr;
}

}  // namespace ocx
