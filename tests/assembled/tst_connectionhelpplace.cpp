#include "assembledwindow.h"

#include "devicemodel/replicalayout.h"

#include <QPushButton>
#include <QSet>

// The offer of help over a keypad that no longer opens ("Can't use the device?") covers no part
// of the keypad's replica and shows whole, for a model of every replica layout this build
// connects, in the window at its working size.
class TestConnectionHelpPlace : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void theHelpCoversNoPartOfTheReplica_data()
    {
        QTest::addColumn<QString>("model");
        QSet<int> families;
        for (const VpidEntry &row : DeviceDatasheet::Vpid2UUID_Datasheet()) {
            const ReplicaLayout::Family family = ReplicaLayout::familyOf(row.uuid);
            if (family == ReplicaLayout::Family::None || families.contains(int(family))
                || !KXVirtualDevices::refusalOf(row.uuid).isEmpty())
                continue;
            families.insert(int(family));
            QTest::newRow(qPrintable(ReplicaLayout::familyName(family) + QLatin1Char(' ') + row.uuid)) << row.uuid;
        }
        // The model whose knobs the help once covered.
        QTest::newRow("Zatrek77ProE") << QStringLiteral("Zatrek77ProE");
    }

    void theHelpCoversNoPartOfTheReplica()
    {
        QFETCH(QString, model);
        const QString serial = QStringLiteral("HELP0001");
        const auto pads = Assembled::addKeypads(model + QLatin1Char(':') + serial);
        QVERIFY(!pads.isEmpty());
        // Its first-connection questions were answered at an earlier start.
        Assembled::knownKeypad(model, serial);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, serial));
        window->resize(1200, 800);
        QVERIFY(KXTest::waitForSize(window.get(), QSize(1200, 800)));
        // The keypad worked, then it is plugged in again and cannot be opened.
        pads.first()->setOpenFails(true);
        QVERIFY(Assembled::control({{"cmd", "unplug"}, {"serial", serial}}));
        QVERIFY(Assembled::control({{"cmd", "replug"}, {"serial", serial}}));
        QPushButton *help = Assembled::connectionHelp(window);
        QVERIFY(help);
        QVERIFY(KXTest::settle());
        QWidget *view = help->parentWidget();
        const QRect placed = help->geometry();
        QStringList covered;
        for (QWidget *part : view->findChildren<QWidget *>()) {
            if (part == help || help->isAncestorOf(part) || part->isWindow() || !part->isVisible() || part->width() <= 1
                || part->height() <= 1)
                continue;
            const QRect at(part->mapTo(view, QPoint(0, 0)), part->size());
            if (at.intersects(placed))
                covered << QStringLiteral("%1 %2 at %3,%4 %5 x %6")
                               .arg(QString::fromLatin1(part->metaObject()->className()), part->objectName())
                               .arg(at.x())
                               .arg(at.y())
                               .arg(at.width())
                               .arg(at.height());
        }
        const QString where = QStringLiteral("the help at %1,%2 %3 x %4 covers\n")
                                  .arg(placed.x())
                                  .arg(placed.y())
                                  .arg(placed.width())
                                  .arg(placed.height());
        QVERIFY2(covered.isEmpty(), qPrintable(where + covered.join(QLatin1Char('\n'))));
        // All of it shows, tall enough for its words.
        QCOMPARE(help->visibleRegion().boundingRect(), help->rect());
        QVERIFY(help->height() >= help->fontMetrics().height() + 12);
    }
};

KX_TEST(TestConnectionHelpPlace)
#include "tst_connectionhelpplace.moc"
