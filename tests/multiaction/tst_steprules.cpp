#include "kxtestenv.h"

#include "cell/multiactionrunner.h"
#include "multiaction/multiactionsteps.h"

#include <QJsonArray>

#include <climits>
#include <QTest>

// The editor's rules without widgets: where a dragged row lands, how a kind keeps its "Index"
// in range, the settings a new step starts with, and what a dragged file address names.

using namespace MultiActionSteps;

class TestStepRules : public QObject
{
    Q_OBJECT
private slots:
    void droppedRowIndex_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("expected");
        // Four rows of 40 pixels; -1: nothing moves.
        QTest::newRow("first onto lower half of third") << 0 << 2 << 30 << 2;
        QTest::newRow("first onto upper half of second") << 0 << 1 << 10 << -1;
        QTest::newRow("first onto upper half of fourth") << 0 << 3 << 5 << 2;
        QTest::newRow("down, offset 20 is still before") << 0 << 2 << 20 << 1;
        QTest::newRow("fourth onto upper half of second") << 3 << 1 << 10 << 1;
        QTest::newRow("fourth onto top line of second") << 3 << 1 << 0 << 0;
        QTest::newRow("fourth onto lower half of first") << 3 << 0 << 30 << 1;
        QTest::newRow("fourth onto upper half of first") << 3 << 0 << 19 << 0;
        QTest::newRow("fourth onto upper half of third") << 3 << 2 << 10 << 2;
        QTest::newRow("fourth onto lower half of third") << 3 << 2 << 30 << -1;
        QTest::newRow("fourth onto lower half of second") << 3 << 1 << 21 << 2;
        QTest::newRow("second onto lower half of first stays") << 1 << 0 << 25 << -1;
        QTest::newRow("below the last row") << 1 << -1 << 0 << 3;
        QTest::newRow("last row below itself") << 3 << -1 << 0 << -1;
        QTest::newRow("onto itself") << 2 << 2 << 10 << -1;
    }

    void droppedRowIndex()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(int, offset);
        QFETCH(int, expected);
        QCOMPARE(MultiActionSteps::droppedRowIndex(source, target, offset, 4), expected);
    }

    void singleRowNeverMoves() { QCOMPARE(MultiActionSteps::droppedRowIndex(0, -1, 0, 1), -1); }

    void movedStepKeepsTheOthersInOrder()
    {
        const QJsonArray steps{"a", "b", "c", "d"};
        QCOMPARE(movedStep(steps, 0, 2), (QJsonArray{"b", "c", "a", "d"}));
        QCOMPARE(movedStep(steps, 3, 1), (QJsonArray{"a", "d", "b", "c"}));
        QCOMPARE(movedStep(steps, 1, 1), steps);
        QCOMPARE(movedStep(steps, 0, 4), steps);
    }

    void indexRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("afterAdd");
        QTest::newRow("toggle 0") << QString(kToggle) << 0 << 1;
        QTest::newRow("toggle 1") << QString(kToggle) << 1 << 1;
        QTest::newRow("toggle 2") << QString(kToggle) << 2 << 2;
        QTest::newRow("wheel -1") << QString(kWheel) << -1 << 0;
        QTest::newRow("wheel 3") << QString(kWheel) << 3 << 3;
        QTest::newRow("knob group 4") << QString(kKnobGroup) << 4 << 4;
        QTest::newRow("knob group -3") << QString(kKnobGroup) << -3 << 0;
        QTest::newRow("routine keeps") << QString(kRoutine) << -1 << -1;
    }

    void indexRules()
    {
        QFETCH(QString, kind);
        QFETCH(int, before);
        QFETCH(int, afterAdd);
        QCOMPARE(indexAfterAdd(kind, before), afterAdd);
    }

    void indexAfterDeleteFollowsItsStep()
    {
        QCOMPARE(indexAfterDelete(2, 1), 1); // a step before it went
        QCOMPARE(indexAfterDelete(2, 3), 2); // a step after it went
        QCOMPARE(indexAfterDelete(0, 0), 0); // never below 0
        QCOMPARE(indexAfterDelete(2, 2), 1);
    }

    void defaultSettingsOfNewSteps_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QJsonObject>("expected");
        const QJsonObject hotkey = emptyHotkey();
        const QJsonArray three{hotkey, hotkey, hotkey};
        QTest::newRow("website") << "com.brenwick.kexora.system.website"
                                 << QJsonObject{{"openInBrowser", true}, {"path", ""}};
        QTest::newRow("hotkey") << "com.brenwick.kexora.system.hotkey"
                                << QJsonObject{{"Coalesce", true}, {"Hotkeys", three}, {"hotkeyRadioButtonIndex", 0}};
        QTest::newRow("hardware hotkey") << "com.brenwick.kexora.hardware.system.hotkey"
                                         << QJsonObject{{"Coalesce", true},
                                                        {"Hotkeys", three},
                                                        {"hotkeyRadioButtonIndex", 0}};
        QTest::newRow("hotkey switch") << "com.brenwick.kexora.system.hotkeySwitch"
                                       << QJsonObject{{"Coalesce", true}, {"Index", 0}, {"Hotkeys", three}};
        QTest::newRow("close") << "com.brenwick.kexora.system.close" << QJsonObject{{"path", ""}, {"forceOut", false}};
        QTest::newRow("password") << "com.brenwick.kexora.hardware.system.password"
                                  << QJsonObject{{"isSendingEnter", false}, {"pastedText", ""}};
        QTest::newRow("volume") << "com.brenwick.kexora.system.volume" << QJsonObject{{"actionIdx", 0}};
        QTest::newRow("sound") << "com.brenwick.kexora.soundboard.playaudio"
                               << QJsonObject{{"actionType", 0}, {"outputType", ""}, {"path", ""}, {"volume", 50}};
        QTest::newRow("obs source") << "com.brenwick.kexora.obsstudio.source"
                                    << QJsonObject{{"sceneCollection", ""},
                                                   {"sceneId", ""},
                                                   {"sceneItemId", ""},
                                                   {"sourceId", ""},
                                                   {"groupSourceId", ""}};
        QTest::newRow("chat") << "com.brenwick.kexora.youtube.chatmessage" << QJsonObject{{"chatmessage", ""}};
        QTest::newRow("unknown built-in") << "com.brenwick.kexora.page.goto" << QJsonObject();
        QTest::newRow("plugin") << "com.example.tool.action" << QJsonObject();
    }

    void defaultSettingsOfNewSteps()
    {
        QFETCH(QString, uuid);
        QFETCH(QJsonObject, expected);
        QCOMPARE(defaultStepSettings(uuid), expected);
    }

    void knobPictureByModel()
    {
        QCOMPARE(knobHotkeyPicture("Zatrek77Pro"), QStringLiteral("Images/Zatrek77pro_Knob_btn_custom_trigger_hotkey"));
        QCOMPARE(knobHotkeyPicture("Golval80EPro"),
                 QStringLiteral("Images/Zatrek77pro_Knob_btn_custom_trigger_hotkey"));
        QCOMPARE(knobHotkeyPicture("Kvasal-Zatrek77"),
                 QStringLiteral("Images/Zatrek77_Knob_btn_custom_trigger_hotkey"));
        QCOMPARE(knobHotkeyPicture("Povok53S3"), QStringLiteral("Images/Zatrek77_Knob_btn_custom_trigger_hotkey"));
        QCOMPARE(knobHotkeyPicture("Xustor338V3"), QString());
    }

    void delayButtons()
    {
        QCOMPARE(raisedDelay("9800"), 10300);
        QCOMPARE(raisedDelay(""), 500);
        QCOMPARE(raisedDelay("2147483600"), INT_MAX);
        QCOMPARE(loweredDelay("450"), 0);
        QCOMPARE(loweredDelay("0"), 0);
        QCOMPARE(loweredDelay("abc"), 0);
        QCOMPARE(loweredDelay("1200"), 700);
        QCOMPARE(MultiAction::stepDelay(QJsonObject{{"Settings", QJsonObject{}}}), 1000);
        QCOMPARE(MultiAction::stepDelay(QJsonObject{{"Settings", QJsonObject{{"delay", 250}}}}), 250);
    }

    void droppedFilePath_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::newRow("number sign") << "file:///Users/a/My%23File.txt"
                                     << "/Users/a/My#File.txt";
        // An escaped percent sign stays a percent sign: no second round of decoding.
        QTest::newRow("escaped percent") << "file:///tmp/x%253C.txt"
                                         << "/tmp/x%3C.txt";
        QTest::newRow("space") << "file:///tmp/My%20Notes.txt"
                               << "/tmp/My Notes.txt";
        QTest::newRow("letters outside ASCII") << "file:///tmp/%C3%A9t%C3%A9" << QString::fromUtf8("/tmp/été");
        QTest::newRow("first of several") << "file:///tmp/a\nfile:///tmp/b"
                                          << "/tmp/a";
        QTest::newRow("web address") << "https://example.org/a" << QString();
        QTest::newRow("two slashes only") << "file://host/a" << QString();
    }

    void droppedFilePath()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QCOMPARE(MultiActionSteps::droppedFilePath(text), path);
    }

    void kindIndexes()
    {
        QCOMPARE(kindIndex(kRoutine), 0);
        QCOMPARE(kindIndex(kRandom), 0);
        QCOMPARE(kindIndex(kKnobGroup), 1);
        QCOMPARE(kindIndex(kCarousel), 2);
        QCOMPARE(kindIndex(kToggle), 3);
        QCOMPARE(kindIndex(kWheel), 4);
        QCOMPARE(kindIndex(kTrigger), 5);
        QCOMPARE(kindIndex("com.brenwick.kexora.system.website"), -1);
    }

private:
    static QJsonObject emptyHotkey()
    {
        return QJsonObject{{"KeyModifiers", 65536}, {"KeyCmd", false},    {"RKeyCmd", false},    {"KeyCtrl", false},
                           {"RKeyCtrl", false},     {"KeyOption", false}, {"RKeyOption", false}, {"KeyShift", false},
                           {"RKeyShift", false},    {"NativeCode", -1},   {"QTKeyCode", -1},     {"VKeyCode", -1}};
    }
};

KX_TEST(TestStepRules)
#include "tst_steprules.moc"
