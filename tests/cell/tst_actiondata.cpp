#include "kxtestenv.h"

#include "profile/actiondata.h"
#include "profile/statesdata.h"

#include <QJsonDocument>
#include <QTest>
#include <QVariant>

namespace {

QJsonObject parseObject(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonArray parseArray(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

} // namespace

class TestActionData : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndMemberwiseConstruction()
    {
        const ActionData empty;
        QCOMPARE(empty.coordinates, QString("-1,-1"));
        QCOMPARE(empty.State, 0);
        QVERIFY(empty.SupportedInMultiActions);
        QVERIFY(!empty.OnlySupportedInMultiActions);
        QVERIFY(!empty.DisableCaching);
        QVERIFY(empty.VisibleInActionsList);
        QVERIFY(empty.UserTitleEnabled);
        QVERIFY(empty.UUID.isEmpty() && empty.Settings.isEmpty() && empty.States.isEmpty());

        const ActionData placed(3, 1, "ctx", QJsonArray(), "icon.png", "Open", "pi.html", 2,
                                parseArray(R"([{"Title":"a"},{"Title":"b"}])"), QJsonArray{"Knob"}, false, true, "tip",
                                "com.example.open", true, false, false);
        QCOMPARE(placed.coordinates, QString("3,1"));
        QCOMPARE(placed.State, 2);
        QCOMPARE(placed.States.size(), 2);
        QCOMPARE(placed.Controllers, QJsonArray{"Knob"});
        QVERIFY(!placed.SupportedInMultiActions && placed.OnlySupportedInMultiActions);
        QVERIFY(placed.DisableCaching && !placed.VisibleInActionsList && !placed.UserTitleEnabled);
        QVERIFY(placed.Settings.isEmpty() && placed.Controller.isEmpty());
        QVERIFY(placed.setTitleString.isEmpty() && placed.setImageString.isEmpty());
    }

    void manifestForm_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("coordinates");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("supportedInMulti");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("userTitle");
        QTest::addColumn<bool>("disableCaching");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<int>("controllerCount");

        QTest::newRow("missing keys keep defaults, State ignored")
            << R"({"UUID":"com.example.a","State":2})"
            << "-1,-1" << 0 << true << true << true << false << "com.example.a" << 0;
        QTest::newRow("non-bool flags read false")
            << R"({"SupportedInMultiActions":"yes","VisibleInActionsList":1,"UserTitleEnabled":null})"
            << "-1,-1" << 0 << false << false << false << false << "" << 0;
        QTest::newRow("wrong types give empty values")
            << R"({"coordinates":5,"UUID":["x"],"Controllers":"Knob","DisableCaching":"true"})"
            << "" << 0 << true << true << true << false << "" << 0;
        QTest::newRow("present values are taken")
            << R"({"coordinates":"2,0","UUID":"com.example.b","Controllers":["Keypad","Knob"],)"
               R"("SupportedInMultiActions":false,"DisableCaching":true,"UserTitleEnabled":false})"
            << "2,0" << 0 << false << true << false << true << "com.example.b" << 2;
    }
    void manifestForm()
    {
        QFETCH(QString, json);
        const ActionData record(QJsonDocument::fromJson(json.toUtf8()).object());
        QTEST(record.coordinates, "coordinates");
        QTEST(record.State, "state");
        QTEST(record.SupportedInMultiActions, "supportedInMulti");
        QTEST(record.VisibleInActionsList, "visible");
        QTEST(record.UserTitleEnabled, "userTitle");
        QTEST(record.DisableCaching, "disableCaching");
        QTEST(record.UUID, "uuid");
        QTEST(int(record.Controllers.size()), "controllerCount");
    }

