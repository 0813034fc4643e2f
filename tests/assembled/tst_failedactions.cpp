#include "pluginsupport.h"

#include "cell/kxactioncanvaslabel.h"

// An action that cannot run says so the same way on every keypad family, whichever way its
// keys report a press (press and release, one report per press, a knob): the alert on its key
// and a log line saying why.

namespace {

// A built-in plugin that has no program of its own here: its actions never find it running.
const QString kAbsent = QStringLiteral("com.brenwick.kexora.vmix.shortcut");
const QString kActionId = QStringLiteral("a1a1a1a1-0000-4000-8000-0000000000a1");
const QString kReason = QStringLiteral("the plugin of this action is not running");

// The press codes of the knobs under the touch strip, by the location of their screen.
int stripKnobCode(int location)
{
    static const int codes[] = {55, 53, 51, 54};
    return location >= 1 && location <= 4 ? codes[location - 1] : -1;
}

} // namespace

class TestFailedActions : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void aPluginThatIsNotRunningIsReported_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("turn");
        QTest::newRow("one report per press") << QStringLiteral("Xamon49E") << QStringLiteral("Keypad") << false;
        QTest::newRow("press and release") << QStringLiteral("Bajem90E") << QStringLiteral("Keypad") << false;
        QTest::newRow("keys beside knobs") << QStringLiteral("Maqua67E") << QStringLiteral("Keypad") << false;
        QTest::newRow("touch strip keypad, key") << QStringLiteral("Golval80EPro") << QStringLiteral("Keypad") << false;
        QTest::newRow("knob pressed") << QStringLiteral("Golval80EPro") << QStringLiteral("Knob") << false;
        QTest::newRow("knob turned") << QStringLiteral("Golval80EPro") << QStringLiteral("Knob") << true;
    }
    void aPluginThatIsNotRunningIsReported()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(bool, turn);
        const QString serial = QStringLiteral("FAIL0001");
        QJsonObject action = AssembledPlugins::pluginAction(kAbsent, kActionId);
        action.insert(QStringLiteral("Controller"), controller);
        // Knob screens sit in the first row of the strip keypads; keys elsewhere.
        const QString place = controller == QLatin1String("Knob") ? QStringLiteral("0,0") : QStringLiteral("0,1");
        AssembledPlugins::installProfile(model, serial, {{place, action}});
        const auto pads = Assembled::addKeypads(model + QLatin1Char(':') + serial);
        QCOMPARE(pads.size(), 1);
        const auto pad = pads.first();
        Assembled::Log log;
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        KXActionCanvasLabel *cell = nullptr;
        QTRY_VERIFY([&] {
            for (KXActionCanvasLabel *candidate : view->getActionCanvasLabelList()) {
                if (candidate->record().getActionUUID() == kAbsent)
                    cell = candidate;
            }
            return cell != nullptr;
        }());
        QCOMPARE(cell->record().getController(), controller);
        const int location = cell->record().getLocation();
        QTRY_VERIFY(!pad->keyImage(location).isNull());
        // The start's pictures are all in: its delays past, the records arrived.
        QVERIFY(KXTest::passDelay(500));
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        const QImage shown = pad->keyImage(location);
        log.clear();

        if (controller == QLatin1String("Knob")) {
            const int code = stripKnobCode(location);
            QVERIFY(turn ? pad->turnKnob(code, 1) : pad->clickKey(code));
        } else {
            QVERIFY(pad->clickKey(pad->keyCodeForLocation(location)));
        }
        const QString line = QStringLiteral("Action not run: %1 (%2): %3").arg(kAbsent, cell->record().getContext(), kReason);
        QTRY_VERIFY2(log.contains(line), qPrintable(log.lines().join('\n')));
        // The keypad shows the alert on the key for a moment.
        QTRY_VERIFY(pad->keyImage(location) != shown);
    }
};

KX_TEST(TestFailedActions)
#include "tst_failedactions.moc"
