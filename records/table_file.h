#pragma once
// The winners' table on disk ("winzanbo.tbl" in the working directory, by the caller's choice of path).
#include <QString>

#include "records/winner_record.h"

namespace zanbo {

// Loads the table once at start-up. A missing file is created empty. A file that cannot be opened
// gives 15 entries of 20 blanks and 0 points and marks the table dirty, as does a read error from the
// failing record on. Only the first 330 bytes are read. The caller sets the record from entry 0.
winners_table load_winners(const QString& path);

// Writes the table when it is dirty, whole or not at all, keeping any bytes of the existing file beyond
// the 330th where they are. A failure is said on stderr; the result says whether the file was written.
bool save_winners(const QString& path, const winners_table& table);

// The table as the file holds it now, read again during the run with the load's rules for a file cut
// short. Nothing is created or cleared: a file that is missing or could not be read whole says so.
struct table_read {
  enum { whole, missing, unreadable } outcome = unreadable;
  winners_list winners{};
  int error = 0;  // why it could not be read (errno), when it says

};
table_read reread_winners(const QString& path);

}  // namespace zanbo
