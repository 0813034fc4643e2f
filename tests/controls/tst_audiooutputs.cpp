#include "kxtestenv.h"

#include "common/uiprompts.h"
#include "controls/audiooutputdeviceselectbutton.h"

#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Answer = UiPrompts::Answer;

// The output chooser against a PulseAudio server of the test's own with two null outputs.
class TestAudioOutputs : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QProcess server;

    static QByteArray pactl(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral("pactl"), arguments);
        if (!process.waitForFinished(KXTest::waitLimitMs))
            return QByteArray();
        return process.readAllStandardOutput();
    }

    static bool listed(const QString &description)
    {
        for (const QAudioDevice &device : QMediaDevices::audioOutputs()) {
            if (device.description() == description)
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
            QSKIP("pulseaudio and pactl are not installed (scripts/install-deps.sh installs them)");
        QVERIFY(folder.isValid());
        const QString socket = folder.filePath(QStringLiteral("native"));
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"), QStringLiteral("-L"),
             QStringLiteral("module-null-sink sink_name=kxspeakers sink_properties=device.description=KexoraSpeakers"),
             QStringLiteral("-L"),
             QStringLiteral("module-null-sink sink_name=kxheadset sink_properties=device.description=KexoraHeadset"),
             QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
        QVERIFY(server.waitForStarted());
        qputenv("PULSE_SERVER", QByteArray("unix:") + socket.toLocal8Bit());
        QTRY_VERIFY_WITH_TIMEOUT(!pactl({QStringLiteral("info")}).isEmpty(), 20000);
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("kxspeakers")});
        QTRY_VERIFY_WITH_TIMEOUT(listed("KexoraSpeakers") && listed("KexoraHeadset"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(QMediaDevices::defaultAudioOutput().description(), QString("KexoraSpeakers"), 20000);
    }

    void cleanupTestCase()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(KXTest::waitLimitMs);
        }
    }

    // The default output first, a separator, then the others; the shown device is marked.
    void listsTheSystemOutputs()
    {
        AudioOutputDeviceSelectButton button;
        button.show();
        QSignalSpy spy(&button, &AudioOutputDeviceSelectButton::audioOutputDeviceChanged);
        button.setCurrentDevice("KexoraHeadset");
        QCOMPARE(button.text(), QString("KexoraHeadset"));
        QVERIFY(spy.isEmpty());

        UiPrompts::Script script;
        script.then(Answer::choose("KexoraSpeakers"));
        QTest::mouseClick(&button, Qt::LeftButton);
        const UiPrompts::Request request = script.asked().first();
        QCOMPARE(request.entries.mid(0, 2), QStringList({"KexoraSpeakers", ""}));
        QCOMPARE(request.entries.count("KexoraSpeakers"), 1);
        QVERIFY(request.entries.contains("KexoraHeadset"));
        QCOMPARE(request.markedEntry, QString("KexoraHeadset"));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().value<QAudioDevice>().description(), QString("KexoraSpeakers"));
        QCOMPARE(button.text(), QString("KexoraSpeakers"));

        // An empty stored name takes the default output and announces it.
        spy.clear();
        button.setCurrentDevice(QString());
        QCOMPARE(button.text(), QString("KexoraSpeakers"));
        QCOMPARE(spy.size(), 1);
    }

    // A device that goes between the opening and the choice is reported as a null device.
    void deviceGoneBeforeTheChoice()
    {
        AudioOutputDeviceSelectButton button;
        button.show();
        button.setCurrentDevice("KexoraSpeakers");
        QSignalSpy spy(&button, &AudioOutputDeviceSelectButton::audioOutputDeviceChanged);
        UiPrompts::Script script;
        script.then([](const UiPrompts::Request &) {
            pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")});
            if (!KXTest::waitFor([] { return !listed("KexoraHeadset"); }, 20000))
                qWarning("the output did not go");
            return Answer::choose("KexoraHeadset");
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QVERIFY(spy.first().first().value<QAudioDevice>().isNull());
    }
};

KX_TEST(TestAudioOutputs)
#include "tst_audiooutputs.moc"
