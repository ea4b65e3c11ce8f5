#pragma once
// The help launcher, the game's side of the help: it starts the help viewer, a program of its own with
// no owner window, under memory and CPU limits, and collects it the moment it ends. Whatever a help
// document does to the viewer, the game never waits for it.
#include <QString>
#include <QStringList>

#include <sys/resource.h>
#include <sys/types.h>

#include "common/file_names.h"

namespace zanbo {

// Where a help file is looked for, in order: the working directory, beside the program,
// the installed data folder.
QStringList help_search_dirs();

// The program's help document, looked for under this name.
inline QString help_file_name() { return QString::fromLatin1(help_document_name); }

// What the viewer may use: past them the system ends it.
constexpr rlim_t help_memory_bytes = 2048ull * 1024 * 1024;  // address space; a viewer at work reserves about 1.2 GB
constexpr rlim_t help_cpu_seconds = 60;

// The viewer program: beside the game (a build tree), else where it is installed. Empty when neither
// holds it.
QString help_viewer_program();

// Shows the help document `name` at its start in a fresh viewer. One viewer at a time: one still open,
// even one stuck in a document, is ended first. False when no viewer could be started.
bool show_help(const QString& name);

// The viewer now open, or 0.
pid_t help_viewer_pid();

// Ends the viewer, if one is open, without waiting for it.
void end_help();

}  // namespace zanbo
