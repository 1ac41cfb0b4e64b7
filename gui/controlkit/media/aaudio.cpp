#include "gui/controlkit/media/aaudio.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <string>
#include <filesystem>

#include "gui/controlkit/media/aimage.h"
#include "gui/controlkit/media/picturefile.h"
#include "platform/win/paths.h"

namespace controlkit {

namespace {
const char* const kExtensions[] = {".wav", ".mid", ".avi", ".mpg", ".mov", ".dat"};

// The media file's full path: the name as given (its case found without
// regard to case), else a bare name in the program's folder or a folder of
// PATH, in that order; empty when none holds it.
std::string findMediaFile(const std::string& name) {
  std::error_code ec;
  const auto full = [&ec](const std::filesystem::path& p) { return std::filesystem::absolute(p, ec).lexically_normal().string(); };
  const std::string given = resolvePicturePath(name);
  if (std::filesystem::is_regular_file(given, ec)) return full(given);
  if (given.empty() || given.find('/') != std::string::npos) return "";
  std::vector<std::string> folders;
  if (QCoreApplication::instance()) folders.push_back(QCoreApplication::applicationDirPath().toStdString());
  if (const char* path = std::getenv("PATH")) {
    std::string list = path;
    for (std::size_t from = 0; from <= list.size();) {
      const std::size_t to = std::min(list.find(':', from), list.size());
      if (to > from) folders.push_back(list.substr(from, to - from));
      from = to + 1;
    }
  }
  for (const std::string& folder : folders)
    if (const auto found = plat::findFileNoCase(folder, given); found && std::filesystem::is_regular_file(*found, ec))
      return full(*found);
  return "";
}
}

// ---- player ---------------------------------------------------------------------

namespace {

// The player's commands and its clock.
class PlayerHandler : public IHandler {
public:
  PlayerHandler(AAudio& audio, AAudioPlayer& player) : audio_(audio), player_(player) {}
  bool dispatchHandlerEvent(IEvent& e) override {
    if (e.eventId() == IMessageId::timer) {
      player_.updateStatus();
      return true;
    }
    if (e.eventId() != IMessageId::command) return false;
    switch (ICommandEvent(e).commandId()) {
      case AAudioPlayer::playId: audio_.play(); break;
      case AAudioPlayer::pauseId: audio_.pause(); break;
      case AAudioPlayer::stopId: audio_.stop(); break;
      case AAudioPlayer::menuId: {
        const IRectangle b = player_.button(AAudioPlayer::menuId).rect();
        player_.menu().show(IPoint(b.minX(), b.maxY()), &player_);
        return true;
      }
      case AAudioPlayer::rewindId: audio_.setPosition(0); break;
      case AAudioPlayer::toEndId: audio_.setPosition(100); break;
      case AAudioPlayer::louderId:
        audio_.setVolume(std::min(100ul, audio_.volume() + AAudioPlayer::volumeStep));
        break;
      case AAudioPlayer::softerId:
        audio_.setVolume(audio_.volume() - std::min(audio_.volume(), AAudioPlayer::volumeStep));
        break;
      default: return false;
    }
    player_.updateStatus();
    return true;
  }

private:
  AAudio& audio_;
  AAudioPlayer& player_;
};

// A press on the groove puts the handle there at once (and it can be
// dragged on from there).
class PositionSlider : public QSlider {
public:
  explicit PositionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton)
      setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), int(e->position().x()), width()));
    QSlider::mousePressEvent(e);
  }
};

constexpr unsigned long kPlayerClock = 1;
constexpr long kButtonWidth = 56, kBarHeight = 26, kSliderLeast = 40;

std::string minutes(unsigned long milliseconds) {
  const unsigned long seconds = milliseconds / 1000;
  const std::string s = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" + s : s);
}

std::string modeName(unsigned long mode) {
  switch (mode) {
    case MediaMode::stopped: return "stopped";
    case MediaMode::playing: return "playing";
    case MediaMode::recording: return "recording";
    case MediaMode::seeking: return "seeking";
    case MediaMode::paused: return "paused";
    case MediaMode::open: return "open";
    default: return "not ready";
  }
}

}  // namespace

