/*
 * Runs three parts that a program drives through named attributes: an audio player, a panel of
 * buttons and sliders, and a video clip control. The audio part and the panel work together over
 * links: a sender stores its latest command, calls notifyLinks, and the receiver asks back for
 * COMMAND, SUBITEM or VALUE through queryLinkAttributeValue. State must therefore be stored before
 * links are notified. While a sound plays, a timer makes the audio part report its progress and
 * notice its end. The panel answers a link by changing its own buttons or slider and does not
 * notify in turn, so a command does not bounce between the two. The clip control takes no part in
 * this exchange and copies frames from its device into a picture window.
 */
#include "runtime/partrun/composite/mediaparts.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/controlkit/media/picturefile.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

// Sent by helpRequested to the enclosing frame, with the panel's id as the first parameter.
constexpr unsigned long kPanelHelpEvent = 2056;

// The audio part's table; BASS, TREBLE, POSITION, LENGTH, PANEL, INPLACE,
// AUDIOMODE and HANDLE are the part library's names.
constexpr AttributeEntry kAudioAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},    {"PARENTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},     {"ADDLINK", kTextAttr, kSet},      {"REMOVELINK", kTextAttr, kSet},
    {"ALLOWLINK", kULongAttr, kBoth},   {"FILENAME", kTextAttr, kBoth},    {"VISIBLE", kULongAttr, kBoth},
    {"VOLUME", kULongAttr, kBoth},      {"LEFT", kLongAttr, kBoth},        {"TOP", kLongAttr, kBoth},
    {"BOTTOM", kLongAttr, kBoth},       {"BASS", kULongAttr, kBoth},       {"TREBLE", kULongAttr, kBoth},
    {"POSITION", kULongAttr, kBoth},    {"LENGTH", kULongAttr, kQuery},    {"PANEL", kULongAttr, kBoth},
    {"INPLACE", kULongAttr, kBoth},     {"AUDIOMODE", kULongAttr, kSet},   {"HANDLE", kULongAttr, kQuery},
};

// The media panel's table; PANELITEM (what was used last) and PANELMODE
// (the program's panel action) are the part library's names.
constexpr AttributeEntry kMediaPanelAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},  {"PARENTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},   {"LEFT", kLongAttr, kBoth},        {"TOP", kLongAttr, kBoth},
    {"BOTTOM", kLongAttr, kBoth},     {"WIDTH", kLongAttr, kBoth},       {"HEIGHT", kLongAttr, kBoth},
    {"ENABLED", kULongAttr, kBoth},   {"VISIBLE", kULongAttr, kBoth},    {"HANDLE", kULongAttr, kQuery},
    {"BACKCOLOR", kLongAttr, kBoth},  {"BACKMIX", kTextAttr, kBoth},     {"ALLOWLINK", kULongAttr, kBoth},
    {"ADDLINK", kTextAttr, kSet},     {"REMOVELINK", kTextAttr, kSet},   {"VOLUME", kULongAttr, kBoth},
    {"POSITION", kULongAttr, kBoth},  {"PANELITEM", kLongAttr, kQuery},  {"PANELMODE", kULongAttr, kSet},
};

// The animation control's table; FILENAME (the clip), ANIMATE (1 plays, 2
// stops), and AUTOPLAY and TRANSPARNT, which are taken and do nothing,
// are the part library's names.
constexpr AttributeEntry kAnimationAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},  {"PARENTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},   {"LEFT", kLongAttr, kBoth},        {"TOP", kLongAttr, kBoth},
    {"VISIBLE", kULongAttr, kBoth},   {"HANDLE", kULongAttr, kQuery},    {"FILENAME", kTextAttr, kBoth},
    {"ANIMATE", kULongAttr, kSet},    {"AUTOPLAY", kULongAttr, kSet},    {"TRANSPARNT", kULongAttr, kSet},
};

// N is deduced from the array, so a row added to a table is counted without a second edit; a plain
// pointer does not compile here.
template <std::size_t N>
constexpr std::uint32_t countOf(const AttributeEntry (&)[N]) {
  return static_cast<std::uint32_t>(N);
}

// One object per kind of part, living as long as the program. The descriptor functions below hand
// out its address, so a caller must not delete it.
TControlBase gAudioDescriptor{"KAPESAudio", kAudioAttributes, countOf(kAudioAttributes)};
MediaPanelTControl gMediaPanelDescriptor{"KAPESMediaPanel", kMediaPanelAttributes, countOf(kMediaPanelAttributes)};
TControlBase gAnimationDescriptor{"KAPESAnimationControl", kAnimationAttributes, countOf(kAnimationAttributes)};

// A text a linked part offers, asked for by name; false when not answered.
bool linkText(controlkit::DControl& source, const char* name, IString& text) {
  // The wanted type goes in with the request. The audio part and the panel refuse a name asked for
  // under another type, so COMMAND is answered only as a string.
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  return source.queryLinkAttributeValue(name, &type, &text) == 1;
}

