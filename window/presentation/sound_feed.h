#pragma once
// The mixer feed: what the sound server reads, the sounds we started added up.
#include <QIODevice>
#include <cstddef>
#include <vector>

namespace zanbo {

// 16-bit signed samples of what we started, mixed, with `channels` copies of each sample. It hands
// out nothing once every started sound has been read.
class sound_feed final : public QIODevice {
 public:
  explicit sound_feed(int channels = 1);
  void start(const std::vector<qint16>* samples);  // plays on beside whatever still plays
  void stop_all();
  qint64 bytesAvailable() const override;
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 max_bytes) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  struct voice {
    const std::vector<qint16>* samples;
    std::size_t at;
  };
  std::size_t frames_left() const;

  int channels_;
  std::vector<voice> voices_;
};

}  // namespace zanbo
