/*
 * Drives input on action cells and checks, message by message, what a plugin connected over
 * WebSocket hears. Each test places an action record in a cell, writes a script of expected
 * messages and named marks for the peer, and gives runPeer a callback per mark that performs the
 * input when the script gets there. The expected device, coordinates and settings come from the
 * same records and constants that the cell uses, so a test compares two views of one state.
 * Server, plugin identity, canvas and cells are built anew by init before every test function and
 * taken down by cleanup.
 */
#include "kxtestenv.h"

#include "pluginprotocoltesthelpers.h"

#include "cell/cellinputoperations.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "common/utilities_language.h"
#include "devicemodel/utilities_devicedescription.h"
#include "devicemodel/utilities_keylayout.h"

#include <QTest>

// A knob's press and turns and a multi-action's plugin step, sent by the cells to a plugin peer
// that others wrote the WebSocket side of (Node and `ws`).

using namespace PluginProtocolTest;
using namespace PluginCommandsTest;

namespace {

// The action kind the cells and multi-action items carry. It belongs to the plugin that init
// installs and that the peer registers as, so messages about it go to the peer.
const QString kCount = QStringLiteral("com.example.alpha.count");
// Model and serial go into both the device widget and Utilities::deviceId, which gives the device
// field of the expected messages. The model must offer at least two key cells, because init asks
// for them.
const QString kModel = QStringLiteral("Xustor338V3");
const QString kSerial = QStringLiteral("SN1");

} // namespace

class TestCellPluginEvents : public QObject
{
    Q_OBJECT

    Stage stage;
    // Holds the device widgets of a test. It is a pointer so that cleanup can destroy it at a
    // chosen moment, ahead of the server.
    std::unique_ptr<TestCanvas> canvas;
    // Borrowed pointers to two cells of the widget on the canvas; the tests never delete them.
    QList<KXActionCanvasLabel *> cells;
    QString alpha;

private slots:
    // Runs once before all tests. When it fails, QtTest runs no test function, so a missing
    // package gives one clear message and not a failed peer run per test.
    void initTestCase() { QVERIFY2(peerInstalled(), "the ws package is missing: run scripts/install-deps.sh"); }

    void init()
    {
        // Must come before the stage starts and before the plugin lists are read, so that the
        // built-in plugins are taken from the fixtures.
        KXBundle::setResourcesPathForTesting(fixtures() + QStringLiteral("/builtin"));
        stage.start();
        // The plugin has to be on disk before getThirdPartyPluginsData looks for it. The returned
        // folder is what issuePluginUUID takes below.
        const QString folder = install(QStringLiteral("installed/com.example.alpha.kxPlugin"));
        stage.manager->getPrivatePluginsData();
        stage.manager->getThirdPartyPluginsData();
        // The identity the peer must present in registerPlugin. It is issued by this test's own
        // manager, so it cannot be carried over from one test to the next.
        alpha = stage.manager->issuePluginUUID(folder);
        canvas = std::make_unique<TestCanvas>();
        KXDeviceDisplayWidget *view = canvas->createDeviceWidget(kModel, kSerial);
        cells = keyCells(view, 2);
        // A failure in init makes QtTest skip the test function, which protects the unchecked
        // cells.at(0) and cells.at(1) in the tests.
        QCOMPARE(cells.size(), 2);
    }

    void cleanup()
    {
        // The canvas goes first, while the server and manager behind its cells are still there.
        // From here until the next init the pointers in cells must not be used.
        canvas.reset();
        stage.stop();
        KXBundle::setResourcesPathForTesting(QString());
    }

