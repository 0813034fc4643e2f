/*
 * Runs the editor's export into a folder once for each combination of an existing package, the
 * remembered "don't ask again" flag and the button pressed. The prompts are answered by a script
 * queued before the export menu is activated, and the result is read from the store's finished
 * signal, the file's content, the list of prompts and the flag. A file holding "old package"
 * stands for the earlier export, so its content tells whether it was replaced.
 */
#include "kxtestenv.h"

#include "profileuitesthelpers.h"

#include "common/uiprompts.h"
#include "edition/kxcoreconfiguration.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

using namespace ProfileUiTest;

// Exporting into a chosen folder: when a package of that name is there already the user is
// asked, and "don't ask again" goes only with replacing.
class TestProfileExport : public QObject
{
    Q_OBJECT

    static void choose(QComboBox *menu, int index)
    {
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is emitted by hand.
        menu->setCurrentIndex(index);
        emit menu->activated(index);
    }

private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID()); }
    void init()
    {
        QVERIFY(installPagesProfile());
        listPagesProfile();
    }

    void replacingAsks_data()
    {
        // An answer of 0 is a filler for rows in which no question comes up; it is never queued.
        QTest::addColumn<bool>("present");    // a package of that name is in the folder
        QTest::addColumn<bool>("flagBefore"); // "don't ask again" was given earlier
        QTest::addColumn<int>("answer");      // the button pressed, when asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("flagAfter");
        QTest::newRow("new file") << false << false << 0 << false << true << false;
        QTest::newRow("replace") << true << false << int(QMessageBox::Yes) << true << true << false;
        QTest::newRow("replace, don't ask again")
            << true << false << int(QMessageBox::YesToAll) << true << true << true;
        // Declining leaves both the file and the flag as they were.
        QTest::newRow("keep it") << true << false << int(QMessageBox::No) << true << false << false;
        QTest::newRow("told not to ask") << true << true << 0 << false << true << true;
    }
    void replacingAsks()
    {
        QFETCH(bool, present);
        QFETCH(bool, flagBefore);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        QFETCH(bool, flagAfter);
        const QString folder = KXTest::homeDir() + "/exports";
        // The package takes the name of the profile in row 0, "Pages", plus the suffix.
        const QString target = folder + "/Pages" + KXProfileEditor::exportSuffix();
        QDir().mkpath(folder);
        if (present)
            KXTest::writeFile(target, "old package");
        Utilities::setOverwriteFilePromptDialogFlag(flagBefore);

        KXProfileEditor editor;
        editor.initProfileListWidget();
        editor.listWidget()->setCurrentRow(0);
        QSignalSpy exported(KXProfileManager::instance(), &KXProfileManager::sigExportProfileFinished);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::pickFile(folder));
        // Queued only when the question is expected, directly after the folder choice it follows.
        if (asked)
            script.then(UiPrompts::Answer::press(QMessageBox::StandardButton(answer)));
        choose(editor.exportMenu(), 0); // export all into a folder

        if (written) {
            // The export may finish after the menu call has returned, so the test waits for the
            // signal.
            QTRY_COMPARE(exported.size(), 1);
            QVERIFY(exported.first().at(0).toBool());
            QVERIFY(KXTest::readFile(target) != "old package");
        } else {
            // With no signal to wait for, posted events are run first so that a late export would
            // still be noticed.
            QVERIFY(KXTest::drainPostedEvents());
            QCOMPARE(exported.size(), 0);
            QCOMPARE(KXTest::readFile(target), QByteArray("old package"));
        }
        // The folder, the question when asked, and the notice of where a written package went.
        QTRY_COMPARE(script.asked().size(), 1 + int(asked) + int(written));
        // Prompt 0 is the folder choice, so the question is prompt 1. "Replace" sees three prompts
        // in all, "keep it" two, and "told not to ask" two, the folder and the notice.
        if (asked)
            QVERIFY(script.asked().at(1).text.startsWith("Pages" + KXProfileEditor::exportSuffix()));
        if (written) {
            QCOMPARE(script.asked().last().kind, UiPrompts::Kind::Information);
            QVERIFY2(script.asked().last().text.contains(QDir::toNativeSeparators(target)),
                     qPrintable(script.asked().last().text));
        }
        QCOMPARE(Utilities::getOverwriteFilePromptDialogFlag(), flagAfter);
    }
};

KX_TEST(TestProfileExport)
#include "tst_profileexport.moc"
