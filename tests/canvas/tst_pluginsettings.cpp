/*
 * Checks how settings and messages travel between plugins, their property inspectors and the cells
 * of a canvas. Before a test runs, init installs two plugins, connects the recorder and places
 * ctx1 and ctx2 with alpha's action and ctxB with beta's. A test then builds a Sender that says
 * who is calling, calls a canvas slot directly with the context the message names, and compares
 * the lines the recorder collected. Taking the lines also empties the recorder, so a later check
 * sees just what happened since the last one.
 */
#include "kxtestenv.h"
#include "kxviewservicesstandin.h"

#include "plugincommandstesthelpers.h"

#include <QTemporaryDir>
#include <QTest>

using namespace PluginCommandsTest;

namespace {
const QString kA = QStringLiteral("com.example.alpha.act");
const QString kB = QStringLiteral("com.example.beta.act");
} // namespace

// The cells' inspectors shown and hidden, as "inspectorVisible <context> <1|0>" lines.
class InspectorVisibility final : public KXViewServicesStandIn
{
public:
    // The list is borrowed, so it must outlive this object. Passing the recorder's own list keeps
    // these lines in one order with the calls the recorder notes, which lets a test check the
    // sequence.
    explicit InspectorVisibility(QStringList *calls)
        : calls(calls)
    {
    }
    void propertyInspectorVisible(KXActionCanvasLabel *cell, bool visible) override
    {
        calls->append(QStringLiteral("inspectorVisible %1 %2").arg(cell->record().getContext()).arg(visible));
    }

private:
    QStringList *calls;
};

class TestPluginSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    Plugins plugins;
    Recorder recorder;
    std::unique_ptr<TestCanvas> canvas;
    KXDeviceDisplayWidget *view = nullptr;
    QList<KXActionCanvasLabel *> cells;

    QString alpha() const { return plugins.folder(QStringLiteral("alpha")); }
    QString beta() const { return plugins.folder(QStringLiteral("beta")); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        plugins.root = temp.path();
        plugins.install({QStringLiteral("alpha"), QStringLiteral("beta")});
        // Assigning a fresh Recorder drops what the previous test left behind. It has to come
        // before the running plugins are entered, or they would be lost with the old contents.
        recorder = Recorder();
        recorder.install(plugins);
        // The plugin UUID differs from the folder name, so a test can tell which of the two a
        // reply or a stored entry goes by.
        recorder.running.insert(QStringLiteral("uuid-alpha"),
                                {QStringLiteral("uuid-alpha"), QStringLiteral("alpha"), alpha()});
        recorder.running.insert(QStringLiteral("uuid-beta"),
                                {QStringLiteral("uuid-beta"), QStringLiteral("beta"), beta()});
        canvas = std::make_unique<TestCanvas>();
        view = canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        cells = keyCells(view, 3);
        QCOMPARE(cells.size(), 3);
        place(cells.at(0), kA, QStringLiteral("ctx1"));
        place(cells.at(1), kA, QStringLiteral("ctx2"));
        place(cells.at(2), kB, QStringLiteral("ctxB"));
    }
    void cleanup()
    {
        canvas.reset();
        uninstall();
    }

    void inspectorRegistrationSendsItsCellsSettings()
    {
        // The inspector is bound to the second cell, so ctx2 in the expected lines shows that the
        // cell is looked up by the inspector's context and not by its position.
        cells.at(1)->record().setPropertyInspectorContext(QStringLiteral("pi2"));
        InspectorVisibility inspectorVisibility(&recorder.calls);
        // Of the three watched names one is empty, one is running and one is not. Exactly one
        // applicationDidLaunch is expected, so the empty name and the stopped application must
        // produce nothing.
        recorder.watchedApplications = {QString(), QStringLiteral("app.running"), QStringLiteral("app.stopped")};
        recorder.launchedApplications = {QStringLiteral("app.running")};

        Sender inspector(QStringLiteral("uuid-alpha"), alpha(), QStringLiteral("pi2"));
        canvas->onRegisterPropertyInspector(sent(QStringLiteral("pi2")));
        QCOMPARE(recorder.take(), QStringList()); // no current view yet
        canvas->setCurrentView(view);
        canvas->onRegisterPropertyInspector(sent(QStringLiteral("pi2")));
        const QStringList calls = recorder.take();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls.at(0), QStringLiteral("inspectorVisible ctx2 1"));
        QVERIFY2(calls.at(1).startsWith(QStringLiteral("didReceiveSettings to=[pi2] %1 ctx2").arg(kA)),
                 qPrintable(calls.at(1)));
        QCOMPARE(calls.at(2), QStringLiteral("applicationDidLaunch to=[pi2] app.running"));

        canvas->onPropertyInspectorDidDisappear(sent(QStringLiteral("pi2")));
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("inspectorVisible ctx2 0")});
    }

    void setSettingsTellsOnlyTheOtherSide_data()
    {
        QTest::addColumn<QString>("inspector"); // bound inspector of the cell
        QTest::addColumn<bool>("fromInspector");
        QTest::addColumn<QString>("expected"); // recipient told, "-" for nobody
        // The marker - is needed because an empty recipient already has a meaning here: it is the
        // plugin itself. The last row thus expects a line starting with didReceiveSettings to=[],
        // the middle one to=[pi1].
        QTest::newRow("plugin, no inspector") << QString() << false << "-";
        QTest::newRow("plugin, inspector open") << "pi1" << false << "pi1";
        QTest::newRow("inspector") << "pi1" << true << "";
    }
    void setSettingsTellsOnlyTheOtherSide()
    {
        QFETCH(QString, inspector);
        QFETCH(bool, fromInspector);
        QFETCH(QString, expected);
        cells.at(0)->record().setPropertyInspectorContext(inspector);
        const QJsonObject settings{{QStringLiteral("v"), 7}};
        {
            // An inspector call carries the inspector's context both in the sender and in the
            // message, while a plugin call names the cell, ctx1. The inner braces end the sender
            // before the results are checked.
            Sender sender(QStringLiteral("uuid-alpha"), alpha(), fromInspector ? inspector : QString());
            canvas->onSetSettings(sent(fromInspector ? inspector : QStringLiteral("ctx1")), settings);
        }
        // Saving does not depend on anyone being told: the cell holds the new settings in all
        // three rows.
        QCOMPARE(cells.at(0)->record().getActionData().Settings, settings);
        const QStringList calls = recorder.take();
        if (expected == QLatin1String("-")) {
            QCOMPARE(calls, QStringList());
        } else {
            QCOMPARE(calls.size(), 1);
            QVERIFY2(calls.at(0).startsWith(QStringLiteral("didReceiveSettings to=[%1] %2 ctx1").arg(expected, kA)),
                     qPrintable(calls.at(0)));
        }
    }

    void getSettingsAnswersTheAsker()
    {
        cells.at(0)->record().setPropertyInspectorContext(QStringLiteral("pi1"));
        {
            Sender plugin(QStringLiteral("uuid-alpha"), alpha());
            canvas->onGetSettings(sent(QStringLiteral("ctx1")));
        }
        {
            Sender inspector(QStringLiteral("uuid-alpha"), alpha(), QStringLiteral("pi1"));
            canvas->onGetSettings(sent(QStringLiteral("pi1")));
        }
        const QStringList calls = recorder.take();
        QCOMPARE(calls.size(), 2);
        QVERIFY(calls.at(0).startsWith(QStringLiteral("didReceiveSettings to=[] ")));
        QVERIFY(calls.at(1).startsWith(QStringLiteral("didReceiveSettings to=[pi1] ")));
    }

    void globalSettingsLiveUnderThePluginFolderName()
    {
        cells.at(1)->record().setPropertyInspectorContext(QStringLiteral("pi2"));
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onSetGlobalSettings(sent(QStringLiteral("ctx1")),
                                    QJsonObject{{QStringLiteral("token"), QStringLiteral("t")}});
        QVERIFY(recorder.globalStore.contains(QStringLiteral("alpha")));
        QCOMPARE(recorder.take(), QStringList()); // the sender is not answered; ctx1 has no inspector

        // An empty object is stored as a string, not as a map, and a later read must still answer
        // with {}. That reply goes to uuid-alpha although the request named ctx1.
        canvas->onSetGlobalSettings(sent(QStringLiteral("ctx1")), QJsonObject());
        QCOMPARE(recorder.globalStore.value(QStringLiteral("alpha")), QVariant(QString()));
        canvas->onGetGlobalSettings(sent(QStringLiteral("ctx1")));
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("didReceiveGlobalSettings to=[uuid-alpha] {}")});

        // By plugin UUID: stored, and only the first bound inspector of the plugin hears of it.
        cells.at(0)->record().setPropertyInspectorContext(QStringLiteral("pi1"));
        // Both pi1 on ctx1 and pi2 on ctx2 belong to alpha at this point, so a single line for pi1
        // shows that pi2 is passed over.
        canvas->onSetGlobalSettings(sent(QStringLiteral("uuid-alpha")), QJsonObject{{QStringLiteral("n"), 1}});
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("didReceiveGlobalSettings to=[pi1] {\"n\":1}")});
        canvas->onGetGlobalSettings(sent(QStringLiteral("uuid-alpha")));
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("didReceiveGlobalSettings to=[uuid-alpha] {\"n\":1}")});
    }

    void globalSettingsOfAnotherPluginStayPrivate()
    {
        recorder.globalStore.insert(QStringLiteral("beta"),
                                    QVariantMap{{QStringLiteral("token"), QStringLiteral("secret")}});
        KXTest::MessageLog log({QtWarningMsg});
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        // Alpha asks once through a cell of beta, once by beta's UUID, and then tries to write by
        // that UUID. The three calls give three refused warnings, no reply and an unchanged token.
        canvas->onGetGlobalSettings(sent(QStringLiteral("ctxB")));
        canvas->onGetGlobalSettings(sent(QStringLiteral("uuid-beta")));
        canvas->onSetGlobalSettings(sent(QStringLiteral("uuid-beta")),
                                    QJsonObject{{QStringLiteral("token"), QStringLiteral("mine")}});
        QCOMPARE(recorder.take(), QStringList());
        QCOMPARE(recorder.globalStore.value(QStringLiteral("beta")).toMap().value(QStringLiteral("token")).toString(),
                 QStringLiteral("secret"));
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("refused")).size(), 3);
    }

    void messagesReachOnlyTheSelectedCell()
    {
        cells.at(0)->record().setPropertyInspectorContext(QStringLiteral("pi1"));
        Sender plugin(QStringLiteral("uuid-alpha"), alpha());
        canvas->onSendToPropertyInspector(sent(QStringLiteral("ctx1")), QStringLiteral("{\"payload\":1}"), kA);
        QCOMPARE(recorder.take(), QStringList()); // not selected

        cells.at(0)->changeToClickStyles();
        canvas->onSendToPropertyInspector(sent(QStringLiteral("ctx1")), QStringLiteral("{\"payload\":1}"), kA);
        QCOMPARE(recorder.take(),
                 QStringList{QStringLiteral("sendToPropertyInspector ctx1 {\"action\":\"%1\",\"payload\":1}").arg(kA)});

        Sender inspector(QStringLiteral("uuid-alpha"), alpha(), QStringLiteral("pi1"));
        // The inspector names beta's action both in the text and as the argument, yet the plugin
        // receives alpha's: the action is taken from the cell. Text that is not JSON, as in the
        // next call, still arrives as an object holding just that action.
        canvas->onSendToPlugin(sent(QStringLiteral("pi1")), QStringLiteral("{\"action\":\"com.example.beta.act\"}"), kB,
                               QJsonObject());
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("sendToPlugin ctx1 {\"action\":\"%1\"}").arg(kA)});
        canvas->onSendToPlugin(sent(QStringLiteral("pi1")), QStringLiteral("not json"), kA, QJsonObject());
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("sendToPlugin ctx1 {\"action\":\"%1\"}").arg(kA)});
    }

    void dropTheSelectionEverywhere()
    {
        cells.at(0)->changeToClickStyles();
        cells.at(2)->changeToClickStyles();
        canvas->ClearActionCanvasLabelClickState_coercive();
        // as_const keeps the range loop from detaching the Qt list. The cell that was not selected
        // is checked along with the two that were.
        for (KXActionCanvasLabel *cell : std::as_const(cells))
            QVERIFY(!cell->isOnClickStyles());
    }
};

KX_TEST(TestPluginSettings)
#include "tst_pluginsettings.moc"
