#include "kxtestenv.h"

#include "apptestsupport.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualcontrol.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

// The window with a record of every open it starts, and of those started while the keypad was
// gone.
class PlugWatchingKexora : public Kexora
{
public:
    std::shared_ptr<KXVirtualDevice> pad;
    int opens = 0;
    int opensOfAGoneKeypad = 0;

    void connectToDevice(int vid, int pid, const QString &serialNumber) override
    {
        ++opens;
        if (pad && !pad->isPresent())
            ++opensOfAGoneKeypad;
        Kexora::connectToDevice(vid, pid, serialNumber);
    }
};

} // namespace

// A keypad pulled out and plugged in again and again, through the virtual keypad's control, with
// the window's own arrival delay.
class TestHotplug : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlugWatchingKexora> window;
    std::shared_ptr<KXVirtualDevice> pad;
    const QString model = QStringLiteral("Xamon49E");
    const QString serial = QStringLiteral("HOT00001");

    bool control(const char *command)
    {
        return KXVirtualControl::execute(
                   {{QStringLiteral("cmd"), QLatin1String(command)}, {QStringLiteral("serial"), serial}})
            .value(QStringLiteral("ok"))
            .toBool();
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init()
    {
        AppTest::resetForStart(model, serial);
        pad = KXVirtualDevices::add(model, serial, nullptr, false);
        QVERIFY(pad);
        window = std::make_unique<PlugWatchingKexora>();
        window->pad = pad;
    }

    void cleanup()
    {
        window.reset();
        pad.reset();
        KXVirtualDevices::clear();
        AppTest::resetSeams();
    }

    // Every arrival that stays opens the keypad, each cycle with 0.3 s plugged; an arrival that
    // leaves at once (a plug that bounces) opens nothing, neither then nor after it has gone.
    void replugCyclesOpenEveryArrival()
    {
        constexpr int cycles = 100;
        constexpr int pluggedMs = 300;
        QVERIFY2(Kexora::timing().usbArrival < pluggedMs, "the keypad must be opened while it stays plugged");
        window->connectToDevices();
        QTRY_VERIFY(pad->isOpen());
        const int opensAtStart = window->opens;

        int bounces = 0;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            QVERIFY(control("unplug"));
            QTRY_VERIFY(!pad->isOpen());
            if (cycle % 10 == 0) {
                QVERIFY(control("replug"));
                QVERIFY(control("unplug"));
                ++bounces;
                // Longer than the arrival delay: an open planned for the bounce would run now.
                QVERIFY(KXTest::passDelay(Kexora::timing().usbArrival + 100));
                QVERIFY(!pad->isOpen());
            }

            QElapsedTimer plugged;
            plugged.start();
            QVERIFY(control("replug"));
            QTRY_VERIFY2(pad->isOpen(), qPrintable(QStringLiteral("cycle %1").arg(cycle)));
            const qint64 left = pluggedMs - plugged.elapsed();
            // Plugged for its time: what the window's timers bring meanwhile runs before the
            // keypad goes.
            if (left > 0)
                QVERIFY(KXTest::passDelay(int(left)));
        }
        QCOMPARE(bounces, 10);
        QCOMPARE(window->opensOfAGoneKeypad, 0);
        QCOMPARE(window->opens - opensAtStart, cycles);
    }
};

KX_TEST(TestHotplug)
#include "tst_hotplug.moc"
