#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "files/atomic_replace.h"
#include "files/in_place_write.h"
#include "files/path_walk.h"

namespace zanbo {

namespace {

// Whether this user may write the file as its mode says. Root may write anything, so for root the
// write bits alone tell whether its owner made it read-only.
bool may_write(const folder_entry& target, const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & 0222) != 0;
  return ::faccessat(target.folder, target.name.constData(), W_OK, AT_EACCESS) == 0;
}

bool owned_by_another_in_sticky_folder(const folder_entry& target, const struct stat& st) {
  struct stat folder {};
  if (::geteuid() == 0 || st.st_uid == ::geteuid()) return false;
  return ::fstat(target.folder, &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != ::geteuid();
}

std::optional<file_refusal> refusal_of(const walked_name& w) {
  if (!w.found) return std::nullopt;
  const struct stat& st = *w.found;
  if (w.through_link && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) return file_refusal::foreign_target;
  if (!S_ISREG(st.st_mode)) return file_refusal::not_regular;
  if (!may_write(w.entry(), st)) return file_refusal::read_only;
  return std::nullopt;
}

write_outcome outcome(bool written) { return {written, file_refusal::none, written ? 0 : (errno != 0 ? errno : EIO)}; }

write_outcome refused(file_refusal why) { return {false, why, 0}; }

}  // namespace

write_outcome write_whole_file(const QString& path, const QByteArray& bytes, old_tail tail, void (*before_commit)()) {
  errno = 0;
  const walked_name w = walk_name(path);
  if (!w.folder.is_open()) return w.refused_link ? refused(file_refusal::foreign_link) : outcome(false);
  if (const std::optional<file_refusal> why = refusal_of(w)) return refused(*why);
  const folder_entry target = w.entry();
  // The bytes past the new ones stay where they are, never copied: only the start is written.
  const bool keep_in_place = w.found && tail == old_tail::keep && w.found->st_size > bytes.size();
  // Another player's file in a sticky folder cannot be renamed over, but it may still be written.
  if (keep_in_place || (w.found && owned_by_another_in_sticky_folder(target, *w.found)))
    return outcome(write_in_place(target, bytes, tail, *w.found));
  const replace_result r = replace_file(target, bytes, w.found, before_commit);
  if (!r.done && r.no_new_file && w.found) return outcome(write_in_place(target, bytes, tail, *w.found));
  return outcome(r.done);
}

}  // namespace zanbo
