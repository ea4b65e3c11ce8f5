#pragma once
// The kernel's protected_symlinks rule, applied by the game itself to every link it meets: the kernel
// of this machine may not be set to refuse such links on its own.
#include <sys/stat.h>
#include <sys/types.h>

namespace zanbo {

// False for a link the kernel's rule would not follow: in a folder that is sticky and that anyone may
// write, a link that neither `follower` nor the folder's owner made. Anywhere else every link is followed.
bool link_may_be_followed(const struct stat& folder, const struct stat& link, uid_t follower);

}  // namespace zanbo
