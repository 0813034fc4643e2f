/*
 * Drives one path from end to end: a virtual keypad presses key 3, the window runs the hotkey set
 * on that cell, and BuiltinActionExecutor lists the codes it holds down. Each data row then ends
 * the hold by a different event while the keypad key stays pressed. The held list and the recorder
 * are reached through static calls, so both outlive the window and have to be cleared between
 * rows.
 */
#include "kxtestenv.h"

#include "apptestsupport.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/builtinactionexecutor.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_settings.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QTest>

#include <memory>

// A hotkey that a key of the window's keypad holds down comes up when the screen locks, when the
// computer goes to sleep and when the window goes, though the key itself never comes up.

class TestHeldKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;
    const QString model = QStringLiteral("Xamon49E");
    const QString serial = QStringLiteral("HELD0001");

    KXActionCanvasLabel *cellAt(int location) const
    {
        return AppTest::cellAtLocation(*window, model, serial, location);
    }

private slots:
    void init()
    {
        QVERIFY(AppTest::startWindow(window, pad, model, serial));
        KXPlatformRecorder::start();
    }

    void cleanup()
    {
        // The held list belongs to no single window, so a row that failed half way would leave its
        // keys to the next one. The release comes before the recorder stops, so these key-ups
        // still fall within the recording.
        BuiltinActionExecutor::releaseAllHeldKeys();
        KXPlatformRecorder::stop();
        // After the quit row the window is already gone, so stopWindow is handed an empty pointer
        // there.
        AppTest::stopWindow(window, pad);
    }

    void heldKeysComeUp_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("screen lock") << QStringLiteral("lock");
        QTest::newRow("sleep") << QStringLiteral("sleep");
        QTest::newRow("quit") << QStringLiteral("quit");
    }

    void heldKeysComeUp()
    {
        QFETCH(QString, event);
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        // The location must match the key pressed below, or the press would run another cell's
        // action.
        KXActionCanvasLabel *cell = cellAt(3);
        QVERIFY(cell);
        ActionData hotkey;
        hotkey.UUID = QStringLiteral("com.brenwick.kexora.system.hotkey");
        hotkey.Settings = QJsonObject{{QStringLiteral("KeyOption"), true},
                                      {QStringLiteral("VKeyCode"), 2},
                                      {QStringLiteral("hotkeyRadioButtonIndex"), 2}};
        cell->setActionData(hotkey, false);

        QVERIFY(pad->pressKey(3));
        QTRY_COMPARE(BuiltinActionExecutor::heldKeys(), (QList<unsigned short>{58, 2}));
        // Whatever the press recorded is dropped, so the key-ups read below come from the event
        // alone.
        KXPlatformRecorder::clear();

        if (event == QLatin1String("lock")) {
            QVERIFY(KXFakeSystemEventSource::last());
            KXFakeSystemEventSource::last()->lock();
        } else if (event == QLatin1String("sleep")) {
            QVERIFY(KXFakeSystemEventSource::last());
            KXFakeSystemEventSource::last()->sleep();
        } else {
            window.reset();
        }
        QTRY_VERIFY(BuiltinActionExecutor::heldKeys().isEmpty());
        const QStringList calls = KXPlatformRecorder::calls().filter(QStringLiteral("sendKeyUp"));
        // The keys come up in the reverse of the held order, once each: 58, 2 held gives 2, 58
        // released.
        QCOMPARE(calls, (QStringList{QStringLiteral("SimulatedKeyboardEvent::sendKeyUp(2)"),
                                     QStringLiteral("SimulatedKeyboardEvent::sendKeyUp(58)")}));
    }
};

KX_TEST(TestHeldKeys)
#include "tst_heldkeys.moc"