    // Plays the same press and turn twice, once for a device that cannot report a release and once
    // for one that can, and then turns the knob again to show that the held state has ended. The
    // third argument of performActionKnob tells the two kinds of press apart.
    void knobPressAndTurnsReachThePlugin()
    {
        KXActionCanvasLabel *knob = cells.at(0);
        // The cell comes from the key cells, so its record is made a knob by hand before the
        // action is placed. The same word is expected back as controller in the dialDown and
        // dialUp payloads.
        knob->record().setController(QStringLiteral("Knob"));
        const QJsonObject settings{{QStringLiteral("step"), 2}};
        // The context goes in as "ctx-K" and is expected in the messages as "ctxK", without the
        // hyphen. The other tests rely on the same change.
        place(knob, kCount, QStringLiteral("ctx-K"), 2, settings);

        const QString device = Utilities::deviceId(kModel, kSerial);
        // Read from the record and not written as numbers, so the expectation follows the cell
        // wherever the model's layout puts it.
        const QJsonObject coordinates{{QStringLiteral("column"), knob->record().getColumn()},
                                      {QStringLiteral("row"), knob->record().getRow()}};
        // Builds the expectation for one dial event: settings and coordinates are common to all of
        // them, and extra adds what differs. A turn, for example, adds ticks 1 and pressed false,
        // while a press adds only the controller. The message is written out in full, which is why
        // true is passed to expect; the expectations further down that name only some fields pass
        // false.
        auto dial = [&](const QString &event, const QJsonObject &extra) {
            QJsonObject payload{{QStringLiteral("settings"), settings}, {QStringLiteral("coordinates"), coordinates}};
            // Inserting replaces a key that is already there, so an entry in extra would win over
            // the common settings or coordinates.
            for (auto it = extra.begin(); it != extra.end(); ++it)
                payload.insert(it.key(), it.value());
            return expect({{QStringLiteral("event"), event},
                           {QStringLiteral("action"), kCount},
                           {QStringLiteral("context"), QStringLiteral("ctxK")},
                           {QStringLiteral("device"), device},
                           {QStringLiteral("payload"), payload}},
                          true, event);
        };
        const QJsonObject knobController{{QStringLiteral("controller"), QStringLiteral("Knob")}};
        // One object obtained from the class serves every cell; the knob is handed over with each
        // call. A press left held would therefore carry on into the next mark unless dialUp ends
        // it.
        CellInputOperations &input = KXCellRunner::inputOperations();

        // Registration, greeting and the answer to it come before the first mark, so the cell is
        // touched only once the server has taken the peer in. Input given earlier would have no
        // registered plugin to go to.
        const PeerRun run = runPeer(
            stage.server->getServerPort(),
            script({
                registerPlugin(alpha),
                greeting(),
                greetingAnswered(),
                // A device without release reports: the press is followed by a dialUp of its own.
                mark(QStringLiteral("free")),
                dial(QStringLiteral("dialDown"), knobController),
                dial(QStringLiteral("dialRotate"), {{QStringLiteral("ticks"), 1}, {QStringLiteral("pressed"), false}}),
                dial(QStringLiteral("dialUp"), knobController),
                // A device that reports the release: a turn while held says so; the release comes
                // from the device.
                mark(QStringLiteral("held")),
                dial(QStringLiteral("dialDown"), knobController),
                dial(QStringLiteral("dialRotate"), {{QStringLiteral("ticks"), -1}, {QStringLiteral("pressed"), true}}),
                dial(QStringLiteral("dialUp"), knobController),
                mark(QStringLiteral("turned after release")),
                dial(QStringLiteral("dialRotate"), {{QStringLiteral("ticks"), 1}, {QStringLiteral("pressed"), false}}),
            }),
            {
                {QStringLiteral("free"),
                 [&] {
                     // With false the press brings its own release, but later: the script lists
                     // dialUp after the dialRotate of the next call. The turn in between still
                     // reports pressed false, so such a press does not count as holding the knob.
                     input.performActionKnob(knob, KXActionCanvasLabel::KnobPress, false, QString());
                     input.performActionKnob(knob, KXActionCanvasLabel::KnobTurnIncrease, false, QString());
                 }},
                {QStringLiteral("held"),
                 [&] {
                     // With true the knob stays held. The decrease that follows is expected as
                     // ticks -1 with pressed true, and no dialUp is expected until it is asked
                     // for.
                     input.performActionKnob(knob, KXActionCanvasLabel::KnobPress, true, QString());
                     input.performActionKnob(knob, KXActionCanvasLabel::KnobTurnDecrease, false, QString());
                     // Ends the held press. Without it the script would miss its dialUp, and the
                     // turn under the last mark would have no release before it to prove pressed
                     // false.
                     input.dialUp(knob);
                 }},
                {QStringLiteral("turned after release"),
                 [&] { input.performActionKnob(knob, KXActionCanvasLabel::KnobTurnIncrease, false, QString()); }},
            });
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
    }

