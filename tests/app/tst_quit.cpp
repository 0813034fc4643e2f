/*
 * Drives the main window through quitting, restarting, hiding and coming back, all inside the test
 * process. recordSeams() swaps the hooks for leaving the event loop and starting a process, so the
 * tests read the outcome from exits and launches while the test program itself keeps running. A
 * modal dialog blocks the call that opens it, so answerNextDialog() has to be armed before the
 * action; its timer then fires in the dialog's own event loop. init() gives each run fresh user
 * data, seams and lists, and cleanup() removes timers that met no dialog.
 */
#include "kxtestenv.h"

#include "app/krohovstatement.h"
#include "app/kxsystemtrayicon.h"
#include "apptestsupport.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "system/kxapplicationvisibility.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Closing hides, quitting asks first (unless told not to), restart and reset quit and start the
// program again from the destructor.
class TestQuit : public QObject
{
    Q_OBJECT

private:
    // One entry for each call of the exit hook, in order: {0, 0} means two quits with code 0, an
    // empty list means none.
    QList<int> exits;
    struct Launch
    {
        QString program;
        QStringList arguments;
        QString folder;
    };
    QList<Launch> launches;

    // The hooks capture this, so they must not outlive the test object; cleanupTestCase() resets
    // the seams for that reason. startDetached answers true, as a start that worked would.
    void recordSeams()
    {
        exits.clear();
        launches.clear();
        Kexora::testHooks().exitEventLoop = [this](int code) { exits << code; };
        Kexora::testHooks().startDetached = [this](const QString &program, const QStringList &arguments,
                                                   const QString &folder) {
            launches << Launch{program, arguments, folder};
            return true;
        };
    }

