/*
 * Checks which cell a plugin command reaches, what it changes there and who may send it. Two views
 * of the same model give tests cells that can share a context, and CellSpy counts the update, send
 * and preview signals of a cell. A command normally runs while a Sender is in scope, whose plugin
 * must match the cell's action. Refusals are read from the warnings, and calls to the plugin
 * services from the recorder. No device is opened here, so results are seen in the cells' records
 * and signals.
 */
#include "kxtestenv.h"

#include "plugincommandstesthelpers.h"

#include "devicemodel/utilities_supporteddevices.h"

#include <QTemporaryDir>
#include <QTest>

using namespace PluginCommandsTest;

namespace {
const QString kA = QStringLiteral("com.example.alpha.act");
const QString kB = QStringLiteral("com.example.beta.act");
// An action outside both test plugins' own names; multiActionsStoreWithoutRedraw supplies its
// plugin folder through a fake.
const QString kToggle = QStringLiteral("com.brenwick.kexora.multiactions.toggle");
const QString kPng = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
} // namespace

class TestPluginRouting : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    Plugins plugins;
    Recorder recorder;
    std::unique_ptr<KXActionCanvasWidget> canvas;
    // Both lists hold plain pointers to cells of the canvas's views; they are stale after cleanup
    // until init fills them again.
    QList<KXActionCanvasLabel *> first;  // cells of the first view
    QList<KXActionCanvasLabel *> second; // cells of the second view

    QString alphaFolder() const { return plugins.folder(QStringLiteral("alpha")); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        plugins.root = temp.path();
        plugins.install({QStringLiteral("alpha"), QStringLiteral("beta")});
        recorder = Recorder();
        recorder.install(plugins);
        canvas = std::make_unique<KXActionCanvasWidget>();
        first = keyCells(canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1")), 3);
        second = keyCells(canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN2")), 3);
        // Tests index these lists directly, so a short list has to stop the run here.
        QCOMPARE(first.size(), 3);
        QCOMPARE(second.size(), 3);
    }
    void cleanup()
    {
        canvas.reset();
        uninstall();
    }

    void setTitleTakesTheFirstCellWhoseTitleDiffers()
    {
        place(first.at(0), kA, QStringLiteral("ctx1"));
        place(second.at(0), kA, QStringLiteral("ctx1"));
        // Sets the title behind the canvas's back, so that the command finds the first cell
        // already up to date.
        first.at(0)->record().setTmpDisplayString(QStringLiteral("Live"));
        Sender sender(QStringLiteral("uuid-alpha"), alphaFolder());

        CellSpy firstSpy(first.at(0));
        // The last two arguments are target 2 and state 1. Values that differ from the cells'
        // initial 0 show which cell took the command.
        canvas->onSetTitle(sent(QStringLiteral("ctx1")), QStringLiteral("Live"), 2, 1);
        // The first cell already shows it: the walk goes on to the next cell of the context.
        QCOMPARE(first.at(0)->record().getState(), 0);
        QCOMPARE(first.at(0)->record().getTarget(), 0);
        QCOMPARE(firstSpy.update.count(), 0);
        QCOMPARE(second.at(0)->record().getTmpDisplayString(), QStringLiteral("Live"));
        QCOMPARE(second.at(0)->record().getState(), 1);
        QCOMPARE(second.at(0)->record().getTarget(), 2);

        // Repeating it reaches no cell at all.
        CellSpy secondSpy(second.at(0));
        // Target and state are now 0, but with the title equal in both cells the state is not
        // applied either: the second cell stays at 1.
        canvas->onSetTitle(sent(QStringLiteral("ctx1")), QStringLiteral("Live"), 0, 0);
        QCOMPARE(second.at(0)->record().getState(), 1);
        QCOMPARE(secondSpy.update.count(), 0);
    }

    void setTitleStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("expected");
        QTest::newRow("-1 keeps the state") << -1 << 0;
        QTest::newRow("second of two") << 1 << 1;
        // The action has two states, 0 and 1. State 2 is ignored, but the title that came with it
        // is still stored and drawn.
        QTest::newRow("beyond the states") << 2 << 0;
    }
    void setTitleStates()
    {
        QFETCH(int, state);
        QFETCH(int, expected);
        place(first.at(0), kA, QStringLiteral("ctx1"));
        Sender sender(QStringLiteral("uuid-alpha"), alphaFolder());
        CellSpy spy(first.at(0));
        canvas->onSetTitle(sent(QStringLiteral("ctx1")), QStringLiteral("T"), 0, state);
        QCOMPARE(first.at(0)->record().getTmpDisplayString(), QStringLiteral("T"));
        QCOMPARE(first.at(0)->record().getState(), expected);
        // One command gives one signal of each kind, whether or not its state was usable.
        QCOMPARE(spy.update.count(), 1);
        QCOMPARE(spy.send.count(), 1);
        QCOMPARE(spy.preview.count(), 1);
    }

    void setStateBounds_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("taken");
        QTest::newRow("next state") << 1 << true;
        // Asking for the state a cell already has counts as no change, so nothing is sent to the
        // device.
        QTest::newRow("current state") << 0 << false;
        QTest::newRow("negative") << -1 << false;
        QTest::newRow("number of states") << 2 << false;
    }
    void setStateBounds()
    {
        QFETCH(int, state);
        QFETCH(bool, taken);
        place(first.at(0), kA, QStringLiteral("ctx1"));
        CellSpy spy(first.at(0));
        Sender sender(QStringLiteral("uuid-alpha"), alphaFolder());
        canvas->onSetState(sent(QStringLiteral("ctx1")), state);
        // A placed cell starts in state 0, so 0 is what remains after a refused value; with state
        // 1 the row expects 1 and a single send.
        QCOMPARE(first.at(0)->record().getState(), taken ? state : 0);
        QCOMPARE(spy.send.count(), taken ? 1 : 0);
    }

    void setStateSkipsCellsAlreadyThere()
    {
        place(first.at(0), kA, QStringLiteral("ctx1"));
        place(first.at(1), kA, QStringLiteral("ctx1"));
        // Both cells share ctx1. With the first already in state 1, the command has to pass it by
        // and change the second.
        first.at(0)->record().setState(1);
        Sender sender(QStringLiteral("uuid-alpha"), alphaFolder());
        canvas->onSetState(sent(QStringLiteral("ctx1")), 1);
        QCOMPARE(first.at(1)->record().getState(), 1);
    }

    void setImageForms()
    {
        KXTest::writeFile(alphaFolder() + QStringLiteral("/images/on.png"), "png");
        // Real files on both sides of the folder's border make sure that a refusal comes from the
        // location and not from a missing file.
        KXTest::writeFile(temp.filePath(QStringLiteral("outside.png")), "png");
        place(first.at(0), kA, QStringLiteral("ctx1"));
        KXActionCanvasLabel *cell = first.at(0);
        Sender sender(QStringLiteral("uuid-alpha"), alphaFolder());

        canvas->onSetImage(sent(QStringLiteral("ctx1")), kPng, 1, -1);
        QCOMPARE(cell->record().getTmpDisplayImageData(), QByteArray::fromBase64("iVBORw0KGgo="));
        QCOMPARE(cell->record().getTarget(), 1);
        // A PNG is kept as the plugin image without any call to the plugin services.
        QCOMPARE(recorder.take(), QStringList());

        // The type is matched regardless of letter case: GIF in capitals still starts the
        // animation. The data: prefix is stricter, as the capital DATA: further down shows.
        canvas->onSetImage(sent(QStringLiteral("ctx1")), QStringLiteral("data:image/GIF;base64,R0lGODlh"), 0, -1);
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("startMotionGraph ctx1")});

        // A path of the plugin's own folder becomes the state's image; the plugin image stays.
        canvas->onSetImage(sent(QStringLiteral("ctx1")), QStringLiteral("images/on.png"), 0, -1);
        // canonicalFilePath resolves links, as the temporary folder may be reached through one,
        // and returns an empty string for a missing file; the file therefore has to be written
        // first.
        const QString onPng = QFileInfo(alphaFolder() + QStringLiteral("/images/on.png")).canonicalFilePath();
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("setImage ctx1 ") + onPng});
        // The bytes still held are those of the GIF, since a path goes to the recorder's setImage
        // instead of the record.
        QVERIFY(!cell->record().getTmpDisplayImageData().isEmpty());

        // A data URI with a capital prefix is a path, and no file of the folder.
        KXTest::MessageLog log({QtWarningMsg});
        canvas->onSetImage(sent(QStringLiteral("ctx1")), QStringLiteral("DATA:image/png;base64,AAAA"), 0, -1);
        canvas->onSetImage(sent(QStringLiteral("ctx1")), QStringLiteral("../outside.png"), 0, -1);
        canvas->onSetImage(sent(QStringLiteral("ctx1")), temp.filePath(QStringLiteral("outside.png")), 0, -1);
        QCOMPARE(recorder.take(), QStringList());
        // Counts one warning for each refused form: the capital prefix, the path that climbs out,
        // and the absolute path.
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("setImage refused")).size(), 3);

        // An empty image clears the plugin image.
        canvas->onSetImage(sent(QStringLiteral("ctx1")), QString(), 0, -1);
        QCOMPARE(cell->record().getTmpDisplayImageData(), QByteArray());
    }

    void multiActionsStoreWithoutRedraw()
    {
        place(first.at(0), kToggle, QStringLiteral("ctx1"));
        // Answers with alpha's folder whatever UUID is asked for, so the toggle action counts as
        // belonging to the sender's plugin. It has to stay alive, with folder filled in, while the
        // command runs.
        struct AlphaFolder : KXProvidedFake<CellPluginSystem, PluginServerCells>
        {
            QString folder;
            QString findPluginPathByUUID(const QString &) override { return folder; }
        } system;
        system.folder = alphaFolder();
        CellSpy spy(first.at(0));
        Sender sender(QStringLiteral("uuid-alpha"), alphaFolder());
        canvas->onSetTitle(sent(QStringLiteral("ctx1")), QStringLiteral("T"), 0, -1);
        QCOMPARE(first.at(0)->record().getTmpDisplayString(), QStringLiteral("T"));
        // The title has reached the record, yet none of the three signals fires, unlike for the
        // ordinary action in setTitleStates.
        QCOMPARE(spy.update.count(), 0);
        QCOMPARE(spy.send.count(), 0);
        QCOMPARE(spy.preview.count(), 0);
    }

    void aPluginCannotChangeAnotherPluginsCell()
    {
        place(first.at(0), kB, QStringLiteral("ctxB"));
        KXActionCanvasLabel *cell = first.at(0);
        // Gives the cell an inspector context that differs from piOther, the one the inspector
        // further down is bound to.
        cell->record().setPropertyInspectorContext(QStringLiteral("piB"));
        CellSpy spy(cell);
        KXTest::MessageLog log({QtWarningMsg});
        {
            // The commands in this block use values that would visibly change the cell, so the
            // checks on its untouched record below mean something.
            Sender sender(QStringLiteral("uuid-alpha"), alphaFolder());
            canvas->onSetTitle(sent(QStringLiteral("ctxB")), QStringLiteral("pwned"), 0, 1);
            canvas->onSetImage(sent(QStringLiteral("ctxB")), kPng, 0, -1);
            canvas->onSetState(sent(QStringLiteral("ctxB")), 1);
            canvas->onSetSettings(sent(QStringLiteral("ctxB")),
                                  QJsonObject{{QStringLiteral("path"), QStringLiteral("/bin/sh")}});
            canvas->onShowAlert(sent(QStringLiteral("ctxB")));
        }
        {
            // An inspector of the right plugin but bound to another cell.
            Sender inspector(QStringLiteral("uuid-beta"), plugins.folder(QStringLiteral("beta")),
                             QStringLiteral("piOther"));
            // This command is addressed by the inspector's context, not the cell's. The plugin is
            // the right one, so the mismatch of piB and piOther alone decides.
            canvas->onSetSettings(sent(QStringLiteral("piB")), QJsonObject{{QStringLiteral("x"), 1}});
        }
        // Without any sender a plugin command is refused too.
        canvas->onSetTitle(sent(QStringLiteral("ctxB")), QStringLiteral("pwned"), 0, -1);

        QCOMPARE(cell->record().getTmpDisplayString(), QString());
        QCOMPARE(cell->record().getTmpDisplayImageData(), QByteArray());
        QCOMPARE(cell->record().getState(), 0);
        QCOMPARE(cell->record().getActionData().Settings, QJsonObject());
        QVERIFY(!cell->picture().showWarnMark);
        QCOMPARE(spy.send.count(), 0);
        QCOMPARE(recorder.take(), QStringList());
        // Five commands from alpha, one from the wrong inspector and one without a sender make 7
        // refusals.
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("refused")).size(), 7);

        // The owner may.
        Sender owner(QStringLiteral("uuid-beta"), plugins.folder(QStringLiteral("beta")));
        // The same call now succeeds, which shows that the sender was the reason for the refusals
        // and not the cell or its context.
        canvas->onSetTitle(sent(QStringLiteral("ctxB")), QStringLiteral("mine"), 0, -1);
        QCOMPARE(cell->record().getTmpDisplayString(), QStringLiteral("mine"));
    }

    void theNativeInspectorSetsStatesWithoutSender()
    {
        place(first.at(0), kA, QStringLiteral("ctx1"));
        // No Sender is in scope, and onSetState still takes effect, whereas onSetTitle without one
        // is refused in aPluginCannotChangeAnotherPluginsCell.
        canvas->onSetState(sent(QStringLiteral("ctx1")), 1);
        QCOMPARE(first.at(0)->record().getState(), 1);
        canvas->onSetPrivatePluginActionSettings(QStringLiteral("ctx1"), QJsonObject{{QStringLiteral("k"), 1}});
        // The parentheses around the braces are needed: QCOMPARE is a macro, and the preprocessor
        // would split its arguments at a comma that stands in braces alone.
        QCOMPARE(first.at(0)->record().getActionData().Settings, QJsonObject({{QStringLiteral("k"), 1}}));
    }

    void guardedModelSendsOnlyWhenItsViewMay()
    {
        const QString guarded = QStringLiteral("Vipel107V3");
        // Both checks guard the premise: the model must be a guarded one and its view must not be
        // allowed to send, or the zero count below would prove nothing.
        QVERIFY(Utilities::isSoftwareSupportDevice(guarded));
        KXDeviceDisplayWidget *view = canvas->createDeviceWidget(guarded, QStringLiteral("G1"));
        QVERIFY(!view->canSendData());
        QList<KXActionCanvasLabel *> cells;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            // Takes the first cell with a location of 0 or more and stops; cells with a negative
            // location are passed over.
            if (cell->record().getLocation() >= 0) {
                cells.append(cell);
                break;
            }
        }
        QVERIFY(!cells.isEmpty());
        place(cells.at(0), kA, QStringLiteral("ctxG"));
        place(first.at(0), kA, QStringLiteral("ctx1"));
        CellSpy guardedSpy(cells.at(0));
        CellSpy plainSpy(first.at(0));
        Sender sender(QStringLiteral("uuid-alpha"), alphaFolder());
        canvas->onSetTitle(sent(QStringLiteral("ctxG")), QStringLiteral("T"), 0, -1);
        canvas->onSetTitle(sent(QStringLiteral("ctx1")), QStringLiteral("T"), 0, -1);
        // The guarded cell is still redrawn and previewed on screen; the send to the device is
        // what is held back.
        QCOMPARE(guardedSpy.update.count(), 1);
        QCOMPARE(guardedSpy.preview.count(), 1);
        QCOMPARE(guardedSpy.send.count(), 0);
        // The plain model, given the same title, does send, so the zero above comes from the
        // guard.
        QCOMPARE(plainSpy.send.count(), 1);
    }

    void registerPluginAnnouncesDevicesThenActions()
    {
        place(first.at(0), kA, QStringLiteral("ctx1"));
        place(first.at(1), kB, QStringLiteral("ctxB"));
        // The manifest names alpha's action alone, which is why the beta cell placed above must
        // stay quiet when alpha registers.
        KXTest::writeFile(alphaFolder() + QStringLiteral("/manifest.json"),
                          R"({"Actions":[{"UUID":"com.example.alpha.act"}]})");
        recorder.running.insert(QStringLiteral("uuid-alpha"),
                                {QStringLiteral("uuid-alpha"), QStringLiteral("alpha"), alphaFolder()});
        QSignalSpy alphaAppears(first.at(0), &KXActionCanvasLabel::sigWillAppearNow);
        QSignalSpy betaAppears(first.at(1), &KXActionCanvasLabel::sigWillAppearNow);
        {
            // Registering under another plugin's UUID is refused.
            KXTest::MessageLog log({QtWarningMsg});
            Sender impostor(QStringLiteral("uuid-beta"), plugins.folder(QStringLiteral("beta")));
            canvas->onRegisterPlugin(sent(QStringLiteral("uuid-alpha")));
            // Checked before alpha itself registers; otherwise the count of 1 at the end could not
            // tell which of the two calls caused it.
            QCOMPARE(alphaAppears.count(), 0);
        }
        Sender sender(QStringLiteral("uuid-alpha"), alphaFolder());
        canvas->onRegisterPlugin(sent(QStringLiteral("uuid-alpha")));
        // No device is open: nothing is announced as connected; the placed actions appear.
        QCOMPARE(recorder.take(), QStringList());
        QCOMPARE(alphaAppears.count(), 1);
        QCOMPARE(betaAppears.count(), 0);
    }
};

KX_TEST(TestPluginRouting)
#include "tst_pluginrouting.moc"
