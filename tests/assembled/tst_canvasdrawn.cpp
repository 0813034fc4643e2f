#include "assembledwindow.h"
#include "catalogueruns.h"

#include "profileui/kxpages.h"


// The keys stay drawn on the canvas through what the user does next to them: a double-click
// placement (which marks the new key for a while) and a switch of the action list's tab. The
// canvas is grabbed again and again in the moments after each step.

namespace {

const QString kSerial = QStringLiteral("DRAWN001");

// The keys of the view that hold an action.
QList<QPointer<KXActionCanvasLabel>> placedKeys(KXDeviceDisplayWidget *view)
{
    QList<QPointer<KXActionCanvasLabel>> keys;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (!cell->record().getActionUUID().isEmpty() && cell->record().getController() == QLatin1String("Keypad"))
            keys << cell;
    }
    return keys;
}

// Those of the keys that the grabbed canvas does not show: a key's place on it has less than a
// handful of colours, or the key is hidden.
QStringList undrawnKeys(Kexora *window, const QList<QPointer<KXActionCanvasLabel>> &keys)
{
    QWidget *canvas = window->actionCanvas();
    const QImage shot = canvas->grab().toImage();
    QStringList undrawn;
    for (const QPointer<KXActionCanvasLabel> &cell : keys) {
        if (!cell)
            continue;
        const QString name =
            QStringLiteral("key %1 (%2)").arg(cell->record().getLocation()).arg(cell->record().getActionUUID());
        if (!cell->isVisibleTo(canvas)) {
            undrawn << name + QStringLiteral(" hidden");
            continue;
        }
        const QRect place = QRect(cell->mapTo(canvas, QPoint(0, 0)), cell->size()).intersected(shot.rect());
        QSet<QRgb> colours;
        for (int y = place.top(); y <= place.bottom() && colours.size() < 8; y += 2) {
            for (int x = place.left(); x <= place.right() && colours.size() < 8; x += 2)
                colours.insert(shot.pixel(x, y));
        }
        if (colours.size() < 8)
            undrawn << name + QStringLiteral(" blank");
    }
    return undrawn;
}

} // namespace

class TestCanvasDrawn : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    QPointer<KXDeviceDisplayWidget> view;

    void start(const QString &model)
    {
        Assembled::addKeypads(model + QLatin1Char(':') + kSerial);
        window = std::make_unique<Assembled::Window>();
        view = window->waitForKeypad(model, kSerial);
        QVERIFY(view);
        QTRY_VERIFY(!placedKeys(view).isEmpty());
        QTRY_VERIFY(undrawnKeys(window->get(), placedKeys(view)).isEmpty());
        // Whatever the start still had to do (its delays of up to 0.8 s) is over.
        QVERIFY(KXTest::passDelay(1500));
    }

    // The keys that were drawn before a step stay drawn at every look during the next moments.
    void checkStaysDrawn(const char *step, const QList<QPointer<KXActionCanvasLabel>> &keys)
    {
        // A look after every turn of the event loop, until the delays the step may have set
        // (up to 1.5 s) are past.
        QStringList undrawn;
        qint64 after = 0;
        QVERIFY2(
            KXTest::holdsThrough(
                1500,
                [&] {
                    undrawn = undrawnKeys(window->get(), keys);
                    return undrawn.isEmpty();
                },
                &after),
            qPrintable(
                QStringLiteral("%1, after %2 ms: %3").arg(QLatin1String(step)).arg(after).arg(undrawn.join(", "))));
    }

private slots:
    void init() { Assembled::prepare(); }
    void cleanup()
    {
        window.reset();
        view.clear();
    }

    void keysStayDrawn_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Xamon49E") << QStringLiteral("Xamon49E");
        QTest::newRow("Golval80EPro") << QStringLiteral("Golval80EPro");
    }
    void keysStayDrawn()
    {
        QFETCH(QString, model);
        start(model);
        if (QTest::currentTestFailed())
            return;

        // A double-click placement onto the first free key.
        KXActionTreeWidget *tree = (*window)->actionCatalogue();
        QTRY_COMPARE(tree->currentController, QStringLiteral("Keypad"));
        QTreeWidgetItem *row = CatalogueRuns::rowOf(tree, QStringLiteral("com.brenwick.kexora.system.website"));
        QVERIFY(row);
        row->parent()->setExpanded(true);
        tree->scrollToItem(row);
        QList<QPointer<KXActionCanvasLabel>> keys = placedKeys(view);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());
        checkStaysDrawn("a double-click placement", keys);

        auto *tabs = (*window)->actionSearch()->findChild<KXControllerSelectionInterface *>();
        QVERIFY(tabs);
        const QString other = model == QLatin1String("Golval80EPro") ? QStringLiteral("Knob")
                                                                     : QStringLiteral("Information");
        QVERIFY(tabs->tab(other));
        // While the new key is still marked: a switch of the action list's tab, and back.
        keys = placedKeys(view);
        QTest::mouseClick(tabs->tab(other), Qt::LeftButton);
        checkStaysDrawn("the action list's other tab", keys);
        QTest::mouseClick(tabs->tab(QStringLiteral("Keypad")), Qt::LeftButton);
        checkStaysDrawn("the action list's key tab", keys);
    }
};

KX_TEST(TestCanvasDrawn)
#include "tst_canvasdrawn.moc"
