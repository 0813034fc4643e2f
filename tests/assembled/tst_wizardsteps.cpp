/*
 * Reads the wizard's step names out of README.md, clicks through the wizard for a keypad that is
 * made to fail on opening, and requires both lists to agree in content and order. One table links
 * the two sides: README entries are checked against its names, wizard pages against its phrases.
 * The README is checked first, so a missing list or an unknown name fails before any window is
 * made.
 */
#include "assembledwindow.h"

#include "update/kxconnecthelptipswidget.h"

#include <algorithm>

#include <QPushButton>
#include <QRegularExpression>

// The connection wizard a user opens from the view of a keypad that does not open walks the
// steps the README lists for it, in that order, and no other.
class TestWizardSteps : public QObject
{
    Q_OBJECT

    // The steps the README may name, each with words only its page says.
    static QList<QPair<QString, QString>> knownSteps()
    {
        // A phrase is matched as a case-sensitive substring of the page's text and the first
        // matching entry wins, so no phrase may also occur on another step's page.
        return {{QStringLiteral("a direct connection"), QStringLiteral("directly to the computer")},
                {QStringLiteral("the latest version"), QStringLiteral("latest version")},
                {QStringLiteral("another port and cable"), QStringLiteral("another port")},
                {QStringLiteral("the port marked on the base"), QStringLiteral("port marked")},
                {QStringLiteral("the connection report"), QStringLiteral("connection report")}};
    }

    // The README's list of the wizard's steps: "opens the wizard (first, second, then last; ...)".
    static QStringList readmeSteps()
    {
        const QString readme = QString::fromUtf8(KXTest::readFile(QStringLiteral(KX_SOURCE_DIR "/README.md")));
        // The capture ends at the first semicolon or closing bracket: "(a direct connection, then
        // the connection report; more)" gives "a direct connection, then the connection report".
        static const QRegularExpression list(QStringLiteral("opens the wizard\\s*\\(([^;)]*)"));
        const QRegularExpressionMatch found = list.match(readme);
        if (!found.hasMatch())
            return {};
        QStringList steps;
        // simplified() turns a line break inside the list into a single space, so the split on
        // comma and space still works where the README wraps.
        for (QString step : found.captured(1).simplified().split(QStringLiteral(", "))) {
            if (step.startsWith(QLatin1String("then ")))
                step.remove(0, 5);
            steps << step.trimmed();
        }
        return steps;
    }

private slots:
    // The phrases to be found on the pages are English, so the interface has to be too.
    void init() { Assembled::prepare(QStringLiteral("en")); }

    void theStepsAreTheReadmes()
    {
        const QStringList listed = readmeSteps();
        QVERIFY2(!listed.isEmpty(), "README.md: no list after \"opens the wizard\"");
        const QList<QPair<QString, QString>> known = knownSteps();
        for (const QString &step : listed) {
            const bool isKnown = std::any_of(known.cbegin(), known.cend(),
                                             [&](const auto &entry) { return entry.first == step; });
            QVERIFY2(isKnown, qPrintable(QStringLiteral("README.md names the step \"%1\", which this test does not "
                                                        "know")
                                             .arg(step)));
        }

        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:WIZ00001"));
        pads.first()->setOpenFails(true);
        Assembled::Window window;
        QPushButton *help = Assembled::connectionHelp(window);
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        KXConnectHelpTipsWidget *wizard = KXConnectHelpTipsWidget::instance();
        QTRY_VERIFY(wizard->isVisible());
        QPushButton *enter = wizard->button(QStringLiteral("Enter"));
        QVERIFY(enter->isVisible());
        QTest::mouseClick(enter, Qt::LeftButton);

        // On through the steps, as a user whose problem stays answers, to the report's step.
        QStringList shown;
        QPushButton *check = wizard->button(QStringLiteral("DetectionDevice"));
        QPushButton *unresolved = wizard->button(QStringLiteral("ProblemUnresolved"));
        // The bound ends the walk even if the wizard never reaches its last step.
        for (int page = 0; page < 10; ++page) {
            const QString text = wizard->pageText();
            QString step;
            for (const auto &entry : known) {
                if (step.isEmpty() && text.contains(entry.second))
                    step = entry.first;
            }
            QVERIFY2(!step.isEmpty(), qPrintable(QStringLiteral("a step this test does not know: ") + text));
            shown << step;
            // The page is already recorded here, so the last step counts too. A page offering
            // neither button also ends the loop, and the check after it then fails.
            if (check->isVisible() || !unresolved->isVisible())
                break;
            QTest::mouseClick(unresolved, Qt::LeftButton);
        }
        QVERIFY(check->isVisible());
        wizard->closeWidget();
        KXConnectHelpTipsWidget::release();
        // Compared last, since a failing QCOMPARE returns at once and would skip closing and
        // releasing the wizard.
        QCOMPARE(shown, listed);
    }
};

KX_TEST(TestWizardSteps)
#include "tst_wizardsteps.moc"
