// The program's command line, run as a separate process: --help and
// --version need no display; a wrong command line says how to use it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

struct Run {
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs the program with args; without a display unless offscreen is set.
Run Velmora(const QStringList& args, bool offscreen) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    if (offscreen) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess process;
    process.setProcessEnvironment(env);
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
            << QStringList{QStringLiteral("--frobnicate")} << "Unknown option 'frobnicate'";
        QTest::newRow("unknown short option")
            << QStringList{QStringLiteral("-x"), QStringLiteral("red.gs0")} << "Unknown option 'x'";
        QTest::newRow("two files")
            << QStringList{QStringLiteral("a.gs0"), QStringLiteral("b.gs0")} << "at most one FILE";
    }

    // The usage goes to standard error, with exit code 2 and no window.
    void wrongCommandLine() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const Run run = Velmora(args, true);
        QCOMPARE(run.Code, 2);
        QVERIFY(run.Out.isEmpty());
        QVERIFY2(run.Err.contains(says), qPrintable(run.Err));
        QVERIFY2(run.Err.contains(QStringLiteral("Usage: velmora")), qPrintable(run.Err));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
