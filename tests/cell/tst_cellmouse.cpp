#include "kxtestenv.h"

#include "celledittesthelpers.h"

#include "common/uiprompts.h"

#include <QSignalSpy>
#include <QTest>

using namespace CellEditTest;

// Clicks on a key: a left press selects it, a double click opens what the action opens, a right
// click asks for the context menu where the key allows one.
class TestCellMouse : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;

    std::unique_ptr<KXActionCanvasLabel> cellHolding(const QString &uuid, const QJsonObject &state = {})
    {
        auto cell = cellAt(device, 3, 0);
        ActionData record;
        record.UUID = uuid;
        record.States = QJsonArray{state};
        cell->setActionData(record, false);
        return cell;
    }

    // The events a real double click brings: press, release, press, double click, release.
    static void doubleClickOn(KXActionCanvasLabel *cell)
    {
        const QPoint at(5, 5);
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), cell->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &dbl);
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, at);
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
        device->setCurrentDeviceUUID(model);
    }

    void cleanup()
    {
        delete device;
        KXProfileManager::release();
    }

    void doubleClick_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<bool>("fromRunner");
        QTest::newRow("next page") << "com.brenwick.kexora.page.next" << QByteArray(SIGNAL(sigNextPage())) << true;
        QTest::newRow("previous page") << "com.brenwick.kexora.page.previous" << QByteArray(SIGNAL(sigPreviousPage()))
                                       << true;
        QTest::newRow("routine") << "com.brenwick.kexora.multiactions.routine"
                                 << QByteArray(SIGNAL(doubleClickedMultiAction(KXActionCanvasLabel *))) << false;
        QTest::newRow("carousel") << "com.brenwick.kexora.multiactions.LunBo"
                                  << QByteArray(SIGNAL(sigDoubleClickedMultiActionLunBo(KXActionCanvasLabel *)))
                                  << false;
        QTest::newRow("folder") << "com.brenwick.kexora.profile.openchild"
                                << QByteArray(SIGNAL(sigShowSelectActionTipsWidget())) << false;
    }

    void doubleClick()
    {
        QFETCH(QString, uuid);
        QFETCH(QByteArray, signal);
        QFETCH(bool, fromRunner);
        auto cell = cellHolding(uuid);
        QSignalSpy opened(fromRunner ? static_cast<QObject *>(&cell->runner()) : cell.get(), signal.constData());
        QSignalSpy nextPage(&cell->runner(), &KXCellRunner::sigNextPage);
        doubleClickOn(cell.get());
        QCOMPARE(opened.count(), 1);
        if (uuid != QLatin1String("com.brenwick.kexora.page.next"))
            QCOMPARE(nextPage.count(), 0);
    }

    void plainActionDoesNothingOnDoubleClickButSelects()
    {
        auto cell = cellHolding("com.brenwick.kexora.system.hotkey");
        QSignalSpy inspector(cell.get(), &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget);
        QSignalSpy page(&cell->runner(), &KXCellRunner::sigNextPage);
        doubleClickOn(cell.get());
        QVERIFY(cell->isOnClickStyles());
        QVERIFY(inspector.count() >= 1);
        QCOMPARE(page.count(), 0);
    }

    void greyedStateSendsToTheFirstPage()
    {
        auto cell = cellHolding("com.brenwick.kexora.page.next", QJsonObject{{"Image", "Images/next_grey.png"}});
        QSignalSpy first(cell.get(), &KXActionCanvasLabel::sigGotoFirstPage);
        QSignalSpy next(&cell->runner(), &KXCellRunner::sigNextPage);
        doubleClickOn(cell.get());
        QCOMPARE(first.count(), 1);
        QCOMPARE(first.at(0).at(0).toString(), mainId);
        QCOMPARE(next.count(), 0);
    }

    void rightClickMenu_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("greyed");
        QTest::addColumn<bool>("menu");
        QTest::newRow("empty key") << QString() << false << true;
        QTest::newRow("action") << "com.brenwick.kexora.system.hotkey" << false << true;
        QTest::newRow("back to parent") << "com.brenwick.kexora.profile.backtoparent" << false << false;
        QTest::newRow("greyed") << "com.brenwick.kexora.system.hotkey" << true << false;
    }

    void rightClickMenu()
    {
        QFETCH(QString, uuid);
        QFETCH(bool, greyed);
        QFETCH(bool, menu);
        auto cell = uuid.isEmpty() ? cellAt(device, 3, 0) : cellHolding(uuid);
        cell->record().setGreyFlags({{greyed, greyed, greyed}});
        UiPrompts::Script script;
        QTest::mouseClick(cell.get(), Qt::RightButton);
        QCOMPARE(script.asked().size(), menu ? 1 : 0);
        if (menu)
            QCOMPARE(script.asked().at(0).kind, UiPrompts::Kind::Menu);
    }
};

KX_TEST(TestCellMouse)
#include "tst_cellmouse.moc"
