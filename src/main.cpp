// Velmora: an editor for HelloGB state files of the Gold and Silver games.
//
//   velmora [options] [FILE]
//
// --help and --version are answered from the arguments alone, before the
// application exists, so they need no display. Everything else is read after
// the application has taken Qt's own options (-platform, -style …).
#include "ui/editorwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr char Version[] = "1.0";

constexpr char Usage[] =
    "Usage: velmora [options] [FILE]\n"
    "Edit a HelloGB state file (*.gs0 ... *.gs9) of the Gold and Silver games.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "Qt's own options, such as -platform NAME and -style NAME, are taken too.\n"
    "\n"
    "Arguments:\n"
    "  FILE           A state file to load at start, as File > Load would.\n";

// The exit code when the arguments ask for help or the version.
std::optional<int> AnswerAtOnce(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) {
            break; // what follows is a file name
        }
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0 ||
            std::strcmp(arg, "-?") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "-v") == 0 || std::strcmp(arg, "--version") == 0) {
            std::printf("Velmora %s\n", Version);
            return 0;
        }
    }
    return std::nullopt;
}

int UsageError(const QString& message) {
    std::fprintf(stderr, "velmora: %s\n\n%s", qPrintable(message), Usage);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> code = AnswerAtOnce(argc, argv)) {
        return *code;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.velmora.Velmora"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A state file to load."));
    if (!parser.parse(QApplication::arguments())) {
        return UsageError(parser.errorText());
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return UsageError(QStringLiteral("give at most one FILE."));
    }

    velmora::EditorWindow editor;
    editor.show();
    if (!files.isEmpty()) {
        const QString path = QFileInfo(files.first()).absoluteFilePath();
        QTimer::singleShot(0, &editor, [&editor, path] {
            editor.LoadFile(QFile::encodeName(path).toStdString());
        });
    }
    return QApplication::exec(); // ends when the editor window closes
}
