/*
 * Checks the show functions of CustomMessageBox in two ways. With an automatic answer set, no
 * person is needed: the callback gets the request and its return value becomes the result. Without
 * one, a real modal box opens, and a timer running inside its event loop reads it and presses a
 * button. functionOf() lets one test body serve the five kinds, and cleanup() takes the automatic
 * answer away, which the real box needs in order to appear.
 */
#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/custommessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Kind = CustomMessageBox::Kind;
// Needed for Kind to be used as a column type with QTest::addColumn() and QFETCH, and it has to
// stand outside any namespace.
Q_DECLARE_METATYPE(CustomMessageBox::Kind)

namespace {

using ShowFunction = QMessageBox::StandardButton (*)(LanguageUtilities *, QWidget *, const QString &, const QString &,
                                                     QMessageBox::StandardButtons, QMessageBox::StandardButton);

// All five show functions share one signature, so a single pointer type fits them. The switch has
// no default, which lets compilers warn when a new Kind is not handled; the null pointer at the
// end must not be called.
ShowFunction functionOf(Kind kind)
{
    switch (kind) {
    case Kind::Information: return &CustomMessageBox::showInformation;
    case Kind::Warning: return &CustomMessageBox::showWarning;
    case Kind::Question: return &CustomMessageBox::showQuestion;
    case Kind::Error: return &CustomMessageBox::showError;
    case Kind::Critical: return &CustomMessageBox::showCritical;
    }
    return nullptr;
}

} // namespace

class TestCustomMessageBox : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and data row, failed ones included. The callback holds references to
    // local variables of the test, so it must not outlive it.
    void cleanup() { CustomMessageBox::clearAutoAnswer(); }

    void autoAnswerStandsInForThePerson_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("information") << Kind::Information << QMessageBox::Ok;
        QTest::newRow("warning") << Kind::Warning << QMessageBox::Cancel;
        QTest::newRow("question") << Kind::Question << QMessageBox::No;
        QTest::newRow("error") << Kind::Error << QMessageBox::Ok;
        // Retry, like No for the question, is not among the offered Ok and Cancel, so these rows
        // also show that the answer is handed back as it is.
        QTest::newRow("critical") << Kind::Critical << QMessageBox::Retry;
    }
    void autoAnswerStandsInForThePerson()
    {
        QFETCH(Kind, kind);
        QFETCH(QMessageBox::StandardButton, answer);
        QList<CustomMessageBox::Request> asked;
        CustomMessageBox::setAutoAnswer([&](const CustomMessageBox::Request &request) {
            asked.append(request);
            return answer;
        });
        const QMessageBox::StandardButton pressed = functionOf(kind)(LanguageUtilities::instance(), nullptr, "Title",
                                                                     "Text", QMessageBox::Ok | QMessageBox::Cancel,
                                                                     QMessageBox::Cancel);
        QCOMPARE(pressed, answer);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, kind);
        QCOMPARE(asked.first().title, QString("Title"));
        QCOMPARE(asked.first().text, QString("Text"));
        QCOMPARE(asked.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(asked.first().defaultButton, QMessageBox::Cancel);
    }

    void realBoxShowsTranslatedButtonsAndReturnsTheClick_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("information") << Kind::Information << int(QMessageBox::Information);
        QTest::newRow("warning") << Kind::Warning << int(QMessageBox::Warning);
        QTest::newRow("question") << Kind::Question << int(QMessageBox::Question);
        // An error shows the same icon as a critical message, so the icon alone does not tell the
        // two kinds apart.
        QTest::newRow("error") << Kind::Error << int(QMessageBox::Critical);
        QTest::newRow("critical") << Kind::Critical << int(QMessageBox::Critical);
    }
    void realBoxShowsTranslatedButtonsAndReturnsTheClick()
    {
        QFETCH(Kind, kind);
        QFETCH(int, icon);
        LanguageUtilities *language = LanguageUtilities::instance();
        // Read the box while it runs, then press Yes; checked after it has closed.
        bool seen = false;
        int shownIcon = -1;
        QString title, text, yesText, noText;
        bool noIsDefault = false;
        QTimer poll;
        poll.setInterval(10);
        // The show function blocks until the box closes, so this runs from the event loop of the
        // box itself. The values are only copied here: a failing QCOMPARE would leave just the
        // lambda and keep the box open, and the test would hang.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the click, so that no further timeout can handle the box a second
            // time.
            poll.stop();
            seen = true;
            shownIcon = int(box->icon());
            title = box->windowTitle();
            text = box->text();
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            yesText = box->button(QMessageBox::Yes)->text();
            noText = box->button(QMessageBox::No)->text();
            box->button(QMessageBox::Yes)->click();
        });
        // Has to start before the call below, which does not return until the timer has pressed a
        // button.
        poll.start();
        const QMessageBox::StandardButton pressed = functionOf(
            kind)(language, nullptr, "Tips", "Go on?", QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        QVERIFY(seen);
        // Yes is pressed while No is the default, so the result must come from the click.
        QCOMPARE(pressed, QMessageBox::Yes);
        QCOMPARE(shownIcon, icon);
        QCOMPARE(title, QString("Tips"));
        QCOMPARE(text, QString("Go on?"));
        QVERIFY(noIsDefault);
        // Qt's own texts carry mnemonics ("&Yes"); ours come from the translator.
        QCOMPARE(yesText, CustomMessageBox::buttonText(language, QMessageBox::Yes));
        QCOMPARE(noText, CustomMessageBox::buttonText(language, QMessageBox::No));
    }

    void buttonTextsComeFromTheTranslator()
    {
        LanguageUtilities *language = LanguageUtilities::instance();
        QCOMPARE(CustomMessageBox::buttonText(language, QMessageBox::Ok), language->getTranslation("Ok", "OK"));
        QCOMPARE(CustomMessageBox::buttonText(language, QMessageBox::Cancel),
                 language->getTranslation("Cancel", "Cancel"));
        // Without a translator the English text is used. A button that has no text of its own
        // here, such as Help, gives an empty string even with a translator.
        QCOMPARE(CustomMessageBox::buttonText(nullptr, QMessageBox::Yes), QString("Yes"));
        QVERIFY(CustomMessageBox::buttonText(language, QMessageBox::Help).isEmpty());
    }
};

KX_TEST(TestCustomMessageBox)
#include "tst_custommessagebox.moc"
