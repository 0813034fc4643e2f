#include "pluginsupport.h"

#include "cell/kxactioncanvaslabel.h"

#include <QLabel>
#include <QPushButton>

// The keyboard view of the Yiflan8 Pro family: the keypad's own six screen keys and three knobs
// sit on the keyboard picture in a section of their own, knobs above keys, on the compact
// picture and on the wide one the side toggle shows.
class TestKeyboardView : public QObject
{
    Q_OBJECT

    // The picture the cells are laid on (the parent of their area).
    static QLabel *keyboardPicture(const QList<KXActionCanvasLabel *> &cells)
    {
        QWidget *area = cells.isEmpty() ? nullptr : cells.first()->parentWidget();
        return area ? qobject_cast<QLabel *>(area->parentWidget()) : nullptr;
    }

    static void checkLayout(const QLabel *picture, const QList<KXActionCanvasLabel *> &cells)
    {
        const QImage image = picture->pixmap().toImage().scaled(picture->size());
        QList<QRect> keys;
        QList<QRect> knobs;
        for (KXActionCanvasLabel *cell : cells) {
            const QRect rect(cell->mapTo(picture, QPoint(0, 0)), cell->size());
            (cell->record().getController() == QLatin1String("Knob") ? knobs : keys).append(rect);
        }
        QCOMPARE(keys.size(), 6);
        QCOMPARE(knobs.size(), 3);
        const QList<QRect> all = keys + knobs;
        for (int i = 0; i < all.size(); ++i) {
            const QRect &rect = all.at(i);
            // On the board, not beside or above it.
            QVERIFY2(picture->rect().contains(rect), qPrintable(QStringLiteral("cell %1 leaves the picture").arg(i)));
            for (const QPoint &point :
                 {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight(), rect.center()})
                QVERIFY2(qAlpha(image.pixel(point)) == 255,
                         qPrintable(QStringLiteral("cell %1 is off the board").arg(i)));
            for (int j = i + 1; j < all.size(); ++j)
                QVERIFY(!rect.intersects(all.at(j)));
        }
        for (const QRect &key : keys) {
            for (const QRect &knob : knobs)
                QVERIFY(key.top() > knob.bottom());
            // No key of the keyboard is drawn under a screen key: the picture there is one plain colour.
            const QRect inner = key.adjusted(2, 2, -2, -2);
            const QRgb plain = image.pixel(inner.topLeft());
            for (int y = inner.top(); y <= inner.bottom(); y += 2) {
                for (int x = inner.left(); x <= inner.right(); x += 2)
                    QVERIFY2(image.pixel(x, y) == plain, "a screen key lies over keys of the picture");
            }
        }
    }

private slots:
    void init() { Assembled::prepare(); }

    void macroKeysAndKnobsHaveTheirOwnSection()
    {
        // A scene of the user's own: the shipped keyboard profile shows the settings page instead.
        AssembledPlugins::installProfile(QStringLiteral("Yiflan8ProUS"), QStringLiteral("KBV00001"), QJsonObject());
        Assembled::addKeypads(QStringLiteral("Yiflan8ProUS:KBV00001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Yiflan8ProUS"), QStringLiteral("KBV00001"));
        QVERIFY(view);
        const QList<KXActionCanvasLabel *> cells = view->getActionCanvasLabelList();
        QLabel *picture = keyboardPicture(cells);
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(450, 384));
        checkLayout(picture, cells);
        if (QTest::currentTestFailed())
            return;

        QPushButton *toggle = nullptr;
        for (QPushButton *button : view->findChildren<QPushButton *>()) {
            if (button->size() == QSize(20, 92))
                toggle = button;
        }
        QVERIFY(toggle);
        toggle->click();
        QTRY_COMPARE(picture->size(), QSize(1024, 384));
        checkLayout(picture, cells);
        if (QTest::currentTestFailed())
            return;
        toggle->click();
        QTRY_COMPARE(picture->size(), QSize(450, 384));
    }
};

KX_TEST(TestKeyboardView)
#include "tst_keyboardview.moc"
