/*
 * Drives the settings dialog through its widgets and static helpers, then compares the outcome
 * with the settings file, the folders on disk and the signals sent out. A case builds a dialog,
 * queues the answers to its message boxes in a UiPrompts::Script, triggers the action and only
 * then reads the results. The script has to exist before the action, because the box is answered
 * while the triggering call is still running. Settings, profiles and the autostart entry are state
 * that outlives a dialog, so cases write their own files after the user data is set up.
 */
#include "settingstestsupport.h"

#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "controls/fontstyleglobalwidget.h"
#include "profileui/kxprofileconfigurator.h"
#include "profileui/kxprofileeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using SettingsTest::Dialog;

namespace {

// Opens the settings file by path on each call rather than asking the dialog, so a case sees what
// was stored and not what a widget shows. A key that was never written comes back as an invalid
// QVariant, which editions() uses to tell "not stored" from "stored as false".
QVariant setting(const QString &key)
{
    return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).value(key);
}

// A profile folder of the store's format.
QString writeProfile(const QString &name, const QByteArray &manifest)
{
    // The returned path is later compared as text with the paths listed for the reset, so it has
    // to be spelled the way the program builds it.
    const QString folder = Utilities::getAppDataLocation() + "/profiles/" + name;
    QDir().mkpath(folder);
    // Null and empty differ here: QByteArray() leaves a folder without a manifest, while a
    // non-null empty array would still create the file.
    if (!manifest.isNull())
        KXTest::writeFile(folder + "/manifest.json", manifest);
    return folder;
}

// Only model and serial vary. The name is the same in every manifest, so it cannot be what tells
// two profiles apart.
QByteArray manifestOf(const QString &model, const QString &serial)
{
    return QJsonDocument(QJsonObject{{"DeviceUUID", model}, {"DeviceSerialNumber", serial}, {"Name", "p"}}).toJson();
}

