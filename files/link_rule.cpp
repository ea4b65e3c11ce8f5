#include "files/link_rule.h"

namespace zanbo {

bool link_may_be_followed(const struct stat& folder, const struct stat& link, uid_t follower) {
  // A group's sticky folder (3770) is no one else's to plant links in: only "anyone may write" counts.
  const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || link.st_uid == follower || link.st_uid == folder.st_uid;
}

}  // namespace zanbo
