#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "cell/cellslicegeometry.h"
#include "common/utilities_settings.h"

#include <QPainter>
#include <QTest>

using CellSlices::KeySliceKind;

class TestCellSlices : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void keySlices_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("source");
        const QSize cell(80, 80);
        QTest::newRow("top row") << "Zatrek77Pro" << 12 << int(KeySliceKind::RoundedRows) << QRect(96, 0, 80, 80);
        QTest::newRow("second row") << "Golval80Pro" << 7 << int(KeySliceKind::RoundedRows) << QRect(96, 96, 80, 80);
        QTest::newRow("first of the top row")
            << "Zatrek77Pro" << 11 << int(KeySliceKind::RoundedRows) << QRect(0, 0, 80, 80);
        QTest::newRow("location 5: none") << "Zatrek77Pro" << 5 << int(KeySliceKind::None) << QRect();
        QTest::newRow("grid, location 9")
            << "Bajem90" << 9 << int(KeySliceKind::ScaledGrid) << QRect(4, 2 * 96 + 27, 80, 80);
        QTest::newRow("grid, location 32")
            << "ZETOLBajem90" << 32 << int(KeySliceKind::ScaledGrid) << QRect(7 * 96 + 4, 27, 80, 80);
        QTest::newRow("grid, location 1: bottom left")
            << "Bajem90E" << 1 << int(KeySliceKind::ScaledGrid) << QRect(4, 3 * 96 + 27, 80, 80);
        QTest::newRow("other model") << "Xustor338V3" << 12 << int(KeySliceKind::None) << QRect();
        QTest::newRow("letter case counts") << "zatrek77pro" << 12 << int(KeySliceKind::None) << QRect();
        Q_UNUSED(cell)
    }

    void keySlices()
    {
        QFETCH(QString, model);
        QFETCH(int, location);
        QFETCH(int, kind);
        QFETCH(QRect, source);
        const CellSlices::KeySlice slice = CellSlices::keySlice(model, location, QSize(80, 80), 16, 20);
        QCOMPARE(int(slice.kind), kind);
        if (slice.kind != KeySliceKind::None)
            QCOMPARE(slice.source, source);
    }

    void knobSlices()
    {
        QCOMPARE(CellSlices::knobSlice(1, QSize(100, 60), 0), QRect(0, 0, 100, 60));
        QCOMPARE(CellSlices::knobSlice(4, QSize(100, 60), 0), QRect(300, 0, 100, 60));
        QVERIFY(CellSlices::knobSlice(5, QSize(100, 60), 0).isNull());

        // Knob 1 rounds its left corners, knob 4 its right ones, the middle knobs are not clipped.
        const QSize cell(100, 60);
        const QPainterPath first = CellSlices::knobClipPath(1, cell, 0, 10);
        const QPainterPath last = CellSlices::knobClipPath(4, cell, 0, 10);
        QVERIFY(!first.contains(QPointF(1, 1)) && first.contains(QPointF(98, 1)));
        QVERIFY(!first.contains(QPointF(1, 58)) && first.contains(QPointF(98, 58)));
        QVERIFY(last.contains(QPointF(1, 1)) && !last.contains(QPointF(98, 1)));
        QVERIFY(last.contains(QPointF(1, 58)) && !last.contains(QPointF(98, 58)));
        QVERIFY(first.contains(QPointF(50, 30)) && last.contains(QPointF(50, 30)));
        QVERIFY(CellSlices::knobClipPath(2, cell, 0, 10).isEmpty());
    }

    // The cell paints its slice behind itself; without a gap or a picture it paints none.
    void cellPaintsItsSlice_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("painted");
        QTest::newRow("gap set by the view") << 16 << true;
        QTest::newRow("no gap yet") << -1 << false;
    }

    void cellPaintsItsSlice()
    {
        QFETCH(int, gap);
        QFETCH(bool, painted);
        KXDevice device;
        device.setCurrentDeviceUUID(QStringLiteral("Zatrek77Pro"));
        KXActionCanvasLabel cell(&device);
        cell.resize(80, 80);
        cell.record().setLocation(12);
        cell.changeStyles(false);
        cell.setStyleSheet(QStringLiteral("QLabel { border: none; background: transparent; }"));
        cell.picture().firstSpanGeometry.keyGap = gap;
        QImage top(5 * 96, 2 * 96, QImage::Format_RGB32);
        top.fill(Qt::white);
        QPainter painter(&top);
        painter.fillRect(QRect(96, 0, 80, 80), QColor(200, 30, 30)); // the slice of location 12
        painter.end();
        *cell.picture().firstSpanPixmap = QPixmap::fromImage(top);
        const QImage shown = cell.grab().toImage();
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        QCOMPARE(middle == QColor(200, 30, 30), painted);
    }

    // The knob strip follows the device type of the settings, not the cell's own device.
    void knobSliceFollowsTheCurrentDevice_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("painted");
        QTest::newRow("current device has the strip") << "Zatrek77Pro" << true;
        QTest::newRow("another current device") << "Xustor338V3" << false;
    }

    void knobSliceFollowsTheCurrentDevice()
    {
        QFETCH(QString, current);
        QFETCH(bool, painted);
        Utilities::saveCurrentDevice(current);
        KXDevice device;
        device.setCurrentDeviceUUID(QStringLiteral("Zatrek77Pro"));
        KXActionCanvasLabel cell(&device);
        cell.record().setController(QStringLiteral("Knob"));
        cell.resize(100, 60);
        cell.record().setLocation(2);
        cell.setStyleSheet(QStringLiteral("QLabel { border: none; background: transparent; }"));
        cell.picture().secondSpanGeometry = {0, 10, 0};
        QImage bottom(400, 60, QImage::Format_RGB32);
        bottom.fill(Qt::white);
        QPainter painter(&bottom);
        painter.fillRect(QRect(100, 0, 100, 60), QColor(30, 30, 200));
        painter.end();
        *cell.picture().secondSpanPixmap = QPixmap::fromImage(bottom);
        const QImage shown = cell.grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(30, 30, 200), painted);
    }
};

KX_TEST(TestCellSlices)
#include "tst_cellslices.moc"
