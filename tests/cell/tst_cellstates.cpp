#include "kxtestenv.h"

#include "celltesthelpers.h"

#include <QSignalSpy>
#include <QTest>

using namespace CellTest;

namespace {

// A cell at "2,0" of the fixture's main page holding the page's stored routine multi-action.
void placeRoutine(KXActionCanvasLabel &cell)
{
    showMainPage(cell);
    const QList<ActionData> records = readProfileActions(
        KXProfileManager::instance()->getProfileData(mainId, mainFolder()));
    for (ActionData record : records) {
        if (record.coordinates == QLatin1String("2,0")) {
            cell.setActionData(record, false);
            KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::coordinates, "2,0");
            return;
        }
    }
    QFAIL("fixture has no action at 2,0");
}

} // namespace

class TestCellStates : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
    }

    void cleanup() { KXProfileManager::release(); }

    void ownStateIsStoredAndTheMovieFollowsTheFlag()
    {
        KXActionCanvasLabel cell(nullptr);
        placeRoutine(cell);
        QSignalSpy movie(&cell, &KXActionCanvasLabel::sigTryToStartMotionGraphMovie);
        cell.record().setState(2, true);
        QCOMPARE(cell.record().getState(), 2);
        QCOMPARE(storedAction(mainFolder(), "2,0").value("State").toInt(), 2);
        QCOMPARE(movie.count(), 0);
        cell.record().setState(1);
        QCOMPARE(storedAction(mainFolder(), "2,0").value("State").toInt(), 1);
        QCOMPARE(movie.count(), 1);
    }

    void subActionStateLeavesTheOwnState()
    {
        KXActionCanvasLabel cell(nullptr);
        placeRoutine(cell);
        QSignalSpy movie(&cell, &KXActionCanvasLabel::sigTryToStartMotionGraphMovie);
        cell.record().setMultiActionItemIndex(0);
        cell.record().setState(3, false);
        const QJsonObject stored = storedAction(mainFolder(), "2,0");
        QCOMPARE(stored.value("State").toInt(), 0);
        QCOMPARE(stored.value("Actions").toArray().at(0).toObject().value("State").toInt(), 3);
        QCOMPARE(cell.record().getState(), 3);
        QCOMPARE(movie.count(), 0);
        // The step keeps everything else it had.
        QCOMPARE(stored.value("Actions").toArray().at(0).toObject().value("UUID").toString(),
                 QString("com.brenwick.kexora.system.website"));
    }

    void statesReplaceTheSubjectsList()
    {
        KXActionCanvasLabel cell(nullptr);
        placeRoutine(cell);
        const QJsonArray two{QJsonObject{{"Title", "on"}, {"isGrey", true}}, QJsonObject{{"Title", "off"}}};
        QSignalSpy movie(&cell, &KXActionCanvasLabel::sigTryToStartMotionGraphMovie);
        cell.record().setStates(two);
        QCOMPARE(storedAction(mainFolder(), "2,0").value("States").toArray(), two);
        QCOMPARE(movie.count(), 1);
        cell.record().setMultiActionItemIndex(0);
        cell.record().setStates(QJsonArray{QJsonObject{{"Title", "step"}}});
        const QJsonObject stored = storedAction(mainFolder(), "2,0");
        QCOMPARE(stored.value("States").toArray(), two);
        QCOMPARE(stored.value("Actions").toArray().at(0).toObject().value("States").toArray(),
                 QJsonArray({QJsonObject{{"Title", "step"}}}));
    }

    void thisSettingsAlwaysMeansTheOwnAction()
    {
        KXActionCanvasLabel cell(nullptr);
        placeRoutine(cell);
        cell.record().setMultiActionItemIndex(0);
        cell.record().setThisSettings(QJsonObject{{"cycleMode", 2}});
        const QJsonObject stored = storedAction(mainFolder(), "2,0");
        QCOMPARE(stored.value("Settings").toObject(), QJsonObject({{"cycleMode", 2}}));
        QVERIFY(stored.value("Actions").toArray().at(0).toObject().value("Settings").toObject().isEmpty());
    }

    void settingsKeepASubActionsFolderLink()
    {
        KXActionCanvasLabel cell(nullptr);
        placeRoutine(cell);
        cell.record().setMultiActionItemIndex(0);
        cell.record().setSettings(QJsonObject{{"ProfileUUID", "P"}});
        cell.record().setSettings(QJsonObject{{"Coalesce", true}});
        QCOMPARE(cell.record().getMultiActionItemSettingsData(0),
                 QJsonObject({{"Coalesce", true}, {"ProfileUUID", "P"}}));
        cell.record().setSettings(QJsonObject{{"ProfileUUID", "Q"}});
        QCOMPARE(cell.record().getMultiActionItemSettingsData(0), QJsonObject({{"ProfileUUID", "Q"}}));
        QCOMPARE(
            storedAction(mainFolder(), "2,0").value("Actions").toArray().at(0).toObject().value("Settings").toObject(),
            QJsonObject({{"ProfileUUID", "Q"}}));
        QVERIFY(!cell.record().getActionData().Settings.contains("ProfileUUID"));
    }

    void ownSettingsReplaceAllButAFolderKeysLink()
    {
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        ActionData folder;
        folder.UUID = "com.brenwick.kexora.profile.openchild";
        folder.Settings = QJsonObject{{"ProfileUUID", "F.kxProfile"}, {"x", 1}};
        cell.setActionData(folder, false);
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::coordinates, "1,0");
        cell.record().setSettings(QJsonObject{{"y", 2}});
        QCOMPARE(storedAction(mainFolder(), "1,0").value("Settings").toObject(),
                 QJsonObject({{"ProfileUUID", "F.kxProfile"}, {"y", 2}}));

        ActionData website;
        website.UUID = "com.brenwick.kexora.system.website";
        website.Settings = QJsonObject{{"ProfileUUID", "F"}};
        cell.setActionData(website, false);
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::coordinates, "1,0");
        cell.record().setSettings(QJsonObject());
        QVERIFY(storedAction(mainFolder(), "1,0").value("Settings").toObject().isEmpty());
    }

    void multiActionItemDataAppendsOnlyAtTheEnd()
    {
        KXActionCanvasLabel cell(nullptr);
        placeRoutine(cell);
        const int count = cell.record().getActionData().Actions.size();
        cell.record().setMultiActionItemData(QJsonObject{{"UUID", "new"}}, count);
        QCOMPARE(cell.record().getActionData().Actions.size(), count + 1);
        cell.record().setMultiActionItemData(QJsonObject{{"UUID", "far"}}, count + 5);
        QCOMPARE(cell.record().getActionData().Actions.size(), count + 1);
        QCOMPARE(storedAction(mainFolder(), "2,0").value("Actions").toArray().size(), count + 1);
    }

    void inMultiActionLooksAtTheOwnSteps()
    {
        KXActionCanvasLabel cell(nullptr);
        QVERIFY(!cell.record().isInMultiAction());
        placeRoutine(cell);
        QVERIFY(cell.record().isInMultiAction());
    }

    void statesToRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("showTitle");
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<QString>("title");
        QTest::newRow("size as text") << QByteArray(R"([{"ShowTitle":false,"FontSize":"12"}])") << false << "12"
                                      << "";
        QTest::newRow("size as number") << QByteArray(R"([{"FontSize":14,"Title":"t"}])") << true << "14"
                                        << "t";
        QTest::newRow("show title as text") << QByteArray(R"([{"ShowTitle":"yes"}])") << false << "8"
                                            << "";
        QTest::newRow("no object") << QByteArray(R"([5])") << true << "8"
                                   << "";
        QTest::newRow("title not text") << QByteArray(R"([{"Title":3}])") << true << "8"
                                        << "";
    }

    void statesToRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, showTitle);
        QFETCH(QString, fontSize);
        QFETCH(QString, title);
        const QList<StatesData> records = KXCellRecord::StatesJsonArrayToStatesData(
            QJsonDocument::fromJson(json).array());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().ShowTitle, showTitle);
        QCOMPARE(records.first().FontSize, fontSize);
        QCOMPARE(records.first().Title, title);
        QVERIFY(!records.first().FontUnderline);
        QVERIFY(KXCellRecord::StatesJsonArrayToStatesData(QJsonArray()).isEmpty());
    }

    void unknownPageKeepsTheValueInMemory()
    {
        KXActionCanvasLabel cell(nullptr);
        cell.record().setCurrentProfileName("NOPE.kxProfile");
        cell.record().setCurrentProfilePath(mainFolder() + "/nowhere");
        KXTest::MessageLog log({QtCriticalMsg});
        cell.record().setState(4, true);
        QCOMPARE(cell.record().getState(), 4);
        QVERIFY(!log.lines().isEmpty());
    }
};

KX_TEST(TestCellStates)
#include "tst_cellstates.moc"
