/*
 * Compares the results of small rule functions with fixed values, and steps a press-effect state
 * through presses and releases. Table tests come in pairs: the slot ending in _data fills the
 * rows, then Qt Test runs the slot of the same name once for each row, where QFETCH reads the
 * columns by name. The press-effect tests call step() on a PressEffectState, which takes the
 * cells, returns what to paint and remembers the rest, so the order of those calls is part of what
 * is tested. Each test builds its own inputs and relies on no other test having run.
 */
#include "kxtestenv.h"

#include "device/devicemoderules.h"
#include "device/keyboardrules.h"
#include "device/networkkeypadmessage.h"
#include "device/presseffect.h"
#include "devicemodel/modelgroups.h"
#include "edition/devicedatasheet.h"

#include <QTest>

using namespace DeviceModeRules;

// The rules of the device view's modes, keyboard functions, network keypad messages and key-press
// effects, without widgets or devices.
class TestDeviceFunctionRules : public QObject
{
    Q_OBJECT
private slots:
    void threeWayModeCodes();
    void keypadModeBytes_data();
    void keypadModeBytes();
    void keycapPictures_data();
    void keycapPictures();
    void animationGate();
    void webModeDecision_data();
    void webModeDecision();
    void skinKeyCodesStopAfterSix();
    void lightingValuesUnpack();
    void tooltips_data();
    void tooltips();
    void networkMessagesAreSortedCompactJson();
    void pressEffectLoopsWhileHeld();
    void pressEffectTailIsExactlyTheTailLength();
    void pressEffectTailOnlyForLastPressedAnimatedCell();
    void pressEffectWithoutMovieStaysMarked();
    void pressEffectIgnoresPositionsOutsideTheGrid();
};

void TestDeviceFunctionRules::threeWayModeCodes()
{
    QCOMPARE(commandCodeForMode(ModeGif), 51);
    QCOMPARE(commandCodeForMode(ModeScreenSaver), 49);
    QCOMPARE(commandCodeForMode(ModeKeys), 50);
    // ModeNone has no command code and answers -1, which is why the round trip below leaves it
    // out.
    QCOMPARE(commandCodeForMode(ModeNone), -1);
    for (int mode : {ModeGif, ModeScreenSaver, ModeKeys})
        QCOMPARE(modeForCommandCode(commandCodeForMode(mode)), mode);
    // The number just above the known codes and a zero both fall back to ModeNone instead of
    // selecting one of the real modes.
    QCOMPARE(modeForCommandCode(52), int(ModeNone));
    QCOMPARE(modeForCommandCode(0), int(ModeNone));
}

// A request of -1 or 0 means that the stored value is used. The chosen value is then translated,
// 170 to 51, 187 to 49 and 204 to 50, and a value without a translation, such as 99, is sent
// unchanged.
void TestDeviceFunctionRules::keypadModeBytes_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("byte");
    QTest::newRow("stored keys") << -1 << 170 << 51;
    QTest::newRow("zero means stored") << 0 << 187 << 49;
    QTest::newRow("request overrides") << 204 << 170 << 50;
    QTest::newRow("other value as it is") << 99 << 170 << 99;
    // 0x1AA ends in 0xAA, which is 170, yet the result stays 170 and does not become 51. The
    // translation therefore has to look at the whole number, and the cut to one byte comes last.
    QTest::newRow("low byte only") << 0x1AA << 170 << 0xAA;
}

void TestDeviceFunctionRules::keypadModeBytes()
{
    QFETCH(int, requested);
    QFETCH(int, stored);
    QFETCH(int, byte);
    QCOMPARE(modeByteToSend(requested, stored), byte);
}

// The number in a built-in file name is the slot plus one, so slot 2 gives caclu3.png, and -1 is
// treated like slot 0. With a user skin the name follows the mode instead: 0.png for 187 and
// 0_0.png for 204.
void TestDeviceFunctionRules::keycapPictures_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("userSkin");
    QTest::addColumn<QString>("path");
    QTest::newRow("187 built-in") << 187 << 2 << false << ":/images/Mequal71_caclu-ca/caclu3.png";
    QTest::newRow("204 built-in") << 204 << 4 << false << ":/images/Mequal71_caclu-dig/caclu5.png";
    QTest::newRow("no slot counts as the first") << 187 << -1 << false << ":/images/Mequal71_caclu-ca/caclu1.png";
    QTest::newRow("187 user skin") << 187 << 1 << true << "/data/keycap/Set/Keycap Skin/0.png";
    QTest::newRow("204 user skin") << 204 << 1 << true << "/data/keycap/Set/Keycap Skin/0_0.png";
    QTest::newRow("keys mode has none") << 170 << 1 << true << "";
}

void TestDeviceFunctionRules::keycapPictures()
{
    QFETCH(int, mode);
    QFETCH(int, slot);
    QFETCH(bool, userSkin);
    QFETCH(QString, path);
    QCOMPARE(keycapPicturePath(mode, slot, QStringLiteral("/data/keycap/Set/Keycap Skin"), userSkin), path);
}

