#include "assembledwindow.h"

#include "cell/kxactioncanvaslabel.h"

#include <QTemporaryDir>

// The default keypad's default profile keeps live figures of the computer on its second page:
// the System Monitor plugin's own program reads them and sends each key its value and gauge.
class TestSystemMonitor : public QObject
{
    Q_OBJECT

    static QByteArray stat(int busy, int idle)
    {
        return QStringLiteral("cpu  %1 0 0 %2 0 0 0 0 0 0\n").arg(busy).arg(idle).toUtf8();
    }

    static KXActionCanvasLabel *cellOf(KXDeviceDisplayWidget *view, const QString &actionUuid)
    {
        for (KXActionCanvasLabel *cell : view->getGridCells()) {
            if (cell->record().getActionUUID() == actionUuid)
                return cell;
        }
        return nullptr;
    }

private slots:
    void init() { Assembled::prepare(); }
    void cleanup() { qunsetenv("KX_SYSTEM_MONITOR_ROOT"); }

    void secondPageShowsAChangingCpuFigure()
    {
        // The plugin reads the kernel's files below this folder (the test's stand-in machine).
        QTemporaryDir machine;
        KXTest::writeFile(machine.path() + "/proc/stat", stat(100, 300));
        qputenv("KX_SYSTEM_MONITOR_ROOT", machine.path().toUtf8());

        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:ASMMON01"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("ASMMON01"));
        QVERIFY(view);

        // The user turns the page with the keypad's own Next Page key.
        KXActionCanvasLabel *next = cellOf(view, QStringLiteral("com.brenwick.kexora.page.next"));
        QVERIFY(next);
        QVERIFY(
            Assembled::control({{"cmd", "click"}, {"serial", "ASMMON01"}, {"location", next->record().getLocation()}}));
        KXActionCanvasLabel *cpu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cpu = cellOf(view, QStringLiteral("com.brenwick.stream.cpu"))) != nullptr, 10000);

        // The first figure is the average since the start: 100 of 400 ticks busy.
        QTRY_COMPARE_WITH_TIMEOUT(cpu->record().getTmpDisplayString(), QStringLiteral("25%"), 15000);
        const int location = cpu->record().getLocation();
        QTRY_VERIFY_WITH_TIMEOUT(!pads.first()->keyImage(location).isNull(), 5000);
        const QImage quiet = pads.first()->keyImage(location);

        // The machine gets busy: 300 of the next 400 ticks. The key follows within its refresh.
        KXTest::writeFile(machine.path() + "/proc/stat", stat(400, 400));
        QTRY_COMPARE_WITH_TIMEOUT(cpu->record().getTmpDisplayString(), QStringLiteral("75%"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(pads.first()->keyImage(location) != quiet, 5000);
    }
};

KX_TEST(TestSystemMonitor)
#include "tst_systemmonitor.moc"
