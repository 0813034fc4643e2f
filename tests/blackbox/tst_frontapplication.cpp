// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"
#include "x11testwindow.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QSettings>

// A scene bound to a program (by the program's desktop entry, as the scene settings' picker
// stores it) comes to the keypad when a window of that program becomes the active one while the
// main window is closed to the tray. The active window is told as a window manager tells it:
// the root window's _NET_ACTIVE_WINDOW, and the window's _NET_WM_PID leading to the program.
class TestFrontApplication : public QObject
{
    Q_OBJECT

    static QString deskId() { return QStringLiteral("FAFA0001-AA11-BB22-CC33-DDDDDD000001.kxProfile"); }
    static QString playerId() { return QStringLiteral("FAFA0002-AA11-BB22-CC33-DDDDDD000002.kxProfile"); }

    // A one-page scene of the keypad with one titled key, bound to the application given.
    static void writeScene(const BlackBox::Home &home, const QString &id, const QString &name, const QString &boundTo)
    {
        const QJsonObject key{{QStringLiteral("ActionID"), QStringLiteral("fafafafa-0000-0000-0000-")
                                                               + id.mid(4, 4).rightJustified(12, QLatin1Char('0'))},
                              {QStringLiteral("Controller"), QStringLiteral("Keypad")},
                              {QStringLiteral("Name"), QStringLiteral("Website")},
                              {QStringLiteral("Settings"),
                               QJsonObject{{QStringLiteral("path"), QStringLiteral("http://127.0.0.1/")}}},
                              {QStringLiteral("State"), 0},
                              {QStringLiteral("States"), QJsonArray{QJsonObject{{QStringLiteral("Title"), name},
                                                                                {QStringLiteral("ShowTitle"), true}}}},
                              {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.website")}};
        const QJsonObject manifest{{QStringLiteral("Actions"), QJsonObject{{QStringLiteral("0,0"), key}}},
                                   {QStringLiteral("AppIdentifier0"), boundTo},
                                   {QStringLiteral("DeviceUUID"), QStringLiteral("Xamon49E")},
                                   {QStringLiteral("DeviceSerialNumber"), QStringLiteral("FRONT001")},
                                   {QStringLiteral("Name"), name},
                                   {QStringLiteral("Pages"), QJsonObject{{QStringLiteral("Current"), id},
                                                                         {QStringLiteral("Pages"), QJsonArray{id}}}},
                                   {QStringLiteral("Version"), QStringLiteral("1.0")}};
        home.write(QStringLiteral("profiles/") + id + QStringLiteral("/manifest.json"),
                   QJsonDocument(manifest).toJson());
    }

    static QString shownScene(const BlackBox::Home &home)
    {
        return QSettings(home.settingsFile(), QSettings::IniFormat)
            .value(QStringLiteral("Xamon49EFRONT001DeviceConfig/kxProfileName"))
            .toString();
    }

private slots:
    // The program's window becomes the active one before the main window is closed (the keypad
    // follows it once the window is away) or after.
    void aBoundProgramInFrontBringsItsScene_data()
    {
        QTest::addColumn<bool>("activeBeforeTheClose");
        QTest::newRow("active before the close") << true;
        QTest::newRow("active after the close") << false;
    }

    void aBoundProgramInFrontBringsItsScene()
    {
        QFETCH(bool, activeBeforeTheClose);
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        // The program: a copy of a harmless one under a name of its own, with its desktop entry.
        const QString program = home.path() + QStringLiteral("/bin/kxplayer");
        QVERIFY(QDir().mkpath(QFileInfo(program).path()));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), program));
        const QString entry = home.path() + QStringLiteral("/.local/share/applications/kxplayer.desktop");
        KXTest::writeFile(entry, "[Desktop Entry]\nType=Application\nName=Kx Player\nExec=" + program.toUtf8()
                                     + " --play %U\nTerminal=false\n");
        writeScene(home, deskId(), QStringLiteral("Desk"), QString());
        writeScene(home, playerId(), QStringLiteral("Player"), entry);
        {
            QSettings settings(home.settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Xamon49EFRONT001DeviceConfig/DeviceUUID"), QStringLiteral("Xamon49E"));
            settings.setValue(QStringLiteral("Xamon49EFRONT001DeviceConfig/kxProfileName"), deskId());
            settings.setValue(QStringLiteral("Xamon49EFRONT001DeviceConfig/kxProfilePath"),
                              QStringLiteral("profiles/") + deskId());
            settings.setValue(QStringLiteral("KexoraCurrentDevice/Device"), QStringLiteral("Xamon49E"));
            settings.setValue(QStringLiteral("KexoraCurrentDevice/Xamon49E/SerialNumber"), QStringLiteral("FRONT001"));
        }

        BlackBox::Run run(home, QStringLiteral("Xamon49E:FRONT001"));
        QVERIFY(run.startAndWait());
        const auto dump = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << run.log().right(6000);
        });
        QVERIFY(run.waitForPictures(QStringLiteral("FRONT001")));
        QCOMPARE(shownScene(home), deskId());

        // The program starts with a window of its own.
        QProcess player;
        player.start(program, {QStringLiteral("600")});
        QVERIFY(player.waitForStarted());
        const unsigned long window = X11TestWindow::create("kxplayer", "kxplayer", long(player.processId()));
        QVERIFY(window != 0);
        const auto gone = qScopeGuard([&] {
            X11TestWindow::makeActive(0);
            X11TestWindow::destroy(window);
            player.kill();
            player.waitForFinished();
        });
        if (activeBeforeTheClose) {
            X11TestWindow::makeActive(window);
            // Seen while the main window is open: the scene the user chose stays.
            QVERIFY(run.waitForLog(
                QStringLiteral("The program in front is bound to the scene Player - the window is open")));
            QCOMPARE(shownScene(home), deskId());
        }

        // The main window closed as a window manager's close button closes it.
        auto mainWindow = [&] {
            for (const X11TestWindow::Shown &shown : X11TestWindow::shownWindowsOf(long(run.pid()))) {
                if (shown.title.startsWith(QLatin1String("Kexora")))
                    return shown.window;
            }
            return 0ul;
        };
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow() != 0, 30000);
        X11TestWindow::askToClose(mainWindow());
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow() == 0, 30000);
        QVERIFY(run.running());

        if (!activeBeforeTheClose)
            X11TestWindow::makeActive(window);
        QTRY_COMPARE_WITH_TIMEOUT(shownScene(home), playerId(), 20000);
    }
};

KX_TEST(TestFrontApplication)
#include "tst_frontapplication.moc"
