// controlkitmedia: the media player of the audio and video parts through Qt
// Multimedia, in a library of its own that controlkit loads by name at the
// first player asked for (makeQtMediaDevice), so that a program that plays
// nothing never loads Qt Multimedia and the sound libraries under it.
#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <filesystem>
#include <random>

#include "gui/controlkit/media/mediadevice.h"
#include "platform/win/filedata.h"

namespace controlkit {

namespace {

// Wave audio and video through Qt Multimedia, and wave recording from the
// default audio input. There is no bass or treble here: those answer as a
// player without them would.
class QtMediaDevice : public MediaDevice {
public:
  QtMediaDevice() { player_.setAudioOutput(&output_); }
  bool open(const std::string& path, MediaType) override {
    player_.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    // Wait (bounded) until the file's length is known.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
      const auto status = player_.mediaStatus();
      if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) break;
      if (status == QMediaPlayer::InvalidMedia || player_.error() != QMediaPlayer::NoError) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return player_.mediaStatus() == QMediaPlayer::LoadedMedia || player_.mediaStatus() == QMediaPlayer::BufferedMedia;
  }
  void close() override { player_.setSource(QUrl()); }
  unsigned long mode() const override {
    if (recorder_ && recorder_->recorderState() == QMediaRecorder::RecordingState) return MediaMode::recording;
    if (player_.source().isEmpty()) return MediaMode::notReady;
    switch (player_.playbackState()) {
      case QMediaPlayer::PlayingState: return MediaMode::playing;
      case QMediaPlayer::PausedState: return MediaMode::paused;
      case QMediaPlayer::StoppedState: return MediaMode::stopped;
    }
    return MediaMode::stopped;
  }
  bool play() override {
    player_.setLoops(1);
    player_.play();
    return player_.error() == QMediaPlayer::NoError;
  }
  bool playRepeating() override {
    player_.setLoops(QMediaPlayer::Infinite);
    player_.play();
    return player_.error() == QMediaPlayer::NoError;
  }
  void setFrameHandler(FrameHandler handler) override {
    frameHandler_ = std::move(handler);
    if (!frameHandler_ || sink_) return;
    sink_ = std::make_unique<QVideoSink>();
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, [this](const QVideoFrame& frame) {
      if (!frameHandler_) return;
      const QImage picture = frame.toImage().convertToFormat(QImage::Format_ARGB32);
      if (picture.isNull()) return;
      // Rows of 32-bit pixels lie one after the other without padding.
      frameHandler_(picture.width(), picture.height(), reinterpret_cast<const std::uint32_t*>(picture.constBits()));
    });
    player_.setVideoSink(sink_.get());
  }
  bool pause() override {
    player_.pause();
    return player_.error() == QMediaPlayer::NoError;
  }
  bool stop() override {
    player_.stop();
    if (recorder_ && recorder_->recorderState() != QMediaRecorder::StoppedState) {
      recorder_->stop();
      // The recorder finishes its file on its own time (bounded).
      QElapsedTimer clock;
      clock.start();
      while (recorder_->recorderState() != QMediaRecorder::StoppedState && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }
  bool seek(unsigned long milliseconds) override {
    player_.setPosition(qint64(milliseconds));
    return player_.error() == QMediaPlayer::NoError;
  }
  // A new recording from the start, into a scratch file until it is saved.
  bool record() override {
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull()) return false;
    player_.stop();
    dropScratch();
    if (!recorder_) {
      input_ = std::make_unique<QAudioInput>();
      recorder_ = std::make_unique<QMediaRecorder>();
      session_.setAudioInput(input_.get());
      session_.setRecorder(recorder_.get());
      QMediaFormat wave(QMediaFormat::Wave);
      wave.setAudioCodec(QMediaFormat::AudioCodec::Wave);
      recorder_->setMediaFormat(wave);
    }
    input_->setDevice(input);
    std::random_device random;
    scratch_ = std::filesystem::temp_directory_path() / ("audio-recording-" + std::to_string(random()) + ".wav");
    recorder_->setOutputLocation(QUrl::fromLocalFile(QString::fromStdString(scratch_.string())));
    recorder_->record();
    return recorder_->error() == QMediaRecorder::NoError;
  }
  // The recording, once stopped, goes to the file through the one writer.
  bool save(const std::string& path) override {
    if (!recorder_ || recorder_->recorderState() != QMediaRecorder::StoppedState) return false;
    const std::filesystem::path written = recorder_->actualLocation().toLocalFile().toStdString();
    std::error_code ec;
    if (written.empty() || !std::filesystem::is_regular_file(written, ec)) return false;
    try {
      plat::replaceFile(path, plat::readFileBytes(written));
    } catch (const std::exception&) {
      return false;
    }
    dropScratch();
    return true;
  }
  unsigned long position() const override { return static_cast<unsigned long>(player_.position()); }
  unsigned long length() const override { return static_cast<unsigned long>(player_.duration()); }
  void show(bool) override {}
  unsigned long mixerValue(MixerControl control, MediaType) const override {
    if (control == MixerControl::volume) return static_cast<unsigned long>(output_.volume() * 65535.0f + 0.5f);
    return tone_[control == MixerControl::bass ? 0 : 1];
  }
  bool setMixerValue(MixerControl control, MediaType, unsigned long value) override {
    if (control == MixerControl::volume) output_.setVolume(float(value) / 65535.0f);
    else tone_[control == MixerControl::bass ? 0 : 1] = value;
    return true;
  }
  ~QtMediaDevice() override { dropScratch(); }

private:
  void dropScratch() {
    std::error_code ec;
    if (recorder_) std::filesystem::remove(recorder_->actualLocation().toLocalFile().toStdString(), ec);
    if (!scratch_.empty()) std::filesystem::remove(scratch_, ec);
    scratch_.clear();
  }
  QMediaCaptureSession session_;
  std::unique_ptr<QAudioInput> input_;
  std::unique_ptr<QMediaRecorder> recorder_;
  std::filesystem::path scratch_;
  // The sink outlives the player that shows into it.
  std::unique_ptr<QVideoSink> sink_;
  FrameHandler frameHandler_;
  QMediaPlayer player_;
  QAudioOutput output_;
  unsigned long tone_[2] = {32768, 32768};
};

}  // namespace

}  // namespace controlkit

// The entry controlkit binds by name: a new player, the caller's to delete.
extern "C" PLAT_EXPORT controlkit::MediaDevice* controlkit_makeQtMediaDevice() {
  return new controlkit::QtMediaDevice();
}