// The number counterpart of linkText. The parts here leave `number` untouched when they refuse, so
// callers give it a starting value and test the result.
bool linkNumber(controlkit::DControl& source, const char* name, std::int32_t& number) {
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  return source.queryLinkAttributeValue(name, &type, &number) == 1;
}

}  // namespace

TControl* audioDescriptor() { return &gAudioDescriptor; }
TControl* mediaPanelDescriptor() { return &gMediaPanelDescriptor; }
TControl* animationControlDescriptor() { return &gAnimationDescriptor; }

// ---- audio ------------------------------------------------------------------------------

// The audio control whose player buttons act through the part, so that a
// play started from the player tells linked parts as one the program starts.
class AudioDControl::Control : public controlkit::AAudio {
public:
  Control(AudioDControl& part, const PartSetting& s, const IRectangle& rect)
      : AAudio(s.id, s.parentWindow, s.ownerWindow, 1, rect), part_(part) {}
  int play() override { return part_.play(); }
  int pause() override { return part_.pause(); }
  int stop() override { return part_.stop(); }
  int record() override { return part_.record(); }
  // The device calls name AAudio explicitly to get past the overrides above. A plain play() here
  // would go to the part, whose play() calls devicePlay() again, without end.
  int devicePlay() { return AAudio::play(); }
  int devicePause() { return AAudio::pause(); }
  int deviceStop() { return AAudio::stop(); }
  int deviceRecord() { return AAudio::record(); }

private:
  AudioDControl& part_;
};

// Passes timer events that reach the part's window to AudioDControl::tick, which decides whether
// they come from the part's own timer.
class AudioDControl::Ticks : public controlkit::ATimerHandler {
public:
  explicit Ticks(AudioDControl& part) : part_(part) {}
  bool tick(IEvent& event) override { return part_.tick(event); }

private:
  AudioDControl& part_;
};

// The device's notice that a play or recording ended, normally or aborted.
class AudioDControl::Notices : public controlkit::AAudioHandler {
public:
  explicit Notices(AudioDControl& part) : part_(part) {}
  // The 1 or 0 handed to ended() becomes the COMPLETE value that the program reads from the event,
  // and it also decides whether the sound is rewound.
  bool completed(IEvent&) override {
    part_.ended(1);
    return true;
  }
  bool aborted(IEvent&) override {
    part_.ended(0);
    return true;
  }

private:
  AudioDControl& part_;
};

// Two objects stand behind this part: window_, which carries the position, the visibility and the
// handlers, and audio_, which plays. Timer events and end notices must arrive at window_, since
// both handlers are attached there. The helpers receive *this during construction but only store
// the reference.
AudioDControl::AudioDControl(const PartSetting& s, const IRectangle& rect)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      window_(std::make_unique<controlkit::ANonVisualControl>(s.id, s.parentWindow, s.ownerWindow, 1,
                                                              controlkit::kNonVisualPictures,
                                                              controlkit::kAudioPicture, rect)),
      audio_(std::make_unique<Control>(*this, s, rect)),
      ticks_(std::make_unique<Ticks>(*this)),
      notices_(std::make_unique<Notices>(*this)),
      at_(rect.minX(), rect.minY()) {
  window_->setObjectName(s.partName);
  setOwnWindow(window_.get());
  window_->moveTo(at_);
  timer_.setInterval(kTickInterval);
  ticks_->handleEventsFor(window_.get());
  notices_->handleEventsFor(window_.get());
}

// Both handlers come off while window_ still exists, because detaching needs it. The player is
// then released ahead of the other members, after the timer has been stopped.
AudioDControl::~AudioDControl() {
  notices_->stopHandlingEventsFor(window_.get());
  ticks_->stopHandlingEventsFor(window_.get());
  timer_.stop();
  audio_.reset();
}

controlkit::AAudio& AudioDControl::audio() { return *audio_; }

// LEFT, TOP and BOTTOM are worked out from at_, not from the window, so a move has to change both
// together.
void AudioDControl::moveTo(const IPoint& at) {
  at_ = at;
  window_->moveTo(at);
}

// Stores the word first, because a target asks for COMMAND while notifyLinks runs. With the order
// reversed it would act on the previous command.
void AudioDControl::setCommand(const char* word) {
  command_ = IString(word);
  notifyLinks(asSource(this));
}

// The timer is started on window_'s handle, which is where the tick handler listens. Links hear
// PROCEED only if the device answers 1; otherwise command_ keeps its earlier word.
int AudioDControl::play() {
  timer_.start(window_->handle());
  const int result = audio_->devicePlay();
  if (result == 1) {
    running_ = true;
    setCommand("PROCEED");
  }
  return result;
}

// running_ stays set through a pause. With the timer stopped, no tick examines the device, so the
// pause is not taken for the end of the sound.
int AudioDControl::pause() {
  timer_.stop();
  const int result = audio_->devicePause();
  if (result == 1) setCommand("HOLD");
  return result;
}

// A recording the device refuses leaves running_ and command_ as they were, and linked parts hear
// nothing.
int AudioDControl::record() {
  const int result = audio_->deviceRecord();
  if (result == 1) {
    running_ = true;
    setCommand("PROCEEDWRITE");
  }
  return result;
}

