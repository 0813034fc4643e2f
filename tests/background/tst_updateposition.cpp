#include "kxtestenv.h"

#include "background/kxriqualbackgroundstyle.h"

#include <QEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// The screen background editor shows its picture at the free position on the axes whose edges
// are not snapped, keeps that position as the last free one and paints again.
class TestUpdatePosition : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void followsTheFreePositionButNotASnappedAxis()
    {
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        QImage picture(QSize(1920, 1080), QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path));
        KXRiqualBackGroundStyle editor(nullptr);
        editor.InitImage(path);
        PlacementCore &core = editor.placement();
        QVERIFY(core.hasImage());
        PaintCounter counter;
        editor.installEventFilter(&counter);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTRY_VERIFY(counter.paints > 0);

        // No edge snapped: both axes follow, and the canvas is painted again.
        core.clearSnapFlags();
        const QPointF start = core.imagePos;
        core.freePos = start + QPointF(30, -20);
        const int before = counter.paints;
        editor.updatePosition();
        QCOMPARE(core.imagePos, start + QPointF(30, -20));
        QCOMPARE(core.lastFreePos, core.freePos);
        QTRY_VERIFY(counter.paints > before);

        // The left edge snapped: the picture stays put across, follows down, and the free
        // position is still recorded.
        core.snapLeft = true;
        core.freePos = start + QPointF(90, 15);
        editor.updatePosition();
        QCOMPARE(core.imagePos, QPointF(start.x() + 30, start.y() + 15));
        QCOMPARE(core.lastFreePos, start + QPointF(90, 15));
        // The bottom edge snapped too: neither axis moves.
        core.snapBottom = true;
        core.freePos = start;
        editor.updatePosition();
        QCOMPARE(core.imagePos, QPointF(start.x() + 30, start.y() + 15));
        QCOMPARE(core.lastFreePos, start);
    }
};

KX_TEST(TestUpdatePosition)
#include "tst_updateposition.moc"
