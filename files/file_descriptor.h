#pragma once
// An open descriptor that closes itself.

namespace zanbo {

class file_descriptor {
 public:
  file_descriptor() = default;
  explicit file_descriptor(int fd) : fd_(fd) {}
  file_descriptor(file_descriptor&& other) noexcept : fd_(other.release()) {}
  file_descriptor& operator=(file_descriptor&& other) noexcept;
  file_descriptor(const file_descriptor&) = delete;
  file_descriptor& operator=(const file_descriptor&) = delete;
  ~file_descriptor() { reset(); }

  bool is_open() const { return fd_ >= 0; }
  int get() const { return fd_; }
  int release();
  // Closes it, keeping errno as it was.
  void reset();
  // Closes it now; false (errno set) when the close reports an error, as a delayed write error may.
  bool close();

 private:
  int fd_ = -1;
};

}  // namespace zanbo