// The timer and running_ are cleared before the device stops, so that tick cannot mistake a
// requested stop for a sound that ran out.
int AudioDControl::stop() {
  timer_.stop();
  running_ = false;
  const int result = audio_->deviceStop();
  if (result == 1) setCommand("RESETSTOP");
  // The rewind comes before NONE: a linked panel answers NONE by reading VALUE, and so finds the
  // position after the rewind. This happens whether or not the device accepted the stop.
  audio_->setPosition(0);
  setCommand("NONE");
  return result;
}

// Sends a named event to the program with a COMPLETE number attached. It serves the COMPLETE
// event, where the number is 1 or 0, and POSITIONCHANGE, where it is 1.
void AudioDControl::routeWithComplete(const char* name, std::int32_t complete) {
  VValueEvent event(IString(name), IEvent(window_.get(), IMessageId::command, 0, 0));
  event.setUnsigned("COMPLETE", static_cast<std::uint32_t>(complete));
  routeEvent(event);
}

// Clearing running_ and the timer first keeps a later tick from reporting the same end again. Both
// outcomes send COMPLETE to the program and RESETSTOP to the links.
void AudioDControl::ended(std::int32_t normally) {
  running_ = false;
  timer_.stop();
  routeWithComplete("COMPLETE", normally);
  setCommand("RESETSTOP");
  // An aborted sound is not rewound here, and no NONE follows, so linked parts are not asked to
  // read a new position.
  if (!normally) return;
  audio_->setPosition(0);
  setCommand("NONE");
}

bool AudioDControl::tick(IEvent& event) {
  // A tick of some other timer, or one that arrives after this timer was stopped, is left for
  // other handlers.
  if (event.parameter1().asUnsignedLong() != timer_.queryTimerId() || !timer_.isRunning()) return false;
  const controlkit::MediaDevice* device = audio_->device();
  // Having no device counts as not ready, so a running sound whose device is missing ends as
  // aborted.
  const unsigned long mode = device ? device->mode() : controlkit::MediaMode::notReady;
  // A device that left playing by itself reached the end (stopped) or
  // lost its file (not ready): the window gets the device's notice of it.
  if (running_ && (mode == controlkit::MediaMode::stopped || mode == controlkit::MediaMode::notReady)) {
    // The end goes through the window instead of a direct call to ended(), so Notices deals with
    // it like any other device notice. A stopped device gives the successful code and leads to
    // ended(1); one that is not ready gives the aborted code and leads to ended(0).
    window_->sendEvent(controlkit::kMciNotify,
                       mode == controlkit::MediaMode::stopped ? controlkit::kMciNotifySuccessful
                                                              : controlkit::kMciNotifyAborted,
                       0);
    return true;
  }
  // NONE carries no order. It prompts linked parts to read VALUE and MAXIMUM again, which is how a
  // panel's position slider follows the sound tick by tick.
  setCommand("NONE");
  return true;
}

// This is also the gate for queryLinkAttributeValue: a name without a type here is refused there.
// A new link attribute therefore has to be added in both methods.
VUV_ATTR_TYPE AudioDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING") || isNamed(name, "COMMAND")) return controlkit::VUV_STRING;
  if (isNamed(name, "MINIMUM") || isNamed(name, "MAXIMUM") || isNamed(name, "INDEX") || isNamed(name, "VALUE"))
    return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t AudioDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  // After this test the name is known and its type matches, so the final else below can be reached
  // only by MINIMUM and INDEX, which both read 0.
  if (!value || !type || *type == controlkit::VUV_NONE || *type != queryLinkAttributeType(name)) return 0;
  if (isNamed(name, "STRING")) stringAt(value) = audio_->filename();
  else if (isNamed(name, "COMMAND")) stringAt(value) = command_;
  else if (isNamed(name, "MAXIMUM")) numberAt(value) = static_cast<std::int32_t>(audio_->length());
  else if (isNamed(name, "VALUE")) numberAt(value) = static_cast<std::int32_t>(audio_->queryPosition());
  else numberAt(value) = 0;
  return 1;
}

void AudioDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  // A target linked after a file was set is notified at once, so it can read the file name and
  // last command without waiting for the next change. With no file set there is nothing to tell
  // yet.
  if (!audio_->filename().empty()) notifyLink(target, asSource(this));
}

