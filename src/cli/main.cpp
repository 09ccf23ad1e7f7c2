// velmora-cli: the state's fields on the command line, by the editor's rules.
#include "cli/commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The same name as the window's, so that both keep their backups in one place.
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = velmora::cli::Run(QCoreApplication::arguments(), out, err);
    out.flush();
    err.flush();
    return status;
}
