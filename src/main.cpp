// Velmora: an editor for HelloGB state files of the Gold and Silver games.
//
//   velmora [options] [FILE]
//
// The whole command line is read before the application exists, so that
// --help, --version and a wrong command line need no display: Qt's platform
// plugin ends the program as soon as the application is built when there is
// none. Qt's own options (-platform, -style …) are let through for
// QApplication to take.
#include "ui/editorwindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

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

// The options QApplication takes from the command line in Qt 6 on Linux
// (QApplication, QGuiApplication and the X11 platform plugin), written with
// one dash; Qt reads "--name" as "-name" too.
// Followed by a value:
constexpr std::array<std::string_view, 16> QtOptionsWithValue = {"-platform",
                                                                 "-platformpluginpath",
                                                                 "-platformtheme",
                                                                 "-plugin",
                                                                 "-qwindowgeometry",
                                                                 "-geometry",
                                                                 "-qwindowicon",
                                                                 "-icon",
                                                                 "-qwindowtitle",
                                                                 "-title",
                                                                 "-session",
                                                                 "-style",
                                                                 "-stylesheet",
                                                                 "-display",
                                                                 "-name",
                                                                 "-visual"};
// With the value after "=" (-style=fusion):
constexpr std::array<std::string_view, 3> QtOptionsJoined = {"-style", "-stylesheet",
                                                             "-qmljsdebugger"};
// Alone:
constexpr std::array<std::string_view, 4> QtFlags = {"-reverse", "-widgetcount", "-nograb",
                                                     "-dograb"};

template <std::size_t N>
bool Lists(const std::array<std::string_view, N>& options, std::string_view option) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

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

int UsageError(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n\n%s", message.c_str(), Usage);
    return 2;
}

// What the rest of the command line asks for: a file to load, or nothing.
struct Request {
    std::optional<int> Exit; // set when the command line is wrong
    std::optional<std::string> File;
};

// Every argument is one of Qt's options (with its value), or the one FILE.
Request ReadArguments(int argc, char* argv[]) {
    Request request;
    const auto file = [&request](const char* arg) {
        if (request.File) {
            request.Exit = UsageError("give at most one FILE.");
            return false;
        }
        request.File = arg;
        return true;
    };
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            if (!file(argv[i])) {
                return request;
            }
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        const std::string_view option = arg.substr(arg.starts_with("--") ? 1 : 0);
        const std::string_view name = option.substr(0, option.find('='));
        if (Lists(QtFlags, option) || (name != option && Lists(QtOptionsJoined, name))) {
            continue;
        }
        if (Lists(QtOptionsWithValue, option)) {
            if (++i == argc) {
                request.Exit = UsageError("Missing value after '" + std::string(arg) + "'.");
                return request;
            }
            continue;
        }
        const std::string_view shown = arg.substr(arg.find_first_not_of('-'));
        request.Exit = UsageError("Unknown option '" + std::string(shown) + "'.");
        return request;
    }
    return request;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> code = AnswerAtOnce(argc, argv)) {
        return *code;
    }
    const Request request = ReadArguments(argc, argv);
    if (request.Exit) {
        return *request.Exit;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.velmora.Velmora"));

    velmora::EditorWindow editor;
    editor.show();
    if (request.File) {
        const QString path = QFileInfo(QFile::decodeName(request.File->c_str())).absoluteFilePath();
        QTimer::singleShot(0, &editor, [&editor, path] {
            editor.LoadFile(QFile::encodeName(path).toStdString());
        });
    }
    return QApplication::exec(); // ends when the editor window closes
}
