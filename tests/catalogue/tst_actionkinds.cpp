#include "cataloguetestsupport.h"

#include "cell/builtinactionexecutor.h"
#include "cell/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "common/actionkinds.h"
#include "common/kxbundle.h"
#include "common/utilities_language.h"
#include "devicemodel/cataloguemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxinspectorform.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

namespace {

QString pluginsRoot()
{
    return KXBundle::resourcesPath() + QStringLiteral("/plugins");
}

QJsonObject manifestOf(const QString &folder)
{
    QFile file(pluginsRoot() + QLatin1Char('/') + folder + QStringLiteral("/manifest.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The manifest rows of the built-in folders, by UUID.
QHash<QString, QJsonObject> manifestRows()
{
    QHash<QString, QJsonObject> rows;
    for (const QString &folder : ActionKinds::pluginFolders()) {
        for (const QJsonValue &row : manifestOf(folder).value(QStringLiteral("Actions")).toArray())
            rows.insert(row.toObject().value(QStringLiteral("UUID")).toString(), row.toObject());
    }
    return rows;
}

bool offeredSomewhere(const ActionKinds::Kind &kind)
{
    const std::optional<QStringList> models = CatalogueModels::offeredModels(kind.uuid,
                                                                             KXCoreConfiguration::getSoftwareUUID());
    return (models && !models->isEmpty()) || kind.withDefaultProfiles;
}

// The kinds the action list has a row for on some model: the row's models meet its category's.
QSet<QString> listedKinds()
{
    CatalogueTest::freshStart();
    CatalogueTest::Catalogue catalogue;
    QSet<QString> listed;
    for (int i = 0; i < catalogue.tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = catalogue.tree->topLevelItem(i);
        const QStringList categoryModels = category->data(0, KXActionTreeWidget::ModelsRole).toStringList();
        for (int c = 0; c < category->childCount(); ++c) {
            QTreeWidgetItem *row = category->child(c);
            const QStringList models = row->data(0, KXActionTreeWidget::ModelsRole).toStringList();
            bool meets = false;
            for (const QString &model : models)
                meets = meets || categoryModels.contains(model);
            if (meets)
                listed.insert(row->data(0, KXActionTreeWidget::DataRole).toJsonObject().value("UUID").toString());
        }
    }
    return listed;
}

} // namespace

// The entries of the built-in kinds and everything that reads them tell one story: what the
// catalogue offers is listed by a shipped manifest; what the action list shows has a category, a
// form or none on purpose, and someone who runs it; and what this desktop cannot run is neither
// offered nor run.
class TestActionKinds : public QObject
{
    Q_OBJECT

private slots:
    void everyShippedRowHasAnEntryAndEveryOfferedEntryARow()
    {
        const QHash<QString, QJsonObject> rows = manifestRows();
        QVERIFY(!rows.isEmpty());
        for (auto row = rows.constBegin(); row != rows.constEnd(); ++row) {
            const ActionKinds::Kind *kind = ActionKinds::find(row.key());
            QVERIFY2(kind && kind->uuid == row.key(), qPrintable(row.key() + QStringLiteral(" has no entry")));
        }
        for (const ActionKinds::Kind &kind : ActionKinds::all()) {
            // Stems of hotkey families are named by records, never listed.
            if (kind.matchesPrefix || !offeredSomewhere(kind))
                continue;
            QVERIFY2(rows.contains(kind.uuid),
                     qPrintable(kind.uuid + QStringLiteral(" is offered but no folder lists it")));
            QVERIFY2(ActionKinds::find(kind.uuid)->pluginFolder == kind.pluginFolder, qPrintable(kind.uuid));
            const QJsonObject manifest = manifestOf(kind.pluginFolder);
            bool inItsFolder = false;
            for (const QJsonValue &row : manifest.value(QStringLiteral("Actions")).toArray())
                inItsFolder = inItsFolder || row.toObject().value(QStringLiteral("UUID")).toString() == kind.uuid;
            QVERIFY2(inItsFolder, qPrintable(kind.uuid + QStringLiteral(" is not in ") + kind.pluginFolder));
        }
    }

    void everyListedKindHasACategoryAFormAndSomeoneWhoRunsIt()
    {
        const QSet<QString> listed = listedKinds();
        QVERIFY(listed.size() > 50);
        const QString editionCategory = KXCoreConfiguration::getCategory();
        const QString edition = KXCoreConfiguration::getSoftwareUUID();
        const QString custom = Utilities::getPluginCategory(QStringLiteral("org.example.none.kxPlugin"), pluginsRoot(),
                                                            editionCategory, edition);
        for (const ActionKinds::Kind &kind : ActionKinds::all()) {
            if (!listed.contains(kind.uuid))
                continue;
            const QString folder = pluginsRoot() + QLatin1Char('/') + kind.pluginFolder;
            const QString category = Utilities::getActionCategory(kind.uuid, folder, editionCategory, edition);
            QVERIFY2(!category.isEmpty() && category != custom, qPrintable(kind.uuid));
            // The folder's category row in the catalogue is the kind's own, when it names one.
            if (kind.category != ActionKinds::Category::None)
                QCOMPARE(Utilities::getPluginCategory(kind.pluginFolder, pluginsRoot(), editionCategory, edition),
                         category);
            if (kind.form == ActionKinds::Form::Own)
                QVERIFY2(KXInspectorForms::forAction(kind.uuid).create,
                         qPrintable(kind.uuid + QStringLiteral(" has no form")));
            switch (kind.runner) {
            case ActionKinds::Runner::Executor:
                QVERIFY2(BuiltinActionExecutor::isBuiltin(kind.uuid),
                         qPrintable(kind.uuid + QStringLiteral(" has no behaviour")));
                break;
            case ActionKinds::Runner::Plugin: {
                // A plugin kind is run by the plugin's own code.
                const QJsonObject manifest = manifestOf(kind.pluginFolder);
                QVERIFY2(!manifest.value(QStringLiteral("CodePath")).toString().isEmpty()
                             || !manifest.value(QStringLiteral("CodePathLin")).toString().isEmpty(),
                         qPrintable(kind.uuid + QStringLiteral(": its folder has no code")));
                QVERIFY(!BuiltinActionExecutor::isBuiltin(kind.uuid));
                break;
            }
            case ActionKinds::Runner::Knob:
            case ActionKinds::Runner::MultiAction: QVERIFY(!BuiltinActionExecutor::isBuiltin(kind.uuid)); break;
            }
        }
    }

    // A behaviour attached to a UUID without an executor entry would never run.
    void everyBehaviourBelongsToAnExecutorEntry()
    {
        const QStringList uuids = BuiltinActionExecutor::behaviourUuids();
        QVERIFY(!uuids.isEmpty());
        for (const QString &uuid : uuids) {
            const ActionKinds::Kind *kind = ActionKinds::find(uuid);
            QVERIFY2(kind && kind->uuid == uuid && kind->runner == ActionKinds::Runner::Executor, qPrintable(uuid));
        }
    }

    // A kind whose desktop function is missing here is offered on no model and refused when a
    // stored key asks for it; one that is here is offered.
    void systemFunctionsFollowTheDesktop()
    {
        int unavailable = 0;
        for (const ActionKinds::Kind &kind : ActionKinds::all()) {
            if (!kind.systemFunction)
                continue;
            const bool here = TouchBarControl::isAvailable(*kind.systemFunction);
            QCOMPARE(kind.availableHere(), here);
            QCOMPARE(offeredSomewhere(kind), here);
            // Only the missing ones are run: the others would lock or sleep this computer.
            if (!here) {
                ++unavailable;
                BuiltinActionExecutor::Context step;
                step.origin = BuiltinActionExecutor::Origin::Step;
                const BuiltinActionExecutor::Result result = BuiltinActionExecutor::run(
                    QJsonObject{{"UUID", kind.uuid}}, BuiltinActionExecutor::Phase::Down, step);
                QCOMPARE(result.outcome, BuiltinActionExecutor::Outcome::Failed);
                QVERIFY2(result.reason.contains(QStringLiteral("no counterpart")), qPrintable(result.reason));
            }
        }
        // Today's desktops lack a few of them; the test must see at least one refused.
        QVERIFY(unavailable > 0);
    }
};

KX_TEST(TestActionKinds)
#include "tst_actionkinds.moc"
