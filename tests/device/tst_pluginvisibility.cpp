#include "kxcellservicesstandin.h"
#include "kxtestenv.h"
#include "kxviewservicesstandin.h"

#include "deviceviewtesthelpers.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace DeviceViewTest;

namespace {

void placeAction(KXActionCanvasLabel *cell, const QString &uuid, const QString &id,
                 const QJsonArray &steps = QJsonArray())
{
    ActionData record;
    record.UUID = uuid;
    record.ActionID = id;
    record.Actions = steps;
    record.States = QJsonArray{QJsonObject()};
    cell->setActionData(record, false);
}

QJsonObject step(const QString &uuid)
{
    return QJsonObject{{QStringLiteral("UUID"), uuid}, {QStringLiteral("ActionID"), QStringLiteral("s-1")}};
}

// An interactive background's presses and its plugin's sockets, in the order the view asks for
// them: "down", "up", "owner <action> <model key> <serial number>".
class BackgroundRecorder final : public KXViewServicesStandIn
{
public:
    void pressCell(KXActionCanvasLabel *cell, bool down) override
    {
        KXViewServicesStandIn::pressCell(cell, down);
        calls.append(down ? QStringLiteral("down") : QStringLiteral("up"));
    }
    void appendBackgroundDeviceSocket(const QString &uuid, const QString &model, const QString &serial) override
    {
        calls.append(QStringList{QStringLiteral("owner"), uuid, model, serial}.join(QLatin1Char(' ')));
    }

    QStringList calls;
};

} // namespace

class TestPluginVisibility : public QObject
{
    Q_OBJECT

    QStringList events; // "<what> <cell object name> <argument>"

    void record(KXActionCanvasLabel *cell, const QString &name)
    {
        cell->setObjectName(name);
        connect(cell, &KXActionCanvasLabel::sigWillAppearNow, this,
                [this, cell] { events.append(QStringLiteral("appear ") + cell->objectName()); });
        connect(cell, &KXActionCanvasLabel::sigWillAppearMultiActionItems, this, [this, cell](QStringList uuids) {
            events.append(QStringLiteral("appearSteps ") + cell->objectName() + QLatin1Char(' ')
                          + uuids.join(QLatin1Char(',')));
        });
        connect(&cell->runner(), &KXCellRunner::sigWillAppearForPrivatePluginAction, this, [this, cell](QString uuid) {
            events.append(QStringLiteral("private ") + cell->objectName() + QLatin1Char(' ') + uuid);
        });
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        events.clear();
        KXDeviceDisplayWidget::setInteractiveBackgroundRetryIntervalForTesting(60);
    }
    void cleanup() { KXDeviceDisplayWidget::setInteractiveBackgroundRetryIntervalForTesting(3000); }

    void registeredPluginsActionsAppear()
    {
        TestView view(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN1"));
        KXActionCanvasLabel *a = view.addCell(1);
        KXActionCanvasLabel *multi = view.addCell(2);
        KXActionCanvasLabel *removed = view.addCell(3);
        view.addCell(4); // empty
        placeAction(a, QStringLiteral("com.x.a"), QStringLiteral("id-a"));
        placeAction(multi, QStringLiteral("com.brenwick.kexora.multiactions.routine"), QStringLiteral("id-m"),
                    QJsonArray{step(QStringLiteral("com.x.b")), step(QStringLiteral("com.y.c"))});
        placeAction(removed, QStringLiteral("com.x.gone"), QStringLiteral("id-r"));
        // The strip's items take part too.
        const QList<KXActionCanvasLabel *> items = view.setStripItems(
            QJsonArray{QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.x.b")},
                                   {QStringLiteral("ActionID"), QStringLiteral("id-i")}}});
        QCOMPARE(items.size(), 1);
        KXActionCanvasLabel *item = items.first();
        for (auto [cell, name] : {std::pair{a, "a"}, {multi, "multi"}, {removed, "removed"}, {item, "item"}})
            record(cell, QLatin1String(name));

        struct Removed : KXProvidedFake<CellPluginSystem, PluginServerCells>
        {
            bool isPluginRemoved(const QString &, const QString &uuid) override
            {
                return uuid == QLatin1String("com.x.gone");
            }
        } plugins;

        view.willAppear({QStringLiteral("com.x.a"), QStringLiteral("com.x.b")});
        QCOMPARE(events, (QStringList{
                             QStringLiteral("private a com.x.a"),
                             QStringLiteral("appear a"),
                             QStringLiteral("private multi com.brenwick.kexora.multiactions.routine"),
                             QStringLiteral("appearSteps multi com.x.a,com.x.b"),
                             QStringLiteral("private item com.x.b"),
                             QStringLiteral("appear item"),
                         }));
    }

    void leavingAPageSkipsTheStrip()
    {
        TestView view(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN1"));
        struct Disappearances : KXProvidedFake<CellPluginSystem, PluginServerCells>
        {
            QStringList contexts;
            void willDisappear(const ActionAddress &address) override
            {
                contexts.append(address.action + QLatin1Char(' ') + address.context);
            }
        } plugins;
        QStringList &contexts = plugins.contexts;
        placeAction(view.addCell(1), QStringLiteral("com.x.a"), QStringLiteral("id-a"));
        view.addCell(2);
        placeAction(view.addCell(3), QStringLiteral("com.brenwick.kexora.multiactions.routine"), QStringLiteral("id-m"),
                    QJsonArray{step(QStringLiteral("com.x.b"))});
        QCOMPARE(view.setStripItems(QJsonArray{QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.x.strip")},
                                                           {QStringLiteral("ActionID"), QStringLiteral("id-s")}}})
                     .size(),
                 1);

        contexts.clear();
        view.willDisappear();
        // Contexts are the action ids without their dashes.
        QCOMPARE(contexts, (QStringList{QStringLiteral("com.x.a ida"),
                                        QStringLiteral("com.brenwick.kexora.multiactions.routine idm"),
                                        QStringLiteral("com.x.b s1")}));
    }

