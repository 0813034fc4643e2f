#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "common/utilities_language.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace CellTest;

namespace {

void setGlobal(const QString &name, const QVariant &value)
{
    QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).setValue("titleStyle/" + name, value);
}

void giveStates(KXActionCanvasLabel &cell, const QJsonArray &states, int state = 0)
{
    ActionData record = cell.record().getActionData();
    record.UUID = "com.brenwick.kexora.system.website";
    record.coordinates = "0,0";
    record.States = states;
    record.State = state;
    cell.record().setActionData(record);
}

} // namespace

class TestCellTitleStyle : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
    }

    void cleanup()
    {
        delete device;
        KXProfileManager::release();
    }

    void fontSize_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QVariant>("global");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::newRow("text") << "" << QByteArray(R"({"FontSize":"14"})") << QVariant() << -1 << 14;
        QTest::newRow("empty text") << "" << QByteArray(R"({"FontSize":""})") << QVariant() << -1 << 8;
        QTest::newRow("not a number") << "" << QByteArray(R"({"FontSize":"abc"})") << QVariant() << -1 << 8;
        QTest::newRow("zero") << "" << QByteArray(R"({"FontSize":0})") << QVariant() << -1 << 8;
        QTest::newRow("global size") << "" << QByteArray("{}") << QVariant(20) << -1 << 20;
        QTest::newRow("JITEMPRO absent") << "JITEMPRO" << QByteArray("{}") << QVariant() << -1 << 13;
        QTest::newRow("JITEMPRO zero") << "JITEMPRO" << QByteArray(R"({"FontSize":0})") << QVariant() << -1 << 8;
        QTest::newRow("XogralGrakvotG absent") << "XogralGrakvotG" << QByteArray("{}") << QVariant() << -1 << 8;
        QTest::newRow("XogralGrakvotG zero")
            << "XogralGrakvotG" << QByteArray(R"({"FontSize":0})") << QVariant() << -1 << 13;
        QTest::newRow("ZETOLMequal71 out of range")
            << "ZETOLMequal71" << QByteArray(R"({"FontSize":20})") << QVariant() << 3 << 12;
        QTest::newRow("large model number") << "Fetriv730" << QByteArray(R"({"FontSize":9})") << QVariant(30) << 0 << 9;
    }

    void fontSize()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, state);
        QFETCH(QVariant, global);
        QFETCH(int, index);
        QFETCH(int, expected);
        if (global.isValid())
            setGlobal("FontSize", global);
        device->setCurrentDeviceUUID(model);
        KXActionCanvasLabel cell(device);
        giveStates(cell, QJsonArray{QJsonDocument::fromJson(state).object()});
        QCOMPARE(cell.record().getTitleFontSize(index), expected);
    }

    void goneDeviceReadsTheDefaultsOfNoModel()
    {
        device->setCurrentDeviceUUID("JITEMPRO");
        KXActionCanvasLabel cell(device);
        giveStates(cell, QJsonArray{QJsonObject{}});
        QCOMPARE(cell.record().getTitleFontSize(-1), 13);
        delete device;
        device = nullptr;
        QCOMPARE(cell.record().getTitleFontSize(-1), 8);
    }

    void threeTiers()
    {
        setGlobal("TitleAlignment", "top");
        setGlobal("FontFamily", "GlobalFamily");
        setGlobal("FontStyle", "Bold");
        setGlobal("ShowTitle", false);
        setGlobal("TitleColor", "#102030");
        setGlobal("FontUnderline", true);
        KXActionCanvasLabel cell(device);
        giveStates(cell, QJsonArray{QJsonObject{},
                                    QJsonObject{{"TitleAlignment", ""},
                                                {"FontFamily", ""},
                                                {"FontStyle", "Regular"},
                                                {"ShowTitle", "yes"},
                                                {"TitleColor", "not a colour"},
                                                {"FontUnderline", false},
                                                {"backgroundColor", "#010203"},
                                                {"transparency", 40}},
                                    QJsonObject{{"FontStyle", "Bold Italic"}, {"TitleColor", "#abcdef"}}});
        // State 0: the global style.
        QCOMPARE(cell.record().getTitleAlignment(0), QString("top"));
        QCOMPARE(cell.record().getTitleFontFramily(0), QString("GlobalFamily"));
        QVERIFY(cell.record().getTitleBoldState(0) && !cell.record().getTitleItalicState(0));
        QVERIFY(!cell.record().getShowTitleState(0));
        QCOMPARE(cell.record().getTitleColor(0), QColor("#102030"));
        QVERIFY(cell.record().getTitleUnderlineState(0));
        QCOMPARE(cell.record().getbackgroundColor(0), QColor("#aa00ff"));
        QCOMPARE(cell.record().getbackgroundTransparency(0), 0);
        // State 1: present values, empty ones fall to the built-in value.
        QCOMPARE(cell.record().getTitleAlignment(1), QString("bottom"));
        QCOMPARE(cell.record().getTitleFontFramily(1), Utilities::getSoftwareDefaultFontFamily());
        QVERIFY(!cell.record().getTitleBoldState(1) && !cell.record().getTitleItalicState(1));
        QVERIFY(!cell.record().getShowTitleState(1));
        QCOMPARE(cell.record().getTitleColor(1), QColor("#ffffff"));
        QVERIFY(!cell.record().getTitleUnderlineState(1));
        QCOMPARE(cell.record().getbackgroundColor(1), QColor("#010203"));
        QCOMPARE(cell.record().getbackgroundTransparency(1), 40);
        // State 2: both style words.
        QVERIFY(cell.record().getTitleBoldState(2) && cell.record().getTitleItalicState(2));
        QCOMPARE(cell.record().getTitleColor(2), QColor("#abcdef"));
        // Out of range: built-in values without the settings file.
        QVERIFY(cell.record().getShowTitleState(5));
        QCOMPARE(cell.record().getTitleAlignment(5), QString("bottom"));
        QCOMPARE(cell.record().getTitleColor(5), QColor("#ffffff"));
        QVERIFY(!cell.record().getTitleBoldState(5) && !cell.record().getTitleUnderlineState(5));
        QCOMPARE(cell.record().getbackgroundTransparency(5), 0);
    }

    void selectedStepReadsItsTitleButTheHostsStyle()
    {
        KXActionCanvasLabel cell(device);
        giveStates(cell, QJsonArray{QJsonObject{{"TitleColor", "#000001"}, {"Title", "host0"}},
                                    QJsonObject{{"TitleColor", "#000002"}, {"Title", "host1"}}});
        KXActionCanvasLabelTestAccess::setRecordField(
            cell, &ActionData::Actions,
            QJsonArray{QJsonObject{}, QJsonObject{},
                       QJsonObject{{"State", 1},
                                   {"States", QJsonArray{QJsonObject{{"Title", "s0"}},
                                                         QJsonObject{{"Title", "s1"}, {"Name", "n1"}}}}}});
        cell.record().setMultiActionItemIndex(2);
        QCOMPARE(cell.record().getTitle(-1), QString("s1"));
        QCOMPARE(cell.record().getName(-1), QString("n1"));
        QCOMPARE(cell.record().getTitleColor(-1), QColor("#000002"));
    }

    void settersWriteEveryOrOneState()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        giveStates(cell, QJsonArray{QJsonObject{}, QJsonObject{}}, 1);
        QSignalSpy notify(&cell, &KXActionCanvasLabel::sigTitleParametersDidChange);
        QSignalSpy restart(&cell, &KXActionCanvasLabel::sigTryToStartMotionGraphMovie);
        cell.record().setTitleColor(QColor(255, 0, 16));
        cell.record().setbackgroundColor(QColor("#123456"));
        const QJsonArray states = storedAction(mainFolder(), "0,0").value("States").toArray();
        QCOMPARE(states.at(0).toObject().value("TitleColor").toString(), QString("#ff0010"));
        QCOMPARE(states.at(1).toObject().value("TitleColor").toString(), QString("#ff0010"));
        QVERIFY(!states.at(0).toObject().contains("backgroundColor"));
        QCOMPARE(states.at(1).toObject().value("backgroundColor").toString(), QString("#123456"));
        QCOMPARE(notify.count(), 1); // the background colour tells no plugin
        QCOMPARE(restart.count(), 1);
    }

    void fontSizeRange_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("5") << 5 << false;
        QTest::newRow("6") << 6 << true;
        QTest::newRow("42") << 42 << true;
        QTest::newRow("43") << 43 << false;
    }

    void fontSizeRange()
    {
        QFETCH(int, size);
        QFETCH(bool, taken);
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        giveStates(cell, QJsonArray{QJsonObject{}, QJsonObject{}}, 1);
        QSignalSpy notify(&cell, &KXActionCanvasLabel::sigTitleParametersDidChange);
        cell.record().setTitleFontSize(size);
        QCOMPARE(notify.count(), taken ? 1 : 0);
        const QJsonArray states = cell.record().getActionData().States;
        QCOMPARE(states.at(1).toObject().contains("FontSize"), taken);
        if (taken)
            QCOMPARE(states.at(1).toObject().value("FontSize"), QJsonValue(size));
        QVERIFY(!states.at(0).toObject().contains("FontSize"));
    }

    void styleWordsAndAlignment()
    {
        KXActionCanvasLabel cell(device);
        giveStates(cell, QJsonArray{QJsonObject{}});
        cell.record().setTitleBoldState(true);
        cell.record().setTitleItalicState(true);
        QCOMPARE(cell.record().getActionData().States.at(0).toObject().value("FontStyle").toString(),
                 QString("Bold Italic"));
        cell.record().setTitleBoldState(false);
        QCOMPARE(cell.record().getActionData().States.at(0).toObject().value("FontStyle").toString(),
                 QString("Italic"));
        cell.record().setTitleAlignment(int(Qt::AlignTop | Qt::AlignHCenter));
        QCOMPARE(cell.record().getTitleAlignment(0), QString("top"));
        cell.record().setTitleAlignment(int(Qt::AlignLeft));
        QCOMPARE(cell.record().getTitleAlignment(0), QString("middle"));
        cell.record().setTitleAlignment(QString("Bottom")); // not one of the three words
        QCOMPARE(cell.record().getTitleAlignment(0), QString("middle"));
        cell.record().setTitleAlignment(QString("bottom"));
        QCOMPARE(cell.record().getTitleAlignment(0), QString("bottom"));
        cell.record().setTitleFontFramily(QString());
        QVERIFY(!cell.record().getActionData().States.at(0).toObject().contains("FontFamily"));
    }

    void showTitleCheckStates()
    {
        KXActionCanvasLabel cell(device);
        giveStates(cell, QJsonArray{QJsonObject{}});
        cell.record().setShowTitleState(Qt::Checked);
        QVERIFY(!cell.record().getShowTitleState(0));
        cell.record().setShowTitleState(Qt::PartiallyChecked);
        QVERIFY(cell.record().getShowTitleState(0));
    }

    void styleAtOnceAndRemoved()
    {
        setGlobal("FontStyle", "Bold");
        KXActionCanvasLabel cell(device);
        giveStates(cell, QJsonArray{QJsonObject{{"Title", "keep"}}, QJsonObject{}});
        cell.record().setTitleStyle(Qt::Unchecked, int(Qt::AlignCenter), QString(), 99, false, false, true,
                                    QColor("#00ff00"));
        const QJsonObject first = cell.record().getActionData().States.at(0).toObject();
        QCOMPARE(first.value("FontStyle").toString(), QString());
        QVERIFY(!cell.record().getTitleBoldState(0)); // the stored empty style wins over the global one
        QCOMPARE(first.value("FontSize"), QJsonValue(99));
        QCOMPARE(first.value("TitleAlignment").toString(), QString("middle"));
        QVERIFY(first.value("ShowTitle").toBool());
        cell.record().deleteTitleStyle();
        const QJsonObject cleared = cell.record().getActionData().States.at(0).toObject();
        QCOMPARE(cleared, QJsonObject({{"Title", "keep"}}));
        QVERIFY(cell.record().getTitleBoldState(0));
    }

    void titleFollowsUserTitleAndTheSelectedStep()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        giveStates(cell, QJsonArray{QJsonObject{}, QJsonObject{}});
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::UserTitleEnabled, false);
        cell.record().setTitle("no");
        QVERIFY(!cell.record().getActionData().States.at(0).toObject().contains("Title"));

        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::UserTitleEnabled, true);
        cell.record().setTitle("yes");
        QCOMPARE(cell.record().getTitle(1), QString("yes"));

        KXActionCanvasLabelTestAccess::setRecordField(
            cell, &ActionData::Actions, QJsonArray{QJsonObject{{"States", QJsonArray{QJsonObject{}, QJsonObject{}}}}});
        cell.record().setMultiActionItemIndex(0);
        QSignalSpy notify(&cell, &KXActionCanvasLabel::sigTitleParametersDidChange);
        cell.record().setTitle("step");
        QCOMPARE(cell.record().getTitle(1), QString("step"));
        QCOMPARE(notify.count(), 0);
        const QJsonObject stored = storedAction(mainFolder(), "0,0");
        QCOMPARE(stored.value("States").toArray().at(0).toObject().value("Title").toString(), QString("yes"));
    }
};

KX_TEST(TestCellTitleStyle)
#include "tst_celltitlestyle.moc"
