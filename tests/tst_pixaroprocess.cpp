// The editor program itself, started as a user starts it.
#include <QProcess>
#include <QTest>

class TestPixaroProcess : public QObject
{
    Q_OBJECT

private slots:
    void startUpReportsThePlugin_data();
    void startUpReportsThePlugin();
};

void TestPixaroProcess::startUpReportsThePlugin_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("with the plug-in")
        << QStringLiteral(PIXARO_EXECUTABLE)
        << QStringList{QStringLiteral("Unknown error"), QStringLiteral("Loaded plugin "), QStringLiteral("AVR")};
    QTest::newRow("without the plug-in")
        << QStringLiteral(PIXARO_WITHOUT_PLUGIN_EXECUTABLE)
        << QStringList{QStringLiteral("Cannot load library " MISSING_PLUGIN_PATH ": (" MISSING_PLUGIN_PATH
                                      ": cannot open shared object file: No such file or directory)"),
                       QStringLiteral(":(")};
}

void TestPixaroProcess::startUpReportsThePlugin()
{
    QFETCH(QString, program);
    QFETCH(QStringList, lines);

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(environment);
    editor.start(program, {});
    QVERIFY2(editor.waitForStarted(), qPrintable(editor.errorString()));

    // The plug-in lines close the start-up, right before the window shows.
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += editor.readAllStandardError()).count('\n') >= lines.size(), 20000);
    // Let the event loop run with the window up, then end the editor.
    QTest::qWait(300);
    QCOMPARE(editor.state(), QProcess::Running);
    editor.terminate();
    QVERIFY(editor.waitForFinished(10000));

    errors += editor.readAllStandardError();
    QStringList reported = QString::fromLocal8Bit(errors).split(QLatin1Char('\n'));
    // Qt's offscreen platform may add warnings of its own; ours are the lines we own.
    reported.removeIf([](const QString& line) { return line.startsWith(QLatin1String("This plugin does not support")); });
    QCOMPARE(reported.mid(0, lines.size()), lines);
    QVERIFY(editor.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TestPixaroProcess)
#include "tst_pixaroprocess.moc"
