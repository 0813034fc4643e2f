#include "keysupport.h"

#include "device/kxlightknolabel.h"
#include "inspector/kxpropertyinspectorwidget.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

// On a keypad with knob screens, a touch strip and knob lights, the property inspector shows
// what is selected: a knob screen that the touch strip mode hides lets go of the inspector, and
// a knob light shows its own header and its outline, which the next selection takes away.

namespace {

const QString kModel = QStringLiteral("Golval80EPro");
const QString kSerial = QStringLiteral("STRIP001");

QRadioButton *radioNamed(QWidget *view, const QString &text)
{
    for (QRadioButton *button : view->findChildren<QRadioButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestStripSelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    QPointer<KXDeviceDisplayWidget> view;

    KXPropertyInspectorWidget *inspector() const { return (*window)->propertyInspector(); }

    // The first knob screen that holds an action.
    KXActionCanvasLabel *knobScreen() const
    {
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getController() == QLatin1String("Knob") && !cell->record().getActionUUID().isEmpty()
                && cell->isVisible())
                return cell;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        Assembled::prepare();
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        window = std::make_unique<Assembled::Window>();
        view = window->waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        QTRY_VERIFY(knobScreen());
    }
    void cleanup()
    {
        window.reset();
        view.clear();
    }

    void aKnobScreenHiddenByTheStripIsLetGo()
    {
        KXActionCanvasLabel *screen = knobScreen();
        Assembled::selectKey(screen);
        QTRY_COMPARE(inspector()->editedCell(), screen);
        QVERIFY(screen->isOnClickStyles());

        QRadioButton *stripMode = radioNamed(view, QStringLiteral("Touchbar mode"));
        QVERIFY(stripMode);
        QTest::mouseClick(stripMode, Qt::LeftButton, Qt::NoModifier, QPoint(6, stripMode->height() / 2));
        QTRY_VERIFY(!screen->isVisible());
        QTRY_COMPARE(inspector()->currentView(), KXPropertyInspectorWidget::View::SelectTip);
        QCOMPARE(inspector()->editedCell(), nullptr);
        QVERIFY(!screen->isOnClickStyles());
    }

    void aKnobLightShowsItselfAndItsOutline()
    {
        // A key first, so that nothing of it may stay behind.
        KXActionCanvasLabel *key = Assembled::keyAt(view, 0, 0);
        QVERIFY(key && !key->record().getActionUUID().isEmpty());
        Assembled::selectKey(key);
        QTRY_COMPARE(inspector()->editedCell(), key);

        const QList<KXLightKnoLabel *> lights = view->getLightKnobLabels();
        QCOMPARE(lights.size(), 4);
        KXLightKnoLabel *light = lights.at(1);
        QTest::mouseClick(light, Qt::LeftButton, Qt::NoModifier, light->rect().center());
        QTRY_COMPARE(inspector()->currentView(), KXPropertyInspectorWidget::View::Editing);
        QCOMPARE(inspector()->editedCell(), nullptr);
        QVERIFY(!key->isOnClickStyles());
        QCOMPARE(inspector()->nameLabel()->text(), QStringLiteral("Knob light 2"));
        QVERIFY(inspector()->nameLabel()->isVisible());
        // Nothing of the key: no title to edit, no icon.
        QVERIFY(!inspector()->titleEdit()->isVisible());
        QVERIFY(!inspector()->iconWellHolder()->isVisible());
        QVERIFY(light->isSelected());
        // The outline is drawn: the light looks different selected.
        const QImage selected = light->grab().toImage();
        for (KXLightKnoLabel *other : lights)
            QCOMPARE(other->isSelected(), other == light);

        // The next selection takes the outline away.
        Assembled::selectKey(key);
        QTRY_COMPARE(inspector()->editedCell(), key);
        QVERIFY(!light->isSelected());
        QVERIFY(light->grab().toImage() != selected);
        QVERIFY(inspector()->titleEdit()->isVisible());
        QVERIFY(inspector()->iconWellHolder()->isVisible());
    }
};

KX_TEST(TestStripSelection)
#include "tst_stripselection.moc"