// Takes two kinds of source. One that answers COMMAND is obeyed like a panel; one that offers only
// STRING supplies the name of the file to load. A source that answers neither changes nothing.
void AudioDControl::linkReceived(controlkit::DEvent* event) {
  controlkit::DControl* source = linkSource(event);
  if (!source) return;
  IString word;
  if (!linkText(*source, "COMMAND", word)) {
    IString file;
    if (!linkText(*source, "STRING", file)) return;
    // The old sound is stopped, and linked parts are told so, before the file name changes under
    // the device.
    stop();
    audio_->setPosition(0);
    audio_->setFilename(file);
    return;
  }
  const std::string w = word.str();
  std::int32_t number = 0;
  // A slider moved on the source. SUBITEM says which one and VALUE gives its number; if either
  // goes unanswered, the whole change is dropped. Sub-items other than POSITION and VOLUME are
  // ignored.
  if (w == "SUBITEMCHANGE") {
    IString item;
    if (!linkText(*source, "SUBITEM", item) || !linkNumber(*source, "VALUE", number)) return;
    if (item.str() == "POSITION") audio_->setPosition(static_cast<unsigned long>(number));
    else if (item.str() == "VOLUME") audio_->setVolume(static_cast<unsigned long>(number));
  } else if (w == "HOLD") {
    pause();
  } else if (w == "PROCEED") {
    play();
  } else if (w == "PROCEEDWRITE") {
    record();
  } else if (w == "RESETPROCEED") {
    // Starts again from the beginning, whereas PROCEED calls play() without rewinding.
    stop();
    audio_->setPosition(0);
    play();
  } else if (w == "RESETSTOP") {
    stop();
    audio_->setPosition(0);
  }
}

std::int32_t AudioDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkQueryAccess(name, type);
  // A null `value` with a permitted name returns 0 and writes nothing, so a caller can test
  // whether an attribute is readable.
  if (code != 0 || !value) return code;
  const IPoint at = at_;
  // The sound has no height of its own, so BOTTOM uses that of the in-place player. With TOP at 40
  // and a height of 30, BOTTOM reads 70; setting BOTTOM to 100 moves TOP to 70.
  const auto height = static_cast<std::int32_t>(audio_->inplaceRect().height());
  if (isNamed(name, "FILENAME")) stringAt(value) = audio_->filename();
  else if (isNamed(name, "VISIBLE")) numberAt(value) = window_->isVisible() ? 1 : 0;
  else if (isNamed(name, "VOLUME")) numberAt(value) = static_cast<std::int32_t>(audio_->volume());
  else if (isNamed(name, "LEFT")) numberAt(value) = static_cast<std::int32_t>(at.x());
  else if (isNamed(name, "TOP")) numberAt(value) = static_cast<std::int32_t>(at.y());
  else if (isNamed(name, "BOTTOM")) numberAt(value) = static_cast<std::int32_t>(at.y()) + height;
  else if (isNamed(name, "BASS")) numberAt(value) = static_cast<std::int32_t>(audio_->getBass());
  else if (isNamed(name, "TREBLE")) numberAt(value) = static_cast<std::int32_t>(audio_->getTreble());
  else if (isNamed(name, "POSITION")) numberAt(value) = static_cast<std::int32_t>(audio_->queryPosition());
  else if (isNamed(name, "LENGTH")) numberAt(value) = static_cast<std::int32_t>(audio_->length());
  else if (isNamed(name, "PANEL")) numberAt(value) = audio_->getPanelEnabled();
  else if (isNamed(name, "INPLACE")) numberAt(value) = audio_->getInplace();
  else if (isNamed(name, "ALLOWLINK")) numberAt(value) = linksEnabled();
  else if (isNamed(name, "HANDLE")) numberAt(value) = static_cast<std::int32_t>(window_->handle().asUnsigned());
  else return DControlBase::queryAttribute(name, type, value);
  return 0;
}

std::int32_t AudioDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const IPoint at = at_;
  const auto number = static_cast<std::uint32_t>(numberAt(value));
  if (isNamed(name, "FILENAME")) {
    if (!audio_->setFilename(stringAt(value))) return 39;
  } else if (isNamed(name, "VISIBLE")) show(number != 0);
  else if (isNamed(name, "VOLUME")) audio_->setVolume(number);
  else if (isNamed(name, "LEFT")) moveTo(IPoint(numberAt(value), at.y()));
  else if (isNamed(name, "TOP")) moveTo(IPoint(at.x(), numberAt(value)));
  else if (isNamed(name, "BOTTOM"))
    moveTo(IPoint(at.x(), numberAt(value) - static_cast<std::int32_t>(audio_->inplaceRect().height())));
  else if (isNamed(name, "BASS")) audio_->setBass(number);
  else if (isNamed(name, "TREBLE")) audio_->setTreble(number);
  else if (isNamed(name, "POSITION")) {
    // Setting POSITION from the program raises POSITIONCHANGE. A position that arrives over a link
    // calls the player directly and raises no such event.
    audio_->setPosition(number);
    routeWithComplete("POSITIONCHANGE", 1);
  } else if (isNamed(name, "PANEL")) audio_->setPanelEnabled(number != 0);
  else if (isNamed(name, "INPLACE")) audio_->setInplace(number != 0);
  else if (isNamed(name, "AUDIOMODE")) {
    // These calls go through the part's own methods, so linked parts follow a mode the program
    // sets. Numbers other than 1 to 3, 0 included, stop the sound.
    if (number == 1) pause();
    else if (number == 2) play();
    else if (number == 3) record();
    else stop();
  } else if (isNamed(name, "ALLOWLINK")) setLinksEnabled(numberAt(value));
  else if (isNamed(name, "ADDLINK")) addLink(stringAt(value));
  else if (isNamed(name, "REMOVELINK")) removeLink(stringAt(value));
  else return DControlBase::setAttribute(name, type, value);
  return 0;
}

