/*
 * Installs a profile with a knob group holding one hotkey, opens the window on a virtual keypad
 * and turns the knob through control commands. The keyboard reports logged by the virtual keypad
 * are the evidence: their order shows what was typed, and their time stamps how long it was held.
 * A second turn, sent only after the runner is no longer busy, must start the same typing again.
 */
#include "catalogueruns.h"

#include "keysupport.h"
#include "kxkeyreports.h"

// A knob group whose item types a hotkey on the keypad's own keyboard: a turn holds the keys as
// long as a key's hotkey is held, and the knob takes its next turn once they are up.

namespace {

const QString kModel = QStringLiteral("Golval80EPro");
const QString kSerial = QStringLiteral("GROUPHK1");
// Used both to build the group's action and to find its cell in the window.
const QString kGroup = QStringLiteral("com.brenwick.kexora.system.KnobOperatingGroup");
// The shortest hold of a group's hotkey; its timer may come a few milliseconds early.
constexpr qint64 kHeldAtLeastMs = 60;

QJsonObject groupWithHotkey()
{
    const QJsonArray states{QJsonObject{{QStringLiteral("Image"), QString()}}};
    const QJsonObject hotkey{{QStringLiteral("ActionID"), QStringLiteral("4d5e6f70-0000-4000-8000-00000000b002")},
                             {QStringLiteral("Name"), QStringLiteral("Hotkey")},
                             // Control+C
                             {QStringLiteral("Settings"),
                              QJsonObject{{QStringLiteral("KeyCtrl"), true}, {QStringLiteral("VKeyCode"), 8}}},
                             {QStringLiteral("State"), 0},
                             {QStringLiteral("States"), states},
                             {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.super.hotkey")}};
    return {{QStringLiteral("ActionID"), QStringLiteral("4d5e6f70-0000-4000-8000-00000000b001")},
            {QStringLiteral("Actions"), QJsonArray{hotkey}},
            {QStringLiteral("Controller"), QStringLiteral("Knob")},
            {QStringLiteral("Name"), QStringLiteral("Knob group")},
            {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("Index"), 0}}},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), states},
            {QStringLiteral("UUID"), kGroup}};
}

} // namespace

class TestKnobGroupHotkey : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void aGroupsHotkeyIsHeldAsAKeysIs()
    {
        Assembled::knownKeypad(kModel, kSerial);
        AssembledPlugins::installProfile(kModel, kSerial, {{QStringLiteral("2,0"), groupWithHotkey()}});
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        KXActionCanvasLabel *knob = nullptr;
        QTRY_VERIFY((knob = Assembled::cellOfKind(view, kGroup)) != nullptr);
        // A negative code would mean there is no knob to name in the turn command below.
        const int code = CatalogueRuns::knobPressCode(kModel, knob->record());
        QVERIFY(code >= 0);
        const std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::find(kSerial);
        QVERIFY(pad);
        QVERIFY(KXTest::settle());
        // Whatever starting up logged is dropped once things have settled, so report 0 below is
        // the first one of the turn.
        pad->clearLog();

        const QJsonObject turn{{"cmd", "turn"}, {"serial", kSerial}, {"code", code}, {"steps", 1}};
        QVERIFY(Assembled::control(turn));
        QList<KXVirtualLogEntry> reports;
        // The list is fetched anew at each poll, so the checks below read the very reports that
        // made the count 3.
        QTRY_COMPARE((reports = KXTest::keyReportEntries(*pad)).size(), 3);
        // Control with C goes down, then C is released while Control stays, then Control too.
        QCOMPARE(reports.at(0).record.data, KXTest::keyReport(0x01, 0x06));
        QCOMPARE(reports.at(1).record.data, KXTest::keyReport(0x01, 0));
        QCOMPARE(reports.at(2).record.data, KXTest::keyReport(0, 0));
        // The division drops the fraction: 59,900,000 ns counts as 59 ms and fails the limit of
        // 60.
        const qint64 heldMs = (reports.at(1).steadyNs - reports.at(0).steadyNs) / 1000000;
        QVERIFY2(heldMs >= kHeldAtLeastMs, qPrintable(QStringLiteral("held for %1 ms").arg(heldMs)));

        // The keys are up: a moment later the knob takes its next turn.
        QTRY_VERIFY(!knob->runner().isKnobInputBusy());
        QVERIFY(Assembled::control(turn));
        // The log was not cleared between the turns, so the second one brings the count from 3 to
        // 6 and its first report is at index 3.
        QTRY_COMPARE((reports = KXTest::keyReportEntries(*pad)).size(), 6);
        QCOMPARE(reports.at(3).record.data, KXTest::keyReport(0x01, 0x06));
    }
};

KX_TEST(TestKnobGroupHotkey)
#include "tst_knobgrouphotkey.moc"
