// Velmora: an editor for HelloGB state files of the Gold and Silver games.
//
//   velmora [options] [FILE]
//
// The whole command line is read before the application exists, so that
// --help, --version and a wrong command line need no display: Qt's platform
// plugin ends the program as soon as the application is built when there is
// none. Qt's own options (-platform, -style …) are let through for
// QApplication to take, up to "--": what follows is a file name, never an
// option of Qt's. A file name is taken as the bytes it is, so that a name
// that is no text in UTF-8 opens that very file.
#include "ui/widgets/startstyle.h"
#include "ui/windows/editorwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char Version[] = "1.0";

constexpr char Usage[] = QT_TRANSLATE_NOOP(
    "main", "Usage: velmora [options] [FILE]\n"
            "Edit a HelloGB state file (*.gs0 ... *.gs9) of the Gold and Silver games.\n"
            "\n"
            "Options:\n"
            "  -h, --help     Show this help and exit.\n"
            "  -v, --version  Show the version and exit.\n"
            "  --             End the options: what follows is FILE, also for Qt.\n"
            "Qt's own options, such as -platform NAME and -style NAME, are taken too.\n"
            "\n"
            "Arguments:\n"
            "  FILE           A state file to load at start, as File > Load would.\n");

// The usage text in the user's language (as it is while no translation is installed).
QByteArray UsageText() {
    return QCoreApplication::translate("main", Usage).toLocal8Bit();
}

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
    std::fprintf(stderr, "velmora: %s\n\n%s", qPrintable(message), UsageText().constData());
    return 2;
}

// What the command line asks for: an exit code, or the start with a file to
// load (its path as bytes) or none, and the arguments QApplication may see:
// those before "--". It is read before the application exists, with Qt's
// own options known to the parser so that they pass; QApplication takes
// them.
struct Request {
    std::optional<int> Exit;
    std::string File;
    std::vector<char*> QtArguments; // argv up to "--", then a null pointer
};

// An argument that is no option stands for the parser as a mark that no
// text can be (a lone surrogate) and its place, so that a file name is
// found again as the bytes it came as.
constexpr char16_t ArgumentMark = 0xDC00;

QString ArgumentText(const char* arg, int index, bool afterOptions) {
    if (afterOptions || arg[0] != '-' || arg[1] == '\0') {
        return QChar(ArgumentMark) + QString::number(index);
    }
    return QString::fromLocal8Bit(arg);
}

// The bytes a positional argument came as.
std::string ArgumentBytes(const QString& text, char* argv[]) {
    if (text.startsWith(QChar(ArgumentMark))) {
        return argv[text.mid(1).toInt()];
    }
    return QFile::encodeName(text).toStdString();
}

// The file's path made absolute as bytes: a path that is text goes the way
// Qt makes a path absolute, another as it stands.
std::string AbsolutePath(const std::string& path) {
    const QByteArray raw = QByteArray::fromStdString(path);
    const QString text = QFile::decodeName(raw);
    if (QFile::encodeName(text) == raw) {
        return QFile::encodeName(QFileInfo(text).absoluteFilePath()).toStdString();
    }
    if (raw.startsWith('/')) {
        return path;
    }
    return QFile::encodeName(QDir::currentPath()).toStdString() + "/" + path;
}

Request ReadCommandLine(int argc, char* argv[]) {
    Request request;
    QStringList arguments;
    int optionsEnd = argc;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && optionsEnd == argc && std::string_view(argv[i]) == "--") {
            optionsEnd = i;
            arguments.append(QStringLiteral("--"));
            continue;
        }
        arguments.append(i == 0 ? QString::fromLocal8Bit(argv[0])
                                : ArgumentText(argv[i], i, optionsEnd < argc));
    }
    request.QtArguments.assign(argv, argv + optionsEnd);
    request.QtArguments.push_back(nullptr);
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

    // Help and the version are answered whatever else the line holds, up to
    // "--"; after a parse, Qt's values that it takes only apart are checked.
    const QStringList options =
        arguments.mid(1, optionsEnd - 1).filter(QRegularExpression(QStringLiteral("^-.")));
    for (const QString& arg : options) {
        if (help.names().contains(OptionName(arg))) {
            std::fputs(UsageText().constData(), stdout);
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
                UsageError(QCoreApplication::translate("main", "Unknown option '%1'.")
                               .arg(arg.mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1)));
            return request;
        }
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        request.Exit = UsageError(QCoreApplication::translate("main", "give at most one FILE."));
        return request;
    }
    if (!files.isEmpty()) {
        request.File = AbsolutePath(ArgumentBytes(files.first(), argv));
    }
    return request;
}

} // namespace

int main(int argc, char* argv[]) {
    Request request = ReadCommandLine(argc, argv);
    if (request.Exit) {
        return *request.Exit;
    }
    // Qt sees only what comes before "--"; the list outlives the application.
    int qtCount = static_cast<int>(request.QtArguments.size()) - 1;
    QApplication app(qtCount, request.QtArguments.data());
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.velmora.Velmora"));

    velmora::DeferMenuBarIcon();
    velmora::EditorWindow editor;
    editor.show();
    if (!request.File.empty()) {
        QTimer::singleShot(0, &editor, [&editor, path = request.File] { editor.LoadFile(path); });
    }
    return QApplication::exec(); // ends when the editor window closes
}