    void manifestFormReadsEveryTextArrayAndObject()
    {
        const ActionData record(parseObject(R"({
            "ActionID":"id1","Actions":[{"UUID":"s"}],"Icon":"i.png","Name":"N",
            "Settings":{"k":1},"PropertyInspectorPath":"pi/index.html","States":[{}],
            "Controller":"Knob","OnlySupportedInMultiActions":true,"Tooltip":"T",
            "setTitleString":"t","setImageString":"img"})"));
        QCOMPARE(record.ActionID, QString("id1"));
        QCOMPARE(record.Actions.size(), 1);
        QCOMPARE(record.Icon, QString("i.png"));
        QCOMPARE(record.Name, QString("N"));
        QCOMPARE(record.Settings.value("k").toInt(), 1);
        QCOMPARE(record.PropertyInspectorPath, QString("pi/index.html"));
        QCOMPARE(record.States.size(), 1);
        QCOMPARE(record.Controller, QString("Knob"));
        QVERIFY(record.OnlySupportedInMultiActions);
        QCOMPARE(record.Tooltip, QString("T"));
        QCOMPARE(record.setTitleString, QString("t"));
        QCOMPARE(record.setImageString, QString("img"));

        const ActionData wrong(parseObject(R"({"Settings":[1],"Actions":{"a":1}})"));
        QVERIFY(wrong.Settings.isEmpty());
        QVERIFY(wrong.Actions.isEmpty());
    }

    void moveEmptiesTheSourceAndCopyKeepsIt()
    {
        ActionData source(0, 1, "ctx", QJsonArray{QJsonObject{}}, "i", "Name", "pi", 1, QJsonArray{QJsonObject{}},
                          QJsonArray{"Keypad"}, false);
        source.UUID = "com.example.x";
        source.Settings.insert("a", 1);
        source.ExtraFlag = true;

        const ActionData copy(source);
        QCOMPARE(copy.Name, source.Name);
        QVERIFY(copy.ExtraFlag); // the flag no reader knows travels along
        QCOMPARE(source.Settings.value("a").toInt(), 1);

        const ActionData moved(std::move(source));
        QCOMPARE(moved.Name, QString("Name"));
        QCOMPARE(moved.UUID, QString("com.example.x"));
        QCOMPARE(moved.coordinates, QString("0,1"));
        QCOMPARE(moved.State, 1);
        QVERIFY(!moved.SupportedInMultiActions);
        QVERIFY(moved.ExtraFlag);
        QVERIFY(source.Name.isEmpty());
        QVERIFY(source.UUID.isEmpty());
        QVERIFY(source.Settings.isEmpty());
        QVERIFY(source.States.isEmpty());
        QVERIFY(source.Actions.isEmpty());
        QVERIFY(source.coordinates.isEmpty());
        QCOMPARE(source.State, 1); // plain values are copied

        source = copy; // a moved-from record can be assigned to
        QCOMPARE(source.Name, QString("Name"));
    }

    void travelsThroughTheMetaTypeSystem()
    {
        QVERIFY(QMetaType::fromName("ActionData").isValid());
        ActionData record;
        record.UUID = "com.example.meta";
        const QVariant variant = QVariant::fromValue(record);
        QCOMPARE(variant.value<ActionData>().UUID, QString("com.example.meta"));
    }

