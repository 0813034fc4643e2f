#include "pluginsupport.h"

#include "cell/kxactioncanvaslabel.h"

#include <QHash>

// An action that cannot run says so the same way on every keypad family, whichever way its
// keys report a press (press and release, one report per press, a knob): the alert on its key
// and a log line saying why.

namespace {

// A built-in plugin that has no program of its own here: its actions never find it running.
const QString kAbsent = QStringLiteral("com.brenwick.kexora.vmix.shortcut");
const QString kActionId = QStringLiteral("a1a1a1a1-0000-4000-8000-0000000000a1");
const QString kReason = QStringLiteral("the plugin of this action is not running");

// The share of a picture's pixels in the alert mark's fill colour.
double alertShare(const QImage &picture)
{
    static const QColor fill = [] {
        const QImage mark(QStringLiteral(":/images/568_1.png"));
        QHash<QRgb, int> counts;
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x) {
                const QColor colour = mark.pixelColor(x, y);
                if (colour.alpha() == 255 && colour.saturation() > 100)
                    ++counts[colour.rgb()];
            }
        }
        QRgb most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > counts.value(most))
                most = it.key();
        }
        return QColor(most);
    }();
    if (picture.isNull() || !fill.isValid())
        return 0;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int near = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (qAbs(colour.red() - fill.red()) + qAbs(colour.green() - fill.green())
                    + qAbs(colour.blue() - fill.blue())
                < 60)
                ++near;
        }
    }
    return double(near) / (image.width() * image.height());
}

bool showsAlert(const QImage &picture)
{
    return alertShare(picture) > 0.1;
}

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
        QVERIFY(!showsAlert(shown));
        QVERIFY(!showsAlert(cell->pixmap().toImage()));
        log.clear();

        if (controller == QLatin1String("Knob")) {
            const int code = stripKnobCode(location);
            QVERIFY(turn ? pad->turnKnob(code, 1) : pad->clickKey(code));
        } else {
            QVERIFY(pad->clickKey(pad->keyCodeForLocation(location)));
        }
        const QString line =
            QStringLiteral("Action not run: %1 (%2): %3").arg(kAbsent, cell->record().getContext(), kReason);
        QTRY_VERIFY2(log.contains(line), qPrintable(log.lines().join('\n')));
        // The keypad shows the alert on the key for a moment, and the replica shows it with it.
        QTRY_VERIFY(pad->keyImage(location) != shown);
        QTRY_VERIFY2(showsAlert(pad->keyImage(location)) && showsAlert(cell->pixmap().toImage()),
                     qPrintable(QStringLiteral("alert share: keypad %1, replica %2")
                                    .arg(alertShare(pad->keyImage(location)))
                                    .arg(alertShare(cell->pixmap().toImage()))));
        // Both let it go together.
        QTRY_VERIFY_WITH_TIMEOUT(!showsAlert(pad->keyImage(location)) && !showsAlert(cell->pixmap().toImage()), 10000);
    }
};

KX_TEST(TestFailedActions)
#include "tst_failedactions.moc"
