#include "window/process/spare_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace zanbo {

namespace {

// A save's lock, its new file and its folder at once.
int spare[3] = {-1, -1, -1};
bool holding = false;

void take_spares() {
  for (int& fd : spare) {
    if (fd < 0) fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
}

void release_spares() {
  for (int& fd : spare) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace

void hold_spare_descriptors() {
  holding = true;
  take_spares();
}

spare_descriptors_for_a_save::spare_descriptors_for_a_save() : held_(holding) { release_spares(); }

spare_descriptors_for_a_save::~spare_descriptors_for_a_save() {
  if (held_) take_spares();
}

}  // namespace zanbo
