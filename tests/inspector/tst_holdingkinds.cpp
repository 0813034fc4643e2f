#include "kxtestenv.h"

#include "canvas/knobvaluedisplay.h"
#include "canvas/plugincommandrules.h"
#include "canvas/soundboardrules.h"
#include "cell/multiactionrunner.h"
#include "common/actionkinds.h"
#include "inspector/inspectorrules.h"
#include "inspector/kxinspectorform.h"
#include "multiaction/multiactionsteps.h"
#include "profile/actiondata.h"

#include <QTest>

namespace {

// A kind no road has heard of: whatever a road decides for it, it learned from the entry.
const QString kNewHolder = QStringLiteral("com.example.holding.kind");

QString multiActionFormName()
{
    return QStringLiteral("KXMultiActionForm");
}

} // namespace

// Whether a kind holds other actions is said by its entry alone: the record's stored steps, the
// inspector's head and form, the plugin commands, the steps a plugin's coming and going reaches
// and the soundboard's hosts all follow it, and the roads that leave a kind out leave out just
// the ones they name.
class TestHoldingKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(!ActionKinds::holdsOtherActions(kNewHolder));
        ActionKinds::add({ActionKinds::Kind("com.example.holding.kind", "com.example.holding")
                              .editedBy(ActionKinds::Form::Own)
                              .holdsOtherActions()
                              .indexNamesItsStep()});
    }

    void everyRoadFollowsTheEntry_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("holds");
        QTest::addColumn<bool>("indexNamesStep");
        for (const ActionKinds::Kind &kind : ActionKinds::all())
            QTest::newRow(qPrintable(kind.uuid)) << kind.uuid << kind.holdsActions << kind.indexNamesStep;
        QTest::newRow("a plugin's kind") << QStringLiteral("com.example.plugin.action") << false << false;
    }
    void everyRoadFollowsTheEntry()
    {
        QFETCH(QString, uuid);
        QFETCH(bool, holds);
        QCOMPARE(ActionKinds::holdsOtherActions(uuid), holds);
        QCOMPARE(ActionData::isMultiStepKind(uuid), holds);
        QCOMPARE(InspectorRules::isMultiActionHead(uuid), holds);
        QCOMPARE(KXInspectorForms::forAction(uuid).formName == multiActionFormName(), holds);
        // The carousel's own picture takes a plugin's changes like a plain key's, and it tells
        // its steps of a plugin only when it tells all of them.
        const bool carousel = uuid == ActionKinds::kCarousel;
        QCOMPARE(PluginCommandRules::isMultiActionKind(uuid), holds && !carousel);
        QCOMPARE(MultiAction::tellsStepsByKind(uuid), holds && !carousel);
        const bool playsSound = uuid == QLatin1String(SoundboardRules::playAudioAction);
        QCOMPARE(SoundboardRules::isSoundboardHost(uuid), holds || playsSound);
        // A kind whose index names its step keeps the index on its steps, and a knob shows it.
        QFETCH(bool, indexNamesStep);
        QVERIFY(!indexNamesStep || holds);
        QCOMPARE(MultiActionSteps::keepsIndexInRange(uuid), indexNamesStep);
        QCOMPARE(KnobValueDisplay::isKnobItemContainer(uuid), indexNamesStep);
    }

    // The multi-action editor has a page for every built-in kind that holds others.
    void everyBuiltInHolderHasAnEditorPage()
    {
        int holders = 0;
        for (const ActionKinds::Kind &kind : ActionKinds::all()) {
            if (!kind.holdsActions || kind.uuid == kNewHolder)
                continue;
            ++holders;
            QVERIFY2(MultiActionSteps::kindIndex(kind.uuid) >= 0, qPrintable(kind.uuid));
        }
        QVERIFY(holders > 0);
    }

    // What is no entry of ours is decided by name: the touch strip's record keeps its items as
    // steps, and letter case is part of a kind.
    void namesThatAreNoEntry_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("multiStep");
        QTest::newRow("touch strip record") << QStringLiteral("touchbar") << true;
        QTest::newRow("letter case") << QStringLiteral("com.brenwick.kexora.multiactions.Toggle") << false;
        QTest::newRow("below a holder") << QString(ActionKinds::kRoutine + QStringLiteral(".x")) << false;
    }
    void namesThatAreNoEntry()
    {
        QFETCH(QString, uuid);
        QTEST(ActionData::isMultiStepKind(uuid), "multiStep");
        QVERIFY(!InspectorRules::isMultiActionHead(uuid));
        QVERIFY(!PluginCommandRules::isMultiActionKind(uuid));
        QVERIFY(!MultiAction::tellsStepsByKind(uuid));
    }
};

KX_TEST(TestHoldingKinds)
#include "tst_holdingkinds.moc"