    void inspectorEventsReachTheFirstOwner()
    {
        TestView view(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        KXActionCanvasLabel *empty = view.addCell(1);
        KXActionCanvasLabel *first = view.addCell(2);
        KXActionCanvasLabel *second = view.addCell(3);
        empty->record().setPropertyInspectorContext(QStringLiteral("pi"));
        placeAction(first, QStringLiteral("com.x.a"), QStringLiteral("1"));
        placeAction(second, QStringLiteral("com.x.a"), QStringLiteral("2"));
        first->record().setPropertyInspectorContext(QStringLiteral("pi"));
        second->record().setPropertyInspectorContext(QStringLiteral("pi"));
        KXViewServicesStandIn services;

        view.propertyInspectorDidAppear(QStringLiteral("pi"));
        view.propertyInspectorDidDisappear(QStringLiteral("pi"));
        view.propertyInspectorDidAppear(QStringLiteral("other"));
        QCOMPARE(services.inspectorVisibility,
                 (QList<QPair<KXActionCanvasLabel *, bool>>{{first, true}, {first, false}}));
    }

    void interactiveBackgroundStarts()
    {
        TestView view(QStringLiteral("Feflev961"), QStringLiteral("SN1"));
        KXActionCanvasLabel *background = view.getInteractiveBackgroundLabel();
        placeAction(background, QStringLiteral("com.x.live"), QStringLiteral("bg"));
        BackgroundRecorder services;
        const QStringList &calls = services.calls;
        QSignalSpy appear(background, &KXActionCanvasLabel::sigWillAppearNow);
        view.setPluginBackgroundApplied(true);

        view.performActionInteractiveBackgroundLabel();
        QVERIFY(!view.pluginBackground());
        QCOMPARE(appear.count(), 1);
        // Pressed and registered at once, released 50 ms later.
        QCOMPARE(calls, (QStringList{QStringLiteral("down"), QStringLiteral("owner com.x.live Feflev961 SN1")}));
        QTRY_COMPARE(calls.size(), 3);
        QCOMPARE(calls.last(), QStringLiteral("up"));
        for (const auto &press : std::as_const(services.presses))
            QCOMPARE(press.first, background);
    }

    void interactiveBackgroundWaitsForItsPlugin()
    {
        TestView view(QStringLiteral("Feflev961"), QStringLiteral("SN1"));
        KXActionCanvasLabel *background = view.getInteractiveBackgroundLabel();
        BackgroundRecorder services;
        const QStringList &calls = services.calls;
        const auto presses = [&calls] { return int(calls.count(QStringLiteral("down"))); };
        int &asked = services.connectionQuestions;
        bool &connected = services.pluginConnected;

        // Without an action nothing is pressed and nothing waits.
        view.performActionOneInteractiveBackgroundLabel();
        // Past the wait between two questions.
        QVERIFY(KXTest::passDelay(150));
        QCOMPARE(asked, 0);

        placeAction(background, QStringLiteral("com.x.live"), QStringLiteral("bg"));
        view.performActionOneInteractiveBackgroundLabel();
        QCOMPARE(view.retryCount(), 1);
        // The plugin connects during the third wait: the next expiry starts the background.
        QTRY_COMPARE(view.retryCount(), 3);
        connected = true;
        QTRY_COMPARE(presses(), 1);
        QCOMPARE(view.retryCount(), 0);
        QCOMPARE(asked, 4);

        // A plugin that never connects: four waits, then silence.
        connected = false;
        asked = 0;
        view.performActionOneInteractiveBackgroundLabel();
        QTRY_COMPARE(asked, 5);
        // And no more after the waits that would have come next.
        QVERIFY(KXTest::passDelay(600));
        QCOMPARE(asked, 5);
        QCOMPARE(view.retryCount(), 0);
        QCOMPARE(presses(), 1);
    }

    void interactiveBackgroundCell()
    {
        TestView plain(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        plain.performActionInteractiveBackgroundLabel();
        plain.performActionOneInteractiveBackgroundLabel();
        plain.deleteActionInteractiveBackgroundLabel();
        QVERIFY(!plain.getInteractiveBackgroundLabel());

        TestView view(QStringLiteral("ZETOLGivram562"), QStringLiteral("SN1"));
        KXActionCanvasLabel *background = view.getInteractiveBackgroundLabel();
        // Taken out of the cell list by a new layout, it goes back in on the next request.
        view.clearCells();
        background->record().setSerialNumber(QString());
        QCOMPARE(view.getInteractiveBackgroundLabel(), background);
        QCOMPARE(view.cells(), QList<KXActionCanvasLabel *>{background});
        QCOMPARE(background->record().getSerialNumber(), QStringLiteral("SN1"));

        background->record().setCurrentMainProfileName(QStringLiteral("main"));
        background->record().setCurrentMainProfilePath(QStringLiteral("/main"));
        QSignalSpy deleted(background, &KXActionCanvasLabel::sigDeleteAction);
        view.deleteActionInteractiveBackgroundLabel();
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(background->record().getCurrentProfileName(), QStringLiteral("main"));
        QCOMPARE(background->record().getCurrentProfilePath(), QStringLiteral("/main"));
        QCOMPARE(background->record().getColumn(), 10);
        QCOMPARE(background->record().getRow(), 10);
    }
};

KX_TEST(TestPluginVisibility)
#include "tst_pluginvisibility.moc"
