#include "gui/controlkit/media/mediadevice.h"

#include "platform/win/library.h"



namespace controlkit {

MediaDevice::~MediaDevice() = default;

namespace {
const char* controlName(MixerControl c) {
  switch (c) {
    case MixerControl::volume: return "volume";
    case MixerControl::bass: return "bass";
    case MixerControl::treble: return "treble";
  }
  return "?";
}

MediaDeviceFactory& factorySlot() {
  static MediaDeviceFactory factory;
  return factory;
}

}  // namespace

bool StandInMediaDevice::open(const std::string& path, MediaType type) {
  calls_.push_back("open " + std::to_string(int(type)) + " " + path);
  mode_ = MediaMode::stopped;
  position_ = 0;
  return true;
}

void StandInMediaDevice::close() {
  calls_.push_back("close");
  mode_ = MediaMode::notReady;
}

bool StandInMediaDevice::play() {
  calls_.push_back("play");
  mode_ = MediaMode::playing;
  return true;
}

bool StandInMediaDevice::pause() {
  calls_.push_back("pause");
  mode_ = MediaMode::paused;
  return true;
}

bool StandInMediaDevice::stop() {
  calls_.push_back("stop");
  mode_ = MediaMode::stopped;
  return true;
}

bool StandInMediaDevice::seek(unsigned long milliseconds) {
  calls_.push_back("seek " + std::to_string(milliseconds));
  position_ = milliseconds;
  return true;
}

bool StandInMediaDevice::record() {
  calls_.push_back("record");
  mode_ = MediaMode::recording;
  return true;
}

bool StandInMediaDevice::save(const std::string& path) {
  calls_.push_back("save " + path);
  return true;
}

void StandInMediaDevice::show(bool visible) {
  calls_.push_back(visible ? "show" : "hide");
  shown_ = visible;
}

unsigned long StandInMediaDevice::mixerValue(MixerControl control, MediaType) const {
  const auto it = mixer_.find(int(control));
  return it == mixer_.end() ? 0 : it->second;
}

bool StandInMediaDevice::setMixerValue(MixerControl control, MediaType line, unsigned long value) {
  calls_.push_back(std::string("mixer ") + controlName(control) + " " + std::to_string(int(line)) + " " +
                   std::to_string(value) + " " + std::to_string(value));
  mixer_[int(control)] = value;
  return true;
}

// The real player lives in the library controlkitmedia, loaded by name at the
// first player asked for: Qt Multimedia and the sound libraries under it are
// a large part of a program's start, and most applications play nothing.
std::unique_ptr<MediaDevice> makeQtMediaDevice() {
  using Make = MediaDevice* (*)();
  static const Make make = [] {
    // Loaded once and kept: the players it made and Qt's media plug-ins
    // outlive any one device.
    const plat::ModuleHandle module = plat::loadLibrary("controlkitmedia");
    return reinterpret_cast<Make>(plat::procAddress(module, "controlkit_makeQtMediaDevice"));
  }();
  return std::unique_ptr<MediaDevice>(make());
}

std::unique_ptr<MediaDevice> makeMediaDevice(MediaType type) {
  if (factorySlot()) return factorySlot()(type);
  if (type == MediaType::midi) return std::make_unique<StandInMediaDevice>();
  return makeQtMediaDevice();
}

void setMediaDeviceFactory(MediaDeviceFactory factory) { factorySlot() = std::move(factory); }

}  // namespace controlkit
