#pragma once
// A few file descriptors held back while the game runs, so that its saves can open their files even
// when the process has used up every other one (a low `ulimit -n`).
namespace zanbo {

// Holds as many as there are to be had, up to a save's needs. Call it once the program has set up
// what it cannot run without: a thread's event loop or the session's signals left without a
// descriptor would cost more than a sound client that stays silent.
void hold_spare_descriptors();

// For its lifetime, the held descriptors are the process's again; they are held once more after it.
class spare_descriptors_for_a_save {
 public:
  spare_descriptors_for_a_save();
  ~spare_descriptors_for_a_save();
  spare_descriptors_for_a_save(const spare_descriptors_for_a_save&) = delete;
  spare_descriptors_for_a_save& operator=(const spare_descriptors_for_a_save&) = delete;

 private:
  bool held_;
};

}  // namespace zanbo
