/*
 * Drives profile import and export through the combo-box menus of a running window and checks the
 * outcome on disk, in the profile manager and in the panel. A new window is built over a freshly
 * installed test profile before each test row and torn down after it. A UiPrompts::Script answers
 * the dialogs in the order its answers were queued and records what was asked, while signal spies
 * tell when an import or export has ended. The refusal rows compare the bytes of the profile
 * folder before and after; the round trip compares manifests once the action ids are stripped.
 */
#include "kxtestenv.h"

#include "../app/apptestsupport.h"
#include "profileuitesthelpers.h"
#include "ziptestwriter.h"

#include "common/uiprompts.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"

#include <QComboBox>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ProfileUiTest;

namespace {

// Every file under a folder, by relative path, with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden entries have to be asked for, and System adds links whose target does not exist, so
    // leftovers of either kind also show up as a difference. Folders are walked but not recorded:
    // an empty folder leaves no key.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), KXTest::readFile(path));
    }
    return files;
}

// A manifest's actions without their ids, which an import renews.
QJsonObject withoutIds(QJsonObject object)
{
    // The object is a copy, so the caller's manifest stays as it was. The id goes before the loop
    // because removing a key would invalidate the iterator. For example
    // {"ActionID":"a","Sub":{"ActionID":"b","X":1}} becomes {"Sub":{"X":1}}.
    object.remove("ActionID");
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isObject()) {
            it.value() = withoutIds(it.value().toObject());
        } else if (it.value().isArray()) {
            // toArray() hands out a copy, so the edited array has to be assigned back through the
            // iterator below. Elements that are not objects are kept as they are.
            QJsonArray array = it.value().toArray();
            for (int i = 0; i < array.size(); ++i) {
                if (array.at(i).isObject())
                    array.replace(i, withoutIds(array.at(i).toObject()));
            }
            it.value() = array;
        }
    }
    return object;
}

// The first id doubles as the current page. With an empty array at(0) would be undefined, and
// QJsonObject drops undefined values, so "Current" would be absent from the result.
QByteArray manifestWithPages(const QJsonArray &pages)
{
    return QJsonDocument(QJsonObject{{"DeviceUUID", model},
                                     {"DeviceModel", model},
                                     {"Name", "Hostile"},
                                     {"Version", "1.0"},
                                     {"Actions", QJsonObject()},
                                     {"Pages", QJsonObject{{"Current", pages.at(0)}, {"Pages", pages}}}})
        .toJson();
}

} // namespace

// Profile packages through the profile editor's menus in the running window: what an import of a
// bad package leaves (nothing, and a message), and that an export imports back as it was.
class TestProfileTransfer : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;

    // Reads through window, so it may be called only between init() and cleanup().
    KXProfileEditor *editor() const { return window->profileEditor(); }

    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the signal
    // is raised by hand to reach whatever listens for a menu choice.
    void choose(QComboBox *menu, int index)
    {
        menu->setCurrentIndex(index);
        emit menu->activated(index);
    }