AAudioPlayer::AAudioPlayer(AAudio& audio, IWindow* parent, const IRectangle& rect)
    : IWindow(0, parent, nullptr, rect), audio_(audio) {
  play_ = std::make_unique<IPushButton>(playId, this, this, IRectangle(), IString("Play"));
  pause_ = std::make_unique<IPushButton>(pauseId, this, this, IRectangle(), IString("Pause"));
  stop_ = std::make_unique<IPushButton>(stopId, this, this, IRectangle(), IString("Stop"));
  menuButton_ = std::make_unique<IPushButton>(menuId, this, this, IRectangle(), IString("Menu"));
  status_ = std::make_unique<IStaticText>(statusId, this, this);
  menu_ = std::make_unique<IPopUpMenu>(this);
  menu_->addText(playId, "~Play").addText(pauseId, "P~ause").addText(stopId, "~Stop").addSeparator();
  menu_->addText(rewindId, "~Rewind").addText(toEndId, "To the ~end").addSeparator();
  menu_->addText(louderId, "~Louder").addText(softerId, "S~ofter");
  slider_ = new PositionSlider(ownWidget());
  slider_->setObjectName("position");
  slider_->setRange(0, 100);
  slider_->setFocusPolicy(Qt::NoFocus);
  QObject::connect(slider_, &QSlider::valueChanged, slider_, [this](int value) {
    if (!updating_) audio_.setPosition(static_cast<unsigned long>(value));
  });
  handler_ = std::make_unique<PlayerHandler>(audio, *this);
  handler_->handleEventsFor(this);
  layout();
  updateStatus();
  startTimer(kPlayerClock, 250);
}

AAudioPlayer::~AAudioPlayer() {
  stopTimer(kPlayerClock);
  handler_->stopHandlingEventsFor(this);
}

IPushButton& AAudioPlayer::button(unsigned long id) const {
  switch (id) {
    case playId: return *play_;
    case pauseId: return *pause_;
    case menuId: return *menuButton_;
    default: return *stop_;
  }
}

void AAudioPlayer::layout() {
  // The play bar: the buttons, then the slider to the right edge; the
  // status line under it when there is room for a second bar.
  const ISize s = size();
  long x = 2;
  for (IPushButton* b : {play_.get(), pause_.get(), stop_.get(), menuButton_.get()}) {
    b->moveSizeTo(IRectangle(x, 2, x + kButtonWidth, 2 + kBarHeight - 4));
    b->show();
    x += kButtonWidth + 2;
  }
  const long right = std::max(x + 2 + kSliderLeast, s.width() - 2);
  slider_->setGeometry(int(x + 2), 2, int(right - x - 2), int(kBarHeight - 4));
  slider_->show();
  status_->moveSizeTo(IRectangle(4, kBarHeight + 2, std::max(4L, s.width() - 2), 2 * kBarHeight - 2));
  status_->show(s.height() >= 2 * kBarHeight);
  // A video's picture fills what the bars leave.
  if (video_) {
    const long top = s.height() >= 2 * kBarHeight ? 2 * kBarHeight : kBarHeight;
    video_->moveSizeTo(IRectangle(2, top, std::max(2L, s.width() - 2), std::max(top, s.height() - 2)));
    video_->show(s.height() - 2 > top);
  }
}

void AAudioPlayer::showPicture(const QImage& picture) {
  if (picture.isNull()) {
    video_.reset();
    layout();
    return;
  }
  const bool first = !video_;
  if (first) video_ = std::make_unique<APictureWindow>(videoId, this);
  const bool resized = first || video_->picture().size() != picture.size();
  video_->setPicture(picture);
  if (!resized) return;
  // Floating, the player takes the picture's size under its two bars.
  if (parent() == IWindow::desktopWindow())
    sizeTo(ISize(std::max(size().width(), long(picture.width()) + 4), 2 * kBarHeight + picture.height() + 2));
  layout();
}

