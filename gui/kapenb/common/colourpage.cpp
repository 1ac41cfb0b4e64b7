#include "gui/kapenb/common/colourpage.h"


#include <array>
#include <sstream>
#include <vector>

#include "gui/kapenb/common/colourchooser.h"
#include "gui/kapenb/common/datatypepage.h"
#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/pageids.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/windowimpl.h"

namespace kapenb {

namespace {

constexpr unsigned long kAreaList = nbid::colour::kColourAreaList, kExtraAreaList = 17052,
                        kPaletteList = nbid::colour::kPaletteList;
constexpr unsigned long kRed = nbid::colour::kRedSpin, kGreen = nbid::colour::kGreenSpin,
                        kBlue = nbid::colour::kBlueSpin;
constexpr unsigned long kRedLabel = nbid::colour::kRedLabel, kGreenLabel = nbid::colour::kGreenLabel,
                        kBlueLabel = nbid::colour::kBlueLabel;
constexpr unsigned long kDefaultRadio = nbid::colour::kDefaultColour, kPaletteRadio = nbid::colour::kPaletteColour,
                        kOwnRadio = nbid::colour::kOwnColour;
constexpr unsigned long kChooser = nbid::colour::kChooseButton;
constexpr unsigned long kFirstPaletteText = nbtext::kPaletteBlack;
constexpr unsigned long kChooserTitle = nbtext::kSettings2;
// The names of the areas, texts of the part's own resource library:
// background, foreground, then the type's own from its first id on.
constexpr unsigned long kBackgroundText = 6000, kForegroundText = 6001;
constexpr std::size_t kMaxAreas = 20;

// The list's entries: the palette code and the text of each.
struct PaletteEntry {
  unsigned long code;
  unsigned long textId;
};
constexpr std::array<PaletteEntry, 16> kPalette = {{{0, nbtext::kPaletteWhite},
                                                    {7, nbtext::kPaletteBlack},
                                                    {1, nbtext::kPaletteBlue},
                                                    {2, nbtext::kPaletteRed},
                                                    {3, nbtext::kPalettePink},
                                                    {4, nbtext::kPaletteGreen},
                                                    {5, nbtext::kPaletteCyan},
                                                    {6, nbtext::kPaletteYellow},
                                                    {8, nbtext::kPaletteDarkGrey},
                                                    {9, nbtext::kPaletteDarkBlue},
                                                    {10, nbtext::kPaletteDarkRed},
                                                    {11, nbtext::kPaletteDarkPink},
                                                    {12, nbtext::kPaletteDarkGreen},
                                                    {13, nbtext::kPaletteDarkCyan},
                                                    {14, nbtext::kPaletteBrown},
                                                    {15, nbtext::kPalettePaleGrey}}};

// The colours of the codes 0-15.
constexpr std::array<unsigned long, 16> kCodeColours = {
    0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0x000000,
    0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xC0C0C0};

// The 20-colour default palette and the code each of its colours maps to.
struct SystemColour {
  unsigned long rgb;
  unsigned long code;
};
constexpr std::array<SystemColour, 20> kSystemPalette = {{{0x000000, 7},  {0x800000, 10}, {0x008000, 12},
                                                          {0x808000, 14}, {0x000080, 9},  {0x800080, 11},
                                                          {0x008080, 13}, {0xC0C0C0, 15}, {0xC0DCC0, 0},
                                                          {0xA6CAF0, 0},  {0xFFFBF0, 0},  {0xA0A0A4, 0},
                                                          {0x808080, 8},  {0xFF0000, 2},  {0x00FF00, 4},
                                                          {0xFFFF00, 6},  {0x0000FF, 1},  {0xFF00FF, 3},
                                                          {0x00FFFF, 5},  {0xFFFFFF, 0}}};

unsigned long rgbOf(unsigned long r, unsigned long g, unsigned long b) { return (r << 16) | (g << 8) | b; }

struct Area {
  unsigned long textId = 0;
  unsigned long red = 0, green = 0, blue = 0;
  bool isDefault = false;
  int mode = 0;  // 0 not decided, 1 palette colour, 2 own value
  unsigned long palette = 0;

  unsigned long effective() const { return mode == 1 ? paletteColour(palette) : rgbOf(red, green, blue); }
};

class ColourPageDialog : public PageDialog, private DFocusTaker {
public:
  ColourPageDialog(CommonNotebook& notebook, const PageEntry& entry) : PageDialog(notebook, entry) {
    for (unsigned long id : {kRed, kGreen, kBlue})
      if (ISpinButton* s = spin(id)) {
        s->setRange(0, 255);
        s->setTypedRange(0, 9999);  // a value beyond stays, for apply to name it
      }
    collectAreas();
    if (IBaseListControl* palette = list(kPaletteList))
      for (const PaletteEntry& e : kPalette) palette->addAsLast(notebook_.text(e.textId));
    showArea();
    for (unsigned long id : {kAreaList, kExtraAreaList, kPaletteList, kDefaultRadio, kPaletteRadio, kOwnRadio})
      if (IWindow* w = control(id)) selects_.handleEventsFor(w);
    handleFieldEvents(true);
    if (IWindow* w = control(kChooser)) commands_.handleEventsFor(w);
    fieldCheck_ = true;
  }

