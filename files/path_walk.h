#pragma once
// A file's name looked up as the kernel looks it up, one component at a time, except that every link
// on the way is judged by the kernel's rule (link_rule) before it is followed, in the folder that holds
// it, and at most max_links of them, as the kernel allows. Only folders are opened on the way (O_PATH,
// never following a link on their own): what stands under the last name is looked at, not opened, so
// a caller opens or replaces it relative to the folder the walk ends in, never by the name again.
#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <optional>

#include "files/file_descriptor.h"

namespace zanbo {

// As many links as the kernel follows in one lookup; one more is ELOOP.
constexpr int max_links = 40;

// Whether a link under the last name itself is followed (to read or write what it leads to) or kept
// (to make a file under that name only where nothing, not even a link, stands).
enum class last_link { follow, keep };

// The last name in the folder that holds it.
struct folder_entry {
  int folder;
  QByteArray name;
};

struct walked_name {
  file_descriptor folder;             // the folder of the last name; closed when the walk failed (errno)
  QByteArray name;                    // the last name in that folder (a link only with last_link::keep)
  std::optional<struct stat> found;   // what stands there; nothing when no file has that name yet
  bool through_link = false;          // at least one link was followed on the way
  bool refused_link = false;          // the walk stopped at a link the kernel's rule would not follow
  QByteArray real_path;               // the folder's path without any link, and the last name

  folder_entry entry() const { return {folder.get(), name}; }
};

// The walk to `path` (relative to the working folder unless absolute). It fails (errno set) at a
// missing or unreadable folder on the way, at a link that may not be followed (EACCES, refused_link),
// and after max_links links (ELOOP); a missing last name is no failure.
walked_name walk_name(const QString& path, last_link last = last_link::follow);

// `path` with every link followed as walk_name follows them; empty where the walk fails or the last
// name is missing.
QString real_path(const QString& path);

}  // namespace zanbo
