// The editor program itself, started as a user starts it.
#include <QProcess>
#include <QTemporaryDir>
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
        << QStringList {QStringLiteral("Unknown error"), QStringLiteral("Loaded plugin "),
                        QStringLiteral("AVR")};
    QTest::newRow("without the plug-in")
        << QStringLiteral(PIXARO_WITHOUT_PLUGIN_EXECUTABLE)
        << QStringList {QStringLiteral("The shared library was not found."), QStringLiteral(":(")};
}

void TestPixaroProcess::startUpReportsThePlugin()
{
    QFETCH(QString, program);
    QFETCH(QStringList, lines);

    QTemporaryDir runtime;
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Qt's own warnings (the offscreen platform has some) are not the editor's lines.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    editor.setProcessEnvironment(environment);
    editor.start(program, {});
    QVERIFY2(editor.waitForStarted(), qPrintable(editor.errorString()));

    // The plug-in lines close the start-up, right before the window shows.
    const QByteArray lastLine = lines.last().toLocal8Bit() + '\n';
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += editor.readAllStandardError()).contains(lastLine), 20000);
    // Let the event loop run with the window up, then end the editor.
    QTest::qWait(300);
    QCOMPARE(editor.state(), QProcess::Running);
    editor.terminate();
    QVERIFY(editor.waitForFinished(10000));

    errors += editor.readAllStandardError();
    const QStringList reported =
        QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(reported, lines);
    QVERIFY(editor.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TestPixaroProcess)
#include "tst_pixaroprocess.moc"
