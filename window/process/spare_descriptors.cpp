#include "window/process/spare_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace zanbo {

namespace {

int spare[spare_descriptor_count] = {-1, -1, -1, -1};
bool holding = false;
int rooms = 0;  // rooms open now: while there is one, the spares are the process's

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
  if (rooms == 0) take_spares();
}

spare_descriptors_for_a_save::spare_descriptors_for_a_save() {
  if (rooms++ == 0) release_spares();
}

spare_descriptors_for_a_save::~spare_descriptors_for_a_save() {
  if (--rooms == 0 && holding) take_spares();
}

}  // namespace zanbo
