/*
 * Calls the window's device entry points directly and compares the calls that RecordingKexora has
 * noted, along with stored settings and the title. Test hooks replace leaving the event loop and
 * starting a process by counters, so a restart can be followed without ending the test program.
 * The region question arrives through the event loop after the connection has returned, which is
 * why those tests poll for it. Settings, virtual keypads and hooks are shared by the whole
 * process, so init and cleanup reset them around every test.
 */
#include "kxtestenv.h"

#include "apptestsupport.h"
#include "mainwindowtesthelpers.h"

#include "app/kexoradevicerules.h"
#include "app/windowneighbours.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTest>

#include <memory>

using namespace MainWindowTest;

// Enumeration, connection decisions, the sales-region question, the hot-plug slot, the current
// device and the title, with virtual keypads and the window recording what it connects.
class TestMainWindowDevices : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingKexora> window;
    int exits = 0;
    int restarts = 0;

    // Keeps the order in which the calls were made and gives an empty list if there were none.
    QList<RecordingKexora::Call> callsNamed(const QString &name) const
    {
        QList<RecordingKexora::Call> out;
        for (const auto &call : window->calls) {
            if (call.name == name)
                out << call;
        }
        return out;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        KXVirtualDevices::clear();
        Kexora::testHooks().skipApplicationIconCache = true;
        exits = 0;
        restarts = 0;
        // The hooks are set after resetSeams and before the window is built, so its constructor
        // already runs under them. They capture this and write to the counters, which are zeroed
        // first.
        Kexora::testHooks().exitEventLoop = [this](int) { ++exits; };
        Kexora::testHooks().startDetached = [this](const QString &, const QStringList &, const QString &) {
            ++restarts;
            // Reports a successful start, so the window goes on as if the new process were
            // running.
            return true;
        };
        window = std::make_unique<RecordingKexora>();
    }

    void cleanup()
    {
        // The window goes first, while the hooks are still in place: a process started during its
        // destruction is then counted and not really launched.
        window.reset();
        KXVirtualDevices::clear();
        AppTest::resetSeams();
    }

    // Supported keypads are handed on with their serial numbers; other models are not.
    void enumerationConnectsSupportedKeypads()
    {
        QVERIFY(KXVirtualDevices::add("Xamon49E", "VSN0001", nullptr, false));
        QVERIFY(KXVirtualDevices::add("ZETOLVipel107V3", "VSN0002", nullptr, false));
        QVERIFY(KXVirtualDevices::add("Maqua67E", "VSN0003", nullptr, false));
        window->connectToDevices();
        QStringList serials;
        for (const auto &call : callsNamed("connectToDevice"))
            serials << call.serialNumber;
        // The order in which keypads are enumerated is not part of the test, so the serial numbers
        // are sorted before the comparison.
        serials.sort();
        QCOMPARE(serials, (QStringList{"VSN0001", "VSN0003"}));
    }

    void lockedScreenConnectsNothing()
    {
        QVERIFY(KXVirtualDevices::add("Xamon49E", "VSN0001", nullptr, false));
        // The lock has to take effect at once, since connectToDevices follows without a turn of
        // the event loop in between.
        KXFakeSystemEventSource::last()->lock();
        window->connectToDevices();
        QVERIFY(callsNamed("connectToDevice").isEmpty());
    }

    // The question about the sales region never runs inside the connection: it comes after it,
    // and dismissing it leaves everything as it was; the next connection asks again.
    void regionQuestionIsQueuedAndCanBeDismissed()
    {
        const int languageBefore = Utilities::getLanguage(KXCoreConfiguration::getSoftwareUUID());
        int shown = 0;
        QString buttonText;
        bool cancelHidden = false;
        // The answer is set up before the connection that leads to the question. It runs when the
        // box appears and raises shown, so the counter tells how often the question really came
        // up.
        answerWhenShown<QMessageBox>(
            "KXRegionPrompt",
            [&](QMessageBox *box) {
                buttonText = box->buttons().first()->text();
                // QMessageBox closes on Escape only if it has an escape button. The button
                // therefore has to exist, yet stay out of sight.
                cancelHidden = box->escapeButton() && !box->escapeButton()->isVisible();
                QTest::keyClick(box, Qt::Key_Escape);
            },
            &shown);

        window->connectToDevice(0x300, 0x1020, "RU0001");
        // No event loop has run since the call, so a box found here would have been opened inside
        // the connection itself.
        QVERIFY(!findTopLevel<QMessageBox>("KXRegionPrompt"));
        QCOMPARE(shown, 0);
        QTRY_COMPARE(shown, 1);
        QCOMPARE(buttonText, QString("Switch to Russian"));
        QVERIFY(cancelHidden);
        // Leaves time for a late exit to arrive before the counter is expected to be still 0.
        QVERIFY(KXTest::passDelay(50));
        QCOMPARE(exits, 0);
        QCOMPARE(Utilities::getLanguage(KXCoreConfiguration::getSoftwareUUID()), languageBefore);

        // The answer is set up anew for the second question. The same counter goes on, so 2 means
        // that the same keypad was asked about again after the dismissal.
        answerWhenShown<QMessageBox>(
            "KXRegionPrompt", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, &shown);
        window->connectToDevice(0x300, 0x1020, "RU0001");
        QTRY_COMPARE(shown, 2);
    }

    // The switch stores the language and restarts; connections after it are ignored.
    void regionSwitchStoresLanguageAndRestarts()
    {
        int shown = 0;
        // The first button is the one that switches the language, as its text in the dismissal
        // test shows.
        answerWhenShown<QMessageBox>(
            "KXRegionPrompt", [](QMessageBox *box) { box->buttons().first()->click(); }, &shown);
        window->connectToDevice(0x300, 0x1020, "RU0001");
        QTRY_COMPARE(shown, 1);
        QTRY_COMPARE(exits, 1);
        QCOMPARE(Utilities::getLanguage(KXCoreConfiguration::getSoftwareUUID()),
                 Utilities::getRussianCode(KXCoreConfiguration::getSoftwareUUID()));

        // Nothing more is asked or connected before the process has gone.
        window->connectToDevice(0x300, 0x1020, "RU0002");
        QVERIFY(KXTest::passDelay(60));
        QCOMPARE(shown, 1);
        // The restart is counted once the window has been destroyed, by which time the new process
        // must have been started exactly once.
        window.reset();
        QCOMPARE(restarts, 1);
    }

    void regionExitQuitsWithoutRestart()
    {
        int shown = 0;
        // The button is looked up by its translated text, so the test does not depend on the
        // language in use or on the order of the buttons.
        answerWhenShown<QMessageBox>(
            "KXRegionPrompt", [](QMessageBox *box) { buttonWithText(box, Kexora::tr("Exit"))->click(); }, &shown);
        window->connectToDevice(0x300, 0x1020, "RU0001");
        QTRY_COMPARE(exits, 1);
        // The window has to be gone before the check, or a restart left to its destruction would
        // go unnoticed.
        window.reset();
        QCOMPARE(restarts, 0);
    }

    // Whoever answers the program's prompts answers the region question as well: the question
    // does not wait for a person then.
    void regionQuestionTakesTheInstalledAnswer_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("button");
        QTest::addColumn<int>("exitsAfter");
        QTest::addColumn<int>("restartsAfter");
        // Yes stands for the switch, No for leaving the program and NoButton for closing the
        // question. Only the switch both exits and restarts; a dismissal does neither.
        QTest::newRow("switch") << QMessageBox::Yes << 1 << 1;
        QTest::newRow("exit") << QMessageBox::No << 1 << 0;
        QTest::newRow("dismissed") << QMessageBox::NoButton << 0 << 0;
    }
    void regionQuestionTakesTheInstalledAnswer()
    {
        QFETCH(QMessageBox::StandardButton, button);
        QFETCH(int, exitsAfter);
        QFETCH(int, restartsAfter);
        const QString edition = KXCoreConfiguration::getSoftwareUUID();
        const int languageBefore = Utilities::getLanguage(edition);
        // The script is declared in the test's scope so that it is still there when the queued
        // question asks for its answer.
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(button));
        window->connectToDevice(0x300, 0x1020, "RU0001");
        QTRY_COMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().first().text.contains(QStringLiteral("Russia")));
        // With an answer installed, the question is settled without a box appearing on the screen.
        QVERIFY(!findTopLevel<QMessageBox>("KXRegionPrompt"));
        QTRY_COMPARE(exits, exitsAfter);
        // Only Yes may change the stored language; the other two rows must find the value read
        // before the connection.
        QCOMPARE(Utilities::getLanguage(edition),
                 button == QMessageBox::Yes ? Utilities::getRussianCode(edition) : languageBefore);
        window.reset();
        QCOMPARE(restarts, restartsAfter);
    }

    void hotPlugSlot_data()
    {
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("pid");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("added");
        QTest::addColumn<bool>("locked");
        // An empty call means that the slot must do nothing at all for this row.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("calledSerial");

        QTest::newRow("arrival") << 0x300 << 0x1010 << "S1" << true << false << "connectToDevice"
                                 << "S1";
        QTest::newRow("removal") << 0x300 << 0x1010 << "S1" << false << false << "disconnectFromDevice"
                                 << "S1";
        // For the same vid and pid, a serial number with an ampersand is handed on as empty while
        // a plain one is kept: "AB&CD" becomes "" and "ABCD" stays.
        QTest::newRow("composite serial dropped") << 0x5548 << 0x6667 << "AB&CD" << true << false << "connectToDevice"
                                                  << "";
        QTest::newRow("plain serial kept") << 0x5548 << 0x6667 << "ABCD" << true << false << "connectToDevice"
                                           << "ABCD";
        QTest::newRow("lamp controller") << 0x6603 << 0x0001 << "L1" << true << false << "connectToDevice"
                                         << "L1";
        QTest::newRow("unknown device") << 0x1234 << 0x5678 << "X" << true << false << ""
                                        << "";
        // Has the same arguments as "arrival", so the lock alone makes the difference.
        QTest::newRow("screen locked") << 0x300 << 0x1010 << "S1" << true << true << ""
                                       << "";
    }
    void hotPlugSlot()
    {
        QFETCH(int, vid);
        QFETCH(int, pid);
        QFETCH(QString, serial);
        QFETCH(bool, added);
        QFETCH(bool, locked);
        QFETCH(QString, call);
        QFETCH(QString, calledSerial);

        if (locked)
            KXFakeSystemEventSource::last()->lock();
        // Drops the calls noted while the window was built or the screen locked, so that only
        // those of the slot are compared.
        window->calls.clear();
        window->handlingDeviceUnplugEvent(vid, pid, serial, added);
        if (call.isEmpty()) {
            QVERIFY(window->calls.isEmpty());
            return;
        }
        // Comparing the whole list of names also proves that the slot made just this one call.
        QCOMPARE(window->names(), QStringList{call});
        QCOMPARE(window->calls.first().serialNumber, calledSerial);
        QCOMPARE(window->calls.first().vid, vid);
    }

    // The text of the switcher names the model; the full serial number comes alongside.
    void currentDeviceChange()
    {
        // Offers itself as the clipboard service for as long as it lives and withdraws at the end
        // of the test, so no pointer to this local object stays registered.
        struct CountingClipboard final : CellClipboard
        {
            CountingClipboard() { KXServices::provide<CellClipboard>(this); }
            ~CountingClipboard() override { KXServices::withdraw<CellClipboard>(this); }
            void clear() override { ++clears; }
            int clears = 0;
        } clipboard;
        const int &clipboardClears = clipboard.clears;
        // The text comes from the same rule the program uses, so the test does not fix its format.
        // The window has to find the model name in it again.
        const QString text = KexoraDeviceRules::displayText("Maqua67E", "SERIAL123456");
        // The slot is called by name, and invokeMethod returns false if no slot takes these
        // argument types. Window and test share a thread, so the slot has finished when the call
        // returns.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onUsbDeviceChanged", Q_ARG(QString, text),
                                          Q_ARG(QString, "SERIAL123456")));
        QCOMPARE(Utilities::getCurrentDevice(), QString("Maqua67E"));
        QCOMPARE(Utilities::getCurrentSerialNumber(), QString("SERIAL123456"));
        QCOMPARE(window->changeCount("onUsbDeviceChanged"), 1);
        QCOMPARE(clipboardClears, 1);
        // The device now has a selected profile of its own.
        QString name, path;
        // Name and path are filled in by the call; the path must also lead to a file that exists.
        Utilities::getDeviceConfig("Maqua67E", name, path, "SERIAL123456");
        QVERIFY(!name.isEmpty());
        QVERIFY(QFileInfo::exists(path));

        // A name the edition does not know falls back to its default device.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onUsbDeviceChanged", Q_ARG(QString, "Nothing_1234"),
                                          Q_ARG(QString, "S2")));
        // The default is configured by its device info name and has to be translated into the
        // device name before it can be compared.
        QCOMPARE(Utilities::getCurrentDevice(),
                 KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice()));
        QCOMPARE(window->changeCount("onUsbDeviceChanged"), 2);
    }

    void titleFollowsTheDevice()
    {
        LanguageUtilities *language = LanguageUtilities::instance();
        language->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        // The titles compared below are English, so the language is fixed first.
        language->setLanguageString("en");
        const QString before = window->windowTitle();
        // Without a device the slot must leave the title as it was.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "updateTitleDisplay", Q_ARG(KXDevice *, nullptr)));
        QCOMPARE(window->windowTitle(), before);

        OpenPad open = openPad("Xamon49E", "T0001");
        // Makes sure the keypad really is open, since the connected title would otherwise be
        // checked against a closed device.
        QVERIFY(open.device && open.device->isHidDeviceOpen());
        QVERIFY(QMetaObject::invokeMethod(window.get(), "updateTitleDisplay", Q_ARG(KXDevice *, open.device.get())));
        QCOMPARE(window->windowTitle(), KXCoreConfiguration::getSoftwareName() + " - " + "Device connected");
        // The device object stays alive after closing, so the title has to follow its open state
        // and not merely the presence of a pointer.
        open.device->closeHidDevice();
        QVERIFY(QMetaObject::invokeMethod(window.get(), "updateTitleDisplay", Q_ARG(KXDevice *, open.device.get())));
        QVERIFY(!open.device->isHidDeviceOpen());
        QCOMPARE(window->windowTitle(),
                 KXCoreConfiguration::getSoftwareName() + " - " + QStringLiteral("No device detected!"));
    }
};

KX_TEST(TestMainWindowDevices)
#include "tst_mainwindowdevices.moc"