int AAudioPlayer::sliderPosition() const { return slider_->value(); }

void AAudioPlayer::slideTo(int percent) {
  slider_->setSliderDown(true);
  slider_->setValue(percent);
  slider_->setSliderDown(false);
}

void AAudioPlayer::updateStatus() {
  const MediaDevice* d = audio_.device();
  const std::string name = std::filesystem::path(std::string(audio_.filename().c_str())).filename().string();
  const unsigned long position = audio_.queryPosition(), length = audio_.length();
  status_->setText(IString(statusText(name, d ? d->mode() : MediaMode::notReady, position, length).c_str()));
  if (slider_->isSliderDown()) return;
  updating_ = true;
  slider_->setValue(length ? int(std::min<unsigned long>(100, position * 100 / length)) : 0);
  updating_ = false;
}

std::string AAudioPlayer::statusText(const std::string& name, unsigned long mode, unsigned long position,
                                     unsigned long length) {
  return name + " - " + modeName(mode) + " - " + minutes(position) + " / " + minutes(length);
}

// ---- control ----------------------------------------------------------------------

AAudio::AAudio(unsigned long, IWindow* parent, IWindow*, int, const IRectangle& rect)
    : parent_(parent), x_(rect.minX()), y_(rect.minY()), width_(rect.width()), height_(rect.height()) {}

AAudio::~AAudio() {
  player_.reset();
  if (device_) device_->close();
}

void AAudio::placePlayer() {
  // The player is made again for its new place: in the parent at the
  // control's rectangle, or floating where it was last seen.
  if (player_ && playerFloating_) floatingRect_ = player_->rect();
  player_.reset();
  playerFloating_ = !inPlace_ || !parent_;
  if (playerFloating_) {
    if (floatingRect_.width() <= 0)
      floatingRect_ = IRectangle(IPoint(100, 100), ISize(std::max(width_, 420L), 2 * long(kBarHeight) + 4));
    player_ = std::make_unique<AAudioPlayer>(*this, IWindow::desktopWindow(), floatingRect_);
    player_->setText(fileName_);
  } else {
    player_ = std::make_unique<AAudioPlayer>(*this, parent_, inplaceRect());
  }
  if (lastPicture_) player_->showPicture(*lastPicture_);
  player_->show(panel_ != 0);
}

int AAudio::mediaTypeOf(const std::string& name) {
  const std::string lower = plat::toLower(name);
  for (int i = 0; i < 6; ++i) {
    const std::string ext = kExtensions[i];
    if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) return i;
  }
  return -1;
}

unsigned long AAudio::percentOfMixer(unsigned long value) {
  return static_cast<unsigned long>(double(value) * 100.0 / 65535.0 + 0.5);
}

unsigned long AAudio::mixerOfPercent(unsigned long percent) {
  return static_cast<unsigned long>(double(uint32_t(percent * 65535)) / 100.0 + 0.5);
}

int AAudio::setFilename(const IString& name) {
  // The name keeps its case; the file is found without regard to case.
  const std::string work(IString::strip(name).c_str());
  const int type = mediaTypeOf(work);
  if (type < 0) return 0;
  mediaType_ = type;
  const std::string path = findMediaFile(work);
  if (path.empty()) return 0;
  savedPanel_ = panel_;
  if (!device_) device_ = makeMediaDevice(MediaType(type));
  else device_->close();
  lastPicture_.reset();
  if (player_) player_->showPicture(QImage());
  // A video shows its pictures in the player.
  if (type >= int(MediaType::avi)) {
    device_->setFrameHandler([this](int width, int height, const std::uint32_t* pixels) {
      if (width <= 0 || height <= 0 || !pixels) return;
      lastPicture_ = std::make_shared<QImage>(
          QImage(reinterpret_cast<const uchar*>(pixels), width, height, QImage::Format_ARGB32).copy());
      if (player_) player_->showPicture(*lastPicture_);
    });
  } else {
    device_->setFrameHandler({});
  }
  const int result = device_->open(path, MediaType(type)) ? 1 : 0;
  setInplace(inPlace_);
  setPanelEnabled(panel_);
  fileName_ = IString(path);
  if (!player_) placePlayer();
  if (playerFloating_) player_->setText(fileName_);
  player_->updateStatus();
  return result;
}

