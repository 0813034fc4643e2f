/*
 * Checks that prompts asked through UiPrompts can be answered by a test and still act as they do
 * for a user. The scripted tests queue answers with then() on a Script, make the prompt calls that
 * use them up, and read asked() for what would have been shown. Two tests show real dialogs; where
 * the call blocks until the dialog closes, the user's action is arranged before it. The responder
 * is state shared by the whole program, so a script's lifetime decides which prompts it answers,
 * and cleanup() empties the responder between tests.
 */
#include "kxboxuser.h"
#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/custommessagebox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

using Kind = UiPrompts::Kind;
using Answer = UiPrompts::Answer;
// Lets Answer be a table column: addColumn and QFETCH handle values by their meta type. The macro
// specialises a Qt template, so it stands outside the anonymous namespace and ahead of the first
// addColumn<Answer>.
Q_DECLARE_METATYPE(UiPrompts::Answer)

namespace {

using KXBoxUser::Click;
using KXBoxUser::Escape;
using KXBoxUser::TitleBarClose;
using KXBoxUser::Way;

} // namespace

class TestUiPrompts : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and data row, also when a check failed and left
    // the function early. Otherwise the auto-answer set in customMessageBoxSharesTheSeam could
    // outlive a failure there and answer the prompts of later tests.
    void cleanup() { UiPrompts::setResponder(UiPrompts::Responder()); }

    // Each prompt takes the next scripted answer and is recorded with what it would have shown;
    // once the script runs out, prompts are dismissed (and still recorded).
    void scriptAnswersInOrderAndRecords()
    {
        UiPrompts::Script script;
        // Six answers for the six prompts below, in the same order. pickFile serves both the save
        // prompt and the folder prompt, as each returns one path.
        script.then(Answer::press(QMessageBox::No))
            .then(Answer::pickColor(QColor(1, 2, 3)))
            .then(Answer::pickFiles({"/tmp/a.png", "/tmp/b.png"}))
            .then(Answer::pickFile("/tmp/out.json"))
            .then(Answer::pickFile("/tmp/folder"))
            .then(Answer::type("Scene 2"));

        // Yes is the default button, so No can only have come from the script.
        QCOMPARE(UiPrompts::question(nullptr, "Delete?", "Really?", QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes),
                 QMessageBox::No);
        QCOMPARE(UiPrompts::getColor(Qt::white, nullptr, "Pick"), QColor(1, 2, 3));
        QCOMPARE(UiPrompts::getOpenFileNames(nullptr, "Open", "/home", "*.png"),
                 QStringList({"/tmp/a.png", "/tmp/b.png"}));
        QCOMPARE(UiPrompts::getSaveFileName(nullptr, "Save"), QString("/tmp/out.json"));
        QCOMPARE(UiPrompts::getExistingDirectory(nullptr, "Folder"), QString("/tmp/folder"));
        bool ok = false;
        QCOMPARE(UiPrompts::getText(nullptr, "Rename", "Name:", QLineEdit::Normal, "Scene 1", &ok), QString("Scene 2"));
        QVERIFY(ok);
        QCOMPARE(script.pending(), 0);

        // Nothing left: every kind comes back dismissed.
        QCOMPARE(UiPrompts::warning(nullptr, "W", "w"), QMessageBox::NoButton);
        // Each kind has its own form of dismissal: an invalid colour, an empty path, or empty text
        // with ok false. Red and "x" are offered as starting values, so a prompt that handed its
        // starting value back would fail.
        QVERIFY(!UiPrompts::getColor(Qt::red, nullptr, "Again").isValid());
        QVERIFY(UiPrompts::getOpenFileName(nullptr, "Open").isEmpty());
        // ok is still true from the rename prompt, so the false checked next must have been
        // written by this call.
        QVERIFY(UiPrompts::getText(nullptr, "T", "L", QLineEdit::Normal, "x", &ok).isEmpty());
        QVERIFY(!ok);

        const QList<UiPrompts::Request> asked = script.asked();
        // Six answered and four dismissed prompts make ten requests; indexes 0 to 5 are the
        // answered ones, and 6 is the first dismissed one.
        QCOMPARE(asked.size(), 10);
        QCOMPARE(asked.at(0).kind, Kind::Question);
        QCOMPARE(asked.at(0).title, QString("Delete?"));
        QCOMPARE(asked.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(asked.at(0).defaultButton, QMessageBox::Yes);
        QCOMPARE(asked.at(1).kind, Kind::Color);
        QCOMPARE(asked.at(1).initialColor, QColor(Qt::white));
        QCOMPARE(asked.at(2).kind, Kind::OpenFiles);
        QCOMPARE(asked.at(2).directory, QString("/home"));
        QCOMPARE(asked.at(2).filter, QString("*.png"));
        QCOMPARE(asked.at(3).kind, Kind::SaveFile);
        QCOMPARE(asked.at(4).kind, Kind::Folder);
        QCOMPARE(asked.at(5).kind, Kind::Text);
        QCOMPARE(asked.at(5).initialText, QString("Scene 1"));
        QCOMPARE(asked.at(6).kind, Kind::Warning);
    }

    // A menu answer picks an entry by position or by text (submenus searched too); the chosen
    // action is triggered as a real choice triggers it. Headings and separators cannot be chosen.
    void menuAnswers_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("chosen");
        // Positions count from 0 and include separators: Alpha is 0, the separator 1, Beta 2.
        QTest::newRow("by position") << Answer::chooseAt(2) << "Beta";
        QTest::newRow("by text") << Answer::choose("Beta") << "Beta";
        QTest::newRow("in a submenu") << Answer::choose("Deep") << "Deep";
        QTest::newRow("separator") << Answer::chooseAt(1) << "";
        // Heading is in the menu but disabled, and Gamma is not there at all; both end as a
        // dismissal does, with no action and no signal.
        QTest::newRow("disabled heading") << Answer::choose("Heading") << "";
        QTest::newRow("unknown text") << Answer::choose("Gamma") << "";
        QTest::newRow("dismissed") << Answer::dismiss() << "";
    }
    void menuAnswers()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, chosen);
        QMenu menu;
        QAction *alpha = menu.addAction("Alpha");
        menu.addSeparator();
        QAction *beta = menu.addAction("Beta");
        menu.addAction("Heading")->setEnabled(false);
        QMenu *sub = menu.addMenu("More");
        sub->addAction("Deep");
        menu.setDefaultAction(alpha);
        // The Deep row also expects one signal here, on the outer menu, although its action
        // belongs to the submenu.
        QSignalSpy triggered(&menu, &QMenu::triggered);

        UiPrompts::Script script;
        script.then(answer);
        QAction *result = UiPrompts::execMenu(&menu, QPoint(40, 50));
        // A null result is turned into an empty string, which is how the table writes "nothing
        // chosen".
        QCOMPARE(result ? result->text() : QString(), chosen);
        QCOMPARE(triggered.size(), chosen.isEmpty() ? 0 : 1);
        if (chosen == "Beta")
            QCOMPARE(result, beta);

        // value(0) gives a default request if none was recorded, so a missing record fails the
        // comparisons instead of reading past the end of the list.
        const UiPrompts::Request request = script.asked().value(0);
        QCOMPARE(request.kind, Kind::Menu);
        // The separator holds its place as an empty string, which keeps positions in step with
        // chooseAt(). The submenu is listed by its title alone, without Deep.
        QCOMPARE(request.entries, QStringList({"Alpha", "", "Beta", "Heading", "More"}));
        QCOMPARE(request.markedEntry, QString("Alpha"));
        QCOMPARE(request.position, QPoint(40, 50));
    }

    // A choice from a drop-down list is answered by line or by the line's text; a dialog that
    // goes when closed is gone afterwards, answered or not.
    void choiceAnswers_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("chosen");
        QTest::newRow("by position") << Answer::chooseAt(2) << 2;
        QTest::newRow("by text") << Answer::choose("Beta") << 1;
        QTest::newRow("past the end") << Answer::chooseAt(3) << -1;
        QTest::newRow("unknown text") << Answer::choose("Delta") << -1;
        QTest::newRow("dismissed") << Answer::dismiss() << -1;
    }
    void choiceAnswers()
    {
        QFETCH(Answer, answer);
        QFETCH(int, chosen);
        QWidget owner;
        // On the heap because WA_DeleteOnClose deletes it; the QPointer then turns null. If a
        // check returns early, owner still deletes it as its parent.
        QPointer<QInputDialog> dialog = new QInputDialog(&owner);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle("Which?");
        dialog->setLabelText("Pick one");
        dialog->setComboBoxItems({"Alpha", "Beta", "Gamma"});
        UiPrompts::Script script;
        script.then(answer);

        QCOMPARE(UiPrompts::execChoice(dialog), chosen);
        const UiPrompts::Request request = script.asked().value(0);
        QCOMPARE(request.kind, Kind::Choice);
        QCOMPARE(request.parent, &owner);
        QCOMPARE(request.title, QString("Which?"));
        QCOMPARE(request.text, QString("Pick one"));
        QCOMPARE(request.entries, QStringList({"Alpha", "Beta", "Gamma"}));
        // Waiting here runs the event loop, so a deletion deferred to that loop can take place.
        QTRY_VERIFY(!dialog);
    }

    // Shown for real, the chosen line is read as the dialog is accepted, before it goes; a
    // dialog kept for later is asked afresh each time, and cancelling it chooses nothing.
    void choiceShownForReal()
    {
        QPointer<QInputDialog> dialog = new QInputDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setComboBoxItems({"Alpha", "Beta", "Gamma"});
        // Arranges the user's part ahead of time: the zero timer fires only once an event loop
        // runs, which is the one inside execChoice. Call it before each execChoice, or that call
        // waits with nobody to answer it.
        const auto answerWith = [](int line, bool accept) {
            QTimer::singleShot(0, [line, accept] {
                auto *shown = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
                QVERIFY(shown);
                // The line is set even when the dialog is then rejected, so the -1 expected below
                // shows that cancelling ignores the line on display.
                shown->findChild<QComboBox *>()->setCurrentIndex(line);
                accept ? shown->accept() : shown->reject();
            });
        };
        answerWith(2, true);
        QCOMPARE(UiPrompts::execChoice(dialog), 2);
        QVERIFY(!dialog);

        // Lives on the stack and so must not have WA_DeleteOnClose, which would delete it a second
        // time.
        QInputDialog kept;
        kept.setComboBoxItems({"Alpha", "Beta"});
        answerWith(1, false);
        QCOMPARE(UiPrompts::execChoice(&kept), -1);
        answerWith(1, true);
        QCOMPARE(UiPrompts::execChoice(&kept), 1);
    }

    // Escape and the title bar's close press a box's Cancel, No or Close; a box whose only button
    // goes ahead (OK) is closed unanswered by them, never with its OK: the box waited for and the
    // one shown later alike. Its button, clicked, answers.
    void closingABoxAsTheUser_data()
    {
        QTest::addColumn<bool>("later");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("answer");
        // A table row accepts only values of the column's exact type, so buttons and ways are
        // converted to int here and cast back in the test.
        const int ok = QMessageBox::Ok;
        const int none = QMessageBox::NoButton;
        QTest::newRow("OK alone, Escape") << false << ok << int(Escape) << none;
        QTest::newRow("OK alone, title bar's close") << false << ok << int(TitleBarClose) << none;
        QTest::newRow("OK alone, clicked") << false << ok << int(Click) << ok;
        // Yes alone counts as going ahead, so Escape leaves the box unanswered; Close alone,
        // further down, is itself what Escape presses.
        QTest::newRow("Yes alone, Escape") << false << int(QMessageBox::Yes) << int(Escape) << none;
        QTest::newRow("OK and Cancel, Escape")
            << false << int(QMessageBox::Ok | QMessageBox::Cancel) << int(Escape) << int(QMessageBox::Cancel);
        QTest::newRow("OK and Cancel, title bar's close")
            << false << int(QMessageBox::Ok | QMessageBox::Cancel) << int(TitleBarClose) << int(QMessageBox::Cancel);
        QTest::newRow("Yes and No, Escape")
            << false << int(QMessageBox::Yes | QMessageBox::No) << int(Escape) << int(QMessageBox::No);
        QTest::newRow("Close alone, Escape")
            << false << int(QMessageBox::Close) << int(Escape) << int(QMessageBox::Close);
        QTest::newRow("later, OK alone, Escape") << true << ok << int(Escape) << none;
        QTest::newRow("later, OK alone, title bar's close") << true << ok << int(TitleBarClose) << none;
        QTest::newRow("later, OK alone, clicked") << true << ok << int(Click) << ok;
        QTest::newRow("later, Retry and Cancel, Escape")
            << true << int(QMessageBox::Retry | QMessageBox::Cancel) << int(Escape) << int(QMessageBox::Cancel);
    }
    void closingABoxAsTheUser()
    {
        QFETCH(bool, later);
        QFETCH(int, buttons);
        QFETCH(int, way);
        QFETCH(int, answer);
        UiPrompts::Request request;
        request.kind = Kind::Warning;
        request.title = "Warning";
        request.text = "Go on?";
        request.buttons = QMessageBox::StandardButtons(buttons);
        // The one button clicked: the one that goes ahead.
        const auto clicked = QMessageBox::StandardButton(answer);
        if (later) {
            // A list rather than one value, so that a callback run twice would fail. A box closed
            // unanswered must still call back once, giving {NoButton}.
            QList<int> answers;
            QPointer<QMessageBox> box = UiPrompts::messageLater(request, {},
                                                                [&answers](QMessageBox::StandardButton given) {
                                                                    answers << int(given);
                                                                });
            QVERIFY(box);
            // The box has to be on screen before a key press or click is sent to it.
            QVERIFY(QTest::qWaitForWindowExposed(box));
            KXBoxUser::close(box, Way(way), clicked);
            QTRY_VERIFY(!box);
            QCOMPARE(answers, QList<int>{answer});
            return;
        }
        // Set up before message(), which does not return until the box is closed.
        KXBoxUser::WhenShown user(Way(way), clicked);
        QCOMPARE(int(UiPrompts::message(request)), answer);
        // On rows that expect NoButton the answer alone would not show that the user's action took
        // place.
        QVERIFY(user.closed());
    }

    // The message boxes of CustomMessageBox go through the same seam, and its auto-answer is
    // the seam's responder; a script ends by putting back what was installed before.
    void customMessageBoxSharesTheSeam()
    {
        {
            // Scoped so that the script is destroyed before the responder is checked below.
            UiPrompts::Script script;
            script.then(Answer::press(QMessageBox::Retry));
            QCOMPARE(CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, "Error", "Bad",
                                                 QMessageBox::Retry | QMessageBox::Cancel),
                     QMessageBox::Retry);
            QCOMPARE(script.asked().value(0).kind, Kind::Error);
            QCOMPARE(script.asked().value(0).text, QString("Bad"));
        }
        QVERIFY(!UiPrompts::responder());

        // Gives questions a different answer from other kinds, so the results show that the kind
        // reaches it from plain UiPrompts calls.
        CustomMessageBox::setAutoAnswer([](const CustomMessageBox::Request &request) {
            return request.kind == CustomMessageBox::Kind::Question ? QMessageBox::Yes : QMessageBox::Cancel;
        });
        QCOMPARE(UiPrompts::question(nullptr, "Q", "q"), QMessageBox::Yes);
        QCOMPARE(UiPrompts::information(nullptr, "I", "i"), QMessageBox::Cancel);
        // Not a message box: dismissed.
        QVERIFY(!UiPrompts::getColor(Qt::blue, nullptr, "C").isValid());
        {
            // Covers the auto-answer for the length of this block: the same question gives No
            // inside it and Yes again after it.
            UiPrompts::Script inner;
            inner.then(Answer::press(QMessageBox::No));
            QCOMPARE(UiPrompts::question(nullptr, "Q", "q"), QMessageBox::No);
        }
        QCOMPARE(UiPrompts::question(nullptr, "Q", "q"), QMessageBox::Yes);
        CustomMessageBox::clearAutoAnswer();
        QVERIFY(!UiPrompts::responder());
    }
};


// The class is declared in a .cpp file, so the moc output for its Q_OBJECT is included here, after
// the class.
KX_TEST(TestUiPrompts)
#include "tst_uiprompts.moc"
