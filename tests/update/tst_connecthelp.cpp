/*
 * Clicks through the troubleshooting wizard by the keys of its buttons and checks the page
 * counter, the page text and the buttons on offer after each step. Both tests use the one wizard
 * that KXConnectHelpTipsWidget::instance gives, so each closes it at its end, while init resets
 * the user data so that no setting carries over. Addresses the wizard opens go to a recorder set
 * up in initTestCase instead of the desktop.
 */
#include "kxtestenv.h"

#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"
#include "system/platformlauncher.h"
#include "update/automaticdetectionfollower.h"
#include "update/inspectionreport.h"
#include "update/kxconnecthelptipswidget.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPushButton>
#include <QSettings>
#include <QTest>

// The troubleshooting wizard's steps in this edition, its report and its support entry.
class TestConnectHelp : public QObject
{
    Q_OBJECT

    QMutex lock;
    // Written by the URL opener and read through openedNow, both under lock, so nothing depends on
    // which thread the opener is called from.
    QStringList opened;

    // Returns a copy made under the lock, so a caller can search it while the opener adds more.
    QStringList openedNow()
    {
        QMutexLocker locker(&lock);
        return opened;
    }

    // Every step opens with its heading, as the first does.
    static bool headed(KXConnectHelpTipsWidget *wizard)
    {
        // indexOf gives -1 when the closing part is missing, which fails the comparison as well,
        // so a heading that is never closed does not pass.
        return wizard->pageText().startsWith("<span style=\"font-weight: bold;\">")
               && wizard->pageText().indexOf("</span><br><br>") > 0;
    }

