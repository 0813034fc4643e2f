#include "catalogueruns.h"
#include "keysupport.h"

#include "catalogue/kxactiontreewidget.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxpages.h"

// Keys chosen with Control held stay chosen together: Control+C copies every one of them,
// Control+V puts them on free keys, Delete empties every one of them. A key that takes a new
// action from the action list is chosen alone.

namespace {

const QString kModel = QStringLiteral("Xamon49E");
const QString kSerial = QStringLiteral("SEVKEY01");

} // namespace

class TestSeveralKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    QPointer<KXDeviceDisplayWidget> view;

    static void controlClick(KXActionCanvasLabel *cell)
    {
        QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    }

    // The two keys of the first row that hold actions, chosen together.
    QList<KXActionCanvasLabel *> chooseTwoKeys()
    {
        KXActionCanvasLabel *first = Assembled::keyAt(view, 0, 0);
        KXActionCanvasLabel *second = Assembled::keyAt(view, 1, 0);
        if (!first || !second || first->record().getThisActionUUID().isEmpty()
            || second->record().getThisActionUUID().isEmpty())
            return {};
        Assembled::selectKey(first);
        controlClick(second);
        return {first, second};
    }

    // The second page of the profile, whose keys are mostly free.
    bool showSecondPage()
    {
        auto *pages = qobject_cast<KXPages *>(view->getPageBar());
        if (!pages || pages->pageButtons().size() < 2)
            return false;
        DraggableButton *second = pages->pageButtons().at(1);
        QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, second->rect().center());
        return QTest::qWaitFor([pages] { return pages->getCurrentPageID() != pages->getCurrentMainProfileName(); });
    }

    // The shown page's keys that hold no action, in the view's order.
    QList<KXActionCanvasLabel *> freeKeys() const
    {
        QList<KXActionCanvasLabel *> free;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->isVisible() && cell->record().getController() == QLatin1String("Keypad")
                && !cell->record().haveAction())
                free.append(cell);
        }
        return free;
    }

private slots:
    void init()
    {
        Assembled::prepare();
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        window = std::make_unique<Assembled::Window>();
        view = window->waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        QTRY_COMPARE(Utilities::getCurrentSerialNumber(), kSerial);
        QTRY_VERIFY(Assembled::keyAt(view, 0, 0)
                    && !Assembled::keyAt(view, 0, 0)->record().getThisActionUUID().isEmpty());
    }
    void cleanup()
    {
        window.reset();
        view.clear();
    }

    void controlChosenKeysAreCopiedAndPastedTogether()
    {
        const QList<KXActionCanvasLabel *> chosen = chooseTwoKeys();
        QCOMPARE(chosen.size(), 2);
        QVERIFY(chosen.at(0)->isOnClickStyles());
        QVERIFY(chosen.at(1)->isOnClickStyles());
        QCOMPARE((*window)->propertyInspector()->editedCell(), chosen.at(1));
        QTest::keyClick(window->get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE((*window)->copyRecordList()->size(), 2);
        // The page's keys take the next page's records: what was copied is kept by name.
        const QStringList copied = {chosen.at(0)->record().getThisActionUUID(),
                                    chosen.at(1)->record().getThisActionUUID()};

        // The first free keys of the second page take the copies, in their order.
        QVERIFY(showSecondPage());
        const QList<KXActionCanvasLabel *> free = freeKeys();
        QVERIFY(free.size() >= 2);
        Assembled::selectKey(free.at(0));
        QTest::keyClick(window->get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(free.at(0)->record().getThisActionUUID(), copied.at(0));
        QCOMPARE(free.at(1)->record().getThisActionUUID(), copied.at(1));
    }

    // Delete asks about each chosen key in turn, naming it: by the title it shows, else by its
    // action's name as the editor's header shows it.
    void controlChosenKeysAreDeletedTogether()
    {
        KXPropertyInspectorWidget *inspector = (*window)->propertyInspector();
        QStringList names;
        for (int column : {0, 1}) {
            KXActionCanvasLabel *key = Assembled::keyAt(view, column, 0);
            QVERIFY(key);
            Assembled::selectKey(key);
            QTRY_COMPARE(inspector->editedCell(), key);
            const QString title = key->record().getShowTitleState(-1) ? key->record().getTitle(-1).simplified()
                                                                      : QString();
            names << (title.isEmpty() ? inspector->nameLabel()->text() : title);
            QVERIFY(!names.last().isEmpty());
        }
        const QList<KXActionCanvasLabel *> chosen = chooseTwoKeys();
        QCOMPARE(chosen.size(), 2);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Yes)).then(UiPrompts::Answer::press(QMessageBox::Yes));
        QTest::keyClick(window->get(), Qt::Key_Delete);
        QTRY_VERIFY(chosen.at(0)->record().getThisActionUUID().isEmpty());
        QTRY_VERIFY(chosen.at(1)->record().getThisActionUUID().isEmpty());
        QCOMPARE(script.asked().size(), 2);
        for (int i : {0, 1}) {
            const QString asked = script.asked().at(i).text;
            QVERIFY2(asked.contains(QStringLiteral("“%1”").arg(names.at(i))),
                     qPrintable(asked + " / " + names.join(", ")));
        }
    }

    void aKeyGivenAnActionIsTheOnlyChosenKey()
    {
        // Two chosen keys, and the first free key, which the action list fills.
        QVERIFY(showSecondPage());
        const QList<KXActionCanvasLabel *> free = freeKeys();
        QVERIFY(free.size() >= 3);
        Assembled::selectKey(free.at(free.size() - 2));
        controlClick(free.last());
        QVERIFY(free.at(free.size() - 2)->isOnClickStyles());

        const QString website = QStringLiteral("com.brenwick.kexora.system.website");
        KXActionTreeWidget *tree = (*window)->actionCatalogue();
        QTreeWidgetItem *row = nullptr;
        QTRY_VERIFY((row = CatalogueRuns::rowOf(tree, website)));
        row->parent()->setExpanded(true);
        tree->scrollToItem(row);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());

        QTRY_COMPARE(free.first()->record().getThisActionUUID(), website);
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
            QVERIFY2(cell->isOnClickStyles() == (cell == free.first()),
                     qPrintable(QString::number(cell->record().getLocation())));
        QCOMPARE((*window)->propertyInspector()->editedCell(), free.first());
    }
};

KX_TEST(TestSeveralKeys)
#include "tst_severalkeys.moc"