// ---- media panel ------------------------------------------------------------------------

// The panel's buttons and sliders report to the panel window as commands:
// a button with its command, a slider with a selection.
class MediaPanelDControl::PanelCommandHandler : public IHandler {
public:
  explicit PanelCommandHandler(MediaPanelDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // A press of the first button on the panel itself, off its controls.
    if (event.eventId() == IMessageId::button1Down) return routeNamed(part_, "PRESS", event) != 0;
    if (event.eventId() != IMessageId::command) return false;
    IControlEvent control(event);
    const unsigned long id = control.controlId();
    if (id == controlkit::AMediaPanel::volumeSliderId || id == controlkit::AMediaPanel::positionSliderId) {
      // A slider event is passed on even after it was reported, so further handlers still see it.
      // A button click ends here if its id lies in the command range.
      if (control.notificationCode() == IControlEvent::select) part_.sliderMoved(id);
      return false;
    }
    if (control.notificationCode() != IControlEvent::clicked) return false;
    return part_.buttonCommand(id);
  }

private:
  MediaPanelDControl& part_;
};

// The help key on a button or slider of the panel asks the enclosing frame
// window for the panel's help.
class MediaPanelDControl::HelpKey : public IHandler {
public:
  explicit HelpKey(MediaPanelDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (!isHelpKey(event)) return false;
    // The key counts as handled even when there is no enclosing frame to ask for help.
    part_.helpRequested();
    return true;
  }

private:
  MediaPanelDControl& part_;
};

void MediaPanelDControl::helpRequested() {
  // The frame is looked up from the panel's parent on each request, and a panel with no frame
  // above it sends nothing.
  if (IFrameWindow* frame = frameAbove(panel_->parent()))
    frame->sendEvent(kPanelHelpEvent, IEventData(static_cast<unsigned long>(panel_->id())), 0);
}

namespace {

// One button's link word with its two separate numberings. HOLD, for example, has code 2, which
// lastCommand_ keeps, but action 1, which the program reads and sets.
struct ButtonCommand {
  const char* word;
  std::int32_t code;    // the last command's code
  std::int32_t action;  // the number the last-action attribute reports
};

// By command id from 1020: previous track ... next track.
constexpr ButtonCommand kButtonCommands[] = {
    {"PREVIOUSTRACK", 5, 6}, {"PREVIOUSINDEX", 4, 8}, {"RESETSTOP", 0, 4}, {"PROCEED", 1, 2},
    {"HOLD", 2, 1},          {"PROCEEDWRITE", 3, 3},  {"NEXTINDEX", 6, 7}, {"NEXTTRACK", 7, 5},
};

}  // namespace

// The panel must exist before the handlers can be attached, and its buttons and sliders before
// helpControls can list them. The panel starts out in stop mode, with no link notified.
MediaPanelDControl::MediaPanelDControl(const PartSetting& s, const IRectangle& rect, std::uint32_t buttons,
                                       std::uint32_t volumeControl, std::uint32_t positionControl,
                                       std::uint32_t style)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      panel_(std::make_unique<controlkit::AMediaPanel>(s.id, s.parentWindow, s.ownerWindow, buttons,
                                                       volumeControl ? 1 : 0, positionControl ? 1 : 0, rect,
                                                       style)),
      handler_(std::make_unique<PanelCommandHandler>(*this)),
      helpKey_(std::make_unique<HelpKey>(*this)) {
  panel_->setObjectName(s.partName);
  setOwnWindow(panel_.get());
  handler_->handleEventsFor(panel_.get());
  for (IWindow* control : helpControls()) helpKey_->handleEventsFor(control);
  attachEventHandler(kMoveEvents | kEnterExitEvents | kPopUpEvents);
  panel_->setModeStop();
}

// Detaching asks helpControls for the same list as the constructor did, so the panel's controls
// have to be still there at this point.
MediaPanelDControl::~MediaPanelDControl() {
  for (IWindow* control : helpControls()) helpKey_->stopHandlingEventsFor(control);
  handler_->stopHandlingEventsFor(panel_.get());
}

// Lists the controls that take the help key. Buttons and sliders the panel was made without come
// back null and are skipped, so the list can be shorter than ten and may be empty.
std::vector<IWindow*> MediaPanelDControl::helpControls() const {
  std::vector<IWindow*> controls;
  for (unsigned i = 0; i < 8; ++i)
    if (panel_->button(i)) controls.push_back(panel_->button(i));
  for (IWindow* slider : {static_cast<IWindow*>(panel_->positionSlider()), static_cast<IWindow*>(panel_->volumeSlider())})
    if (slider) controls.push_back(slider);
  return controls;
}

// Records a slider as the last thing used: sub-item 1 is the volume, 2 the position. Code -1
// matches no button row, so an earlier button press leaves no trace.
void MediaPanelDControl::useSubItem(const char* name, std::int32_t subItem) {
  commandName_ = IString("SUBITEMCHANGE");
  subItemName_ = IString(name);
  lastSubItem_ = subItem;
  lastCommand_ = -1;
}

