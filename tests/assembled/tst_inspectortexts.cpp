/*
 * Selects two keys with different actions one after the other and compares the inspector's
 * category and name labels with the two texts in each key's record. Both records start with a
 * placeholder, and showing a key replaces it in that key's record alone. The first key's texts are
 * kept in locals, because the inspector no longer shows them once the second key is selected.
 */
#include "keysupport.h"

#include "common/utilities_settings.h"
#include "inspector/kxpropertyinspectorwidget.h"

#include <QLabel>

// A key keeps the category and name the property inspector showed over its form.
class TestInspectorTexts : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void keyKeepsTheHeaderItWasShownWith()
    {
        const QString serial = QStringLiteral("INT00001");
        Assembled::knownKeypad(QStringLiteral("Xamon49E"), serial);
        Assembled::addKeypads(QStringLiteral("Xamon49E:") + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), serial);
        QVERIFY(view);
        QTRY_COMPARE(Utilities::getCurrentSerialNumber(), serial);
        Assembled::dismissUsageQuestion();

        // Two keys of the first page whose actions differ.
        KXActionCanvasLabel *first = nullptr;
        KXActionCanvasLabel *second = nullptr;
        for (KXActionCanvasLabel *cell : view->getGridCells()) {
            const QString uuid = cell->record().getThisActionUUID();
            if (uuid.isEmpty() || !cell->isVisible())
                continue;
            // The first visible key with an action is taken, then the next one whose action
            // differs: for actions A, A, B these are the first and the third key.
            if (!first)
                first = cell;
            else if (!second && uuid != first->record().getThisActionUUID())
                second = cell;
        }
        QVERIFY(first && second);
        // Until the inspector has shown a key, the key holds the placeholders.
        for (KXActionCanvasLabel *cell : {first, second}) {
            QCOMPARE(cell->record().getInspectorFirstText(), QStringLiteral("xxx"));
            QCOMPARE(cell->record().getInspectorSecondText(), QStringLiteral("xxx"));
        }

        KXPropertyInspectorWidget *inspector = window->propertyInspector();
        Assembled::selectKey(first);
        QTRY_COMPARE(inspector->editedCell(), first);
        const QString firstCategory = inspector->categoryLabel()->text();
        const QString firstName = inspector->nameLabel()->text();
        QVERIFY(!firstName.isEmpty());
        QCOMPARE(first->record().getInspectorFirstText(), firstCategory);
        QCOMPARE(first->record().getInspectorSecondText(), firstName);
        // Showing one key must leave the other's record alone, so the second key still holds its
        // placeholder.
        QCOMPARE(second->record().getInspectorFirstText(), QStringLiteral("xxx"));

        Assembled::selectKey(second);
        QTRY_COMPARE(inspector->editedCell(), second);
        // The names have to differ, or the last checks could not tell a text the first key kept
        // from one overwritten by the second.
        QVERIFY(inspector->nameLabel()->text() != firstName);
        QCOMPARE(second->record().getInspectorFirstText(), inspector->categoryLabel()->text());
        QCOMPARE(second->record().getInspectorSecondText(), inspector->nameLabel()->text());
        // The key shown before keeps what it was shown with.
        QCOMPARE(first->record().getInspectorFirstText(), firstCategory);
        QCOMPARE(first->record().getInspectorSecondText(), firstName);
    }
};

KX_TEST(TestInspectorTexts)
#include "tst_inspectortexts.moc"
