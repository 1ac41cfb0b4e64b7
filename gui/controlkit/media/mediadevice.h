// The media devices behind the audio control: a player of one media file
// (play, pause, stop, seek, position and length in milliseconds, record and
// save) and the mixer's output values. The real device plays through Qt
// Multimedia; MIDI, recording and bass and treble have no counterpart here
// and go to the stand-in device, which records every call and answers with
// the state a player would have.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/exports.h"

namespace controlkit {

// The player's modes, numbered as the media commands number them.
namespace MediaMode {
constexpr unsigned long notReady = 524, stopped = 525, playing = 526, recording = 527, seeking = 528,
                        paused = 529, open = 530;
}

// Media types by extension, in the order they are matched.
enum class MediaType : unsigned char { wave = 0, midi = 1, avi = 2, mpg = 3, mov = 4, dat = 5 };

enum class MixerControl { volume, bass, treble };

class PLAT_EXPORT MediaDevice {
public:
  virtual ~MediaDevice();
  // Opens a file (closing the one before); false when it cannot be opened.
  virtual bool open(const std::string& path, MediaType type) = 0;
  virtual void close() = 0;
  virtual unsigned long mode() const = 0;
  // Each command answers true when carried out.
  virtual bool play() = 0;
  virtual bool pause() = 0;
  virtual bool stop() = 0;
  virtual bool seek(unsigned long milliseconds) = 0;
  virtual bool record() = 0;
  virtual bool save(const std::string& path) = 0;
  virtual unsigned long position() const = 0;
  virtual unsigned long length() const = 0;
  // Shows or hides the player's own window.
  virtual void show(bool visible) = 0;
  // Plays from where it stands and starts again at each end, until stopped.
  virtual bool playRepeating() { return play(); }
  // Receives each picture of a video as it comes to be shown (the first one
  // once the file is open): `width` x `height` pixels 0xAARRGGBB, row by row
  // from the top. A device without pictures never calls it.
  using FrameHandler = std::function<void(int width, int height, const std::uint32_t* pixels)>;
  virtual void setFrameHandler(FrameHandler handler) {}
  // A mixer control's value (0 to 65535) on both channels; `line` is the
  // mixer of the media type (wave or MIDI output) for volume.
  virtual unsigned long mixerValue(MixerControl control, MediaType line) const = 0;
  virtual bool setMixerValue(MixerControl control, MediaType line, unsigned long value) = 0;
};

// Records every call as a line of text ("play", "seek 15000", "save NAME",
// "mixer volume 32768 32768" ...) and keeps the state the calls give.
class PLAT_EXPORT StandInMediaDevice : public MediaDevice {
public:
  bool open(const std::string& path, MediaType type) override;
  void close() override;
  unsigned long mode() const override { return mode_; }
  bool play() override;
  bool pause() override;
  bool stop() override;
  bool seek(unsigned long milliseconds) override;
  bool record() override;
  bool save(const std::string& path) override;
  unsigned long position() const override { return position_; }
  unsigned long length() const override { return length_; }
  void show(bool visible) override;
  unsigned long mixerValue(MixerControl control, MediaType line) const override;
  bool setMixerValue(MixerControl control, MediaType line, unsigned long value) override;

  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // What an opened file's length is (60000 ms unless set).
  void setLength(unsigned long milliseconds) { length_ = milliseconds; }
  void setMode(unsigned long mode) { mode_ = mode; }
  void setStoredMixerValue(MixerControl control, unsigned long value) { mixer_[int(control)] = value; }
  bool isShown() const { return shown_; }
  void setFrameHandler(FrameHandler handler) override { frameHandler_ = std::move(handler); }
  // A picture of the video as the player would hand it on; false when no
  // one takes pictures.
  bool showFrame(int width, int height, const std::uint32_t* pixels) const {
    if (!frameHandler_) return false;
    frameHandler_(width, height, pixels);
    return true;
  }

private:
  FrameHandler frameHandler_;
  std::vector<std::string> calls_;
  unsigned long mode_ = MediaMode::notReady, position_ = 0, length_ = 60000;
  std::map<int, unsigned long> mixer_;
  bool shown_ = false;
};

// The device for a media type: Qt Multimedia for wave audio and video, the
// stand-in for MIDI. Tests replace the choice with setMediaDeviceFactory.
using MediaDeviceFactory = std::function<std::unique_ptr<MediaDevice>(MediaType)>;
PLAT_EXPORT std::unique_ptr<MediaDevice> makeMediaDevice(MediaType type);
// An empty factory brings back the default.
PLAT_EXPORT void setMediaDeviceFactory(MediaDeviceFactory factory);
// The real player alone, whatever the factory (for the test that plays a
// real file).
PLAT_EXPORT std::unique_ptr<MediaDevice> makeQtMediaDevice();

}  // namespace controlkit