void MediaPanelDControl::useButton(const char* word, std::int32_t code) {
  // A play first tells linked parts the volume it plays at.
  if (code == 1) {
    useSubItem("VOLUME", 1);
    notifyLinks(asSource(this));
  }
  // Written after the volume message above, which uses the same four fields. Linked parts thus get
  // SUBITEMCHANGE with the volume first and PROCEED second, and the button is what remains
  // recorded.
  commandName_ = IString(word);
  lastCommand_ = code;
  subItemName_ = IString("BUTTON");
  lastSubItem_ = 0;
}

// The id is checked before it indexes the table, so the command range and the rows must stay in
// step. Counting from 1020, id 1023 gives row 3, PROCEED.
bool MediaPanelDControl::buttonCommand(unsigned long commandId) {
  if (commandId < kFirstCommand || commandId > kLastCommand) return false;
  const ButtonCommand& c = kButtonCommands[commandId - kFirstCommand];
  useButton(c.word, c.code);
  // The press is recorded before PRESS goes out, so a program that reads PANELITEM in its event
  // code gets this button: 2 after play, 1 after hold.
  routeNamed(*this, "PRESS", IEvent(panel_.get(), 0x201, 0, 0));
  notifyLinks(asSource(this));
  return true;
}

void MediaPanelDControl::sliderMoved(unsigned long controlId) {
  // A change caused by moveSlider stops here. Without the flag, a position received from the audio
  // part would go back to it as a user's change on each tick.
  if (movingSlider_) return;
  const bool volume = controlId == controlkit::AMediaPanel::volumeSliderId;
  ISlider* slider = volume ? panel_->volumeSlider() : panel_->positionSlider();
  // A disabled slider, or one the panel was made without, reports nothing.
  if (!slider || !slider->isEnabled()) return;
  useSubItem(volume ? "VOLUME" : "POSITION", volume ? 1 : 2);
  routeNamed(*this, "CHANGE", IEvent(slider, IMessageId::command, controlId, 0));
  notifyLinks(asSource(this));
}

void MediaPanelDControl::moveSlider(bool volume, long percent) {
  // A move by the program or a link is no user's change: no CHANGE.
  movingSlider_ = true;
  if (volume) panel_->setVolume(percent);
  else panel_->setPosition(percent);
  movingSlider_ = false;
}

// Works out PANELITEM from the recorded use: 9 for the volume, 10 for the position, otherwise the
// action of the row with the last code. After RESETSTOP the code is 0 and the result 4; with no
// matching row it is 0.
std::int32_t MediaPanelDControl::lastAction() const {
  if (lastSubItem_ == 1) return 9;
  if (lastSubItem_ == 2) return 10;
  for (const ButtonCommand& c : kButtonCommands)
    if (lastSubItem_ == 0 && c.code == lastCommand_) return c.action;
  return 0;
}

// Does for the program what a button press does for the user: it sets the panel's mode and tells
// the links, but raises no PRESS event. An action outside 1 to 4 changes nothing.
void MediaPanelDControl::panelAction(std::int32_t action) {
  switch (action) {
    case 1: panel_->setModePause(); break;
    case 2: panel_->setModePlay(); break;
    case 3: panel_->setModeRecord(); break;
    case 4: panel_->setModeStop(); break;
    default: return;
  }
  // Turns the action into a command id; entry 0 only fills the place, as the switch lets 1 to 4
  // through. Action 1 gives 1024, row 4, HOLD; action 4 gives 1022, row 2, RESETSTOP.
  const std::uint32_t command[] = {0, 1024, 1023, 1025, 1022};
  const ButtonCommand& c = kButtonCommands[command[action] - kFirstCommand];
  useButton(c.word, c.code);
  notifyLinks(asSource(this));
}

VUV_ATTR_TYPE MediaPanelDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "COMMAND") || isNamed(name, "SUBITEM") || isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "VALUE") || isNamed(name, "MINIMUM") || isNamed(name, "MAXIMUM") || isNamed(name, "INDEX"))
    return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t MediaPanelDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  // "STRING" and "INDEX" have a type and no value.
  if (!value || !type || isNamed(name, "STRING") || isNamed(name, "INDEX")) return 0;
  if (*type == controlkit::VUV_NONE || *type != queryLinkAttributeType(name)) return 0;
  if (isNamed(name, "COMMAND")) stringAt(value) = commandName_;
  else if (isNamed(name, "SUBITEM")) stringAt(value) = subItemName_;
  else if (isNamed(name, "MINIMUM")) numberAt(value) = 0;
  else if (isNamed(name, "MAXIMUM")) numberAt(value) = 100;
  else {
    // VALUE means something only after a slider change. After a button command it reads 0, not the
    // setting of either slider.
    std::int32_t v = 0;
    if (commandName_.str() == "SUBITEMCHANGE" && subItemName_.str() == "VOLUME") v = panel_->volume();
    else if (commandName_.str() == "SUBITEMCHANGE" && subItemName_.str() == "POSITION") v = panel_->position();
    numberAt(value) = v;
  }
  return 1;
}