  ~ColourPageDialog() override {
    for (unsigned long id : {kAreaList, kExtraAreaList, kPaletteList, kDefaultRadio, kPaletteRadio, kOwnRadio})
      if (IWindow* w = control(id)) selects_.stopHandlingEventsFor(w);
    handleFieldEvents(false);
    if (IWindow* w = control(kChooser)) commands_.stopHandlingEventsFor(w);
  }

  bool apply() override {
    fieldCheck_ = true;
    for (unsigned long id : {kRed, kGreen, kBlue}) {
      if (!takeField(id)) {
        // Apply tells it itself: the field's events stay unchecked meanwhile.
        fieldCheck_ = false;
        notebook_.showPageMessage(kMessageBadValue);
        if (IWindow* w = control(id)) w->setFocus();
        return false;
      }
    }
    return true;
  }

  void undo() override {
    working_ = start_;
    for (std::size_t i = 0; i < working_.size(); ++i) writeArea(i, false);
    showArea();
  }

  // Colours changed elsewhere: each area takes what the part holds, as its
  // own value (or the default when the part's area is default now); the
  // values Undo goes back to stay those the page was built with.
  void attributeChanged(const std::string& name) override {
    if (name != "colour") return;
    for (std::size_t i = 0; i < working_.size(); ++i) {
      Area& a = working_[i];
      const unsigned long r = part()->getRed(env(), i), g = part()->getGreen(env(), i), b = part()->getBlue(env(), i);
      if (part()->isColorAreaDefault(env(), i)) {
        a.isDefault = true;
        a.mode = 0;
        continue;
      }
      if (!a.isDefault && a.effective() == rgbOf(r, g, b)) continue;
      a.red = r;
      a.green = g;
      a.blue = b;
      a.isDefault = false;
      a.mode = 2;
      writeArea(i, false);
    }
    if (IBaseListControl* l = areaList(); l && l->selection() < working_.size()) current_ = l->selection();
    showArea();
  }

  // The colour chooser: the current area's colour to start from, the
  // custom colours and place kept in the designer's profile.
  void choose() {
    if (current_ >= working_.size()) return;
    Area& area = working_[current_];
    const unsigned long rgb = area.effective();
    ColourChooser::Template from;
    from.title = notebook_.text(kChooserTitle);
    from.colour = IColor(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                         static_cast<unsigned char>(rgb));
    from.flags = 0x81;
    ColourChooser chooser(from, window());
    VProfile* profile = getVProfileObject();
    chooser.setCustomColoursFromText(profile ? profile->getString(kChooserColoursKey, "") : "");
    long left = 0, bottom = 0, right = 0, top = 0;
    if (profile) {
      std::istringstream in(profile->getString(kChooserPositionKey, ""));
      in >> left >> bottom >> right >> top;
      if (!in) left = bottom = right = top = 0;
    }
    if (right != left || top != bottom) chooser.setPosition(left, bottom);
    bool chosen = false;
    {
      const ModalDialogNotice notice;
      chosen = chooser.run();
    }
    if (IWindow* button = control(kChooser)) button->setFocus();
    if (profile) {
      profile->setString(kChooserPositionKey, std::to_string(chooser.x()) + " " + std::to_string(chooser.y()) +
                                                  " " + std::to_string(chooser.x() + 2) + " " +
                                                  std::to_string(chooser.y() + 2));
    }
    if (!chosen) return;
    if (profile) profile->setString(kChooserColoursKey, chooser.customColoursText());
    area.red = chooser.colour().redMix();
    area.green = chooser.colour().greenMix();
    area.blue = chooser.colour().blueMix();
    area.isDefault = false;
    area.mode = 2;
    writeArea(current_, true);
    showArea();
  }

private:
  ISpinButton* spin(unsigned long id) const { return dynamic_cast<ISpinButton*>(control(id)); }
  IBaseListControl* list(unsigned long id) const { return dynamic_cast<IBaseListControl*>(control(id)); }
  IBaseListControl* areaList() const {
    IBaseListControl* l = list(kAreaList);
    return l ? l : list(kExtraAreaList);
  }
  bool radioOn(unsigned long id) const {
    auto* r = dynamic_cast<IRadioButton*>(control(id));
    return r && r->isSelected();
  }
  void select(unsigned long id) const {
    if (auto* r = dynamic_cast<IRadioButton*>(control(id))) r->select();
  }

