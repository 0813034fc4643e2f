#include "catalogueruns.h"

#include <QElapsedTimer>
#include <QThread>

// A knob that changes pages, on one of two keypads: on a keyboard it changes at most one page
// per turn of the guard, on any other keypad once the short pause between two changes has
// passed, whichever of the two keypads the window shows.

namespace {

const QString kKeyboard = QStringLiteral("Yiflan8ProUS");
const QString kKeyboardSerial = QStringLiteral("TURNKB01");
const QString kKeypad = QStringLiteral("Golval80EPro");
const QString kKeypadSerial = QStringLiteral("TURNKP01");
// The shortest pause between two page changes of one knob.
constexpr int kPauseMs = 100;

QJsonObject pageChangeKnob()
{
    return {{QStringLiteral("ActionID"), QStringLiteral("7b1c2d3e-0000-4000-8000-00000000a001")},
            {QStringLiteral("Controller"), QStringLiteral("Knob")},
            {QStringLiteral("Name"), QStringLiteral("Change Page")},
            {QStringLiteral("Settings"), QJsonObject()},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{QJsonObject{{QStringLiteral("Image"), QString()}}}},
            {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.page.change")}};
}

// Turns the knob one step and has the window take the turn, serving nothing else it had waiting:
// no timer of the window runs meanwhile, as on a window too busy to come to them.
bool turnAndTakeAlone(const QString &serial, int knob)
{
    const auto pad = KXVirtualDevices::find(serial);
    if (!pad || !Assembled::control({{"cmd", "turn"}, {"serial", serial}, {"code", knob}, {"steps", 1}}))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!pad->isInputHandedOver()) {
        if (waited.elapsed() > KXTest::waitLimitMs)
            return false;
        QThread::msleep(1);
    }
    QCoreApplication::sendPostedEvents();
    return true;
}

} // namespace

class TestKnobPageTurns : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void aKnobFollowsItsOwnKeypad_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("placeOfKnob");
        QTest::addColumn<int>("changes");
        // The keyboard's guard holds its second change until the window comes to its timer.
        QTest::newRow("keyboard, a keypad shown") << kKeyboard << kKeyboardSerial << "3,0" << 1;
        QTest::newRow("keypad, a keyboard shown") << kKeypad << kKeypadSerial << "2,0" << 2;
    }
    void aKnobFollowsItsOwnKeypad()
    {
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QFETCH(QString, placeOfKnob);
        QFETCH(int, changes);
        const bool onKeyboard = model == kKeyboard;
        const QString shownModel = onKeyboard ? kKeypad : kKeyboard;
        const QString shownSerial = onKeyboard ? kKeypadSerial : kKeyboardSerial;
        for (const auto &pad : {qMakePair(kKeyboard, kKeyboardSerial), qMakePair(kKeypad, kKeypadSerial)})
            Assembled::knownKeypad(pad.first, pad.second);
        // The other keypad is the one in front when the window starts.
        AssembledPlugins::installProfile(model, serial, {{placeOfKnob, pageChangeKnob()}});
        AssembledPlugins::installProfile(shownModel, shownSerial, QJsonObject());
        Assembled::addKeypads(
            QStringList{kKeyboard + QLatin1Char(':') + kKeyboardSerial, kKeypad + QLatin1Char(':') + kKeypadSerial}
                .join(QLatin1Char(',')));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        KXDeviceDisplayWidget *shown = window.waitForKeypad(shownModel, shownSerial);
        QVERIFY(view && shown);
        QTRY_COMPARE(window.shownView(), shown);
        QCOMPARE(Utilities::getCurrentDevice(), shownModel);

        KXActionCanvasLabel *knob = nullptr;
        QTRY_VERIFY([&] {
            for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                if (cell->record().getController() == QLatin1String("Knob")
                    && cell->record().getActionUUID() == QLatin1String("com.brenwick.kexora.page.change"))
                    knob = cell;
            }
            return knob != nullptr;
        }());
        const int code = CatalogueRuns::knobPressCode(model, knob->record());
        QVERIFY(code >= 0);
        QVERIFY(KXTest::settle());

        QSignalSpy pageChanges(&knob->runner(), &KXCellRunner::sigNextPage);
        QVERIFY(turnAndTakeAlone(serial, code));
        QCOMPARE(pageChanges.count(), 1);
        // Past the pause between two changes, with the window still kept from its timers.
        QElapsedTimer since;
        since.start();
        while (since.elapsed() <= kPauseMs + 20)
            QThread::msleep(5);
        QVERIFY(turnAndTakeAlone(serial, code));
        QCOMPARE(pageChanges.count(), changes);
    }
};

KX_TEST(TestKnobPageTurns)
#include "tst_knobpageturns.moc"