    // The result follows the order of the key list below, not the layout on screen, so expected
    // lists must be written in that order. A button whose key is not listed goes unnoticed.
    QStringList visibleButtons(KXConnectHelpTipsWidget *wizard)
    {
        QStringList out;
        for (const char *key : {"Finish", "openFolder", "Cancel", "Enter", "StartGuide", "ProblemResolve",
                                "ProblemUnresolved", "SUPPORT_Likye12", "DetectionDevice", "CancelDetection"}) {
            // isVisibleTo asks whether the button would show if the wizard did, so the answer does
            // not depend on the window itself being on screen.
            if (wizard->button(key)->isVisibleTo(wizard))
                out << key;
        }
        return out;
    }

private slots:
    // The tests compare English sentences, so the language is fixed here whatever the machine's
    // own is. Returning true from the opener reports the address as opened.
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            QMutexLocker locker(&lock);
            opened << url.toString();
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The opener captures this object, so it is taken out before the object goes away.
        PlatformLauncher::setUrlOpenerForTesting({});
        KXConnectHelpTipsWidget::release();
    }
    void init() { KXTest::resetUserData(); }

    // Walks the whole path with no problem solved: start, two steps of advice, the offer to
    // inspect, the report. No support address is set, which decides the buttons on the second and
    // the last page.
    void stepsOfThisEdition()
    {
        KXConnectHelpTipsWidget *wizard = KXConnectHelpTipsWidget::instance();
        wizard->showWidget();
        QVERIFY(wizard->pageText().contains("You seem to have run into a problem</span><br>"));
        QCOMPARE(visibleButtons(wizard), (QStringList{"Cancel", "Enter"}));
        QVERIFY(headed(wizard));

        wizard->button("Enter")->click();
        QCOMPARE(wizard->pageCounter(), 2);
        QVERIFY(wizard->pageText().contains("(1)"));
        // Without a support address there is no support button.
        QCOMPARE(visibleButtons(wizard), (QStringList{"ProblemResolve", "ProblemUnresolved"}));

        // This edition has no version step and no model was chosen: 2 -> 4 -> 6, and the steps
        // it shows are numbered without a gap.
        wizard->button("ProblemUnresolved")->click();
        // The counter names the page, not the step the user reads: it says 5 where the text says
        // (2). Only the numbers in the text have to run without a gap.
        QCOMPARE(wizard->pageCounter(), 5);
        QVERIFY2(wizard->pageText().contains("described (2)</span>"), qPrintable(wizard->pageText()));
        wizard->button("ProblemUnresolved")->click();
        QCOMPARE(wizard->pageCounter(), 6);
        QCOMPARE(visibleButtons(wizard), (QStringList{"DetectionDevice", "CancelDetection"}));
        QVERIFY2(headed(wizard), qPrintable(wizard->pageText()));

        // The report is named by the time it is written.
        const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        wizard->button("DetectionDevice")->click();
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(wizard->pageCounter(), 7);
        QCOMPARE(visibleButtons(wizard), (QStringList{"Finish", "openFolder"}));
        QVERIFY2(headed(wizard), qPrintable(wizard->pageText()));
        // The last step names only buttons it shows.
        QVERIFY2(!wizard->pageText().contains("Technical Support"), qPrintable(wizard->pageText()));
        QVERIFY2(wizard->pageText().contains(QStringLiteral("“Open Folder”")), qPrintable(wizard->pageText()));
        // The path for "after" serves only to find the folder, since the report's own name may
        // carry an earlier second. Expecting exactly one file relies on init having reset the user
        // data.
        const QFileInfoList written = QFileInfo(InspectionReport::reportPath(after)).dir().entryInfoList(QDir::Files);
        QCOMPARE(written.size(), 1);
        // Everything behind the first dash of the name is the time, so the part in front of it
        // must not contain a dash.
        const QDateTime named = QDateTime::fromString(written.first().completeBaseName().section('-', 1),
                                                      "yyyy-MM-dd-hh-mm-ss");
        // The name holds whole seconds, which is why "before" was cut to the second: a click at
        // 10:00:00.700 is named 10:00:00 and would otherwise seem to lie before its own start.
        QVERIFY2(named >= before && named <= after, qPrintable(written.first().fileName()));
        const QString report = QString::fromUtf8(KXTest::readFile(written.first().filePath()));
        QCOMPARE(report.count("Connect to devices..."), 1);
        QVERIFY(report.contains(InspectionReport::headerLine()));

        wizard->button("Finish")->click();
        QVERIFY(!wizard->isVisible());
        // Opening again starts from the beginning.
        wizard->pageAdditions();
        wizard->showWidget();
        QVERIFY(wizard->pageText().contains("You seem to have run into a problem"));
        wizard->closeWidget();
    }

    // With a support address set, the button that was missing in the other test appears and opens
    // a mail address; then the detection box must change the stored setting and tell its follower.
    void supportAndDetectionSwitch()
    {
        // The QSettings object is a temporary, so it writes its change out at the end of this
        // statement, before the wizard is shown.
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(KXConnectHelpTipsWidget::supportMailSetting(), "help@example.org");
        KXConnectHelpTipsWidget *wizard = KXConnectHelpTipsWidget::instance();
        wizard->showWidget();
        wizard->button("Enter")->click();
        QVERIFY(wizard->button("SUPPORT_Likye12")->isVisibleTo(wizard));
        wizard->button("SUPPORT_Likye12")->click();
        // Waits with the event loop running, so the address may also arrive after click has
        // returned.
        QTRY_VERIFY(openedNow().contains("mailto:help@example.org"));

        // Registers itself while it lives. The destructor withdraws it even when a failing check
        // leaves the test early, so the service list never keeps a pointer to a dead follower.
        struct CountingFollower final : AutomaticDetectionFollower
        {
            CountingFollower() { KXServices::provide<AutomaticDetectionFollower>(this); }
            ~CountingFollower() override { KXServices::withdraw<AutomaticDetectionFollower>(this); }
            void automaticDetectionChanged() override { ++followed; }
            int followed = 0;
        } follower;
        const int &followed = follower.followed;
        const bool before = Utilities::isAutomaticallyDetect();
        // Sets the opposite of the stored value, because a box set to the state it already has
        // emits no change and the follower would hear nothing. The count of 1 also rules out a
        // double notice.
        wizard->automaticDetectionBox()->setChecked(!before);
        QCOMPARE(Utilities::isAutomaticallyDetect(), !before);
        QCOMPARE(followed, 1);
        wizard->closeWidget();
    }
};

KX_TEST(TestConnectHelp)
#include "tst_connecthelp.moc"
