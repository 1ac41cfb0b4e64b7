/*
 * Makes every tool-bar button once and then only moves the buttons on and off the bar as the
 * layout changes. `buttons_` owns them for the life of the bar, so a button taken off keeps its
 * state and can be put back. Enabling and re-picturing go through a table of groups keyed by the
 * `toolButtons` values. The fly-over handler is attached separately, and `flyOverOn_` records
 * whether it is.
 */
#include "forms/formshell/lumotoolbar.h"

#include <initializer_list>
#include <string>

#include "forms/formshell/formshell.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr unsigned long kToolBarId = 0x8009;
constexpr unsigned long kButtonStyle = 11;

// The buttons in the order they are made, with their pictures.
struct ButtonSpec {
  // The picture often has the button's own number, but not always: 3002 shows bitmap 28673.
  unsigned long id, bitmap;
};
constexpr ButtonSpec kButtons[] = {
    {3026, 3026}, {3027, 3027}, {3028, 3028}, {3002, 28673}, {3003, 28674}, {3004, 28675}, {3005, 3005},
    {3006, 3006}, {3007, 3007}, {3008, 28677}, {3009, 28678}, {3010, 28679}, {3013, 3013}, {3011, 3011},
    {3012, 3012}, {3017, 3017}, {338, 338},     {3019, 3019}, {3020, 3020}, {3021, 28680}, {3022, 3022},
};

// The buttons a group value enables and the one it re-pictures.
struct Group {
  std::uint8_t value;
  std::initializer_list<unsigned long> enables;
  // 0 means that the group has no button to re-picture.
  unsigned long pictured;
};
// The values must match `toolButtons`, and each id must be in `kButtons`, because the lookups
// below use the found button without a null test. Group 7 enables nothing and only re-pictures
// 3027.
const Group kGroups[] = {
    {0, {3003, 3004, 3005, 3006, 3013, 3011, 3012, 3017, 3019, 3020}, 0},
    {1, {3002}, 3002},
    {5, {3006}, 0},
    {7, {}, 3027},
    {8, {}, 3026},
    {9, {}, 3028},
    {10, {3026, 3027, 3028}, 0},
    {11, {}, 3013},
    {12, {}, 3011},
    {13, {3017}, 0},
    {15, {3019}, 0},
    {17, {3005}, 3005},
    {18, {3012}, 3012},
};

const Group* groupOf(std::uint8_t value) {
  for (const Group& g : kGroups)
    if (g.value == value) return &g;
  // A value without a row gives null, and the callers then do nothing.
  return nullptr;
}

// A text of the designer's resources; empty when there is none.
IString resourceTextOrEmpty(unsigned long id) {
  try {
    return RString(static_cast<unsigned int>(id));
  } catch (const IException&) {
    return IString();
  }
}

}  // namespace

LumoToolBar::LumoToolBar(IFrameWindow* frame, int noFileLayout) : IToolBar(kToolBarId, frame) {
  for (const ButtonSpec& spec : kButtons) {
    auto button = std::make_unique<IToolBarButton>(spec.id, this, frame, spec.bitmap);
    // Without a picture the button shows its short fly-over text.
    const IString text = resourceTextOrEmpty(spec.id + flyTextOffset);
    // When the resources lack the text, the button shows its number, such as "3026".
    button->setText(text.str().empty() ? IString(std::to_string(spec.id)) : text);
    buttons_.push_back(std::move(button));
  }
  setButtonStyle(kButtonStyle);
  flyOver_.setFlyTextStringTableOffset(static_cast<long>(flyTextOffset));
  flyOver_.setLongStringTableOffset(static_cast<long>(longTextOffset));
  // Needs all the buttons made, since the layouts look them up by id.
  setLayout(noFileLayout, 0);
  if (Settings::tooltipOptions() != 0) setFlyOverOn(1);
}

LumoToolBar::~LumoToolBar() {
  // The handler is a member and is destroyed before the `IToolBar` base, so it must let go of the
  // bar first.
  if (flyOverOn_) flyOver_.stopHandlingEventsFor(this);
}

