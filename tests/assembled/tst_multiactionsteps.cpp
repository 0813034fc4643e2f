#include "pluginsupport.h"

#include "catalogue/kxactiontreewidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"

#include <QLabel>
#include <QTreeWidgetItemIterator>

// The multi-action editor as a user opens it, from a double click on the key: its empty step
// list says how to add a step, and a double-clicked action of the action list becomes the next
// step, stored with the key.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("STEPS001");
const QString kRoutine = QStringLiteral("com.brenwick.kexora.multiactions.routine");
const QString kWebsite = QStringLiteral("com.brenwick.kexora.system.website");

QTreeWidgetItem *rowOf(KXActionTreeWidget *tree, const QString &uuid)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!(*it)->data(0, KXActionTreeWidget::IsCategoryRole).toBool()
            && (*it)->data(0, KXActionTreeWidget::DataRole).toJsonObject().value(QStringLiteral("UUID")).toString() == uuid)
            return *it;
    }
    return nullptr;
}

} // namespace

class TestMultiActionSteps : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void doubleClickAddsAStep()
    {
        const QJsonObject state{{QStringLiteral("Image"), QString()}, {QStringLiteral("Title"), QString()}};
        const QJsonObject routine{{QStringLiteral("Actions"), QJsonArray()},
                                  {QStringLiteral("Controller"), QStringLiteral("Keypad")},
                                  {QStringLiteral("Name"), QStringLiteral("Routine")},
                                  {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("enablingCycle"), 0}}},
                                  {QStringLiteral("State"), 0},
                                  {QStringLiteral("States"), QJsonArray{state}},
                                  {QStringLiteral("UUID"), kRoutine}};
        const QString folder = AssembledPlugins::installProfile(kModel, kSerial, {{QStringLiteral("0,0"), routine}});
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        KXActionCanvasLabel *key = nullptr;
        QTRY_VERIFY([&] {
            for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                if (cell->getThisActionUUID() == kRoutine)
                    key = cell;
            }
            return key != nullptr;
        }());

        // The user double-clicks the key: the editor opens with no step and says how to add one.
        // A double click as the window gets it: a click, then the second press and its release.
        QTest::mouseClick(key, Qt::LeftButton);
        QTest::mouseDClick(key, Qt::LeftButton);
        QTest::mouseRelease(key, Qt::LeftButton);
        KXMultiActionConfigWidget *editor = window->multiActionEditor();
        QTRY_VERIFY(editor->isVisible());
        KXMultiActionListWidget *steps = editor->stepList();
        QCOMPARE(steps->count(), 0);
        auto *hint = steps->findChild<QLabel *>(QStringLiteral("kxMultiActionEmptyHint"));
        QVERIFY(hint);
        QTRY_VERIFY(hint->isVisible());
        QVERIFY2(hint->text().contains(QStringLiteral("double-click")), qPrintable(hint->text()));

        // A double click on an action of the list makes it the first step.
        KXActionTreeWidget *tree = window->actionCatalogue();
        QTRY_VERIFY(tree->isMultiActionMode());
        QTreeWidgetItem *row = rowOf(tree, kWebsite);
        QVERIFY(row);
        QTRY_VERIFY(!row->isHidden());
        row->parent()->setExpanded(true);
        tree->scrollToItem(row);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());

        QTRY_COMPARE(steps->count(), 1);
        QVERIFY(!hint->isVisible());
        const QJsonArray stored = QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json")))
                                      .object().value(QStringLiteral("Actions")).toObject()
                                      .value(QStringLiteral("0,0")).toObject().value(QStringLiteral("Actions")).toArray();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toObject().value(QStringLiteral("UUID")).toString(), kWebsite);
        // The key keeps its routine; nothing went to a key of the page.
        QCOMPARE(key->getThisActionUUID(), kRoutine);
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
            QVERIFY(cell->getThisActionUUID() != kWebsite);
    }
};

KX_TEST(TestMultiActionSteps)
#include "tst_multiactionsteps.moc"
