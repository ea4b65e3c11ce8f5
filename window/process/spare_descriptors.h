#pragma once
// A few file descriptors held back while the game runs, so that its steps on its files can open what
// they need even when the process has used up every other one (a low `ulimit -n`).
namespace zanbo {

// As many as one step on the table holds at once: its lock file, the folder's lock, the folder its
// name is walked to and the table itself (or the new file beside it). A settings save needs two.
inline constexpr int spare_descriptor_count = 4;

// Holds as many as there are to be had, up to a step's needs. Call it once the program has set up
// what it cannot run without: a thread's event loop or the session's signals left without a
// descriptor would cost more than a sound client that stays silent.
void hold_spare_descriptors();

// For its lifetime, the held descriptors are the process's again; they are held once more when the
// last such room goes (a room inside another frees nothing more and takes nothing back).
class spare_descriptors_for_a_save {
 public:
  spare_descriptors_for_a_save();
  ~spare_descriptors_for_a_save();
  spare_descriptors_for_a_save(const spare_descriptors_for_a_save&) = delete;
  spare_descriptors_for_a_save& operator=(const spare_descriptors_for_a_save&) = delete;
};

}  // namespace zanbo