IToolBarButton* LumoToolBar::button(unsigned long id) const {
  for (const auto& b : buttons_)
    if (b->id() == id) return b.get();
  return nullptr;
}

void LumoToolBar::enableButtons(toolButtons which, int enable) {
  if (const Group* g = groupOf(which))
    for (unsigned long id : g->enables) button(id)->enable(enable != 0);
}

void LumoToolBar::setButtonGraphic(toolButtons which, unsigned long bitmapId) {
  if (const Group* g = groupOf(which); g && g->pictured) button(g->pictured)->setBitmap(bitmapId);
}

void LumoToolBar::setLayout(int noFile, std::uint8_t kind) {
  // Fly-over help is detached while the buttons move and put back at the end if it was on.
  const int wasOn = flyOverOn_;
  if (wasOn) setFlyOverOn(0);
  auto take = [this](std::initializer_list<unsigned long> ids) {
    for (unsigned long id : ids) remove(button(id));
  };
  // Chains the buttons, each behind the one before, so `first` must already be on the bar: 3026
  // with {3027, 3028} gives 3026, 3027, 3028.
  auto behind = [this](unsigned long first, std::initializer_list<unsigned long> ids) {
    unsigned long after = first;
    for (unsigned long id : ids) {
      addAfter(button(id), button(after));
      after = id;
    }
  };
  if (noFile == 1) {
    for (const auto& b : buttons_) remove(b.get());
    addAsFirst(button(3026));
    behind(3026, {3027, 3028, 3002, 3021});
  } else if (kind != conversionRun) {
    // An empty bar has no 3002 for the file buttons to follow, so the leading four are placed
    // first. After the no-file layout they are already there.
    if (buttonIds().empty()) {
      addAsFirst(button(3026));
      behind(3026, {3027, 3028, 3002});
    }
    behind(3002, {3003, 3005, 3004, 3006, 3007, 3008, 3009, 3010, 3013, 3011, 3012, 3017, 3019, 338, 3020, 3021,
                  3022});
    enableButtons(fileButtons, 1);
    // These were placed just above and come off again; they remain in `buttons_`.
    take({3004, 3007, 3008, 3009, 3010, 338});
  } else {
    // 3021 is taken off with the new and open buttons, then returns behind 3020.
    take({3021, 3026, 3027, 3028, 3002});
    addAsFirst(button(3020));
    behind(3020, {3021, 3022});
    take({3004, 3007, 3008, 3009, 3010, 338});
  }
  if (wasOn) setFlyOverOn(1);
}

void LumoToolBar::setFlyOverOn(int on) {
  // Acts only on a real change, so repeated calls neither attach the handler twice nor detach it
  // twice.
  if (on && !flyOverOn_) {
    flyOver_.handleEventsFor(this);
    flyOverOn_ = 1;
  } else if (!on && flyOverOn_) {
    flyOver_.stopHandlingEventsFor(this);
    flyOverOn_ = 0;
  }
}

void LumoToolBar::setFlyTexts(int joined) {
  // Buttons not listed, such as 3020 and 3026, get no texts registered here.
  for (unsigned long id : {3002, 3003, 3005, 3004, 3006, 3007, 3008, 3009, 3010, 3013, 3011, 3012, 3017, 338, 3019})
    setFlyText(&flyOver_, button(id)->handle(), id, joined);
}

void setFlyText(IFlyOverHelpHandler* handler, const IWindowHandle& window, unsigned long id, int loadNow) {
  if (!handler) return;
  if (loadNow == 0) {
    handler->setHelpText(window, id + LumoToolBar::flyTextOffset, id + LumoToolBar::longTextOffset);
    return;
  }
  // For id 3002 this joins strings 53002 and 61002, with 57002 as the long text. A missing string
  // adds nothing.
  const IString fly = IString(resourceTextOrEmpty(id + LumoToolBar::flyTextOffset).str() +
                              resourceTextOrEmpty(id + LumoToolBar::joinedTextOffset).str());
  handler->setHelpText(window, fly, resourceTextOrEmpty(id + LumoToolBar::longTextOffset));
}
