#include "assembledwindow.h"

#include "common/uiprompts.h"
#include "common/utilities.h"
#include "crash/qbreakpadhandler.h"

#include <QDir>
#include <QFileInfo>

// A start that crashed while loading a profile has it set aside by the next start; the window
// then says what was set aside, where it is, and offers to put it back (starting again to load
// it). Kept aside, it stays where it was put.
class TestSetAside : public QObject
{
    Q_OBJECT

    static QString profileId() { return QStringLiteral("AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile"); }

private slots:
    void init() { Assembled::prepare(); }

    void theWindowOffersToPutBackWhatWasSetAside_data()
    {
        QTest::addColumn<bool>("putBack");
        QTest::newRow("put back") << true;
        QTest::newRow("kept aside") << false;
    }

    void theWindowOffersToPutBackWhatWasSetAside()
    {
        QFETCH(bool, putBack);
        const QString profiles = Utilities::getKexoraProfilePath();
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("profiles")), profiles, true));
        // What a start that crashed while loading the profile leaves: its stage, the profile's
        // name, and our crash handler's report of that start.
        Utilities::updateLoadingState(3);
        Utilities::updateLoadingErrorInfo(profileId());
        const QString report = Utilities::getAppDataLocation() + QStringLiteral("/dumps/crashed-start");
        KXTest::writeFile(report + QBreakpadHandler::reportSuffix(), "signal 11");
        Utilities::updateLoadingCrashReport(report);

        int restarts = 0;
        Kexora::testHooks().startDetached = [&restarts](const QString &, const QStringList &, const QString &) {
            ++restarts;
            return true;
        };
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(putBack ? QMessageBox::Yes : QMessageBox::No));
        {
            Assembled::Window window;
            QTRY_COMPARE_WITH_TIMEOUT(prompts.asked().size(), 1, 10000);
            const UiPrompts::Request question = prompts.asked().first();
            // It names the profile as the user knows it, and where it went.
            QVERIFY2(question.text.contains(QStringLiteral("\u201cScene 1\u201d")), qPrintable(question.text));
            QVERIFY2(question.text.contains(
                         QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/quarantine/"))),
                     qPrintable(question.text));
            QCOMPARE(QFileInfo::exists(profiles + QLatin1Char('/') + profileId() + QStringLiteral("/manifest.json")),
                     putBack);
        }
        // Put back, the program starts again to load it.
        QCOMPARE(restarts, putBack ? 1 : 0);
        QDir quarantine(Utilities::getAppDataLocation() + QStringLiteral("/quarantine"));
        const QStringList stamps = quarantine.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(stamps.size(), putBack ? 0 : 1);
        if (!putBack)
            QVERIFY(QFileInfo::exists(quarantine.filePath(stamps.first() + QLatin1Char('/') + profileId()
                                                          + QStringLiteral("/manifest.json"))));
    }
};

KX_TEST(TestSetAside)
#include "tst_setaside.moc"