private slots:
    void init()
    {
        // The profile is put in place and the hooks are set before the window is constructed, so
        // that the window starts from this state and not from what an earlier row left.
        QVERIFY(installPagesProfile());
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
        window = std::make_unique<Kexora>();
    }
    void cleanup()
    {
        // The window is destroyed first, while the hooks it was running under are still in place.
        window.reset();
        AppTest::resetSeams();
    }

    // Each row pairs a package with the paths it tries to create. An empty list means the row
    // relies on the checks common to all rows: the folder snapshot, the profile counts and the
    // signals.
    void hostilePackageChangesNothing_data()
    {
        const QString home = KXTest::homeDir();
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QStringList>("forbidden"); // paths that must not come to exist

        // Shared by the three rows whose point is an extra archive entry and not the manifest.
        const QByteArray manifest = manifestWithPages(QJsonArray{"HOST0001-0000-0000-0000-000000000001.kxProfile"});
        // Where four levels up end depends on the folder the package is unpacked in, so two
        // landing spots are checked: the home folder and the parent of the profile folder.
        QTest::newRow("entry climbing out")
            << ZipTestWriter::archive({{"manifest.json", manifest}, {"../../../../climbed.txt", "x"}})
            << QStringList{home + "/climbed.txt", Utilities::getKexoraProfilePath() + "/../climbed.txt"};
        QTest::newRow("absolute entry") << ZipTestWriter::archive(
            {{"manifest.json", manifest}, {home + "/absolute.txt", "x"}})
                                        << QStringList{home + "/absolute.txt"};
        // The third member marks "escape" as a link whose target is the home folder. Order
        // matters: the link comes before the entry named through it, so an unpacker that followed
        // it would write linked.txt into the home folder.
        QTest::newRow("link leaving the folder") << ZipTestWriter::archive(
            {{"manifest.json", manifest}, {"escape", home.toUtf8(), true}, {"escape/linked.txt", "x"}})
                                                 << QStringList{home + "/linked.txt"};
        // Here the entry names are ordinary and the ids inside the manifest do the climbing. Pages
        // live in the "profiles" folder of a profile, so "../../" plus mainId resolves to a
        // sibling folder of that name. The snapshot has to catch any change there.
        QTest::newRow("page ids naming other folders") << ZipTestWriter::archive(
            {{"manifest.json", manifestWithPages(QJsonArray{"../../" + mainId, "../victim"})}})
                                                       << QStringList{};
        // Begins with the signature bytes of a zip entry, so a look at the first bytes alone would
        // take it for an archive.
        QTest::newRow("damaged archive") << QByteArray("PK\x03\x04 this is no archive at all") << QStringList{};
        QTest::newRow("foreign archive, no profile")
            << ZipTestWriter::archive({{"picture.png", "not a profile"}}) << QStringList{};
    }
    void hostilePackageChangesNothing()
    {
        QFETCH(QByteArray, package);
        QFETCH(QStringList, forbidden);
        const QString path = KXTest::homeDir() + "/incoming/Hostile.KXProfile";
        KXTest::writeFile(path, package);
        // Taken after the package is written and before the menu is used, so a difference found
        // later comes from the import.
        const QMap<QString, QByteArray> before = snapshot(Utilities::getKexoraProfilePath());
        const int listed = KXProfileManager::instance()->getManifestProfileNameList().value(model).size();
        QSignalSpy failed(KXProfileManager::instance(), &KXProfileManager::sigImportProfileFailed);
        QSignalSpy imported(KXProfileManager::instance(), &KXProfileManager::sigImportProfile);

        UiPrompts::Script script;
        // Just the file picker gets an answer. The warning that follows has none queued but is
        // still recorded, which is why two prompts are expected below.
        script.then(UiPrompts::Answer::pickFiles({path}));
        // Index 1 is the entry that opens the file picker, as the first recorded prompt confirms.
        choose(editor()->importMenu(), 1);
        QTRY_COMPARE(failed.size(), 1);

        // The user is told, naming the package.
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked().at(0).kind, UiPrompts::Kind::OpenFiles);
        QCOMPARE(script.asked().at(1).kind, UiPrompts::Kind::Warning);
        QVERIFY2(script.asked().at(1).text.contains("Hostile.KXProfile"), qPrintable(script.asked().at(1).text));
        // Nothing was written outside, nothing was kept inside, every profile is as it was.
        for (const QString &target : forbidden)
            QVERIFY2(!QFileInfo::exists(target), qPrintable(target));
        // One comparison covers added, removed and altered files, since both names and bytes are
        // in the map.
        QCOMPARE(snapshot(Utilities::getKexoraProfilePath()), before);
        QCOMPARE(KXProfileManager::instance()->getManifestProfileNameList().value(model).size(), listed);
        QCOMPARE(imported.size(), 0);
        // The panel is held to the manager's count from before the import, so a stale or phantom
        // row in the list fails too.
        QCOMPARE(window->profilePanel()->getProfileInformationList().size(), listed);
    }

    // Export through the save dialog, import the file through the import menu: the new profile
    // holds the same pages, actions and pictures, and becomes the device's profile.
    void exportThenImportRoundTrip()
    {
        // One picture goes into the profile's own folder and one into a page's folder, because the
        // two are carried over as separate places and both are read back from the copy at the end.
        KXTest::writeFile(mainPath() + "/Images/KEYPICTURE.png", "main picture");
        KXTest::writeFile(pagePath(pageIds[2]) + "/Images/PAGEPICTURE.png", "page picture");
        KXProfileEditor *page = editor();
        page->initProfileListWidget();
        QCOMPARE(page->listWidget()->count(), 1);
        page->listWidget()->setCurrentRow(0);
        QVERIFY(page->exportMenu()->isEnabled());

        const QString target = KXTest::homeDir() + "/exports/Pages" + KXProfileEditor::exportSuffix();
        QDir().mkpath(QFileInfo(target).absolutePath());
        QSignalSpy exported(KXProfileManager::instance(), &KXProfileManager::sigExportProfileFinished);
        QSignalSpy imported(KXProfileManager::instance(), &KXProfileManager::sigImportProfile);
        UiPrompts::Script script;
        // One script serves both halves of the test: the save dialog, the Ok on the message about
        // the finished export, and then the open dialog of the import. The third answer stays
        // queued until the import menu is used.
        script.then(UiPrompts::Answer::pickFile(target))
            .then(UiPrompts::Answer::press(QMessageBox::Ok))
            .then(UiPrompts::Answer::pickFiles({target}));
        choose(page->exportMenu(), 1);
        QTRY_COMPARE(exported.size(), 1);
        QCOMPARE(exported.first().at(0).toBool(), true);
        QCOMPARE(script.asked().at(0).kind, UiPrompts::Kind::SaveFile);
        // The dialog is offered a whole file path, ending in the profile's name plus the export
        // suffix, and not merely a folder.
        QVERIFY(script.asked().at(0).directory.endsWith("Pages.KXProfile"));
        // The user is told where the package went.
        QTRY_COMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked().at(1).kind, UiPrompts::Kind::Information);

        choose(page->importMenu(), 1);
        QTRY_COMPARE(imported.size(), 1);
        QCOMPARE(script.asked().size(), 3);
        const auto entry = imported.first().at(1).value<ProfileInformation>();
        // The import must get an id of its own, as the original is still installed under mainId.
        QVERIFY(entry.kxProfileName != mainId);

        const QJsonObject original = manifestOnDisk(mainPath());
        const QJsonObject copy = manifestOnDisk(entry.kxProfilePath);
        QCOMPARE(copy.value("DeviceUUID").toString(), model);
        QCOMPARE(withoutIds(copy.value("Actions").toObject()), withoutIds(original.value("Actions").toObject()));
        const QJsonArray originalPages = original.value("Pages").toObject().value("Pages").toArray();
        const QJsonArray copyPages = copy.value("Pages").toObject().value("Pages").toArray();
        QCOMPARE(copyPages.size(), originalPages.size());
        // The first page is the profile itself, so its id in the copy is the copy's own name. The
        // loop below therefore starts at 1 and pairs the remaining pages by position, since their
        // ids are not expected to match.
        QCOMPARE(copyPages.at(0).toString(), entry.kxProfileName);
        for (int i = 1; i < copyPages.size(); ++i) {
            const QString copyFolder = entry.kxProfilePath + "/profiles/" + copyPages.at(i).toString();
            QCOMPARE(withoutIds(manifestOnDisk(copyFolder).value("Actions").toObject()),
                     withoutIds(manifestOnDisk(pagePath(originalPages.at(i).toString())).value("Actions").toObject()));
        }
        QCOMPARE(KXTest::readFile(entry.kxProfilePath + "/Images/KEYPICTURE.png"), QByteArray("main picture"));
        // Position 2 corresponds to pageIds[2], the page that was given PAGEPICTURE.png before the
        // export.
        const QString lastCopyPage = entry.kxProfilePath + "/profiles/" + copyPages.at(2).toString();
        QCOMPARE(KXTest::readFile(lastCopyPage + "/Images/PAGEPICTURE.png"), QByteArray("page picture"));

        // The device now uses the imported profile, and the panel lists it.
        QString name;
        QString path;
        // Fills name and path for the model and serial; name is the profile the device is set to
        // use.
        Utilities::getDeviceConfig(model, name, path, serial);
        QCOMPARE(name, entry.kxProfileName);
        bool listed = false;
        for (const ProfileInformation &shown : window->profilePanel()->getProfileInformationList())
            listed = listed || shown.kxProfileName == entry.kxProfileName;
        QVERIFY(listed);
    }

    // Export names packages after profiles: a name that holds separators stays in the folder.
    void packageNamesStayInTheFolder_data()
    {
        // Separators become underscores and leading dots are dropped: "../../etc/x" turns into
        // ".._.._etc_x" and then "_.._etc_x". Dots further in may stay, since without a separator
        // they cannot name a parent folder. "..." is left with nothing, so the fallback "Scene" is
        // used.
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "Work"
                               << "Work";
        QTest::newRow("separators") << "../../etc/x"
                                    << "_.._etc_x";
        QTest::newRow("leading dots") << "..hidden"
                                      << "hidden";
        QTest::newRow("backslash and colon") << "a\\b:c"
                                             << "a_b_c";
        QTest::newRow("nothing left") << "..."
                                      << "Scene";
    }
    void packageNamesStayInTheFolder()
    {
        QFETCH(QString, profileName);
        QFETCH(QString, fileName);
        QCOMPARE(KXProfileEditor::packageFileName(profileName), fileName);
    }
};

KX_TEST(TestProfileTransfer)
#include "tst_profiletransfer.moc"
