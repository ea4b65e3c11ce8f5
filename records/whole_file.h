#pragma once
// Writing a file whole: a temporary file beside it, then an atomic rename over it, so that a crash or
// a full disk leaves either the old file or the new one, never a torn one.
#include <QByteArray>
#include <QString>

class QIODevice;

namespace zanbo {

// False when anything failed; the old file is then untouched. `before_commit`, when given, runs after
// the temporary file is complete and before the rename (tests use it to stop there).
bool write_whole_file(const QString& path, const QByteArray& bytes, void (*before_commit)() = nullptr);

// The same with the bytes of `rest`, from where it stands to its end, after `bytes`; they are copied a
// piece at a time, so a rest of any size needs no more memory than a piece.
bool write_whole_file(const QString& path, const QByteArray& bytes, QIODevice& rest);

}  // namespace zanbo