  void collectAreas() {
    std::vector<unsigned long> texts;
    if (part()->getColorAreaIndex(env(), 0) != -1) texts.push_back(kBackgroundText);
    if (part()->getColorAreaIndex(env(), 1) != -1) texts.push_back(kForegroundText);
    const unsigned long extra = part()->extraColorAreas(env());
    const unsigned long firstExtra = extra ? part()->extraColorAreaStartID(env()) : 0;
    for (unsigned long k = 0; k < extra; ++k) texts.push_back(firstExtra + k);
    if (texts.size() > kMaxAreas) texts.resize(kMaxAreas);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      Area a;
      a.textId = texts[i];
      a.red = part()->getRed(env(), i);
      a.green = part()->getGreen(env(), i);
      a.blue = part()->getBlue(env(), i);
      a.isDefault = part()->isColorAreaDefault(env(), i);
      a.palette = nearestPaletteCode(a.red, a.green, a.blue);
      if (paletteColour(a.palette) == rgbOf(a.red, a.green, a.blue))
        a.mode = 1;
      else if (!a.isDefault)
        a.mode = 2;
      working_.push_back(a);
      if (IBaseListControl* l = areaList()) l->addAsLast(notebook_.partText(a.textId));
    }
    start_ = working_;
  }

  // The area into the part when the part holds something else; a write
  // the part model refuses is told, and the part is not marked.
  void writeArea(std::size_t i, bool markDirty) {
    const Area& a = working_[i];
    const bool isDefault = part()->isColorAreaDefault(env(), i);
    const unsigned long now = rgbOf(part()->getRed(env(), i), part()->getGreen(env(), i), part()->getBlue(env(), i));
    const unsigned long rgb = a.effective();
    if (isDefault == a.isDefault && now == rgb) return;
    notebook_.writeAttribute(markDirty ? part() : nullptr, [&] {
      part()->setColor(env(), i, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, a.isDefault, true);
    });
  }

  void showArea() {
    const Quiet quiet(quiet_);
    if (current_ < working_.size()) {
      const Area& a = working_[current_];
      const std::array<unsigned long, 3> parts = {a.red, a.green, a.blue};
      const std::array<unsigned long, 3> ids = {kRed, kGreen, kBlue};
      for (std::size_t i = 0; i < ids.size(); ++i)
        if (ISpinButton* s = spin(ids[i])) s->spinTo(static_cast<long>(parts[i]));
      if (IBaseListControl* p = list(kPaletteList)) p->select(paletteEntryOfCode(a.palette));
      if (IBaseListControl* l = areaList()) l->select(current_);
      int shown = a.mode;
      if (!a.isDefault && shown == 0) shown = paletteColour(a.palette) == rgbOf(a.red, a.green, a.blue) ? 1 : 2;
      if (a.isDefault) shown = 0;
      select(shown == 0 ? kDefaultRadio : shown == 1 ? kPaletteRadio : kOwnRadio);
      enableFor(shown);
    }
  }

  // 0 default: nothing to edit; 1 the palette list; 2 the three fields.
  void enableFor(int mode) const {
    if (IWindow* p = control(kPaletteList)) p->enable(mode == 1);
    for (unsigned long id : {kRed, kGreen, kBlue, kRedLabel, kGreenLabel, kBlueLabel})
      if (IWindow* w = control(id)) w->enable(mode == 2);
  }

  void showFields(unsigned long rgb) {
    const Quiet quiet(quiet_);
    const std::array<unsigned long, 3> ids = {kRed, kGreen, kBlue};
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ISpinButton* s = spin(ids[i])) s->spinTo(static_cast<long>((rgb >> (16 - 8 * i)) & 0xFF));
  }

  void selected(unsigned long id) {
    if (quiet_ || current_ >= working_.size()) return;
    Area& a = working_[current_];
    switch (id) {
      case kAreaList:
      case kExtraAreaList:
        if (IBaseListControl* l = areaList(); l && l->selection() < working_.size()) {
          current_ = l->selection();
          showArea();
        }
        return;
      case kPaletteList: {
        IBaseListControl* p = list(kPaletteList);
        if (!radioOn(kPaletteRadio) || !p || p->selection() == IBaseListControl::notFound) return;
        a.palette = paletteCodeOfEntry(p->selection());
        writeArea(current_, true);
        showFields(paletteColour(a.palette));
        return;
      }
      case kDefaultRadio:
        enableFor(0);
        a.isDefault = radioOn(kDefaultRadio);
        a.mode = 0;
        writeArea(current_, true);
        return;
      case kPaletteRadio:
        if (!radioOn(kPaletteRadio)) return;
        enableFor(1);
        a.mode = 1;
        a.isDefault = false;
        writeArea(current_, true);
        showFields(paletteColour(a.palette));
        return;
      case kOwnRadio:
        if (!radioOn(kOwnRadio)) return;
        enableFor(2);
        a.mode = 2;
        a.isDefault = false;
        a.red = fieldValue(kRed);
        a.green = fieldValue(kGreen);
        a.blue = fieldValue(kBlue);
        writeArea(current_, true);
        return;
      default: return;
    }
  }