void TestDeviceFunctionRules::animationGate()
{
    // For these models the flag must make no difference, so both of its values are tried.
    for (const QString model : {"FovkerLikye12", "Kepov373", "Bopuv401Device", "Jigat78PlayDeck"}) {
        QVERIFY(isAnimationGated(model, false));
        QVERIFY(isAnimationGated(model, true));
    }
    const QSet<QString> screenModels = DeviceDatasheet::getCustomUUIDsForType(DeviceOriginType::Vipel107Family);
    QString screenModel;
    // A QSet has no fixed order, so the model found here may differ from run to run. It has to lie
    // outside the always gated group, because only then does the flag decide.
    for (const QString &model : screenModels) {
        if (!ModelGroups::isAlwaysAnimationGatedModel(model)) {
            screenModel = model;
            break;
        }
    }
    QVERIFY(!screenModel.isEmpty());
    QVERIFY(isAnimationGated(screenModel, true));
    QVERIFY(!isAnimationGated(screenModel, false));
    // The flag gates nothing by itself: this keypad model and a missing model name stay ungated
    // although it is set.
    QVERIFY(!isAnimationGated(QStringLiteral("Kvasal-Mequal71"), true));
    QVERIFY(!isAnimationGated(QString(), true));
}

// The sources are asked in a fixed order: a name decides alone, without a name the current profile
// decides if it is known, and otherwise the previous value is kept. The name Keyboard also needs
// the entry's mark; without it the answer is off even if the current profile and the previous
// value say on.
void TestDeviceFunctionRules::webModeDecision_data()
{
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<bool>("entryKeyboard");
    QTest::addColumn<bool>("currentKnown");
    QTest::addColumn<bool>("currentKeyboard");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("webMode");
    QTest::newRow("keyboard entry") << "Keyboard" << true << false << false << false << true;
    QTest::newRow("named Keyboard without the mark") << "Keyboard" << false << true << true << true << false;
    QTest::newRow("other name turns it off") << "Office" << true << true << true << true << false;
    // The whole name is compared, so one trailing underscore already makes it a different name.
    QTest::newRow("name decides before the page bar") << "Keyboard_" << true << true << true << true << false;
    QTest::newRow("no name: current profile") << "" << false << true << true << false << true;
    QTest::newRow("no name: current normal profile") << "" << true << true << false << true << false;
    QTest::newRow("undecidable keeps on") << "" << false << false << false << true << true;
    // The current profile carries the keyboard mark here but is not known, so the mark must be
    // ignored and the previous value wins.
    QTest::newRow("undecidable keeps off") << "" << true << false << true << false << false;
}

void TestDeviceFunctionRules::webModeDecision()
{
    KeyboardRules::WebModeInput input;
    QFETCH(QString, typeText);
    input.typeText = typeText;
    QFETCH(bool, entryKeyboard);
    input.entryIsKeyboardProfile = entryKeyboard;
    QFETCH(bool, currentKnown);
    input.currentProfileKnown = currentKnown;
    QFETCH(bool, currentKeyboard);
    input.currentIsKeyboardProfile = currentKeyboard;
    QFETCH(bool, previous);
    input.previous = previous;
    QFETCH(bool, webMode);
    QCOMPARE(KeyboardRules::decideWebMode(input), webMode);
}

void TestDeviceFunctionRules::skinKeyCodesStopAfterSix()
{
    // The codes skip 118 and 120, so they cannot be computed as 114 plus the index: index 4 gives
    // 119, not 118.
    const QList<int> expected{114, 115, 116, 117, 119, 121};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(KeyboardRules::skinKeyCode(i), expected.at(i));
    // Valid indexes are 0 to 5, and the neighbours on both sides answer -1.
    QCOMPARE(KeyboardRules::skinKeyCode(6), -1);
    QCOMPARE(KeyboardRules::skinKeyCode(-1), -1);
}

void TestDeviceFunctionRules::lightingValuesUnpack()
{
    // Each value takes one byte, lowest first: 0x80, then 0x05, then 0x03. A brightness of 0x80
    // also shows that the byte is read as unsigned, since a signed one would give -128.
    const KeyboardRules::LightingValues values = KeyboardRules::unpackLightingValues(0x030580);
    QCOMPARE(values.brightness, 0x80);
    QCOMPARE(values.mode, 0x05);
    QCOMPARE(values.speed, 0x03);
}

// A tooltip is found only if the top level is an object, its entry for the action is an object
// too, and Tooltip in it is a string. The rows break one of these conditions at a time.
void TestDeviceFunctionRules::tooltips_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("present") << QByteArray(R"({"com.x.a":{"Name":"A","Tooltip":"Opens A"}})") << "Opens A";
    QTest::newRow("no Tooltip") << QByteArray(R"({"com.x.a":{"Name":"A"}})") << "";
    QTest::newRow("Tooltip not text") << QByteArray(R"({"com.x.a":{"Tooltip":3}})") << "";
    QTest::newRow("entry not an object") << QByteArray(R"({"com.x.a":"Opens A"})") << "";
    QTest::newRow("other action only") << QByteArray(R"({"com.x.b":{"Tooltip":"B"}})") << "";
    QTest::newRow("not JSON") << QByteArray("Tooltip") << "";
    // The object inside the array would match, but the lookup does not descend into arrays.
    QTest::newRow("array") << QByteArray(R"([{"com.x.a":{"Tooltip":"A"}}])") << "";
}