void MediaPanelDControl::linkReceived(controlkit::DEvent* event) {
  controlkit::DControl* source = linkSource(event);
  IString word;
  if (!source || !linkText(*source, "COMMAND", word)) return;
  const std::string w = word.str();
  // Progress from a player. A position of 0 needs no MAXIMUM, so the slider returns to its start
  // even when the length is 0 or unknown. Otherwise the position becomes a percentage: 30000 of
  // 120000 gives 25. The product is formed in 64 bits because a position above about 21 million
  // times 100 no longer fits in 32.
  if (w == "NONE") {
    std::int32_t at = 0, maximum = 0;
    if (!linkNumber(*source, "VALUE", at)) return;
    if (at == 0) moveSlider(false, 0);
    else if (linkNumber(*source, "MAXIMUM", maximum) && maximum != 0)
      moveSlider(false, static_cast<long>(static_cast<long long>(at) * 100 / maximum));
  } else if (w == "PROCEED" || w == "RESETPROCEED") {
    // Only the panel's look changes here; calling useButton as well would overwrite the user's
    // last action and send the command out again.
    panel_->setModePlay();
  } else if (w == "RESETSTOP") {
    panel_->setModeStop();
  } else if (w == "HOLD") {
    panel_->setModePause();
  } else if (w == "PROCEEDWRITE") {
    panel_->setModeRecord();
  }
}

std::int32_t MediaPanelDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  // These names need the panel itself or the recorded last use; the rest go to the window
  // attributes that parts share.
  if (isNamed(name, "TOP") || isNamed(name, "HANDLE") || isNamed(name, "VOLUME") || isNamed(name, "POSITION") ||
      isNamed(name, "PANELITEM")) {
    const std::int32_t code = checkQueryAccess(name, type);
    if (code != 0 || !value) return code;
    if (isNamed(name, "VOLUME")) numberAt(value) = static_cast<std::int32_t>(panel_->volume());
    else if (isNamed(name, "POSITION")) numberAt(value) = static_cast<std::int32_t>(panel_->position());
    else if (isNamed(name, "PANELITEM")) numberAt(value) = lastAction();
    else queryTopAndHandle(*panel_, name, value);
    return 0;
  }
  return queryWindowAttribute(name, type, value);
}

std::int32_t MediaPanelDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const bool own = isNamed(name, "TOP") || isNamed(name, "VOLUME") || isNamed(name, "POSITION") ||
                   isNamed(name, "PANELMODE");
  if (!own) return setWindowAttribute(name, type, value);
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  // Only the volume is checked; the panel keeps a position within its slider.
  const std::int32_t v = numberAt(value);
  // The unsigned comparison also refuses negative volumes: -1 becomes 4294967295, which is above
  // 100. Nothing has been moved or sent at this point.
  if (isNamed(name, "VOLUME") && static_cast<std::uint32_t>(v) > 100u) return 39;
  if (isNamed(name, "TOP")) {
    panel_->moveTo(IPoint(panel_->IWindow::position().x(), v));
  } else if (isNamed(name, "PANELMODE")) {
    panelAction(v);
  } else {
    const bool volume = isNamed(name, "VOLUME");
    // The slider moves first, because linked parts answer the notice by reading VALUE from the
    // panel. The set also counts as the last use, so PANELITEM then reads 9 or 10.
    moveSlider(volume, v);
    useSubItem(volume ? "VOLUME" : "POSITION", volume ? 1 : 2);
    notifyLinks(asSource(this));
  }
  return 0;
}

// ---- animation control ------------------------------------------------------------------

std::uint32_t AnimationControlDControl::styleWordOf(std::uint32_t recordStyles) {
  // The bits change places and cannot be copied across: 1 stays 1, 2 becomes 4, 8 becomes 2 and 4
  // becomes 0x800000. A record value of 7 therefore gives 0x800005. Bit 4 of a control's style
  // word is the one that makes openAnimation play at once.
  std::uint32_t word = (recordStyles & 4) ? 0x800000u : 0u;
  if (recordStyles & 1) word += 1;
  if (recordStyles & 2) word += 4;
  if (recordStyles & 8) word += 2;
  return word;
}

// The canvas starts with no extent, at the rectangle's upper left corner; the rectangle's width
// and height are not used. showPicture gives the canvas its size when the first frame arrives.
AnimationControlDControl::AnimationControlDControl(const PartSetting& s, const IRectangle& rect, std::uint32_t style)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      window_(std::make_unique<ICanvas>(s.id, s.parentWindow, s.ownerWindow, IRectangle(rect.minX(), rect.minY(),
                                                                                      rect.minX(), rect.minY()))),
      style_(style) {
  window_->setObjectName(s.partName);
  setOwnWindow(window_.get());
  window_->moveTo(IPoint(rect.minX(), rect.minY()));
  picture_ = std::make_unique<controlkit::APictureWindow>(0, window_.get(), QImage());
  picture_->moveTo(IPoint(0, 0));
  picture_->sizeTo(ISize(kClipWidth, kClipHeight));
}

