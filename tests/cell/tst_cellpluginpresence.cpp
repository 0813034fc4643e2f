#include "kxtestenv.h"

#include "celltesthelpers.h"

#include <QSignalSpy>
#include <QTest>

// A cell learns that its action's plugin went or came back: the plugin folder and the manifest
// flags are looked up again, and the pictures are redrawn either way.

using namespace CellTest;

class TestCellPluginPresence : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void aReturningPluginIsLookedUpAgain()
    {
        const QString uuid = QStringLiteral("com.example.alpha.count");
        KXActionCanvasLabel cell(nullptr);
        ActionData record;
        record.UUID = uuid;
        record.ActionID = QStringLiteral("ctx-1");
        cell.setActionData(record, false);
        QCOMPARE(cell.record().getPluginFilePath(), QString());

        FakePlugins plugins;
        const QString folder = KXTest::homeDir() + QStringLiteral("/plugins/com.example.alpha.kxPlugin");
        QDir().mkpath(folder);
        plugins.paths.insert(uuid, folder);
        plugins.manifests.insert(uuid, QJsonObject{{"SupportedInMultiActions", false}, {"UserTitleEnabled", false}});
        plugins.install();

        QSignalSpy redrawn(&cell, &KXActionCanvasLabel::tryToUpdateChoosingLabelPixmap);
        cell.runner().thePluginHaveBeenRemoved(false, false);
        QCOMPARE(cell.record().getPluginFilePath(), folder);
        const ActionData after = cell.record().getActionData();
        QVERIFY(!after.SupportedInMultiActions);
        QVERIFY(!after.UserTitleEnabled);
        QVERIFY(after.VisibleInActionsList); // absent from the manifest: the default
        QCOMPARE(redrawn.count(), 1);

        // Gone, without telling plugins: no message, but the pictures are redrawn.
        cell.runner().thePluginHaveBeenRemoved(true, false);
        QVERIFY(plugins.disappeared.isEmpty());
        QCOMPARE(redrawn.count(), 2);
        // Gone, telling plugins: the action and its items disappear.
        QSignalSpy privateGone(&cell.runner(), &KXCellRunner::sigWillDisappearForPrivatePluginAction);
        cell.runner().thePluginHaveBeenRemoved(true, true);
        QCOMPARE(privateGone.count(), 1);
        QCOMPARE(plugins.disappeared.size(), 1);
        QCOMPARE(plugins.disappeared.first().context, QStringLiteral("ctx1"));
    }

    void webIconsAndIdsOfItems()
    {
        KXActionCanvasLabel cell(nullptr);
        ActionData record;
        record.UUID = QStringLiteral("com.brenwick.kexora.system.KnobOperatingGroup");
        record.Actions = QJsonArray{QJsonObject{{"UUID", "com.example.alpha.count"}, {"ActionID", "a-1"}}};
        cell.setActionData(record, false);
        QVERIFY(!cell.record().isSupportGetWebIcon());
        cell.record().setMultiActionItemIndex(1); // at the item count: nothing is written
        cell.record().setActionID(QStringLiteral("new"));
        QCOMPARE(cell.record().getMultiActionData().size(), 1);
        QCOMPARE(cell.record().getActionID(), QString());
        cell.record().setMultiActionItemIndex(0);
        QCOMPARE(cell.record().getActionID(), QStringLiteral("a-1"));

        record.UUID = QStringLiteral("com.brenwick.kexora.multiactions.toggle");
        cell.setActionData(record, false);
        QVERIFY(cell.record().isSupportGetWebIcon());
    }
};

KX_TEST(TestCellPluginPresence)
#include "tst_cellpluginpresence.moc"