    // Answers the next modal dialog as soon as it runs; reports what it saw.
    struct Answer
    {
        bool shown = false;
        QString title;
        QString text;
    };
    // QPointer turns null once a timer has deleted itself, so cleanup() can delete what is left
    // without freeing a timer twice.
    QList<QPointer<QTimer>> answerers;
    // The returned Answer is shared with the timer's lambda. The caller can still read it after
    // the timer is gone, and shown stays false if no dialog came up.
    std::shared_ptr<Answer> answerNextDialog(std::function<void(QDialog *)> act)
    {
        auto answer = std::make_shared<Answer>();
        auto *timer = new QTimer;
        answerers << timer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, answer, act] {
            // Without a modal QDialog the timer keeps ticking and looks again 10 ms later.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before act() runs, because act() may spin an event loop in which another
            // tick would answer a second dialog. deleteLater() is needed since this code runs
            // inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            answer->shown = true;
            answer->title = dialog->windowTitle();
            // Title and text are read before act(), which may close the dialog. Without a label
            // the text stays empty.
            if (auto *label = dialog->findChild<QLabel *>())
                answer->text = label->text();
            act(dialog);
        });
        timer->start();
        return answer;
    }

    // Finds both children by object name. The box is set before the click, because the click ends
    // the dialog and its state has to be final by then.
    static void press(QDialog *dialog, const char *button, bool tick)
    {
        dialog->findChild<QCheckBox *>(QStringLiteral("askNoMore"))->setChecked(tick);
        dialog->findChild<QPushButton *>(QLatin1String(button))->click();
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        // Comes after resetSeams(), so the recording hooks are the ones left in place.
        recordSeams();
    }

    // An answer that no dialog took must not answer the next test's dialog.
    void cleanup()
    {
        for (const QPointer<QTimer> &timer : std::as_const(answerers))
            delete timer.data();
        answerers.clear();
    }

    void cleanupTestCase() { AppTest::resetSeams(); }

    // The tick counts only together with "exit": the ticked "cancel" and "close" rows still expect
    // the question next time.
    void exitAsks_data()
    {
        QTest::addColumn<QString>("button"); // "exit", "cancel" or "close" (the title bar's)
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("asksNextTime");
        QTest::newRow("exit") << "exit" << false << true << true;
        QTest::newRow("exit, don't ask again") << "exit" << true << true << false;
        QTest::newRow("cancel, don't ask again") << "cancel" << true << false << true;
        QTest::newRow("cancel") << "cancel" << false << false << true;
        QTest::newRow("closed") << "close" << true << false << true;
    }

    void exitAsks()
    {
        QFETCH(QString, button);
        QFETCH(bool, tick);
        QFETCH(bool, quits);
        QFETCH(bool, asksNextTime);

        Kexora window;
        // Copied into the lambda, so the pointer that constData() gives to press() is valid when
        // the timer fires.
        const QByteArray name = button.toLatin1();
        auto answer = answerNextDialog([name, tick](QDialog *dialog) {
            if (name == "close") {
                dialog->findChild<QCheckBox *>(QStringLiteral("askNoMore"))->setChecked(tick);
                dialog->close();
            } else {
                press(dialog, name.constData(), tick);
            }
        });
        // Called by name, which also reaches a slot that is not public. In the same thread the
        // call is direct and returns after the dialog has closed, so the answer can be checked on
        // the next line.
        QVERIFY(QMetaObject::invokeMethod(&window, "exitKexora"));
        QVERIFY(answer->shown);
        QCOMPARE(exits, quits ? QList<int>{0} : QList<int>());
        QCOMPARE(Utilities::getShowQueryExitApplicationDialogFlag(), asksNextTime);
    }

    void exitWithoutAskingOnceToldSo()
    {
        Utilities::setShowQueryExitApplicationDialogFlag(false);
        Kexora window;
        // Armed although no dialog is expected: one that came up by mistake would be cancelled and
        // reported instead of blocking the test.
        auto answer = answerNextDialog([](QDialog *dialog) { press(dialog, "cancel", false); });
        QVERIFY(QMetaObject::invokeMethod(&window, "exitKexora"));
        QVERIFY(!answer->shown);
        QCOMPARE(exits, QList<int>{0});
    }

    void exitDialogWords_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("titleKey"); // empty: the software name is the title
        QTest::newRow("built edition") << QString() << QString();
        QTest::newRow("taryor") << "taryor_Control_Deck"
                                << "Warning";
    }

    void exitDialogWords()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, titleKey);
        // Declared before the window so that it outlives it, and still in force when the expected
        // name is read below. It stays null for the row without a key.
        std::unique_ptr<KXEdition::EditionKeyOverride> edition;
        if (!editionKey.isEmpty())
            edition = std::make_unique<KXEdition::EditionKeyOverride>(editionKey);

        Kexora window;
        auto answer = answerNextDialog([](QDialog *dialog) { press(dialog, "cancel", false); });
        QVERIFY(QMetaObject::invokeMethod(&window, "exitKexora"));
        QVERIFY(answer->shown);
        const QString name = KXCoreConfiguration::getSoftwareName();
        // The first row expects the software name itself; the other looks up "Warning" in the
        // current language.
        QCOMPARE(answer->title, titleKey.isEmpty()
                                    ? name
                                    : LanguageUtilities::instance()->getTranslation(titleKey, QStringLiteral("警告")));
        QVERIFY2(answer->text.contains(name), qPrintable(answer->text));
        // A leftover %1 would mean that the name was not filled into the sentence.
        QVERIFY(!answer->text.contains(QLatin1String("%1")));
    }

    // The tray's Exit goes through the same question.
    void trayExitAsksThenQuits()
    {
        Kexora window;
        KXSystemTrayIcon *tray = nullptr;
        // The tray icon may be created after the constructor returns, so it is polled for; the
        // assignment inside the condition keeps the pointer.
        QTRY_VERIFY((tray = window.findChild<KXSystemTrayIcon *>()) != nullptr);
        auto answer = answerNextDialog([](QDialog *dialog) { press(dialog, "exit", false); });
        // Exit is found by its position, so an entry added after it in the menu would be triggered
        // here instead.
        tray->contextMenu()->actions().last()->trigger();
        QVERIFY(answer->shown);
        QCOMPARE(exits, QList<int>{0});
    }

    // Logout or shutdown quits at once, whatever the ask setting says.
    void commitDataRequestQuitsWithoutAsking()
    {
        // Asking has to be switched on, or the missing dialog would prove nothing.
        QVERIFY(Utilities::getShowQueryExitApplicationDialogFlag());
        Kexora window;
        auto answer = answerNextDialog([](QDialog *dialog) { press(dialog, "cancel", false); });
        AppTest::LogCapture log;
        QVERIFY(QMetaObject::invokeMethod(&window, "onCommitDataRequest"));
        QVERIFY(!answer->shown);
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(log.lines(QtInfoMsg).contains(QStringLiteral("Commit data request.")));
    }

    void quitTwiceIsHarmless()
    {
        Kexora window;
        AppTest::LogCapture log;
        QVERIFY(QMetaObject::invokeMethod(&window, "quitApp"));
        QVERIFY(QMetaObject::invokeMethod(&window, "quitApp"));
        // The recording hook ends no loop, so the second call meets a window that is still alive
        // and runs through to its end as well.
        QCOMPARE(exits, (QList<int>{0, 0}));
        const QStringList info = log.lines(QtInfoMsg);
        QCOMPARE(info.count(QStringLiteral("quitApp - begin")), 2);
        QCOMPARE(info.count(QStringLiteral("quitApp - end")), 2);
    }

    void restartStartsTheProgramAgainFromTheDestructor_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("restarts");
        QTest::addColumn<bool>("resetAsked");
        QTest::newRow("restartApp") << "restartApp" << true << false;
        QTest::newRow("onRestartApplication") << "onRestartApplication" << true << false;
        QTest::newRow("onResetApplicationData") << "onResetApplicationData" << true << true;
        // The control row: it leaves with the same exit code 0 but must start nothing.
        QTest::newRow("quitApp") << "quitApp" << false << false;
    }

    void restartStartsTheProgramAgainFromTheDestructor()
    {
        QFETCH(QString, request);
        QFETCH(bool, restarts);
        QFETCH(bool, resetAsked);

        AppTest::LogCapture log;
        // Held on the heap so that the test decides when the destructor runs and can look at
        // launches before and after.
        auto window = std::make_unique<Kexora>();
        QVERIFY(QMetaObject::invokeMethod(window.get(), request.toLatin1().constData()));
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(launches.isEmpty()); // only once the window is destroyed
        // True in the onResetApplicationData row alone; a plain restart must not ask for a reset.
        QCOMPARE(Utilities::isResetData(), resetAsked);
        window.reset();

        QVERIFY(log.lines(QtInfoMsg).contains(restarts ? QStringLiteral("Need to restart app: true")
                                                       : QStringLiteral("Need to restart app: false")));
        QCOMPARE(launches.size(), restarts ? 1 : 0);
        if (restarts) {
            // mid(1) drops the first element: a run as {"/x/tst", "-v"} is expected to hand over
            // {"-v"}.
            QCOMPARE(launches.first().program, QCoreApplication::applicationFilePath());
            // The program path is not handed over again as an argument.
            QCOMPARE(launches.first().arguments, QCoreApplication::arguments().mid(1));
            QVERIFY(!launches.first().arguments.contains(QCoreApplication::applicationFilePath()));
            QCOMPARE(launches.first().folder, QCoreApplication::applicationDirPath());
        }
    }

    // Closing only hides the whole application; the tray brings it back as it was.
    void closeHidesInsteadOfQuitting()
    {
        Kexora window;
        window.show();
        window.resize(1300, 900);
        // A second top-level window shows that hiding and showing reach beyond the main window.
        QWidget other;
        other.show();
        QVERIFY(KXTest::waitForExposed(&window));

        // close() returns false when the window ignores the close event, which is how it stays
        // alive here.
        QVERIFY(!window.close());
        QVERIFY(!window.isVisible());
        QVERIFY(!other.isVisible());
        QVERIFY(KXApplicationVisibility::isHidden());
        QVERIFY(exits.isEmpty());

        window.resize(1150, 850); // whatever happens to it while hidden
        QVERIFY(QMetaObject::invokeMethod(&window, "showKexora"));
        QVERIFY(window.isVisible());
        QVERIFY(other.isVisible());
        QVERIFY(!KXApplicationVisibility::isHidden());
        // The size from before the hiding, not the 1150 x 850 set meanwhile, so it has to come
        // from what was remembered on closing.
        QCOMPARE(window.size(), QSize(1300, 900));
        QVERIFY(exits.isEmpty());
    }

    // One edition asks for its usage statement shortly after the start; declining quits.
    void usageStatement_data()
    {
        QTest::addColumn<bool>("askNoMore");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("quits");
        QTest::newRow("declined") << false << false << true << true;
        QTest::newRow("agreed") << false << true << true << false;
        // agree is false here so that a statement shown by mistake would be declined and also
        // appear in exits.
        QTest::newRow("not asked again") << true << false << false << false;
    }

    void usageStatement()
    {
        QFETCH(bool, askNoMore);
        QFETCH(bool, agree);
        QFETCH(bool, shown);
        QFETCH(bool, quits);
        // In force before the window is built, so the constructor already sees this edition.
        KXEdition::EditionKeyOverride edition(QStringLiteral("KEXORA_Krohov"));
        QCOMPARE(KXCoreConfiguration::getSoftwareUUID(), KrohovStatement::editionId());
        Utilities::setKrohovAskNoMoreStatement(askNoMore);
        Kexora::timing().disclaimer = 50;

        auto answer = answerNextDialog([agree](QDialog *dialog) {
            auto *statement = qobject_cast<KrohovStatement *>(dialog);
            // Inside the lambda a failed QVERIFY leaves just the lambda, but it still marks the
            // test as failed.
            QVERIFY(statement);
            (agree ? statement->agreeButton() : statement->declineButton())->click();
        });
        Kexora window;
        QVERIFY(!answer->shown); // never inside the constructor
        // Past the statement's 50 ms.
        QVERIFY(KXTest::passDelay(300));
        QCOMPARE(answer->shown, shown);
        QCOMPARE(exits, quits ? QList<int>{0} : QList<int>());
    }

    // Any other edition never asks.
    void otherEditionsDoNotAskForTheStatement()
    {
        Kexora::timing().disclaimer = 10;
        // Takes any kind of dialog, so an unexpected one is closed and noticed whatever its type.
        auto answer = answerNextDialog([](QDialog *dialog) { dialog->reject(); });
        Kexora window;
        // Past the 10 ms after which the statement would come.
        QVERIFY(KXTest::passDelay(150));
        QVERIFY(!answer->shown);
        QVERIFY(exits.isEmpty());
    }

    void minimisedMaximisedWindowComesBackMaximised()
    {
        Kexora window;
        window.showMaximized();
        QVERIFY(KXTest::waitForExposed(&window));
        // Replaces the whole state, so the maximised flag is gone from windowState() and
        // showKexora has to know it from elsewhere.
        window.setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(window.isMinimized());
        QVERIFY(QMetaObject::invokeMethod(&window, "showKexora"));
        // Compares the complete state: a minimised flag left beside the maximised one would fail.
        // Polled, since the window system may apply the change later.
        QTRY_COMPARE(window.windowState(), Qt::WindowStates(Qt::WindowMaximized));
    }
};

KX_TEST(TestQuit)
#include "tst_quit.moc"
