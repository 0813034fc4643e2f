/*
 * Clicks the settings dialog and profile panel of a running window and checks what comes of it,
 * partly in the widgets and partly in the log of a virtual keypad. Each test starts the window
 * with its own model and serial and connects the keypad before touching the dialog; the shared
 * cleanup then stops both. Two helpers boil the log down to an ordered list of uploads or a count
 * of redraws. The log keeps growing until it is cleared, so a test clears it just before the step
 * it measures.
 */
#include "kxtestenv.h"

#include "../background/mediakit.h"
#include "apptestsupport.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "controls/fontstyleglobalwidget.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "kxlibrary/kxdevicetransport.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"
#include "settings/kxsetting.h"
#include "upload/kxuploaddialog.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Walks the log in order and keeps just upload payloads, written as kind/index, and upload ends,
// written as "finish"; other records are skipped. A payload of kind 4 and index 1 followed by its
// end gives "4/1", "finish".
QStringList uploadSequence(const KXVirtualDevice &pad)
{
    QStringList names;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::UploadFinished))
            names << QStringLiteral("finish");
        else if (entry.record.isUploadPayload())
            names << QStringLiteral("%1/%2").arg(entry.record.kind).arg(entry.record.index);
    }
    return names;
}

// How often the keypad was told to drop its key pictures: every redraw of a view starts so.
int redraws(const KXVirtualDevice &pad)
{
    // Counts from the last clearLog(), or from the start of the log if it was not cleared.
    int count = 0;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::ClearAllKeyImages))
            ++count;
    }
    return count;
}

} // namespace

// The settings dialog's Scene and Style pages and its boot logo, in the running window with a
// virtual keypad: the profile panel opens the profile editor there, a new global title style
// redraws the keypad, and a GIF logo on the two-stage family is followed by the still logo.
class TestE2eSettingPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    // Filled by startWindow() inside each test rather than in a shared init(), because the model
    // and serial differ from test to test.
    std::shared_ptr<KXVirtualDevice> pad;

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    // Qt Test runs this after each test, failed ones too. The logo file has to go because
    // QFile::copy() refuses to overwrite, so a leftover would fail the copy in the next run of the
    // logo test.
    void cleanup()
    {
        AppTest::stopWindow(window, pad);
        QFile::remove(KXSetting::plezel513DefaultLogo());
    }

    void profilePanelOpensTheSceneEditor()
    {
        const QString model = QStringLiteral("Xamon49E");
        const QString serial = QStringLiteral("SCN00001");
        QVERIFY(AppTest::startWindow(window, pad, model, serial));
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        KXSetting *dialog = window->settingsDialog();
        KXDeviceProfileManageWidget *panel = window->profilePanel();
        // The panel's list may fill late; the count taken next is the baseline for the "one more
        // profile" checks below.
        QTRY_VERIFY(!panel->getProfileInformationList().isEmpty());
        const int profiles = int(panel->getProfileInformationList().size());

        auto *edit = panel->findChild<QPushButton *>("editProfileButton");
        QVERIFY(edit);
        edit->click();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->currentPage(), KXSetting::ScenePage);
        KXProfileEditor *editor = window->profileEditor();
        QCOMPARE(editor, dialog->profileEditor());
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->listWidget()->count(), profiles);

        // A scene made in the editor reaches the profile store, the panel and the editor.
        editor->findChild<QPushButton *>("createButton")->click();
        QTRY_COMPARE(int(panel->getProfileInformationList().size()), profiles + 1);
        QCOMPARE(editor->listWidget()->count(), profiles + 1);
        // The new profile is expected at the end of the panel's list, and the editor must have
        // selected that same profile.
        const ProfileInformation created = panel->getProfileInformationList().last();
        QCOMPARE(editor->profileOf(editor->listWidget()->currentItem()).kxProfileName, created.kxProfileName);
    }

    void globalTitleStyleRedrawsTheKeypad()
    {
        const QString model = QStringLiteral("Xamon49E");
        const QString serial = QStringLiteral("STY00001");
        QVERIFY(AppTest::startWindow(window, pad, model, serial));
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        // Lets the redraw that comes with connecting reach the log first, so that it is not
        // mistaken later for an effect of the style.
        QTRY_VERIFY(redraws(*pad) > 0);
        KXSetting *dialog = window->settingsDialog();
        dialog->show();
        dialog->toolButton(KXSetting::StylePage)->click();
        FontStyleGlobalWidget *style = dialog->fontStyleGlobalWidget();
        QVERIFY(style->isVisible());
        const auto view = window->actionCanvas()->getDeviceWidget(model, serial);
        QVERIFY(view);
        // What the showing of the page brought has come in (its delays, and the records).
        QVERIFY(KXTest::passDelay(300));
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        // From here the count starts at zero: the bold click alone must leave it there, and the
        // apply button must raise it.
        pad->clearLog();
        style->controls().bold->click();
        // Gives an unwanted redraw time to show up; without the wait, the zero below could pass
        // merely by being read too early.
        QVERIFY(KXTest::passDelay(200));
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QCOMPARE(redraws(*pad), 0);
        style->applyButton()->click();
        QTRY_VERIFY(redraws(*pad) > 0);
    }

    void gifLogoIsFollowedByTheStillLogo()
    {
        const QString model = QStringLiteral("Plezel513");
        const QString serial = QStringLiteral("LOGO0001");
        // The edition that offers the model.
        KXEdition::EditionKeyOverride edition(QStringLiteral("SKEGROV_DECK"));
        QVERIFY(AppTest::startWindow(window, pad, model, serial));
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        KXSetting *dialog = window->settingsDialog();
        QTRY_VERIFY(dialog->currentDevice());
        QVERIFY(QFile::copy(QStringLiteral(KX_SOURCE_DIR "/resources/bundle/beside/Plezel513Dev.jpg"),
                            KXSetting::plezel513DefaultLogo()));

        QTemporaryDir dir;
        const QString gif = dir.filePath("logo.gif");
        MediaKit::Recipe recipe;
        recipe.codec = QStringLiteral("gif");
        recipe.width = 480;
        recipe.height = 854;
        recipe.frames = 2;
        QVERIFY(MediaKit::writeVideo(gif, recipe));
        pad->clearLog();
        UiPrompts::Script prompts;
        // The answer has to be in place before the click, since the click is what asks for a file.
        prompts.then(UiPrompts::Answer::pickFile(gif));
        dialog->bootLogoButton()->click();
        KXUploadDialog *progress = window->uploadDialog();
        QVERIFY(progress->isVisible());
        QVERIFY(progress->isPlezel513Upload);
        // The first pair is the GIF, the second the still logo. The whole list is compared, so a
        // missing, repeated or swapped upload keeps it from matching and the check times out.
        QTRY_COMPARE_WITH_TIMEOUT(uploadSequence(*pad), (QStringList{"4/1", "finish", "2/1", "finish"}), 10000);
        QVERIFY(!progress->isPlezel513Upload);
        // The dialog came back for the still logo and shows its end.
        QTRY_VERIFY(progress->closeButtonWidget()->isEnabled());
        QVERIFY(progress->isVisible());
        // Compares sizes only: the logo file must end up as long as the default still logo copied
        // in above.
        QCOMPARE(QFile(KXSetting::plezel513LogoFile()).size(), QFile(KXSetting::plezel513DefaultLogo()).size());
        progress->close();
    }
};

KX_TEST(TestE2eSettingPages)
#include "tst_e2e_settingpages.moc"