void TestDeviceFunctionRules::tooltips()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, tooltip);
    QCOMPARE(KeyboardRules::tooltipFromLanguageFile(json, QStringLiteral("com.x.a")), tooltip);
}

// The messages are compared byte for byte, so the key order counts, also inside payload, and a
// single added space would fail. The location goes out as a number and the picture text unchanged.
void TestDeviceFunctionRules::networkMessagesAreSortedCompactJson()
{
    QCOMPARE(NetworkKeypadMessage::event(QStringLiteral("passHello")), QByteArray(R"({"event":"passHello"})"));
    QCOMPARE(NetworkKeypadMessage::setImage(QStringLiteral("ctx-1"), 7, "iVBORw0KGgo="),
             QByteArray(
                 R"({"context":"ctx-1","event":"setImage","payload":{"actionLocation":7,"image":"iVBORw0KGgo="}})"));
    // Compact JSON contains no raw line break, so one newline is enough to mark the end of a
    // message.
    QCOMPARE(NetworkKeypadMessage::line("{}"), QByteArray("{}\n"));
}

void TestDeviceFunctionRules::pressEffectLoopsWhileHeld()
{
    PressEffectState state;
    const QList<PressEffectState::Cell> cells{{true, 7, true, 0, 3}};
    QList<int> frames;
    // Seven steps through three frames make two full rounds and one frame more, which shows that
    // the wrap from 2 to 0 repeats.
    for (int i = 0; i < 7; ++i) {
        const QList<PressEffectState::Paint> paints = state.step(cells);
        QCOMPARE(paints.size(), 1);
        QCOMPARE(paints.first().cellIndex, 0);
        QCOMPARE(paints.first().centre, QPoint(103 + 163, 77 + 163)); // position 7: second row, second column
        frames.append(paints.first().frame);
    }
    QCOMPARE(frames, (QList<int>{0, 1, 2, 0, 1, 2, 0}));
    QVERIFY(state.isActive(7));
}

void TestDeviceFunctionRules::pressEffectTailIsExactlyTheTailLength()
{
    PressEffectState state;
    state.step({{true, 1, true, 0, 5}});
    int painted = 0;
    // Forty steps must exceed the tail length, or the effect would still be active at the end. One
    // cell is painted at most once a step, so the sum counts the steps painted after the release.
    for (int i = 0; i < 40; ++i)
        painted += state.step({{true, 1, false, 0, 5}}).size();
    QCOMPARE(painted, PressEffectState::DefaultTailLength);
    QVERIFY(!state.isActive(1));
}

void TestDeviceFunctionRules::pressEffectTailOnlyForLastPressedAnimatedCell()
{
    PressEffectState state;
    PressEffectState::Cell first{true, 1, true, 1, 4};
    PressEffectState::Cell second{true, 2, false, 1, 4};
    state.step({first, second});
    second.held = true;
    first.held = false;
    state.step({first, second}); // the second is now the last pressed
    // lastPressed() answers an index into the list of cells, while isActive() takes a position on
    // the pad. Here the second cell has index 1 and position 2, so isActive(1) further down asks
    // about the first cell.
    QCOMPARE(state.lastPressed(), 1);
    second.held = false;
    const QList<PressEffectState::Paint> paints = state.step({first, second});
    QCOMPARE(paints.size(), 1);
    QCOMPARE(paints.first().cellIndex, 1);
    QVERIFY(state.isActive(1)); // the first's effect stays marked but is not painted
}

void TestDeviceFunctionRules::pressEffectWithoutMovieStaysMarked()
{
    PressEffectState state;
    state.step({{true, 3, true, 0, 2}});
    // With a frame count of 0 there is nothing to paint, and the tail is not used up either, so
    // the mark outlasts thirty steps. Zero needs its own handling, because wrapping a frame number
    // by it would divide by zero.
    for (int i = 0; i < 30; ++i)
        QVERIFY(state.step({{true, 3, false, 0, 0}}).isEmpty());
    QVERIFY(state.isActive(3));
    state.step({{true, 3, true, 0, 0}}); // pressed again, still without a movie
    QVERIFY(state.isActive(3));
}

void TestDeviceFunctionRules::pressEffectIgnoresPositionsOutsideTheGrid()
{
    PressEffectState state;
    // Positions count from 1, so 0 lies outside just as 17 does. The third cell has a proper
    // position, but its first flag is false, which also keeps it from being painted or marked.
    QVERIFY(state.step({{true, 17, true, 0, 3}, {true, 0, true, 0, 3}, {false, 2, true, 0, 3}}).isEmpty());
    QVERIFY(!state.isActive(2));
    // Two views keep their own effects.
    PressEffectState other;
    state.step({{true, 4, true, 0, 3}});
    QVERIFY(state.isActive(4));
    QVERIFY(!other.isActive(4));
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it has to
// be included after the class.
KX_TEST(TestDeviceFunctionRules)
#include "tst_devicefunctionrules.moc"
