/*
 * Puts a key with two states on a simulated keypad, opens the window, and emits the streaming
 * actions' signal by hand in place of a running stream. The signal carries a context and a state
 * number, and the test polls the key's record until that number shows up there.
 */
#include "pluginsupport.h"

#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "inspector/forms/kxstreamingactions.h"

// The application's own actions set a key's state as plugins do, though no plugin sends it:
// the streaming actions' state reaches the key in the window.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("STA00001");
const QString kActionId = QStringLiteral("d4d4d4d4-0000-4000-8000-000000000004");
// The action's id without its dashes, the form in which a key's record gives its context.
const QString kContext = QStringLiteral("d4d4d4d4000040008000000000000004");

} // namespace

class TestApplicationStates : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void theStreamingActionsSetTheStateOfTheirKey()
    {
        QJsonObject action = AssembledPlugins::pluginAction(QStringLiteral("com.example.states.toggle"), kActionId);
        const QJsonObject state = action.value(QStringLiteral("States")).toArray().first().toObject();
        // The single state is doubled so that the key has a state 1 to go to.
        action.insert(QStringLiteral("States"), QJsonArray{state, state});
        AssembledPlugins::installProfile(kModel, kSerial, {{QStringLiteral("0,0"), action}});
        QCOMPARE(Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial).size(), 1);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        KXActionCanvasLabel *key = nullptr;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getContext() == kContext)
                key = cell;
        }
        QVERIFY(key);
        QCOMPARE(key->record().getState(), 0);

        // Goes to 1 first because the key starts at 0: asking for 0 straight away would pass even
        // if the signal did nothing.
        emit window->streamingActions()->sigSetState(kContext, 1);
        QTRY_COMPARE_WITH_TIMEOUT(key->record().getState(), 1, 10000);
        emit window->streamingActions()->sigSetState(kContext, 0);
        QTRY_COMPARE_WITH_TIMEOUT(key->record().getState(), 0, 10000);
    }
};

KX_TEST(TestApplicationStates)
#include "tst_applicationstates.moc"
