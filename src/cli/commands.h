// velmora-cli's subcommands: show, set, diff, check and member. Each reads
// its own command line (QCommandLineParser), writes what it did to out and
// why it refused to err, and returns the exit status.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace velmora::cli {

// The exit statuses.
inline constexpr int Done = 0;
inline constexpr int Refused = 1;  // bad input or a failed save, with the reason
inline constexpr int WrongUse = 2; // a wrong command line

// arguments: the program's, its name first.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace velmora::cli
