#include "kxtestenv.h"

#include "app/pastewidget.h"
#include "cell/kxactioncanvaslabel.h"

#include <QHash>
#include <QTest>

// The marks on freshly pasted keys: one 16-pixel mark per key, at its position plus its size
// divided by 1.3, only on keypad keys, until the time is up or the device, profile or page
// changes.
class TestPasteWidget : public QObject
{
    Q_OBJECT
private slots:
    void marksKeysUntilSomethingChanges_data()
    {
        QTest::addColumn<QString>("counter"); // the change counter that moves
        QTest::newRow("page") << "onPageChanged";
        QTest::newRow("profile") << "onProfileChanged";
        QTest::newRow("device") << "onUsbDeviceChanged";
    }

    void marksKeysUntilSomethingChanges()
    {
        QFETCH(QString, counter);
        QWidget canvas;
        canvas.resize(400, 300);
        QHash<QString, int> counters;
        PasteWidget overlay([&](const QString &key) { return counters.value(key); }, &canvas);
        KXActionCanvasLabel key(nullptr, &canvas);
        key.setGeometry(26, 39, 65, 78);
        KXActionCanvasLabel knob(nullptr, &canvas);
        knob.record().setController("Knob");
        knob.setGeometry(200, 40, 60, 60);

        overlay.ShowPixmapInActionLabel({&key, &knob}, 5000);
        QVERIFY(overlay.isPreviewRunning());
        overlay.tick();
        QCOMPARE(overlay.markers(), (QList<QRect>{QRect(26 + 50, 39 + 60, 16, 16)}));

        counters[counter] += 1;
        overlay.tick();
        QVERIFY(overlay.markers().isEmpty());
        QVERIFY(!overlay.isPreviewRunning());
        QVERIFY(overlay.isHidden());
    }

    void endsWhenTheTimeIsUp()
    {
        QWidget canvas;
        PasteWidget overlay([](const QString &) { return 0; }, &canvas);
        KXActionCanvasLabel key(nullptr, &canvas);
        overlay.ShowPixmapInActionLabel({&key}, 30);
        QTRY_VERIFY(!overlay.isPreviewRunning());
        QVERIFY(overlay.markers().isEmpty());
    }
};

KX_TEST(TestPasteWidget)
#include "tst_pastewidget.moc"
