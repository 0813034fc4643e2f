/*
 * Checks that the streaming forms borrow a shared panel, fill it from an action and write its
 * edits back, and that key events and answers pass through the relay object. A test first creates
 * KXStreamingActions, which supplies the panels, and then a form whose fill() makes the panel its
 * child. The forms are not handed that object, so it has to exist before fill() and outlive the
 * form. What a panel edits ends up in the cell's record, in the stored settings and in the last
 * edited record.
 */
#include "kxtestenv.h"

#include "inspformstesthelpers.h"

#include "inspector/forms/kxobsactionform.h"
#include "inspector/forms/kxstreamingactions.h"
#include "inspector/forms/kxyoutubeactionform.h"
#include "streaming/obspropertyinspector.h"
#include "streaming/youtubepluginwidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

// The OBS and YouTube forms: they show the application's one OBS panel and one YouTube panel,
// fill them from the edited action, and store what the panels edit; the relays carry key events
// to the panels and their answers back.
class TestFormStreaming : public QObject
{
    Q_OBJECT

    static QString obs(const char *kind) { return QStringLiteral("com.brenwick.kexora.obsstudio.") + kind; }
    static QString chat() { return QStringLiteral("com.brenwick.kexora.youtube.chatmessage"); }
    static QString viewers() { return QStringLiteral("com.brenwick.kexora.youtube.viewers"); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
    }
    void cleanup() { KXProfileManager::release(); }

    void formsAreRegisteredForTheirActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("form");
        // One row for each kind, named after it, so a failure tells which action lost its form.
        for (const char *kind : {"record", "stream", "virtualcamera", "scene", "source", "mixeraudio", "studiomode",
                                 "screenshot", "transition"})
            QTest::newRow(kind) << obs(kind) << "KXOBSActionForm";
        QTest::newRow("chat") << chat() << "KXYouTubeActionForm";
        QTest::newRow("viewers") << viewers() << "KXYouTubeActionForm";
        // An empty form name does not mean "no form": the test then merely rules out the OBS form.
        QTest::newRow("obs shortcut keeps the hotkey form") << obs("shortcutup") << QString();
    }

    void formsAreRegisteredForTheirActions()
    {
        QFETCH(QString, action);
        QFETCH(QString, form);
        const KXInspectorForms::Entry entry = KXInspectorForms::forAction(action);
        // The branches need no braces because the Qt Test macros expand to single statements.
        if (form.isEmpty())
            QVERIFY(entry.formName != QLatin1String("KXOBSActionForm"));
        else
            QCOMPARE(entry.formName, form);
    }

    void obsFormShowsThePanelForTheAction()
    {
        // Declared before the form, so it is destroyed after it and the panel is there for as long
        // as the form may use it.
        KXStreamingActions streaming;
        OBSPropertyInspector *panel = streaming.obsPanel();
        KXActionCanvasLabel cell(nullptr);
        const QJsonObject settings{{"scene", "Scene"}, {"sourceId", "Title"}};
        FormTest::placeAction(cell, obs("source"), settings);
        {
            // The inner block destroys the form while the panel's provider lives on, which the
            // checks after the block rely on.
            KXOBSActionForm form;
            form.fill(&cell, -1);
            // Filling moves the panel into the form by changing its parent; nothing is copied.
            QCOMPARE(panel->parentWidget(), &form);
            QCOMPARE(panel->displayedActionUUID(), obs("source"));
            QCOMPARE(panel->displayedSettings(), settings);
            // No OBS server was ever set up: the connection window asks for it.
            QVERIFY(panel->connectionWindow()->isVisible());
            panel->connectionWindow()->close();

            // First the panel is given up explicitly, then it is taken again and the form
            // destroyed without release(). A Qt widget deletes its children, so in the second case
            // the form has to hand the panel over before its children go.
            form.release();
            QVERIFY(panel->parentWidget() != &form);
            form.fill(&cell, -1);
            QCOMPARE(panel->parentWidget(), &form);
        }
        // The panel outlives the form: it keeps the connection and the key states.
        QVERIFY(streaming.obsPanel());
        // After the form is gone the panel has a parent again and is not left as a window of its
        // own.
        QVERIFY(panel->parentWidget());
        panel->connectionWindow()->close();
    }

    void relaysCarryKeyEventsBothWays()
    {
        KXStreamingActions streaming;
        QSignalSpy states(&streaming, &KXStreamingActions::sigSetState);
        // The event is sent as the relay's own signal. It must add the key to the panel, and the
        // panel's answer must come back as one sigSetState for the same "rec".
        emit streaming.sigWillAppearForPrivatePluginAction(obs("record"), "rec", QJsonObject());
        QCOMPARE(streaming.obsPanel()->visibleKeys().size(), 1);
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.first().at(0).toString(), QStringLiteral("rec"));
        QCOMPARE(states.first().at(1).toInt(), 1);
        // The same action and key as above: the pair has to match what appeared for the key to be
        // taken out.
        emit streaming.sigWillDisappearForPrivatePluginAction(obs("record"), "rec");
        QVERIFY(streaming.obsPanel()->visibleKeys().isEmpty());

        QSignalSpy counts(&streaming, &KXStreamingActions::viewersCountsChanged);
        streaming.youTubePanel()->updateViewersCounts("42");
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.first().first().toString(), QStringLiteral("42"));

        // An empty chat message is not sent; another one runs the chat operation.
        const QString before = streaming.youTubePanel()->findChild<QLabel *>("chatOutcome")->toolTip();
        // The outcome label's tooltip tells whether the chat operation ran, so an empty message
        // must leave it as it was.
        streaming.sendYouTubeChatMessage(QString());
        QCOMPARE(streaming.youTubePanel()->findChild<QLabel *>("chatOutcome")->toolTip(), before);
        streaming.sendYouTubeChatMessage("hello");
        // QTRY_VERIFY keeps the event loop running while it waits, since the outcome need not be
        // there when the call returns.
        QTRY_VERIFY(streaming.youTubePanel()->findChild<QLabel *>("chatOutcome")->toolTip() != before);
    }

    void youTubeFormStoresTheChatMessage()
    {
        KXStreamingActions streaming;
        YouTubePluginWidget *panel = streaming.youTubePanel();
        KXActionCanvasLabel chatCell(nullptr);
        // "hello there!" has 12 characters, hence the counter "12/200" below.
        FormTest::placeAction(chatCell, chat(), QJsonObject{{"chatmessage", "hello there!"}});
        KXYouTubeActionForm form;
        QSignalSpy edited(&form, &KXInspectorForm::settingsEdited);
        form.fill(&chatCell, -1);
        QCOMPARE(panel->parentWidget(), &form);
        QCOMPARE(panel->findChild<QLabel *>("chatCounter")->text(), QStringLiteral("12/200"));
        // The form is never shown, so isVisible() would be false for both sections; isHidden()
        // tells which one was hidden on purpose.
        QVERIFY(!panel->findChild<QWidget *>("chatSection")->isHidden());
        QVERIFY(panel->findChild<QWidget *>("viewersSection")->isHidden());
        // Showing the stored message writes nothing.
        QVERIFY(edited.isEmpty());
        QVERIFY(FormTest::lastEdited().isEmpty());

        auto *editor = panel->findChild<QTextEdit *>("chatMessage");
        // The cursor goes to the end so that " bye" is added after the stored text and not typed
        // in front of it.
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, " bye");
        const QJsonObject expected{{"chatmessage", "hello there! bye"}};
        QCOMPARE(chatCell.record().getSettings(), expected);
        QCOMPARE(FormTest::storedSettings(), expected);
        QCOMPARE(FormTest::lastEdited(), (QMap<QString, QJsonObject>{{"1,2", expected}}));
        // Four characters are typed one by one, so the number of signals is left open and one is
        // enough.
        QVERIFY(!edited.isEmpty());

        // The viewers action shows the count and edits nothing.
        KXActionCanvasLabel viewersCell(nullptr);
        FormTest::placeAction(viewersCell, viewers(), QJsonObject());
        // The same form and panel now serve another cell, and from here on edits must no longer
        // reach chatCell.
        form.fill(&viewersCell, -1);
        QVERIFY(panel->findChild<QWidget *>("chatSection")->isHidden());
        QVERIFY(!panel->findChild<QWidget *>("viewersSection")->isHidden());
        // The hidden editor still reports changes to its text. The text must go neither into the
        // viewers action nor into the chat action shown before.
        editor->setPlainText("not for this action");
        QCOMPARE(viewersCell.record().getSettings(), QJsonObject());
        QCOMPARE(chatCell.record().getSettings(), expected);
    }

    void storedMessageOverTheLimitIsStoredCut()
    {
        KXStreamingActions streaming;
        KXActionCanvasLabel cell(nullptr);
        // The message is 50 characters over the limit of 200. The counter shows the full 250,
        // while the record already holds the first 200.
        const QString message(250, QLatin1Char('m'));
        FormTest::placeAction(cell, chat(), QJsonObject{{"chatmessage", message}});
        KXYouTubeActionForm form;
        form.fill(&cell, -1);
        QCOMPARE(streaming.youTubePanel()->findChild<QLabel *>("chatCounter")->text(), QStringLiteral("250/200"));
        // Here fill() does write, in contrast to a message within the limit, which stays untouched
        // until it is edited.
        QCOMPARE(cell.record().getSettings().value("chatmessage").toString(), message.left(200));
    }
};

KX_TEST(TestFormStreaming)
#include "tst_form_streaming.moc"