int AAudio::play() {
  if (!device_) return 0;
  const unsigned long mode = device_->mode();
  if (mode == MediaMode::playing || mode == MediaMode::recording) return 0;
  const int result = device_->play() ? 1 : 0;
  if (!panel_) device_->show(false);
  return result;
}

int AAudio::pause() {
  if (!device_ || device_->mode() != MediaMode::playing) return 0;
  return device_->pause() ? 1 : 0;
}

int AAudio::stop() {
  if (!device_) return 0;
  const bool recording = device_->mode() == MediaMode::recording;
  const int result = device_->stop() ? 1 : 0;
  if (recording) device_->save(std::string(fileName_.c_str()));
  return result;
}

int AAudio::record() {
  if (device_ && mediaType_ == int(MediaType::wave)) device_->record();
  return 0;
}

unsigned long AAudio::queryPosition() const { return device_ ? device_->position() : 0; }
unsigned long AAudio::length() const { return device_ ? device_->length() : 0; }

namespace {

// What a mixer or a seek can take is at most its whole range.
unsigned long deviceShare(unsigned long percent) { return std::min(percent, 100ul); }

// A per cent the device read back, or the one asked for past the device's
// full value while the device stays there.
unsigned long keptPercent(unsigned long read, unsigned long asked) { return read == 100 && asked > 100 ? asked : read; }

}  // namespace

int AAudio::setPosition(unsigned long percent) {
  if (!device_) return 0;
  const auto target =
      static_cast<unsigned long>(double(uint32_t(device_->length() * deviceShare(percent))) / 100.0);
  return device_->seek(target) ? 1 : 0;
}

MediaType AAudio::lineType() const { return mediaType_ == int(MediaType::midi) ? MediaType::midi : MediaType::wave; }

unsigned long AAudio::volume() const {
  return device_ ? keptPercent(percentOfMixer(device_->mixerValue(MixerControl::volume, lineType())), askedVolume_)
                 : 0;
}

int AAudio::setVolume(unsigned long percent) {
  askedVolume_ = percent;
  return device_ &&
                 device_->setMixerValue(MixerControl::volume, lineType(), mixerOfPercent(deviceShare(percent)))
             ? 1
             : 0;
}

unsigned int AAudio::getBass() const {
  return device_ ? unsigned(keptPercent(percentOfMixer(device_->mixerValue(MixerControl::bass, MediaType::wave)),
                                        askedBass_))
                 : 0;
}

unsigned int AAudio::getTreble() const {
  return device_ ? unsigned(keptPercent(percentOfMixer(device_->mixerValue(MixerControl::treble, MediaType::wave)),
                                        askedTreble_))
                 : 0;
}

void AAudio::setBass(unsigned int percent) {
  askedBass_ = percent;
  if (device_) device_->setMixerValue(MixerControl::bass, MediaType::wave, mixerOfPercent(deviceShare(percent)));
}

void AAudio::setTreble(unsigned int percent) {
  askedTreble_ = percent;
  if (device_) device_->setMixerValue(MixerControl::treble, MediaType::wave, mixerOfPercent(deviceShare(percent)));
}

void AAudio::setInplace(int flag) {
  if (device_) {
    if (flag && !inPlace_) savedPanel_ = panel_;
    if (!flag && inPlace_ && panel_ != savedPanel_) {
      const int now = panel_;
      setPanelEnabled(savedPanel_);
      setPanelEnabled(now);
    }
    if (!flag) savedPanel_ = panel_;
  }
  const int before = inPlace_;
  inPlace_ = flag ? 1 : 0;
  if (player_ && before != inPlace_) placePlayer();
}

void AAudio::setPanelEnabled(int flag) {
  panel_ = flag ? 1 : 0;
  if (device_) device_->show(panel_ != 0);
  if (player_) player_->show(panel_ != 0);
}

}  // namespace controlkit