AnimationControlDControl::~AnimationControlDControl() { closeClip(); }

void AnimationControlDControl::closeClip() {
  if (!device_) return;
  // The frame handler holds `this`, so it is removed before the device closes; a late frame then
  // cannot reach a control that is being destroyed. The device object stays, which is why
  // clipOpen_ has to be tested along with device_.
  device_->setFrameHandler({});
  if (clipOpen_) device_->close();
  clipOpen_ = false;
}

bool AnimationControlDControl::openAnimation(const IString& name) {
  // A bare name is the clip's beside the component's help library.
  std::string wanted = name.str();
  if (wanted.find_first_of("\\/") == std::string::npos && component()) {
    const std::string help = component()->helpFileName().str();
    const std::size_t last = help.find_last_of("\\/");
    // The separator is kept: a help file C:\app\help.hlp and the name clip.avi give
    // C:\app\clip.avi. A help file name without a directory leaves the clip name as it is.
    if (last != std::string::npos) wanted = help.substr(0, last + 1) + wanted;
  }
  // The old clip is gone whatever the new one does; its name stays until
  // another clip opens.
  closeClip();
  picture_->setPicture(QImage());
  const std::string given(IString::strip(IString(wanted.c_str())).c_str());
  // Only a video is a clip: a sound file is refused as any file the
  // control cannot open.
  const int type = controlkit::AAudio::mediaTypeOf(given);
  // Relies on the order of MediaType, where values below avi are not treated as video. A new type
  // has to be placed on the right side of avi.
  if (type < int(controlkit::MediaType::avi)) return false;
  const std::string path = controlkit::resolvePicturePath(given);
  std::error_code ec;
  // With an error code passed in, a path that cannot be examined makes this return false instead
  // of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  device_ = controlkit::makeMediaDevice(controlkit::MediaType(type));
  if (!device_) return false;
  // Set before open, so that frames delivered while the clip opens already reach showPicture.
  device_->setFrameHandler(
      [this](int width, int height, const std::uint32_t* pixels) { showPicture(width, height, pixels); });
  if (!device_->open(path, controlkit::MediaType(type))) {
    // A clip that cannot be played shows nothing, not a picture it had.
    device_->setFrameHandler({});
    picture_->setPicture(QImage());
    return false;
  }
  // From here on closeClip will close the device and ANIMATE takes effect. The recorded name is
  // the one with the directory added, so FILENAME can read back longer than it was set.
  clipOpen_ = true;
  clipFileName_ = IString(wanted.c_str());
  // Playing on open, or standing at the first frame, which then shows.
  if (style_ & 4) device_->playRepeating();
  else device_->pause();
  return true;
}

void AnimationControlDControl::showPicture(int width, int height, const std::uint32_t* pixels) {
  if (width <= 0 || height <= 0 || !pixels) return;
  const ISize size(width, height);
  // The control takes the clip's size from its frames, and resizes only when that size changes,
  // not on each frame.
  if (window_->size() != size) {
    window_->sizeTo(size);
    picture_->sizeTo(size);
  }
  // A QImage built on a foreign buffer does not own the pixels. The copy lets the picture outlive
  // this call, after which the device may reuse its buffer.
  picture_->setPicture(QImage(reinterpret_cast<const uchar*>(pixels), width, height, QImage::Format_ARGB32).copy());
}

std::int32_t AnimationControlDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (isNamed(name, "TOP") || isNamed(name, "HANDLE") || isNamed(name, "FILENAME")) {
    const std::int32_t code = checkQueryAccess(name, type);
    if (code != 0 || !value) return code;
    if (isNamed(name, "FILENAME")) stringAt(value) = clipFileName_;
    else queryTopAndHandle(*window_, name, value);
    return 0;
  }
  return queryWindowAttribute(name, type, value);
}

std::int32_t AnimationControlDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const bool own = isNamed(name, "TOP") || isNamed(name, "FILENAME") || isNamed(name, "ANIMATE") ||
                   isNamed(name, "AUTOPLAY") || isNamed(name, "TRANSPARNT");
  if (!own) {
    const std::int32_t code = setWindowAttribute(name, type, value);
    // The window is redrawn at once, so the change shows even if the program keeps busy
    // afterwards.
    if (code == 0 && isNamed(name, "VISIBLE")) window_->refresh(IWindow::immediate);
    return code;
  }
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  if (isNamed(name, "TOP")) {
    window_->moveTo(IPoint(window_->position().x(), numberAt(value)));
    window_->refresh(IWindow::immediate);
  } else if (isNamed(name, "FILENAME")) {
    openAnimation(stringAt(value));
  } else if (isNamed(name, "ANIMATE") && device_ && clipOpen_) {
    // Play starts from the first frame each time and repeats. Numbers other than 1 and 2 are
    // accepted without effect, as is ANIMATE while no clip is open.
    if (numberAt(value) == 1) {
      device_->seek(0);
      device_->playRepeating();
    } else if (numberAt(value) == 2) {
      device_->stop();
    }
  }
  return 0;
}

}  // namespace partrun
