// The program's command line, run as a separate process: --help, --version
// and a wrong command line need no display; a wrong command line says how to
// use it; Qt's own options are taken, but never after "--"; a file name is
// taken as its bytes.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

struct Run {
    int Code = -1;
    QString Out;
    QString Err;
};

// The environment of a run without a display; offscreen sets Qt's platform.
QProcessEnvironment Environment(bool offscreen) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    if (offscreen) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    return env;
}

// Runs the program with args; without a display unless offscreen is set.
Run Velmora(const QStringList& args, bool offscreen) {
    QProcess process;
    process.setProcessEnvironment(Environment(offscreen));
    process.start(QStringLiteral(VELMORA_BINARY), args);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Starts the program in its own folders with a platform and args, lets it
// run for a few seconds (or until done() holds), then stops it. Returns what
// it wrote to standard error; ended is set when it ended by itself.
QString RunAWhile(const QTemporaryDir& home, const QString& program, const QStringList& args,
                  bool& ended, const std::function<bool()>& done = {}) {
    QProcessEnvironment env = Environment(false);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(program, args);
    QElapsedTimer timer;
    timer.start();
    ended = false;
    while (!ended && timer.elapsed() < 3000 + (done ? 20000 : 0) && !(done && done())) {
        ended = process.waitForFinished(100);
    }
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardError());
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void answeredWithoutDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("begins");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << "Usage: velmora";
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << "Usage: velmora";
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << "Velmora 1.0\n";
        QTest::newRow("-v after a file")
            << QStringList{QStringLiteral("red.gs0"), QStringLiteral("-v")} << "Velmora 1.0\n";
    }

    void answeredWithoutDisplay() {
        QFETCH(QStringList, args);
        QFETCH(QString, begins);
        const Run run = Velmora(args, false);
        QCOMPARE(run.Code, 0);
        QVERIFY2(run.Out.startsWith(begins), qPrintable(run.Out));
        QVERIFY2(run.Err.isEmpty(), qPrintable(run.Err));
    }

    void helpNamesTheOptions() {
        const Run run = Velmora({QStringLiteral("--help")}, false);
        for (const char* part : {"[FILE]", "--help", "--version", "-platform"}) {
            QVERIFY2(run.Out.contains(QString::fromLatin1(part)), part);
        }
    }

    // "--" ends the options: what follows is a file name, even "--help".
    void doubleDashEndsOptions() {
        const Run run = Velmora(
            {QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("--version")}, true);
        QCOMPARE(run.Code, 2); // two files
        QVERIFY(run.Out.isEmpty());
    }

    void wrongCommandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--bogus")} << "Unknown option 'bogus'";
        QTest::newRow("unknown short option")
            << QStringList{QStringLiteral("-x"), QStringLiteral("red.gs0")} << "Unknown option 'x'";
        QTest::newRow("two files")
            << QStringList{QStringLiteral("a.gs0"), QStringLiteral("b.gs0")} << "at most one FILE";
        QTest::newRow("unknown option after Qt's")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                           QStringLiteral("-bogus")}
            << "Unknown option 'bogus'";
        QTest::newRow("Qt's option without its value")
            << QStringList{QStringLiteral("-style")} << "Missing value after '-style'";
        QTest::newRow("Qt's option with a value it takes only apart")
            << QStringList{QStringLiteral("-platform=offscreen")}
            << "Unknown option 'platform=offscreen'";
    }

    // The usage goes to standard error, with exit code 2, before any display
    // is opened: there is none to open.
    void wrongCommandLine() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const Run run = Velmora(args, false);
        QCOMPARE(run.Code, 2);
        QVERIFY(run.Out.isEmpty());
        QVERIFY2(run.Err.contains(says), qPrintable(run.Err));
        QVERIFY2(run.Err.contains(QStringLiteral("Usage: velmora")), qPrintable(run.Err));
    }

    // Qt's own options reach Qt: with no display and no platform set, only a
    // taken -platform offscreen lets the editor start. The program is still
    // running after a few seconds (a refused command line ends at once), and
    // is then stopped.
    void qtOptionsTaken_data() {
        QTest::addColumn<QStringList>("more");
        QTest::newRow("-platform alone") << QStringList{};
        QTest::newRow("-style and -reverse") << QStringList{
            QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-reverse")};
        QTest::newRow("-style=, -stylesheet= and a FILE")
            << QStringList{QStringLiteral("-style=Fusion"), QStringLiteral("-stylesheet=none.qss"),
                           QStringLiteral("missing.gs0")};
        QTest::newRow("--qwindowtitle, -session")
            << QStringList{QStringLiteral("--qwindowtitle"), QStringLiteral("T"),
                           QStringLiteral("-session"), QStringLiteral("s1")};
    }
    void qtOptionsTaken() {
        QFETCH(QStringList, more);
        QTemporaryDir home; // the run writes no settings, but keep it out of the real home
        QProcessEnvironment env = Environment(false);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home.path());
        process.start(QStringLiteral(VELMORA_BINARY),
                      QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + more);
        QVERIFY(process.waitForStarted());
        const bool ended = process.waitForFinished(3000);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        QVERIFY2(!ended,
                 qPrintable(QStringLiteral("ended with %1: %2").arg(process.exitCode()).arg(err)));
        QVERIFY2(!err.contains(QStringLiteral("Usage")), qPrintable(err));
    }

    // Qt takes its options before "--" only: after it, "-stylesheet=…" is
    // a file name, and the style sheet (which Qt cannot parse) is never
    // applied.
    void qtOptionsEndAtDoubleDash_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("applied");
        QTest::newRow("before --") << QStringList{QStringLiteral("-stylesheet=bad.qss")} << true;
        QTest::newRow("after --") << QStringList{QStringLiteral("--"),
                                                 QStringLiteral("-stylesheet=bad.qss")}
                                  << false;
        QTest::newRow("-stylesheet after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("-stylesheet"),
                           QStringLiteral("bad.qss")}
            << false;
    }
    void qtOptionsEndAtDoubleDash() {
        QFETCH(QStringList, args);
        QFETCH(bool, applied);
        QTemporaryDir home;
        QFile sheet(home.filePath(QStringLiteral("bad.qss")));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write("{{{ no style sheet");
        sheet.close();
        bool ended = false;
        const QString err = RunAWhile(
            home, QStringLiteral(VELMORA_BINARY),
            QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + args, ended);
        QVERIFY2(!ended || !applied, qPrintable(err));
        QCOMPARE(err.contains(QStringLiteral("Could not parse application stylesheet")), applied);
    }

    // A file name that is no UTF-8 opens that very file: the load succeeds
    // and lists it among the recent states.
    void fileNameAsBytes() {
        QTemporaryDir home;
        const QByteArray name("r\xff\xfe"
                              "d.gs0");
        const QByteArray path = QFile::encodeName(home.path()) + '/' + name;
        {
            QFile state;
            FILE* out = std::fopen(path.constData(), "wb");
            QVERIFY(out != nullptr);
            QVERIFY(state.open(out, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            state.write(QByteArray(16384, '\0'));
        }
        const QString settings = home.filePath(QStringLiteral("config/Velmora/Velmora.conf"));
        const auto listed = [&settings] {
            QFile file(settings);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("d.gs0");
        };
        bool ended = false;
        // The name goes to the program byte for byte through the shell.
        const QString err = RunAWhile(
            home, QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" -platform offscreen \"$(printf 'r\\377\\376d.gs0')\""),
             QStringLiteral(VELMORA_BINARY)},
            ended, listed);
        ::unlink(path.constData()); // Qt cannot remove what it cannot name
        QVERIFY2(listed(), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