    // Starts a multi-action with a single plugin item and expects a full key stroke for that item.
    // The messages mix two sources: action, context, settings and state come from the item, device
    // and coordinates from the cell that holds the multi-action.
    void aMultiActionsPluginStepIsPressedAndReleased()
    {
        KXActionCanvasLabel *routine = cells.at(1);
        const QJsonObject settings{{QStringLiteral("n"), 1}};
        ActionData record;
        record.UUID = QStringLiteral("com.brenwick.kexora.multiactions.routine");
        record.ActionID = QStringLiteral("routine-1");
        // Items are stored as JSON inside the container's record, each with its own identity and
        // settings. The item's ActionID "item-1" becomes the context "item1"; the container's
        // "routine-1" appears in no expected message.
        record.Actions = QJsonArray{
            QJsonObject{{QStringLiteral("UUID"), kCount},
                        {QStringLiteral("ActionID"), QStringLiteral("item-1")},
                        {QStringLiteral("Settings"), settings},
                        {QStringLiteral("State"), 1},
                        {QStringLiteral("MultiActionDelays"), QJsonObject{{QStringLiteral("Delay1"), 40}}}}};
        routine->setActionData(record, false);
        // An item has no place of its own on the device, so the container's location is converted:
        // x gives the column and y the row.
        const QPoint position = Utilities::getCoordinatesByLocation(kModel, routine->record().getLocation());
        // Press and release carry the same payload and differ only in the event name. The item's
        // State of 1 is expected as state 1 together with userDesiredState 0, and isInMultiAction
        // is true although the cell itself holds the multi-action.
        auto step = [&](const QString &event) {
            return expect({{QStringLiteral("event"), event},
                           {QStringLiteral("action"), kCount},
                           {QStringLiteral("context"), QStringLiteral("item1")},
                           {QStringLiteral("device"), Utilities::deviceId(kModel, kSerial)},
                           {QStringLiteral("payload"),
                            QJsonObject{{QStringLiteral("settings"), settings},
                                        {QStringLiteral("coordinates"),
                                         QJsonObject{{QStringLiteral("column"), position.x()},
                                                     {QStringLiteral("row"), position.y()}}},
                                        {QStringLiteral("state"), 1},
                                        {QStringLiteral("userDesiredState"), 0},
                                        {QStringLiteral("isInMultiAction"), true}}}},
                          true, event);
        };
        // A single call has to yield both messages, keyDown first. The test never sends a release
        // itself, so keyUp can only come from the runner.
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({
                                        registerPlugin(alpha),
                                        greeting(),
                                        greetingAnswered(),
                                        mark(QStringLiteral("run")),
                                        step(QStringLiteral("keyDown")),
                                        step(QStringLiteral("keyUp")),
                                    }),
                                    {{QStringLiteral("run"), [&] { routine->runner().startPerformMultiAction(-1); }}});
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
    }

    // A deleted action tells its plugin on the cell's own road, with nothing of the window
    // installed: first that it was deleted, then that it left the screen.
    void aDeletedActionTellsItsPlugin()
    {
        KXActionCanvasLabel *cell = cells.at(0);
        const QJsonObject settings{{QStringLiteral("n"), 3}};
        place(cell, kCount, QStringLiteral("ctx-D"), 2, settings);
        // Has to be put together before the run: the deletion empties the record, and controller,
        // state and position could no longer be read from it as they were. Both messages are
        // expected with this same payload.
        const QJsonObject payload{{QStringLiteral("settings"), settings},
                                  {QStringLiteral("coordinates"),
                                   QJsonObject{{QStringLiteral("column"), cell->record().getColumn()},
                                               {QStringLiteral("row"), cell->record().getRow()}}},
                                  {QStringLiteral("controller"), cell->record().getController()},
                                  {QStringLiteral("state"), cell->record().getState()},
                                  {QStringLiteral("isInMultiAction"), false}};
        auto told = [&](const QString &event) {
            return expect({{QStringLiteral("event"), event},
                           {QStringLiteral("action"), kCount},
                           {QStringLiteral("context"), QStringLiteral("ctxD")},
                           {QStringLiteral("device"), Utilities::deviceId(kModel, kSerial)},
                           {QStringLiteral("payload"), payload}},
                          true, event);
        };
        // One deleteAction call must produce both messages, in the order of the script.
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({
                                        registerPlugin(alpha),
                                        greeting(),
                                        greetingAnswered(),
                                        mark(QStringLiteral("delete")),
                                        told(QStringLiteral("deleteAction")),
                                        told(QStringLiteral("willDisappear")),
                                    }),
                                    {{QStringLiteral("delete"), [&] { cell->deleteAction(); }}});
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        // The cell is empty afterwards, so the runner must take the payload from the action's data
        // before clearing it.
        QVERIFY(cell->record().getActionData().UUID.isEmpty());
    }

    // The items of a multi-action appear to their plugin with their own contexts and titles;
    // a plain action's cell sends nothing for a list of item kinds.
    void itemsAppearWithTheirOwnTitles()
    {
        // The first cell becomes the container whose items are announced; the second holds a plain
        // action and serves as the counter-example and for the inspector contexts.
        KXActionCanvasLabel *routine = cells.at(0);
        KXActionCanvasLabel *plain = cells.at(1);
        // Makes an item whose title equals its ActionID, so that the expected title can be worked
        // out from the context alone. The size is a JSON value because items may hold it as text
        // or as a number.
        auto titled = [](const QString &id, const QJsonValue &size, const QString &style, const QString &colour) {
            QJsonObject item{{QStringLiteral("UUID"), kCount},
                             {QStringLiteral("ActionID"), id},
                             {QStringLiteral("Title"), id},
                             {QStringLiteral("FontStyle"), style},
                             {QStringLiteral("TitleColor"), colour}};
            if (!size.isUndefined())
                item.insert(QStringLiteral("FontSize"), size);
            return item;
        };
        ActionData record;
        record.UUID = QStringLiteral("com.brenwick.kexora.multiactions.routine");
        record.ActionID = QStringLiteral("r-1");
        // The items cover how font values are read. The text "12" gives 12 and the number 14 gives
        // 14, while "abc" and 0 both fall back to 8. "#FF0000" comes back in lower case, and "no
        // colour" turns into white. The fifth item is of another action kind, and no step of the
        // script expects anything for it.
        record.Actions = QJsonArray{titled(QStringLiteral("i-1"), QStringLiteral("12"), QStringLiteral("Bold Italic"),
                                           QStringLiteral("#FF0000")),
                                    titled(QStringLiteral("i-2"), QStringLiteral("abc"), QStringLiteral("bold"),
                                           QStringLiteral("no colour")),
                                    titled(QStringLiteral("i-3"), 14, QString(), QString()),
                                    titled(QStringLiteral("i-4"), 0, QString(), QString()),
                                    QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.example.other")},
                                                {QStringLiteral("ActionID"), QStringLiteral("o-1")}}};
        routine->setActionData(record, false);
        place(plain, kCount, QStringLiteral("ctx-P"));

        // Puts the hyphen back to get the title from the context: "i1" with a hyphen inserted at
        // position 1 is "i-1", the item's Title. This works only while the ids have one letter
        // before the hyphen. Font family, underline, alignment and showTitle are set by no item,
        // so the values here are the defaults.
        auto title = [&](const QString &context, int size, const QString &style, const QString &colour) {
            return expect(
                {{QStringLiteral("event"), QStringLiteral("titleParametersDidChange")},
                 {QStringLiteral("context"), context},
                 {QStringLiteral("payload"),
                  QJsonObject{{QStringLiteral("title"), QString(context).insert(1, QLatin1Char('-'))},
                              {QStringLiteral("titleParameters"),
                               QJsonObject{{QStringLiteral("fontFamily"), Utilities::getSoftwareDefaultFontFamily()},
                                           {QStringLiteral("fontUnderline"), false},
                                           {QStringLiteral("fontSize"), size},
                                           {QStringLiteral("fontStyle"), style},
                                           {QStringLiteral("titleColor"), colour},
                                           {QStringLiteral("titleAlignment"), QStringLiteral("bottom")},
                                           {QStringLiteral("showTitle"), true}}}}}},
                false, context);
        };
        // Only the context and the multi-action flag matter here, so the rest of the message is
        // left open. The label carries the context, so that a failed step names its item.
        auto appeared = [&](const QString &context, bool inMulti) {
            return expect({{QStringLiteral("event"), QStringLiteral("willAppear")},
                           {QStringLiteral("context"), context},
                           {QStringLiteral("payload"), QJsonObject{{QStringLiteral("isInMultiAction"), inMulti}}}},
                          false, QStringLiteral("willAppear ") + context);
        };
        const QString device = Utilities::deviceId(kModel, kSerial);
        // All willAppear messages stand before the titles because the callback makes the calls in
        // that order. The second greeting at the end has the peer read on to an answer sent after
        // everything the cells had to say.
        const PeerRun run =
            runPeer(stage.server->getServerPort(),
                    script({
                        registerPlugin(alpha),
                        greeting(),
                        greetingAnswered(),
                        mark(QStringLiteral("items")),
                        appeared(QStringLiteral("i1"), true),
                        appeared(QStringLiteral("i2"), true),
                        appeared(QStringLiteral("i3"), true),
                        appeared(QStringLiteral("i4"), true),
                        title(QStringLiteral("i1"), 12, QStringLiteral("Bold Italic"), QStringLiteral("#ff0000")),
                        // "bold" in lower case is no bold style.
                        title(QStringLiteral("i2"), 8, QStringLiteral("Regular"), QStringLiteral("#ffffff")),
                        title(QStringLiteral("i3"), 14, QStringLiteral("Regular"), QStringLiteral("#ffffff")),
                        title(QStringLiteral("i4"), 8, QStringLiteral("Regular"), QStringLiteral("#ffffff")),
                        // Binding a second inspector context tells the plugin the first one went.
                        expect({{QStringLiteral("event"), QStringLiteral("propertyInspectorDidDisappear")},
                                {QStringLiteral("action"), kCount},
                                {QStringLiteral("context"), QStringLiteral("ctxP")},
                                {QStringLiteral("device"), device}},
                               true, QStringLiteral("inspector rebound")),
                        greeting(),
                        greetingAnswered(),
                    }),
                    {{QStringLiteral("items"), [&] {
                          plain->runner().willAppearMultiActionItems({kCount}); // not a container: nothing
                          routine->runner().willAppearMultiActionItems({kCount});
                          // An empty list of kinds does not narrow the choice: all four items of
                          // the plugin still get their title message, as they do when the kind is
                          // named in the call above.
                          routine->runner().titleParametersDidChangeMultiActionItems(QStringList());
                          // Only prepares the next line: with no inspector context bound before,
                          // there is none to report as gone.
                          plain->record().setPropertyInspectorContext(QStringLiteral("inspector-1"));
                          plain->record().setPropertyInspectorContext(QStringLiteral("inspector-2"));
                      }}});
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
    }

    // The whole road of a knob turn: the virtual keypad reports it, the canvas routes it to the
    // knob's cell and the cell's plugin hears dialRotate.
    void aTurnOfAVirtualKnobReachesThePlugin()
    {
        // A second model with real knob cells, used only here. Its own serial gives it a device id
        // different from that of the device init made.
        const QString model = QStringLiteral("Kvasal-Krezek7");
        const QString serial = QStringLiteral("SNK");
        KXDeviceDisplayWidget *view = canvas->createDeviceWidget(model, serial);
        QVERIFY(view);
        // The pad is opened for the widget, so the widget has to exist first. Only an open pad can
        // report a turn.
        const std::shared_ptr<KXVirtualDevice> pad = openOnPad(view);
        QVERIFY(pad && pad->isOpen());
        KXActionCanvasLabel *knob = nullptr;
        // Looks for the cell by both location and controller, so a key cell with that location is
        // not taken for the knob. If nothing matches, the pointer stays null and the check below
        // stops the test before it is used.
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getLocation() == 7 && cell->record().getController() == QLatin1String("Knob"))
                knob = cell;
        }
        QVERIFY(knob);
        // Placed on the cell that the canvas should find by itself. The test never passes this
        // cell to the input code, so a dialRotate for "ctxV" proves the routing.
        place(knob, kCount, QStringLiteral("ctx-V"));
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({
                                        registerPlugin(alpha),
                                        greeting(),
                                        greetingAnswered(),
                                        mark(QStringLiteral("turn")),
                                        expect({{QStringLiteral("event"), QStringLiteral("dialRotate")},
                                                {QStringLiteral("context"), QStringLiteral("ctxV")},
                                                {QStringLiteral("device"), Utilities::deviceId(model, serial)},
                                                {QStringLiteral("payload"), QJsonObject{{QStringLiteral("ticks"), 1}}}},
                                               false, QStringLiteral("turned")),
                                    }),
                                    {{QStringLiteral("turn"), [&] {
                                          QString error;
                                          // The amount 1 passed here is the ticks value expected
                                          // at the plugin. A failed check returns only from this
                                          // callback, so the peer run still goes on and is judged
                                          // below.
                                          QVERIFY2(pad->turnKnob(53, 1, &error), qPrintable(error));
                                      }}});
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        // The open virtual devices are kept outside this fixture, where cleanup does not reach, so
        // the test empties the collection itself.
        KXVirtualDevices::clear();
    }
};

// The class is declared in a source file and uses Q_OBJECT, so its generated moc code has to be
// included here, after the class.
KX_TEST(TestCellPluginEvents)
#include "tst_cellpluginevents.moc"