  unsigned long fieldValue(unsigned long id) const {
    ISpinButton* s = spin(id);
    return s && s->isInRange() ? static_cast<unsigned long>(s->value()) : 0;
  }

  // A field's value into the area while the own value is chosen; false
  // for a value outside 0 to 255.
  bool takeField(unsigned long id) {
    if (!radioOn(kOwnRadio) || current_ >= working_.size()) return true;
    ISpinButton* s = spin(id);
    if (!s) return true;
    if (!s->isInRange()) return false;
    Area& a = working_[current_];
    (id == kRed ? a.red : id == kGreen ? a.green : a.blue) = static_cast<unsigned long>(s->value());
    a.isDefault = false;
    writeArea(current_, true);
    return true;
  }

  void handleFieldEvents(bool on) {
    for (unsigned long id : {kRed, kGreen, kBlue})
      if (IWindow* w = control(id)) {
        if (on) {
          edits_.handleEventsFor(w);
          leaves_.handleEventsFor(w);
        } else {
          edits_.stopHandlingEventsFor(w);
          leaves_.stopHandlingEventsFor(w);
        }
      }
  }

  // A field changed or left: taken at once. A value out of range is told
  // once the focus has settled, with the focus back in the field; the
  // fields' events wait meanwhile.
  void fieldEvent(unsigned long id) {
    if (quiet_) return;
    if (!takeField(id) && fieldCheck_) {
      IWindow* field = control(id);
      if (!field) return;
      fieldCheck_ = false;
      handleFieldEvents(false);
      giveTakeFocusEventTo(field, 1, id, 0);
      return;
    }
    fieldCheck_ = true;
  }

  // The refused field's turn: the message, then the focus back in it.
  bool passOnFocus(IEvent& event) override {
    IWindow* field = control(event.parameter1().asUnsignedLong());
    if (field) notebook_.showPageMessage(kMessageBadValue);
    handleFieldEvents(true);
    if (field) {
      // The message's owner is the main window: the notebook comes back first.
      field->impl().widget->window()->activateWindow();
      reselectFieldContents(field);
    }
    fieldCheck_ = true;
    return true;
  }

  class FieldLeft : public IFocusHandler {
  public:
    explicit FieldLeft(ColourPageDialog& page) : page_(page) {}

  protected:
    bool lostFocus(IControlEvent& event) override {
      page_.fieldEvent(event.controlId());
      return false;
    }

  private:
    ColourPageDialog& page_;
  };

  std::vector<Area> working_, start_;
  std::size_t current_ = 0;
  bool quiet_ = false;
  // Off while a refused field is being told, so that it is told once.
  bool fieldCheck_ = false;
  SelectForwarder selects_{[this](unsigned long id) { selected(id); }};
  EditForwarder edits_{[this](unsigned long id) { fieldEvent(id); }};
  FieldLeft leaves_{*this};
  ICommandFunctionHandler commands_{[this](unsigned long id) {
    if (id == kChooser) choose();
  }};
};

}  // namespace

unsigned long paletteCodeOfEntry(unsigned long entry) { return entry < kPalette.size() ? kPalette[entry].code : 0; }

unsigned long paletteEntryOfCode(unsigned long code) {
  for (std::size_t i = 0; i < kPalette.size(); ++i)
    if (kPalette[i].code == code) return i;
  return 0;
}

unsigned long paletteColour(unsigned long code) { return code < kCodeColours.size() ? kCodeColours[code] : 0; }

unsigned long nearestPaletteCode(unsigned long red, unsigned long green, unsigned long blue) {
  std::size_t best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < kSystemPalette.size(); ++i) {
    const unsigned long c = kSystemPalette[i].rgb;
    const long dr = long((c >> 16) & 0xFF) - long(red), dg = long((c >> 8) & 0xFF) - long(green),
               db = long(c & 0xFF) - long(blue);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return kSystemPalette[best].code;
}

std::unique_ptr<PageDialog> makeColourPage(CommonNotebook& notebook, const PageEntry& entry) {
  return std::make_unique<ColourPageDialog>(notebook, entry);
}

}  // namespace kapenb