// The Exec line of the autostart entry as an independent reader sees it: Python's INI parser
// and shell-like splitting of the quoted program.
QStringList autostartCommand(const QString &path)
{
    // Undoes the layers of an Exec value in order: doubled backslashes become single, "%%" becomes
    // "%", then shlex removes the quotes. RawConfigParser leaves "%" alone, strict mode rejects
    // duplicate keys, and optionxform=str keeps the case of key names. The arguments come back one
    // per line: "/opt/a b/Kexora" in quotes followed by --RunInBackground gives two entries, the
    // first with its space kept.
    QProcess python;
    python.start("python3", {"-c",
                             "import configparser,shlex,sys\n"
                             "c=configparser.RawConfigParser(strict=True)\nc.optionxform=str\n"
                             "c.read(sys.argv[1])\ne=c['Desktop Entry']\n"
                             "assert e['Type']=='Application'\n"
                             "v=e['Exec'].replace('\\\\\\\\','\\\\').replace('%%','%')\n"
                             "print('\\n'.join(shlex.split(v)))",
                             path});
    // A missing entry, a wrong Type or a Python that does not start all end here. The one-item
    // list cannot equal an expected command, so the comparison fails and prints the reason.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {QStringLiteral("unreadable: ") + QString::fromUtf8(python.readAllStandardError())};
    // Skipping empty parts drops the newline that print adds at the end; an empty argument would
    // be dropped with it.
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// The settings dialog's frame and General tab: what each edition sees, the language switch, start
// at login as an autostart entry, and the two resets.
class TestSettingDialog : public QObject
{
    Q_OBJECT
private slots:
    // The name is process-wide, so it is set once before any case. It is the same name
    // startAtLogin passes to autoLaunchFilePath.
    void initTestCase() { QCoreApplication::setApplicationName("Kexora"); }

    void frameStartsOnGeneral()
    {
        Dialog d;
        QCOMPARE(d->currentPage(), KXSetting::GeneralPage);
        // Walks every page, so a second page left showing fails as surely as the wrong one.
        // isHidden() reads the widget's own state and works while the dialog is not on screen;
        // isVisible() would be false for all pages then.
        for (int p = 0; p < KXSetting::PageCount; ++p)
            QCOMPARE(d->page(KXSetting::Page(p))->isHidden(), p != KXSetting::GeneralPage);
        QVERIFY(d->toolButton(KXSetting::ScreenshotPage)->isHidden());
        QVERIFY(d->toolButton(KXSetting::KeyCapSkinPage)->isHidden());
        // The static accessor has to give back the very dialog just built, not a second one.
        QCOMPARE(KXSetting::GetInstance(), d.dialog.get());

        d->toolButton(KXSetting::DevicePage)->click();
        QCOMPARE(d->currentPage(), KXSetting::DevicePage);
        QVERIFY(!d->page(KXSetting::DevicePage)->isHidden());
        QVERIFY(d->page(KXSetting::GeneralPage)->isHidden());

        // The debugger window opens on a double click on the version label alone. The two near
        // misses, a double click on the update button and a single click on the label, come first
        // so that the count of 0 is theirs.
        QSignalSpy debugger(d.dialog.get(), &KXSetting::sigShowDebuggerWindow);
        QTest::mouseDClick(d->checkForUpdatesButton(), Qt::LeftButton);
        QTest::mouseClick(d->versionLabel(), Qt::LeftButton);
        QCOMPARE(debugger.size(), 0);
        QTest::mouseDClick(d->versionLabel(), Qt::LeftButton);
        QCOMPARE(debugger.size(), 1);
    }

    // The Scene and Style tabs always show; the Scene page takes the edition's own background.
    void sceneAndStylePages_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("sceneBackground");
        QTest::newRow("built edition") << ""
                                       << "rgb(48, 48, 48)";
        QTest::newRow("SKEGROV_DECK") << "SKEGROV_DECK"
                                      << "#323338";
    }
    void sceneAndStylePages()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, sceneBackground);
        Dialog d(editionKey);
        QVERIFY(!d->toolButton(KXSetting::ScenePage)->isHidden());
        QVERIFY(!d->toolButton(KXSetting::StylePage)->isHidden());
        // A plain text search, so the spelling counts as well as the colour: "#303030" is the same
        // grey as rgb(48, 48, 48) but would not match.
        QVERIFY(d->page(KXSetting::ScenePage)->styleSheet().contains(sceneBackground));
        // Asks for an ancestor, not a direct parent, so layouts and containers may be put between
        // the page and the two profile widgets.
        QVERIFY(d->page(KXSetting::ScenePage)->isAncestorOf(d->profileEditor()));
        QVERIFY(d->page(KXSetting::ScenePage)->isAncestorOf(d->profileConfigurator()));

        // Opening the editor from a hidden dialog shows it on the Scene page.
        d->openEditProfileWidget();
        // isVisible() is the right question from here on, since the dialog is now shown and a
        // widget is visible only if all its parents are.
        QVERIFY(d->isVisible());
        QCOMPARE(d->currentPage(), KXSetting::ScenePage);
        QVERIFY(d->profileEditor()->isVisible());
        // Leaving the Scene page must take the editor with it: the editor is no longer visible
        // once its page is not.
        d->toolButton(KXSetting::StylePage)->click();
        QVERIFY(d->fontStyleGlobalWidget()->isVisible());
        QVERIFY(!d->profileEditor()->isVisible());
    }

    void editions_data()
    {
        // The four flags say what is shown, in column order. In the VRIHO row, true, false, false,
        // false means the update button shows while the device reset, the usage statement and the
        // "powered by" label do not; its version also gets a leading "O".
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("updateButton");
        QTest::addColumn<bool>("resetDeviceButton");
        QTest::addColumn<bool>("usageStatement");
        QTest::addColumn<bool>("poweredBy");
        QTest::newRow("DUSTUV") << ""
                                << "3.10.200.0420" << true << true << false << false;
        QTest::newRow("VRIHO") << "VRIHO"
                               << "O3.10.200.0420" << true << false << false << false;
        QTest::newRow("DAZAT") << "Vikhon_Vibim_Hurox75"
                               << "3.10.200.0420" << false << true << false << false;
        QTest::newRow("Krohov") << "KEXORA_Krohov"
                                << "3.10.200.0420" << true << true << true << false;
        QTest::newRow("Brenwick") << "KEXORA"
                                  << "3.10.200.0420" << true << true << false << true;
    }
    void editions()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, version);
        QFETCH(bool, updateButton);
        QFETCH(bool, resetDeviceButton);
        QFETCH(bool, usageStatement);
        QFETCH(bool, poweredBy);
        Dialog d(editionKey);
        QCOMPARE(d->versionLabel()->text(), version);
        // The columns say "shown" and isHidden() says the opposite, hence the negation in each of
        // these comparisons.
        QCOMPARE(d->checkForUpdatesButton()->isHidden(), !updateButton);
        QCOMPARE(d->resetCurrentDeviceButton()->isHidden(), !resetDeviceButton);
        QCOMPARE(d->usageStatementCheckBox()->isHidden(), !usageStatement);
        QCOMPARE(d->poweredByLabel()->isHidden(), !poweredBy);
        // Building writes neither switch.
        QVERIFY(!setting("AutomaticallyDetect").isValid());
        QVERIFY(!setting("Krohov/AskNoMoreStatement").isValid());
        // The box is checked although nothing is stored, so an absent key has to be read as on.
        QVERIFY(d->automaticallyDetectCheckBox()->isChecked());
        // The stored flag is the inverse of the box. It starts checked with no key stored; the
        // click clears it and writes AskNoMoreStatement as true.
        if (usageStatement) {
            QVERIFY(d->usageStatementCheckBox()->isChecked());
            d->usageStatementCheckBox()->click();
            QCOMPARE(setting("Krohov/AskNoMoreStatement").toBool(), true);
        }
    }

    void storedLanguageIsClamped()
    {
        // Builds the dialog by hand, because the bad index has to be stored after the reset and
        // before the constructor reads it. The edition override is declared before the dialog and
        // so outlives it.
        KXTest::resetUserData();
        Utilities::saveLanguage(9);
        KXEdition::EditionKeyOverride edition("KEXORA_Krohov");
        KXSetting dialog;
        // With 8 entries the valid indexes are 0 to 7, so the stored 9 is out of range. It falls
        // back to 1, not to the nearest valid index 7, and the corrected value is written back to
        // the settings file.
        QCOMPARE(dialog.languageComboBox()->count(), 8);
        QCOMPARE(dialog.languageComboBox()->currentIndex(), 1);
        QCOMPARE(setting("KexoraLanguage/language").toInt(), 1);
    }

    void switchingLanguageChangesTextsAtOnce()
    {
        Dialog d("KEXORA");
        LanguageUtilities::instance()->initLanguage("Brenwick");
        {
            // English as the running language, set without a switch.
            const QSignalBlocker blocker(d->languageComboBox());
            // With signals blocked the new index starts no switch: no box is asked and nothing is
            // saved. The index has to be other than 0 here, or choosing 0 below would be no change
            // and the combo box would stay silent.
            d->languageComboBox()->setCurrentIndex(1);
        }
        // The blocked change left the stored index and the running language behind, so both are
        // brought into line with the combo box by hand.
        Utilities::saveLanguage(1);
        LanguageUtilities::instance()->setLanguageString("en");
        QSignalSpy restart(d.dialog.get(), &KXSetting::sigRestartApplication);
        QSignalSpy changed(d.dialog.get(), &KXSetting::sigLanguageChanged);
        UiPrompts::Script prompts;
        // Queued before the index changes, since the question comes up inside setCurrentIndex().
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));

        d->languageComboBox()->setCurrentIndex(0); // 中文
        QCOMPARE(setting("KexoraLanguage/language").toInt(), 0);
        // One change gives one signal, carrying the language code rather than the index: 0 becomes
        // "zh_CN".
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toString(), QString("zh_CN"));
        QCOMPARE(restart.size(), 1);
        // The dialog's texts are Chinese now: the tab bar and a button on the General tab.
        QCOMPARE(d->toolButton(KXSetting::GeneralPage)->text(),
                 LanguageUtilities::instance()->getTranslation("General", "?", "zh_CN"));
        QCOMPARE(d->resetCurrentDeviceButton()->text(),
                 LanguageUtilities::instance()->getTranslation("resetCurrentDevBtn", "?", "zh_CN"));
        // The comparisons above would prove nothing if the lookup gave the same text for both
        // languages. This rules that out for the tab, as the check on the notice does below.
        QVERIFY(d->toolButton(KXSetting::GeneralPage)->text()
                != LanguageUtilities::instance()->getTranslation("General", "?", "en"));
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY(prompts.asked().first().text.contains(QString::fromUtf8("中文")));
        // The restart notice speaks the language chosen, not the one left.
        const QString notice = LanguageUtilities::instance()->getTranslation("SwitchLanguageToolTips", "?", "zh_CN");
        QVERIFY(notice != LanguageUtilities::instance()->getTranslation("SwitchLanguageToolTips", "?", "en"));
        // The notice holds a placeholder that is filled with the name of the chosen entry, so the
        // whole text is compared after the same substitution.
        QCOMPARE(prompts.asked().first().text, notice.arg(d->languageComboBox()->itemText(0)));
        QCOMPARE(prompts.asked().first().title, LanguageUtilities::instance()->getTranslation("Tips", "?", "zh_CN"));
    }

    // Cancelling puts the combo box back, keeps the stored index and asks for no restart.
    void refusedLanguageSwitchKeepsEverything()
    {
        Dialog d("JITEM_ONE");
        const int before = d->languageComboBox()->currentIndex();
        QSignalSpy restart(d.dialog.get(), &KXSetting::sigRestartApplication);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Cancel));
        // Picks an index sure to differ from the current one: 3 if it is 2, otherwise 2. Setting
        // the same index would emit nothing and no question would come up.
        d->languageComboBox()->setCurrentIndex(before == 2 ? 3 : 2);
        QCOMPARE(d->languageComboBox()->currentIndex(), before);
        QCOMPARE(setting("KexoraLanguage/language").toInt(), before);
        QCOMPARE(restart.size(), 0);
        // Moving the combo box back is itself an index change, and it must not ask a second time.
        QCOMPARE(prompts.asked().size(), 1);
    }

    void startAtLogin()
    {
        Dialog d;
        const QString entry = KXSetting::autoLaunchFilePath("Kexora");
        // Checked before anything is written, so that the entry lands in the test's own home and
        // not among the real autostart entries of whoever runs it.
        QVERIFY(entry.startsWith(KXTest::homeDir()));
        QVERIFY(entry.contains("/autostart/"));
        QTreeWidgetItem *powerOn = d->powerOnItem();
        QTreeWidgetItem *minimize = d->minimizeItem();
        QTreeWidget *tree = powerOn->treeWidget();

        // The dialog acts on itemClicked, which setCheckState() does not emit, so the two steps of
        // a user's click are done by hand: first the new state, then the signal.
        powerOn->setCheckState(0, Qt::Checked);
        emit tree->itemClicked(powerOn, 0);
        // Without the minimize option the command is the program's path and no arguments.
        QCOMPARE(autostartCommand(entry), QStringList{QCoreApplication::applicationFilePath()});
        // QFile::permissions() also reports the rights of the current user in separate User flags.
        // Masking with the owner, group and other bits leaves a value that can be compared with
        // plain 0644.
        const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                            | QFile::ExeOther;
        QCOMPARE(QFile(entry).permissions() & modeBits,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // The minimize option only means something together with start at login, so it becomes
        // available when that is switched on.
        QVERIFY(!minimize->isDisabled());

        minimize->setCheckState(0, Qt::Checked);
        emit tree->itemClicked(minimize, 0);
        // The extra parentheses keep the comma inside the braces from being taken as a macro
        // argument separator.
        QCOMPARE(autostartCommand(entry), (QStringList{QCoreApplication::applicationFilePath(), "--RunInBackground"}));

        // Read back on the next show.
        powerOn->setCheckState(0, Qt::Unchecked);
        minimize->setCheckState(0, Qt::Unchecked);
        // Clearing the boxes without the click signal left the file alone, so it still holds the
        // program and --RunInBackground. The refresh has to bring both marks back from there.
        d->updateDisplay(QString(), QString());
        QCOMPARE(powerOn->checkState(0), Qt::Checked);
        QCOMPARE(minimize->checkState(0), Qt::Checked);

        // Switching off deletes the entry instead of leaving a disabled one, and also clears and
        // disables the option that depends on it.
        powerOn->setCheckState(0, Qt::Unchecked);
        emit tree->itemClicked(powerOn, 0);
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(minimize->checkState(0), Qt::Unchecked);
        QVERIFY(minimize->isDisabled());
    }

    void entryOfAnotherProgramReadsAsOff()
    {
        Dialog d;
        // The file has the right name and place but starts another program. Its mere existence
        // must not count as on: the Exec line is what decides. It is written after the dialog is
        // built, so the refresh is what reads it.
        KXTest::writeFile(KXSetting::autoLaunchFilePath("Kexora"),
                          "[Desktop Entry]\nType=Application\nName=Kexora\nExec=/opt/elsewhere/Kexora\n");
        d->updateDisplay(QString(), QString());
        QCOMPARE(d->powerOnItem()->checkState(0), Qt::Unchecked);
    }

    void resetCurrentDevice_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("reset");
        // Closed without its OK, the real box resets nothing: tests/assembled/tst_resetwarnings.cpp.
        QTest::newRow("confirmed") << QMessageBox::Ok << true;
    }
    // The dialog deletes nothing itself. It marks the reset, lists the profile folders of the
    // current device and asks for a restart; the removal is then played through here with
    // deleteStoredPath, on exactly the listed paths.
    void resetCurrentDevice()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, reset);
        // A profile belongs to the device only if both model and serial match. "Xustor338V3E"
        // begins with the current model's name, so a prefix comparison would wrongly take
        // otherModel in. A manifest that does not parse, or is not there, matches nothing.
        Dialog d(QString(), "Xustor338V3", "AAA1");
        const QString mine = writeProfile("mine", manifestOf("Xustor338V3", "AAA1"));
        const QString mineToo = writeProfile("mine2", manifestOf("Xustor338V3", "AAA1"));
        const QString otherSerial = writeProfile("otherSerial", manifestOf("Xustor338V3", "BBB2"));
        const QString otherModel = writeProfile("otherModel", manifestOf("Xustor338V3E", "AAA1"));
        const QString broken = writeProfile("broken", "{ not json");
        const QString bare = writeProfile("bare", QByteArray());
        const QString plugin = Utilities::getKexoraPluginsPath() + "/keep.kxPlugin";
        KXTest::writeFile(plugin + "/manifest.json", "{}");

        QSignalSpy restarts(d.dialog.get(), &KXSetting::sigRestartApplication);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(answer));
        d->resetCurrentDeviceButton()->click();
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().kind, UiPrompts::Kind::Warning);
        QCOMPARE(restarts.count(), reset ? 1 : 0);
        QCOMPARE(Utilities::isResetCurrentData(), reset);
        QStringList listed = Utilities::getResetCurrentDataPluginName();
        // The order in which folders are found is not part of the contract, so the list is sorted;
        // "mine" comes before "mine2".
        listed.sort();
        QCOMPARE(listed, reset ? (QStringList{mine, mineToo}) : QStringList());

        // The next start removes the listed folders, and only them.
        for (const QString &path : listed)
            QVERIFY(Utilities::deleteStoredPath(path, Utilities::getAppDataLocation()));
        // Runs after the removal, so it covers profiles of other devices, unreadable ones and the
        // installed plugin alike.
        for (const QString &kept : {otherSerial, otherModel, broken, bare, plugin})
            QVERIFY2(QFileInfo::exists(kept), qPrintable(kept));
        QCOMPARE(QFileInfo::exists(mine), !reset);
    }

    // With no model or serial known, no profile can match: the list stays empty though a profile
    // exists, but the reset is still marked and the restart still asked for.
    void resetWithoutDeviceStillRestarts()
    {
        Dialog d;
        writeProfile("some", manifestOf("Xustor338V3", "AAA1"));
        QSignalSpy restarts(d.dialog.get(), &KXSetting::sigRestartApplication);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        d->ResetCurrentDev();
        QCOMPARE(restarts.count(), 1);
        QVERIFY(Utilities::isResetCurrentData());
        QVERIFY(Utilities::getResetCurrentDataPluginName().isEmpty());
    }

    void resetAllData_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("cancelOffered");
        QTest::addColumn<bool>("reset");
        // Only the JITEM_ONE rows expect a Cancel button, which is why the refusal is tried with
        // that edition.
        QTest::newRow("confirmed") << "" << QMessageBox::Ok << false << true;
        QTest::newRow("JITEM-ONE cancels") << "JITEM_ONE" << QMessageBox::Cancel << true << false;
        QTest::newRow("JITEM-ONE confirms") << "JITEM_ONE" << QMessageBox::Ok << true << true;
    }
    void resetAllData()
    {
        QFETCH(QString, editionKey);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, cancelOffered);
        QFETCH(bool, reset);
        Dialog d(editionKey);
        QSignalSpy resetData(d.dialog.get(), &KXSetting::sigResetApplicationData);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(answer));
        // The dialog only announces the reset by signal, so the number of signals is the whole
        // outcome: one after OK, none after Cancel.
        d->resetApplicationData();
        QCOMPARE(resetData.size(), reset ? 1 : 0);
        // The buttons are a set of flags; the mask picks out Cancel and the cast turns the result
        // into a bool that fits the column.
        QCOMPARE(bool(prompts.asked().first().buttons & QMessageBox::Cancel), cancelOffered);
    }

    // Clearing a folder of the application data removes its visible files, a link as a link;
    // hidden files and sub-folders stay, and a folder outside the data keeps everything.
    void deleteAllFilesInDirectory()
    {
        Dialog d;
        const QString folder = Utilities::getAppDataLocation() + "/cleared";
        KXTest::writeFile(folder + "/a.json", "a");
        KXTest::writeFile(folder + "/b.kexoraProfile", "b");
        KXTest::writeFile(folder + "/.hidden", "h");
        KXTest::writeFile(folder + "/inner/c.json", "c");
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        KXTest::writeFile(outside.filePath("kept.json"), "k");
        // The link sits inside the cleared folder and points to a file outside it. Removing the
        // link itself leaves "k" in place, while following it would destroy a file that is not the
        // program's.
        QVERIFY(QFile::link(outside.filePath("kept.json"), folder + "/link.json"));

        KXSetting::deleteAllFilesInDirectory(folder);
        // Hidden entries are listed too, otherwise a wrongly removed ".hidden" would go unnoticed.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{".hidden", "inner"}));
        QCOMPARE(KXTest::readFile(folder + "/inner/c.json"), QByteArray("c"));
        QCOMPARE(KXTest::readFile(outside.filePath("kept.json")), QByteArray("k"));

        // The same call on a folder outside the application data has to be refused, even though
        // kept.json is an ordinary visible file.
        KXSetting::deleteAllFilesInDirectory(outside.path());
        QCOMPARE(KXTest::readFile(outside.filePath("kept.json")), QByteArray("k"));
        // A folder that does not exist is simply passed over; getting past this call is the check.
        KXSetting::deleteAllFilesInDirectory(folder + "/missing");
    }

    // The profile files of a folder: the ".kexoraProfile" ones first, then the ".takivProfile"
    // ones, the endings in any letter case; folders, hidden files and others are left out.
    void readDefaultCurDevProfileFiles()
    {
        Dialog d;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The names are chosen against the alphabet: sorted by name alone a.takivProfile would
        // come first, but the ending decides before the name, so b.KEXORAPROFILE leads. The path
        // keeps the letter case found on disk.
        KXTest::writeFile(dir.filePath("a.takivProfile"), "t");
        KXTest::writeFile(dir.filePath("b.KEXORAPROFILE"), "k");
        KXTest::writeFile(dir.filePath(".c.kexoraProfile"), "h");
        KXTest::writeFile(dir.filePath("d.json"), "j");
        // A folder with a matching ending, to show that the name alone is not enough.
        QVERIFY(QDir().mkpath(dir.filePath("e.kexoraProfile")));
        QCOMPARE(KXSetting::readDefaultCurDevProfileFiles(dir.path()),
                 (QStringList{dir.filePath("b.KEXORAPROFILE"), dir.filePath("a.takivProfile")}));
        // A missing folder gives an empty list, the same as one without profile files.
        QCOMPARE(KXSetting::readDefaultCurDevProfileFiles(dir.filePath("missing")), QStringList());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included after
// it for its meta-object to be linked.
KX_TEST(TestSettingDialog)
#include "tst_settingdialog.moc"