    void multiStepKinds_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("multiStep");
        for (const char *kind :
             {"com.brenwick.kexora.multiactions.routine", "com.brenwick.kexora.multiactions.random",
              "com.brenwick.kexora.system.KnobOperatingGroup", "com.brenwick.kexora.multiactions.toggle",
              "com.brenwick.kexora.multiactions.ActionTrigger", "com.brenwick.kexora.multiactions.ActionWheel",
              "touchbar", "com.brenwick.kexora.multiactions.LunBo"}) {
            QTest::newRow(kind) << QString(kind) << true;
        }
        QTest::newRow("letter case counts") << "com.brenwick.kexora.multiactions.Routine" << false;
        QTest::newRow("hotkey") << "com.brenwick.kexora.system.hotkey" << false;
        QTest::newRow("empty") << "" << false;
    }
    void multiStepKinds()
    {
        QFETCH(QString, uuid);
        QTEST(ActionData::isMultiStepKind(uuid), "multiStep");
    }

    void pageFormReadsKeysInOrder()
    {
        const QJsonDocument page = QJsonDocument::fromJson(R"({"Actions":{
            "1,0":{},
            "0,1":{"UUID":"com.example.a","Controller":"Knob"},
            "2,2":{"ActionID":"c","Name":"N","Settings":{"s":1},"State":1,"States":[{},{}],
                   "Actions":[{}],"setTitleString":"t","setImageString":"i","Icon":"x"},
            "3,0":{"State":"1","Name":3}}})");
        const QList<ActionData> records = ActionData::listFromPageManifest(page);
        QCOMPARE(records.size(), 4);

        QCOMPARE(records[0].coordinates, QString("0,1"));
        QCOMPARE(records[0].UUID, QString("com.example.a"));
        QVERIFY(records[0].Controller.isEmpty()); // not part of the page form

        QCOMPARE(records[1].coordinates, QString("-1,-1"));
        QVERIFY(records[1].UUID.isEmpty());

        const ActionData &full = records[2];
        QCOMPARE(full.coordinates, QString("2,2"));
        QCOMPARE(full.ActionID, QString("c"));
        QCOMPARE(full.Name, QString("N"));
        QCOMPARE(full.Settings.value("s").toInt(), 1);
        QCOMPARE(full.State, 1);
        QCOMPARE(full.States.size(), 2);
        QCOMPARE(full.Actions.size(), 1);
        QCOMPARE(full.setTitleString, QString("t"));
        QCOMPARE(full.setImageString, QString("i"));
        QVERIFY(full.Icon.isEmpty()); // manifest fields are not read from pages

        QCOMPARE(records[3].coordinates, QString("3,0"));
        QCOMPARE(records[3].State, 0);
        QVERIFY(records[3].Name.isEmpty());
    }

    void pageFormOfNoObjectIsEmpty_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("array") << QByteArray("[{\"Actions\":{\"0,0\":{\"UUID\":\"a\"}}}]");
        QTest::newRow("no actions") << QByteArray("{\"Name\":\"page\"}");
    }
    void pageFormOfNoObjectIsEmpty()
    {
        QFETCH(QByteArray, json);
        QVERIFY(ActionData::listFromPageManifest(QJsonDocument::fromJson(json)).isEmpty());
    }

    void statesDataDefaultsAndStateObject()
    {
        const StatesData defaults;
        QVERIFY(defaults.ShowTitle);
        QCOMPARE(defaults.FontSize, QString("8"));
        QVERIFY(!defaults.FontUnderline);

        const StatesData state("back.png", "multi.png", "Back", "Up", false, "#ffffff", "top", "Sans", "Bold", 12,
                               true);
        QCOMPARE(state.FontSize, QString("12"));
        const QJsonObject object = state.toJsonObject();
        QCOMPARE(object.size(), 11);
        QCOMPARE(object.value("FontSize"), QJsonValue("12"));
        QCOMPARE(object.value("ShowTitle"), QJsonValue(false));
        QCOMPARE(object.value("FontUnderline"), QJsonValue(true));
        QCOMPARE(object.value("Image"), QJsonValue("back.png"));
        QCOMPARE(object.value("MultiActionImage"), QJsonValue("multi.png"));
        QCOMPARE(object.value("TitleColor"), QJsonValue("#ffffff"));
        QCOMPARE(object.value("TitleAlignment"), QJsonValue("top"));
        QCOMPARE(object.value("FontFamily"), QJsonValue("Sans"));
        QCOMPARE(object.value("FontStyle"), QJsonValue("Bold"));
    }

    void newActionForm()
    {
        const StatesData state("back.png", QString(), QString(), QString(), true, QString(), QString(), QString(),
                               QString(), 12, false);
        const QJsonObject action =
            ActionData::newActionObject("Open Folder", {{"ProfileUUID", "first"}, {"Other", 1}, {"ProfileUUID", ""}}, 0,
                                        state, "com.brenwick.kexora.profile.backtoparent");

        QCOMPARE(action.keys(), (QStringList{"Name", "Settings", "State", "States", "UUID"}));
        QCOMPARE(action.value("Name"), QJsonValue("Open Folder"));
        QCOMPARE(action.value("Settings").toObject(),
                 (QJsonObject{{"ProfileUUID", ""}, {"Other", 1}})); // the later pair wins
        QCOMPARE(action.value("State"), QJsonValue(0));
        const QJsonArray states = action.value("States").toArray();
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.at(0).toObject().value("FontSize"), QJsonValue("12"));
        QCOMPARE(states.at(0).toObject().value("Image"), QJsonValue("back.png"));
        QCOMPARE(action.value("UUID"), QJsonValue("com.brenwick.kexora.profile.backtoparent"));
    }
};

KX_TEST(TestActionData)
#include "tst_actiondata.moc"
