/*
 * Plays and records one media file through a device that is made when setFilename first finds a
 * file. Until then the other calls answer 0 or only remember their flag. Volume, bass and treble
 * are percentages outside and 0 to 65535 at the mixer. The panel and in-place flags outlive a
 * change of file, since setFilename applies them again after opening.
 */
#include "gui/controlkit/aaudio.h"

#include <cstdint>
#include <filesystem>

#include "gui/controlkit/picturefile.h"
#include "platform/win/paths.h"

namespace controlkit {

namespace {
// The index is the media type: mediaTypeOf returns it and setFilename casts it to MediaType, so
// the order must match that enum.
const char* const kExtensions[] = {".wav", ".mid", ".avi", ".mpg", ".mov", ".dat"};
}

AAudio::AAudio(unsigned long, IWindow*, IWindow*, int, const IRectangle& rect)
    : x_(rect.minX()), y_(rect.minY()), width_(rect.width()), height_(rect.height()) {}

AAudio::~AAudio() {
  if (device_) device_->close();
}

int AAudio::mediaTypeOf(const std::string& name) {
  const std::string lower = plat::toLower(name);
  for (int i = 0; i < 6; ++i) {
    const std::string ext = kExtensions[i];
    // The name must be longer than the extension: ".wav" alone has no type, while "Song.WAV" gives
    // 0.
    if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) return i;
  }
  return -1;
}

unsigned long AAudio::percentOfMixer(unsigned long value) {
  return static_cast<unsigned long>(double(value) * 100.0 / 65535.0 + 0.5);
}

unsigned long AAudio::mixerOfPercent(unsigned long percent) {
  // 50 percent gives 3276750 / 100 = 32767.5, rounded to 32768, which percentOfMixer turns back
  // into 50.
  return static_cast<unsigned long>(double(uint32_t(percent * 65535)) / 100.0 + 0.5);
}

int AAudio::setFilename(const IString& name) {
  // The name keeps its case; the file is found without regard to case.
  const std::string work(IString::strip(name).c_str());
  const int type = mediaTypeOf(work);
  if (type < 0) return 0;
  mediaType_ = type;
  const std::string path = resolvePicturePath(work);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  savedPanel_ = panel_;
  if (!device_) device_ = makeMediaDevice(MediaType(type));
  else device_->close();
  const int result = device_->open(path, MediaType(type)) ? 1 : 0;
  setInplace(inPlace_);
  setPanelEnabled(panel_);
  fileName_ = IString(path);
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
  // Read before stop(), because afterwards the mode would no longer tell that a recording has to
  // be saved. It is written to the file set by setFilename.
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

int AAudio::setPosition(unsigned long percent) {
  if (!device_) return 0;
  // Cut, not rounded: 50 percent of a length of 999 seeks to 499.
  const auto target = static_cast<unsigned long>(double(uint32_t(device_->length() * percent)) / 100.0);
  return device_->seek(target) ? 1 : 0;
}

// Midi is set on its own mixer line; every other type uses the wave line.
MediaType AAudio::lineType() const { return mediaType_ == int(MediaType::midi) ? MediaType::midi : MediaType::wave; }

unsigned long AAudio::volume() const {
  return device_ ? percentOfMixer(device_->mixerValue(MixerControl::volume, lineType())) : 0;
}

int AAudio::setVolume(unsigned long percent) {
  return device_ && device_->setMixerValue(MixerControl::volume, lineType(), mixerOfPercent(percent)) ? 1 : 0;
}

unsigned int AAudio::getBass() const {
  return device_ ? unsigned(percentOfMixer(device_->mixerValue(MixerControl::bass, MediaType::wave))) : 0;
}

unsigned int AAudio::getTreble() const {
  return device_ ? unsigned(percentOfMixer(device_->mixerValue(MixerControl::treble, MediaType::wave))) : 0;
}

void AAudio::setBass(unsigned int percent) {
  if (device_) device_->setMixerValue(MixerControl::bass, MediaType::wave, mixerOfPercent(percent));
}

void AAudio::setTreble(unsigned int percent) {
  if (device_) device_->setMixerValue(MixerControl::treble, MediaType::wave, mixerOfPercent(percent));
}

void AAudio::setInplace(int flag) {
  if (device_) {
    if (flag && !inPlace_) savedPanel_ = panel_;
    // Leaving in-place after the panel was changed gives the device the saved state and then the
    // current one. Saved 0 and now 1 means show(false), then show(true); panel_ ends as it was.
    if (!flag && inPlace_ && panel_ != savedPanel_) {
      const int now = panel_;
      setPanelEnabled(savedPanel_);
      setPanelEnabled(now);
    }
    if (!flag) savedPanel_ = panel_;
  }
  inPlace_ = flag ? 1 : 0;
}

void AAudio::setPanelEnabled(int flag) {
  panel_ = flag ? 1 : 0;
  if (device_) device_->show(panel_ != 0);
}

}  // namespace controlkit
