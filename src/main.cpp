// Velmora: an editor for HelloGB state files of the Gold and Silver games.
//
//   velmora [options] [FILE]
//
// The whole command line is read before the application exists, so that
// --help, --version and a wrong command line need no display: Qt's platform
// plugin ends the program as soon as the application is built when there is
// none. Qt's own options (-platform, -style …) are let through for
// QApplication to take.
#include "ui/widgets/startstyle.h"
#include "ui/windows/editorwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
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

// The options QApplication takes from the command line in Qt 6 on Linux
// (QApplication, QGuiApplication and the X11 platform plugin). Qt reads
// "--name" as "-name" too.
// Followed by a value, as the next argument only:
constexpr std::array<const char*, 14> QtOptionsWithValue = {
    "visual",        "platform",    "platformpluginpath",
    "platformtheme", "plugin",      "qwindowgeometry",
    "geometry",      "qwindowicon", "icon",
    "qwindowtitle",  "title",       "session",
    "display",       "name"};
// Followed by a value, as the next argument or after "=" (-style=fusion):
constexpr std::array<const char*, 2> QtOptionsWithAnyValue = {"style", "stylesheet"};
// With the value after "=" only:
constexpr char QtDebuggerOption[] = "qmljsdebugger";
// Alone:
constexpr std::array<const char*, 4> QtFlags = {"reverse", "widgetcount", "nograb", "dograb"};

// An option's name: without its dashes and any "=value".
QString OptionName(const QString& arg) {
    return arg.mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1).section(u'=', 0, 0);
}

int UsageError(const QString& message) {
    std::fprintf(stderr, "velmora: %s\n\n%s", qPrintable(message), Usage);
    return 2;
}

// What the command line asks for: an exit code, or the start with a file to
// load or none. It is read before the application exists, with Qt's own
// options known to the parser so that they pass; QApplication takes them.
struct Request {
    std::optional<int> Exit;
    QString File;
};

Request ReadCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    const auto addQt = [&parser](const char* name, bool withValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        if (withValue) {
            option.setValueName(QStringLiteral("value"));
        }
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    for (const char* name : QtOptionsWithValue) {
        addQt(name, true);
    }
    for (const char* name : QtOptionsWithAnyValue) {
        addQt(name, true);
    }
    addQt(QtDebuggerOption, true);
    for (const char* name : QtFlags) {
        addQt(name, false);
    }

    Request request;
    // Help and the version are answered whatever else the line holds, up to
    // "--"; after a parse, Qt's values that it takes only apart are checked.
    const qsizetype optionsEnd = arguments.indexOf(QStringLiteral("--"));
    const QStringList options = arguments.mid(1, optionsEnd < 0 ? -1 : optionsEnd - 1)
                                    .filter(QRegularExpression(QStringLiteral("^-.")));
    for (const QString& arg : options) {
        if (help.names().contains(OptionName(arg))) {
            std::fputs(Usage, stdout);
            request.Exit = 0;
            return request;
        }
        if (version.names().contains(OptionName(arg))) {
            std::printf("Velmora %s\n", Version);
            request.Exit = 0;
            return request;
        }
    }
    if (!parser.parse(arguments)) {
        request.Exit = UsageError(parser.errorText());
        return request;
    }
    // "-platform=x" would pass Qt by, and the program would start on a
    // platform not asked for.
    for (const QString& arg : options) {
        const QString name = OptionName(arg);
        if (arg.contains(u'=') &&
            std::any_of(QtOptionsWithValue.begin(), QtOptionsWithValue.end(),
                        [&name](const char* n) { return name == QLatin1String(n); })) {
            request.Exit =
                UsageError(QStringLiteral("Unknown option '%1'.")
                               .arg(arg.mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1)));
            return request;
        }
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        request.Exit = UsageError(QStringLiteral("give at most one FILE."));
        return request;
    }
    if (!files.isEmpty()) {
        request.File = files.first();
    }
    return request;
}

} // namespace

int main(int argc, char* argv[]) {
    const Request request = ReadCommandLine(argc, argv);
    if (request.Exit) {
        return *request.Exit;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.velmora.Velmora"));

    velmora::DeferMenuBarIcon();
    velmora::EditorWindow editor;
    editor.show();
    if (!request.File.isEmpty()) {
        const QString path = QFileInfo(request.File).absoluteFilePath();
        QTimer::singleShot(0, &editor, [&editor, path] {
            editor.LoadFile(QFile::encodeName(path).toStdString());
        });
    }
    return QApplication::exec(); // ends when the editor window closes
}
