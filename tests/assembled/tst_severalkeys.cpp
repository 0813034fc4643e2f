#include "keysupport.h"

#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxpages.h"

// Keys chosen with Control held stay chosen together: Control+C copies every one of them,
// Control+V puts them on free keys, Delete empties every one of them.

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

private slots:
    void init()
    {
        Assembled::prepare();
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        window = std::make_unique<Assembled::Window>();
        view = window->waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        QTRY_COMPARE(Utilities::getCurrentSerialNumber(), kSerial);
        QTRY_VERIFY(Assembled::keyAt(view, 0, 0) && !Assembled::keyAt(view, 0, 0)->record().getThisActionUUID().isEmpty());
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
        const QStringList copied = {chosen.at(0)->record().getThisActionUUID(), chosen.at(1)->record().getThisActionUUID()};

        // Two free keys side by side of the second page take the copies, in their order.
        auto *pages = qobject_cast<KXPages *>(view->getPageBar());
        QVERIFY(pages && pages->pageButtons().size() >= 2);
        DraggableButton *second = pages->pageButtons().at(1);
        QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, second->rect().center());
        QTRY_VERIFY(pages->getCurrentPageID() != pages->getCurrentMainProfileName());
        const QList<KXActionCanvasLabel *> keys = view->getActionCanvasLabelList();
        int target = -1;
        for (int i = 0; i + 1 < keys.size() && target < 0; ++i) {
            if (keys.at(i)->isVisible() && keys.at(i)->record().getController() == QLatin1String("Keypad")
                && !keys.at(i)->record().haveAction() && !keys.at(i + 1)->record().haveAction()
                && keys.at(i + 1)->record().getController() == QLatin1String("Keypad"))
                target = i;
        }
        QVERIFY(target >= 0);
        Assembled::selectKey(keys.at(target));
        QTest::keyClick(window->get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(keys.at(target)->record().getThisActionUUID(), copied.at(0));
        QCOMPARE(keys.at(target + 1)->record().getThisActionUUID(), copied.at(1));
    }

    void controlChosenKeysAreDeletedTogether()
    {
        const QList<KXActionCanvasLabel *> chosen = chooseTwoKeys();
        QCOMPARE(chosen.size(), 2);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Yes)).then(UiPrompts::Answer::press(QMessageBox::Yes));
        QTest::keyClick(window->get(), Qt::Key_Delete);
        QTRY_VERIFY(chosen.at(0)->record().getThisActionUUID().isEmpty());
        QTRY_VERIFY(chosen.at(1)->record().getThisActionUUID().isEmpty());
        QCOMPARE(script.asked().size(), 2);
    }
};

KX_TEST(TestSeveralKeys)
#include "tst_severalkeys.moc"
