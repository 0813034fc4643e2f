/*
 * Checks the export of profile folders to zip packages and the import of packages as new profile
 * folders. The helpers build packages directly with libarchive, so a test controls each entry
 * name, link and manifest value. A call to the manager returns at once with whether the job was
 * accepted; the outcome follows through a signal or the profile list, so spies are set up before
 * the call and tests wait afterwards. The current device in the settings steers which model and
 * serial number an import receives, and has to be set before it starts.
 */
#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "common/kxbundle.h"
#include "common/utilities_settings.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

namespace {

using namespace ProfileTest;

// The names of the entries of a zip archive.
QStringList archiveEntries(const QString &path)
{
    // An archive that cannot be opened gives an empty list, just like one without entries, so
    // callers look for names they expect rather than for an error.
    QStringList names;
    struct archive *a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) == ARCHIVE_OK) {
        struct archive_entry *entry = nullptr;
        // Asking for the next header skips the data of the current entry. The entry object belongs
        // to the archive and is reused, so its name is copied within the loop. Any result other
        // than ARCHIVE_OK, a warning included, ends the list.
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK)
            names << QString::fromUtf8(archive_entry_pathname(entry));
    }
    // Closes the archive too, and frees the entry object handed out above.
    archive_read_free(a);
    return names;
}

// One archive entry. What "data" means depends on the type: the content of a file, the target of a
// link, and nothing for a folder.
struct Entry
{
    // Goes into the archive unchanged, so a name such as "../../evil.txt" or an absolute path can
    // be written on purpose.
    QByteArray name;
    QByteArray data;
    char type = 'f'; // 'f' file, 'd' folder, 'l' link to `data`
};

// Writes a zip archive with libarchive, entry names as given: packages from elsewhere.
bool writeZip(const QString &path, const QList<Entry> &entries)
{
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    // "ok" collects the result of all steps. After a failure the loop writes nothing more but
    // still runs to its end, so each entry is created and freed in the same pass.
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const Entry &e : entries) {
        struct archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.constData());
        archive_entry_set_perm(entry, e.type == 'd' ? 0755 : 0644);
        archive_entry_set_filetype(entry, e.type == 'd' ? AE_IFDIR : e.type == 'l' ? AE_IFLNK : AE_IFREG);
        if (e.type == 'l')
            archive_entry_set_symlink(entry, e.data.constData());
        // The size belongs to the header, so it has to be set before archive_write_header().
        if (e.type == 'f')
            archive_entry_set_size(entry, e.data.size());
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK;
        // archive_write_data() returns the number of bytes taken, or a negative value on error.
        // Comparing it with the full size catches both: "evil" has to give 4.
        if (ok && e.type == 'f' && !e.data.isEmpty())
            ok = archive_write_data(a, e.data.constData(), size_t(e.data.size())) == e.data.size();
        archive_entry_free(entry);
    }
    // The close stands first so that it runs even after an earlier failure. It writes the
    // directory at the end of the zip, without which the file is no complete archive, so its
    // result counts too.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

// The files of a folder as archive entries, named relative to it.
QList<Entry> folderEntries(const QString &folder)
{
    // Folders get no entries of their own and hidden files are left out. A file "Images/a.png"
    // below the folder becomes the entry "Images/a.png", with no leading folder name, so the
    // manifest ends up at the top of the package.
    QList<Entry> entries;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        entries.append({QDir(folder).relativeFilePath(file).toUtf8(), readFile(file), 'f'});
    }
    return entries;
}

// Works on its own copy of the object and drops the ids of the entry and of its direct steps; ids
// nested deeper stay. Two actions that differ in those ids alone then compare equal.
QJsonObject withoutActionIds(QJsonObject entry)
{
    entry.remove("ActionID");
    QJsonArray steps = entry.value("Actions").toArray();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QJsonObject step = steps.at(i).toObject();
        step.remove("ActionID");
        // toObject() returned a copy, so the changed step has to be put back into the array.
        steps.replace(i, step);
    }
    // Without this test, an entry that lacks "Actions" would gain an empty list and compare equal
    // to one that really has an empty list.
    if (entry.contains("Actions"))
        entry.insert("Actions", steps);
    return entry;
}

// Hidden names are included so that a leftover with a leading dot shows up as well. Sorting by
// name lets two snapshots be compared directly.
QStringList rootEntries()
{
    return QDir(profileRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// An import reads these settings to decide on model and serial number, so this comes before the
// call to the manager.
void setCurrentDevice(const QString &model, const QString &serial)
{
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
}

// The serial number is one that no test makes current, so an import that kept it would fail the
// serial checks.
QJsonObject packageManifest(const QString &model, const QString &name)
{
    return QJsonObject{{"Actions", QJsonObject{{"0,0", QJsonObject{{"ActionID", "00000000-0000-0000-0000-000000000001"},
                                                                   {"Settings", QJsonObject()},
                                                                   {"UUID", "x.y"}}}}},
                       {"DeviceModel", "Quagir16"},
                       {"DeviceSerialNumber", "FOREIGN"},
                       {"DeviceUUID", model},
                       {"Name", name},
                       {"Version", "1.0"}};
}

// Puts the manifest ahead of the further entries. Returns an empty path when writing fails, which
// importProfile() refuses, so a test that expects an import stops at that call.
QString writePackage(const QString &name, const QJsonObject &manifest, QList<Entry> more = {})
{
    const QString path = KXTest::homeDir() + "/packages/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    more.prepend({"manifest.json", QJsonDocument(manifest).toJson(), 'f'});
    return writeZip(path, more) ? path : QString();
}

} // namespace

// The slots fall into export, import of whole packages, and the single steps an import is made of,
// which are called directly on folders prepared by hand.
class TestProfileImport : public QObject
{
    Q_OBJECT
private slots:
    // Sets no current device; a test whose result depends on one calls setCurrentDevice() itself.
    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        QVERIFY(installFixtureProfiles());
    }

    // The resources path is reset here rather than at the end of the test that redirects it,
    // because a failed check leaves a test early while cleanup() still runs.
    void cleanup()
    {
        KXBundle::setResourcesPathForTesting(QString());
        KXProfileManager::release();
    }

    // ---- Export ------------------------------------------------------------------------------

    void exportWritesThePackageAndReportsIt()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString target = KXTest::homeDir() + "/out/Scene.KXProfile";
        // The old content is no zip, so the entries listed further down can come only from a new
        // package written over it.
        KXTest::writeFile(target, "an older package");
        // A stale archive of an earlier run beside the folder.
        KXTest::writeFile(mainFolder() + ".zip", "stale");

        // Connected before the export starts, so the signal cannot be missed. wait() runs the
        // event loop and looks for a new signal, which works because the result does not arrive
        // during the call itself.
        QSignalSpy finished(store, &KXProfileManager::sigExportProfileFinished);
        // The trailing slash is deliberate. Adding ".zip" to this path as it stands would place
        // the archive inside the folder as "/.zip", which the last check rules out.
        QVERIFY(store->exportProfile(mainFolder() + "/", target));
        QVERIFY(finished.wait(KXTest::waitLimitMs));
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(finished.first().at(1).toString(), target);

        const QStringList entries = archiveEntries(target);
        QVERIFY2(entries.contains("manifest.json"), qPrintable(entries.join(',')));
        QVERIFY(entries.contains("Images/QWERTYUIOPASDFGHJKLZXCVBNM1.png"));
        QVERIFY(entries.contains("profiles/" + pageId + "/manifest.json"));
        QVERIFY(!QFileInfo::exists(mainFolder() + ".zip"));
        QVERIFY(!QFileInfo::exists(mainFolder() + "/.zip"));
    }

    // Both mistakes can be seen before any work starts, so the call itself returns false and no
    // signal is awaited.
    void exportRefusesAMissingFolderOrTarget()
    {
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(!store->exportProfile(profileRoot() + "/missing.kxProfile", KXTest::homeDir() + "/x.KXProfile"));
        QVERIFY(!store->exportProfile(mainFolder(), QString()));
        // Nothing may stay behind as a child object of the manager after a refused call.
        QVERIFY(store->findChildren<QObject *>().isEmpty());
    }

    // A target in a missing folder is not refused up front: the call returns true and the failure
    // arrives as the first argument of the signal.
    void exportToAnUnwritablePlaceReportsFailure()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString target = KXTest::homeDir() + "/missing-folder/Scene.KXProfile";
        QSignalSpy finished(store, &KXProfileManager::sigExportProfileFinished);
        QVERIFY(store->exportProfile(mainFolder(), target));
        QVERIFY(finished.wait(KXTest::waitLimitMs));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY(!QFileInfo::exists(target));
        // The archive made beside the source folder has to go after a failed export as well.
        QVERIFY(!QFileInfo::exists(mainFolder() + ".zip"));
    }

    // ---- Import ------------------------------------------------------------------------------

    void exportThenImportGivesAnIndependentCopy()
    {
        setCurrentDevice("Xustor338V3", "SER1");
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData original = store->loadProfile(mainId);
        QVERIFY(original.isValid());
        // Kept as raw bytes, since the check at the end asks for an unchanged file and not just
        // for equal JSON.
        const QByteArray originalBytes = readFile(original.manifestPath);
        const QString package = KXTest::homeDir() + "/Scene.KXProfile";
        QSignalSpy exported(store, &KXProfileManager::sigExportProfileFinished);
        QVERIFY(store->exportProfile(mainFolder(), package));
        QVERIFY(exported.wait(KXTest::waitLimitMs));
        QVERIFY(exported.first().at(0).toBool());

        QSignalSpy imported(store, &KXProfileManager::sigImportProfile);
        QVERIFY(store->importProfile(package));
        QVERIFY(imported.wait(KXTest::waitLimitMs));
        // The signal carries the model first and the list entry of the new profile second.
        QCOMPARE(imported.first().at(0).toString(), QString("Xustor338V3"));
        const ProfileInformation entry = imported.first().at(1).value<ProfileInformation>();
        const QString id = entry.kxProfileName;
        QVERIFY(id != mainId);
        // The new id has groups of 8, 4, 4, 4 and 12 capital letters or digits, followed by the
        // exact suffix. The anchors rule out anything before or after it.
        QVERIFY(QRegularExpression("^[A-Z0-9]{8}-[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{12}\\.kxProfile$")
                    .match(id)
                    .hasMatch());
        QCOMPARE(entry.kxProfilePath, QDir::toNativeSeparators(profileRoot() + "/" + id));
        QCOMPARE(entry.deviceSerialNumber, QString("SER1"));
        QCOMPARE(entry.name, QString("Scene 1"));
        QVERIFY(store->getManifestProfileNameList().value("Xustor338V3").contains(entry));

        const QJsonObject manifest = readObject(entry.kxProfilePath + "/manifest.json");
        QCOMPARE(manifest.value("DeviceSerialNumber").toString(), QString("SER1"));
        // A missing key also reads as an empty string, so this accepts a manifest without the key.
        QCOMPARE(manifest.value("AppIdentifier").toString(), QString());
        const QJsonObject pages = manifest.value("Pages").toObject();
        // The old main id is replaced by the new one both as the current page and in the list,
        // while the page id stays: mainId, pageId becomes id, pageId.
        QCOMPARE(pages.value("Current").toString(), id);
        QCOMPARE(pages.value("Pages").toArray(), QJsonArray({id, pageId}));

        // The same actions, each with an id of its own.
        const QJsonObject before = QJsonDocument::fromJson(originalBytes).object().value("Actions").toObject();
        const QJsonObject after = manifest.value("Actions").toObject();
        QCOMPARE(after.keys(), before.keys());
        for (const QString &key : before.keys()) {
            QCOMPARE(withoutActionIds(after[key].toObject()), withoutActionIds(before[key].toObject()));
            QVERIFY(after[key].toObject()["ActionID"].toString() != before[key].toObject()["ActionID"].toString());
        }
        // The action at "2,0" holds steps of its own, and their ids have to be new too. The loop
        // above compares only the ids of the outer actions.
        QVERIFY(after["2,0"].toObject()["Actions"].toArray().at(0).toObject()["ActionID"].toString()
                != before["2,0"].toObject()["Actions"].toArray().at(0).toObject()["ActionID"].toString());
        // Pages and folders keep their ids, because they sit below the new main folder. The same
        // id now exists under two profiles, so the lookups below pass the folder path along with
        // it.
        const QString pageCopy = entry.kxProfilePath + "/profiles/" + pageId;
        QVERIFY(readObject(pageCopy + "/manifest.json")["Actions"].toObject()["0,0"].toObject()["ActionID"].toString()
                != "e1b2c3d4-e5f6-a7b8-c9d0-e1f2a3b4c5e0");
        QVERIFY(store->getProfileData(pageId, pageCopy).isValid());
        QVERIFY(store->getProfileData(folderId, entry.kxProfilePath + "/profiles/" + folderId).isValid());
        QCOMPARE(readFile(entry.kxProfilePath + "/Images/QWERTYUIOPASDFGHJKLZXCVBNM1.png"),
                 readFile(mainFolder() + "/Images/QWERTYUIOPASDFGHJKLZXCVBNM1.png"));

        // The original stays as it was, and no archive copy is left.
        QCOMPARE(readFile(original.manifestPath), originalBytes);
        // Besides the folders, the record of the lists that names the new profile.
        QStringList expected{mainId, id, "btn_Kvasal-Vralo88", "leftover-folder", ".profile-lists.json"};
        // The new id differs from run to run, so its place among the names is found by sorting, to
        // match the order of rootEntries().
        expected.sort();
        QCOMPARE(rootEntries(), expected);
        // The form with one argument leaves the package in place, unlike the one with the flag.
        QVERIFY(QFileInfo::exists(package));
    }

    // The current device is of another family than the package, so the profile keeps its own
    // model, loses its serial number and is not announced by sigImportProfile.
    void packageOfAnotherFamilyKeepsItsModel()
    {
        setCurrentDevice("Kexora[Xustor338S]", "SER2");
        KXProfileManager *store = KXProfileManager::instance();
        const QString package = KXTest::homeDir() + "/other.kexoraProfile";
        QVERIFY(writeZip(package, folderEntries(mainFolder())));
        QSignalSpy imported(store, &KXProfileManager::sigImportProfile);
        QVERIFY(store->importProfile(package));
        // With no signal to wait for, the list is polled until the entry appears.
        QTRY_COMPARE_WITH_TIMEOUT(store->getManifestProfileNameList().value("Xustor338V3").size(), 1, 10000);
        const ProfileInformation entry = store->getManifestProfileNameList().value("Xustor338V3").first();
        QCOMPARE(entry.deviceSerialNumber, QString());
        const QJsonObject manifest = readObject(entry.kxProfilePath + "/manifest.json");
        QCOMPARE(manifest.value("DeviceUUID").toString(), QString("Xustor338V3"));
        QCOMPARE(manifest.value("DeviceSerialNumber").toString(), QString());
        QCOMPARE(imported.count(), 0);
    }

    // Package and current device differ in model but share a family, so the manifest, the list
    // entry and the signal all move to the current model and its serial number.
    void packageOfTheSameFamilyMovesToTheCurrentDevice()
    {
        setCurrentDevice("Xustor338V25", "SER3");
        KXProfileManager *store = KXProfileManager::instance();
        // The odd mix of cases in the suffix is meant: this one is accepted in any case.
        const QString package = writePackage("a.takivPROFILE", packageManifest("Xustor338V3", "Mine"));
        QSignalSpy imported(store, &KXProfileManager::sigImportProfile);
        QVERIFY(store->importProfile(package, true));
        QVERIFY(imported.wait(KXTest::waitLimitMs));
        QCOMPARE(imported.count(), 1);
        QCOMPARE(imported.first().at(0).toString(), QString("Xustor338V25"));
        const ProfileInformation entry = imported.first().at(1).value<ProfileInformation>();
        const QJsonObject manifest = readObject(entry.kxProfilePath + "/manifest.json");
        QCOMPARE(manifest.value("DeviceUUID").toString(), QString("Xustor338V25"));
        QCOMPARE(manifest.value("DeviceSerialNumber").toString(), QString("SER3"));
        // The list is keyed by model, so the entry must stand under the new model and be the only
        // one there.
        QCOMPARE(store->getManifestProfileNameList().value("Xustor338V25"), QList<ProfileInformation>{entry});
        // The flag form takes the package once it has become a profile.
        QVERIFY(!QFileInfo::exists(package));
    }

    void currentDeviceFormNamesLikeAnyImportAndAnnouncesNothing()
    {
        setCurrentDevice("Xustor338V3", "SER1");
        KXProfileManager *store = KXProfileManager::instance();
        // Occupies the name "Mine" for this model. Its folder does not exist, so the list entry
        // alone is enough to make the name count as taken.
        store->insertManifestProfileName(
            ProfileInformation("X.kxProfile", "/x/X.kxProfile", "Xustor338V3", "Mine", QString(), QString()));
        const QString package = writePackage("a.kexoraProfile", packageManifest("Xustor338V3", "Mine"));
        QSignalSpy imported(store, &KXProfileManager::sigImportProfile);
        // The signal has a return value, which comes from the slot connected to it. That works
        // because the slot runs directly within the emit.
        QVERIFY(emit store->sigImportProfile_CurrentDev(package));
        // The placeholder and the import make two. New entries go to the end, so last() is the
        // imported one.
        QTRY_COMPARE_WITH_TIMEOUT(store->getManifestProfileNameList().value("Xustor338V3").size(), 2, 10000);
        const ProfileInformation entry = store->getManifestProfileNameList().value("Xustor338V3").last();
        // "Mine" is taken: the import gets the first free copy name, as the other form does.
        const QString copyName = QStringLiteral("Mine\u7684\u526F\u672C");
        QCOMPARE(entry.name, copyName);
        QCOMPARE(entry.deviceSerialNumber, QString("SER1"));
        QCOMPARE(readObject(entry.kxProfilePath + "/manifest.json").value("Name").toString(), copyName);
        QCOMPARE(imported.count(), 0);
        QVERIFY(QFileInfo::exists(package));

        // importProfile() accepts this suffix but the form for the current device does not, and it
        // says so at once through the returned value.
        const QString other = writePackage("b.KXProfile", packageManifest("Xustor338V3", "Mine"));
        QVERIFY(!emit store->sigImportProfile_CurrentDev(other));
    }

    // With "IsKeyBoard" set, a taken name gets an underscore, "Keyboard" becoming "Keyboard_",
    // instead of the copy name used for other profiles. The flag steers the import and is not
    // written to the new manifest.
    void keyboardProfileWithATakenNameIsRenamed()
    {
        setCurrentDevice("Yiflan8Pro", "K1");
        KXProfileManager *store = KXProfileManager::instance();
        store->insertManifestProfileName(
            ProfileInformation("X.kxProfile", "/x/X.kxProfile", "Yiflan8Pro", "Keyboard", QString(), QString()));
        QJsonObject manifest = packageManifest("Yiflan8Pro", "Keyboard");
        manifest.insert("IsKeyBoard", true);
        QSignalSpy imported(store, &KXProfileManager::sigImportProfile);
        QVERIFY(store->importProfile(writePackage("k.kxprofile", manifest)));
        QVERIFY(imported.wait(KXTest::waitLimitMs));
        const ProfileInformation entry = imported.first().at(1).value<ProfileInformation>();
        QCOMPARE(entry.name, QString("Keyboard_"));
        const QJsonObject written = readObject(entry.kxProfilePath + "/manifest.json");
        QCOMPARE(written.value("Name").toString(), QString("Keyboard_"));
        QVERIFY(!written.contains("IsKeyBoard"));
    }

    // "plain" is the answer for importProfile(), "currentDevice" the one for the form bound to the
    // current device. Some suffixes match in one spelling only, others in any case, and the
    // kxprofile ones are refused by the second form.
    void packageSuffixes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("currentDevice");
        QTest::newRow("kexoraProfile") << "kexoraProfile" << true << true;
        QTest::newRow("kexoraProfile, capital") << "KexoraProfile" << false << false;
        QTest::newRow("takivprofile, any case") << "TakivProfile" << true << true;
        QTest::newRow("kxprofile, capitals") << "KXPROFILE" << true << false;
        QTest::newRow("KXProfile") << "KXProfile" << true << false;
        QTest::newRow("skegrovdeckProfile") << "skegrovdeckProfile" << true << true;
        QTest::newRow("skegrovdeckprofile") << "skegrovdeckprofile" << false << false;
        QTest::newRow("zip") << "zip" << false << false;
    }

    // The check is static, so it needs no manager; the second argument picks which of the two
    // lists of suffixes applies.
    void packageSuffixes()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, plain);
        QFETCH(bool, currentDevice);
        QCOMPARE(KXProfileManager::isImportableSuffix(suffix, false), plain);
        QCOMPARE(KXProfileManager::isImportableSuffix(suffix, true), currentDevice);
    }

    void refusedImportsCreateNothing()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QStringList before = rootEntries();
        // Has to be announced before the call. The test then also fails if the message does not
        // appear.
        QTest::ignoreMessage(QtCriticalMsg, "The path of the profile file to import is empty");
        QVERIFY(!store->importProfile(QString()));
        QVERIFY(!store->importProfile(KXTest::homeDir() + "/missing.kxProfile"));
        const QString wrong = writePackage("a.zip", packageManifest("Xustor338V3", "A"));
        QVERIFY(!store->importProfile(wrong));
        const QString right = writePackage("a.kxProfile", packageManifest("Xustor338V3", "A"));
        // The package is acceptable here; it is the flag that is refused. With false, the form
        // with two arguments imports nothing, so it is no way to ask for an import that keeps the
        // package.
        QVERIFY(!store->importProfile(right, false));
        QCOMPARE(rootEntries(), before);
        QVERIFY(QFileInfo::exists(right));
    }

    // "kind" picks the package the test builds. The first two rows are broken packages; the others
    // name a place outside the new profile through an entry, a link or an id in the manifest.
    void failedImportsLeaveNothingBehind_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("not an archive") << QByteArray("garbage");
        QTest::newRow("no manifest") << QByteArray("empty");
        QTest::newRow("entry climbing out") << QByteArray("climb");
        QTest::newRow("absolute entry") << QByteArray("absolute");
        QTest::newRow("link leaving the folder") << QByteArray("link");
        QTest::newRow("folder id leaving the profile") << QByteArray("id");
        QTest::newRow("page id leaving the profile") << QByteArray("page");
    }

    void failedImportsLeaveNothingBehind()
    {
        QFETCH(QByteArray, kind);
        setCurrentDevice("Xustor338V3", "SER1");
        KXProfileManager *store = KXProfileManager::instance();
        const QString home = KXTest::homeDir();
        // Lies beside the profile root, where the climbing ids could reach it.
        const QString victim = QFileInfo(profileRoot()).absolutePath() + "/victim";
        KXTest::writeFile(victim + "/keep.txt", "keep");
        const QString package = home + "/packages/hostile.kxProfile";
        QDir().mkpath(home + "/packages");
        const QByteArray manifest = QJsonDocument(packageManifest("Xustor338V3", "H")).toJson();
        // Folder profiles sit in "profiles" below the main folder. From there the first ".." leads
        // to the main folder, the second to the root and the third to the root's parent, so the
        // key would reach the victim folder.
        QJsonObject badKey = packageManifest("Xustor338V3", "H");
        badKey.insert("Actions",
                      QJsonObject{{"0,0", QJsonObject{{"Settings", QJsonObject{{"ProfileUUID", "../../../victim"}}},
                                                      {"UUID", "com.brenwick.kexora.profile.openchild"}}}});
        QJsonObject badPage = packageManifest("Xustor338V3", "H");
        badPage.insert("Pages", QJsonObject{{"Current", "x"}, {"Pages", QJsonArray{"x", "../../victim"}}});
        if (kind == "garbage")
            KXTest::writeFile(package, "this is no archive");
        else if (kind == "empty")
            QVERIFY(writeZip(package, {{"Images/a.png", "png", 'f'}}));
        else if (kind == "climb")
            QVERIFY(writeZip(package, {{"manifest.json", manifest, 'f'}, {"../../evil.txt", "evil", 'f'}}));
        else if (kind == "absolute")
            QVERIFY(
                writeZip(package, {{"manifest.json", manifest, 'f'}, {(home + "/evil.txt").toUtf8(), "evil", 'f'}}));
        else if (kind == "link")
            QVERIFY(writeZip(package, {{"manifest.json", manifest, 'f'},
                                       {"Images", home.toUtf8(), 'l'},
                                       {"Images/evil.txt", "evil", 'f'}}));
        else if (kind == "id")
            QVERIFY(writeZip(package, {{"manifest.json", QJsonDocument(badKey).toJson(), 'f'}}));
        else
            QVERIFY(writeZip(package, {{"manifest.json", QJsonDocument(badPage).toJson(), 'f'}}));

        // Taken once the package is written and before the import starts, so a difference later
        // can only come from the import.
        const QStringList before = rootEntries();
        QSignalSpy failed(store, &KXProfileManager::sigImportProfileFailed);
        QSignalSpy imported(store, &KXProfileManager::sigImportProfile);
        // The call succeeds because path and suffix are acceptable; the contents are examined
        // later, and the refusal arrives by signal with the package path and a reason.
        QVERIFY(store->importProfile(package, true));
        QVERIFY(failed.wait(KXTest::waitLimitMs));
        QCOMPARE(failed.first().at(0).toString(), package);
        QVERIFY(!failed.first().at(1).toString().isEmpty());

        QCOMPARE(rootEntries(), before);
        QCOMPARE(imported.count(), 0);
        QVERIFY(store->getManifestProfileNameList().value("Xustor338V3").isEmpty());
        // Where the absolute entry points, and also where "Images/evil.txt" would end up if the
        // link to the home folder were followed.
        QVERIFY(!QFileInfo::exists(home + "/evil.txt"));
        QVERIFY(!QFileInfo::exists(QFileInfo(profileRoot()).absolutePath() + "/evil.txt"));
        QCOMPARE(KXTest::readFile(victim + "/keep.txt"), QByteArray("keep"));
        // A package that could not be imported is kept, whatever the flag.
        QVERIFY(QFileInfo::exists(package));
    }

    // An empty "expected" stands for the id of the new folder, which is not known until the test
    // runs. An old main id, an empty value and a page missing from the list all lead to it.
    void importedPageListNamesTheNewFolder_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected");
        QTest::newRow("current is the old main") << mainId << "";
        QTest::newRow("current is a page") << pageId << pageId;
        QTest::newRow("current is empty") << ""
                                          << "";
        QTest::newRow("current is unlisted") << "ZZZZ.kxProfile"
                                             << "";
    }

    // Prepares by hand what unpacking leaves behind: a folder with a new name whose manifest still
    // names the old main profile.
    void importedPageListNamesTheNewFolder()
    {
        QFETCH(QString, current);
        QFETCH(QString, expected);
        KXProfileManager *store = KXProfileManager::instance();
        const QString id = store->getNewKXProfileName(QString());
        const QString folder = profileRoot() + "/" + id;
        QVERIFY(Utilities::copyDirectoryFiles(mainFolder(), folder, true));
        QJsonObject manifest = readObject(folder + "/manifest.json");
        QJsonObject pages = manifest.value("Pages").toObject();
        pages.insert("Current", current);
        manifest.insert("Pages", pages);
        QVERIFY(writeFile(folder + "/manifest.json", QJsonDocument(manifest).toJson()));

        const ProfileData record = store->loadImportedProfile(id);
        QVERIFY(record.isValid());
        QCOMPARE(record.deviceSerialNumber, QString());
        const QJsonObject written = readObject(folder + "/manifest.json");
        QCOMPARE(written.value("DeviceSerialNumber").toString(), QString());
        // The old main id gives way to the new folder's id at the same position, and the page
        // stays as it was.
        QCOMPARE(written["Pages"].toObject()["Pages"].toArray(), QJsonArray({id, pageId}));
        QCOMPARE(written["Pages"].toObject()["Current"].toString(), expected.isEmpty() ? id : expected);
        // The returned record and the file on disk have to agree, so the changes must be made in
        // both.
        QCOMPARE(record.manifest.object(), written);
    }

    // Renaming a folder profile has to carry along the folders its actions open. The outer one
    // gets the id passed in, the inner one a new id, and the key that points to it is updated to
    // match.
    void movingAnImportedFolderFollowsItsFolderKeys()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString outer = folderId;
        const QString inner = QStringLiteral("INNR0000-AAAA-BBBB-CCCC-DDDDDDDDDDDD.kxProfile");
        QJsonObject manifest = readObject(subFolder(outer) + "/manifest.json");
        QJsonObject actions = manifest.value("Actions").toObject();
        // Makes the outer folder open the inner one through "ProfileUUID". On disk both lie side
        // by side below the main profile, so this key is the only link between them.
        actions.insert("1,1", QJsonObject{{"ActionID", "00000000-0000-0000-0000-000000000001"},
                                          {"Settings", QJsonObject{{"ProfileUUID", inner}}},
                                          {"UUID", "com.brenwick.kexora.profile.openchild"}});
        manifest.insert("Actions", actions);
        QVERIFY(writeFile(subFolder(outer) + "/manifest.json", QJsonDocument(manifest).toJson()));
        // The short id "x" is a marker: if it is still there after the move, the inner actions
        // were not given new ids.
        QVERIFY(writeFile(
            subFolder(inner) + "/manifest.json",
            QJsonDocument(QJsonObject{{"Actions", QJsonObject{{"0,0", QJsonObject{{"ActionID", "x"}}}}}}).toJson()));

        const QString target = QStringLiteral("MOVD0000-AAAA-BBBB-CCCC-DDDDDDDDDDDD.kxProfile");
        const ProfileData moved = store->loadImportedFolderActionProfile(mainId, outer, target);
        QVERIFY(moved.isValid());
        QVERIFY(!QFileInfo::exists(subFolder(outer)));
        const QJsonObject movedActions = readObject(subFolder(target) + "/manifest.json").value("Actions").toObject();
        QVERIFY(!movedActions["0,2"].toObject()["ActionID"].toString().isEmpty());
        // Follows the key of the moved action to the new inner folder. An unchanged key would
        // point to a folder that is gone after the move.
        const QString newInner = movedActions["1,1"].toObject()["Settings"].toObject()["ProfileUUID"].toString();
        QVERIFY(newInner != inner && !newInner.isEmpty());
        QVERIFY(!QFileInfo::exists(subFolder(inner)));
        QVERIFY(readObject(subFolder(newInner) + "/manifest.json")["Actions"]
                    .toObject()["0,0"]
                    .toObject()["ActionID"]
                    .toString()
                != "x");
        // Images have to travel with the folder, not just the manifest.
        QVERIFY(QFileInfo::exists(subFolder(target) + "/Images/ZXCVBNMASDFGHJKLQWERTYUIOP2.png"));
    }

    void testProfilesOfTheModelAreImported()
    {
        setCurrentDevice("Xustor338V3", "SER1");
        const QString resources = KXTest::homeDir() + "/resources";
        KXBundle::setResourcesPathForTesting(resources);
        KXProfileManager *store = KXProfileManager::instance();
        QSignalSpy imported(store, &KXProfileManager::sigImportProfile);
        // The folder for test profiles does not exist yet, and the call has to cope with that and
        // import nothing.
        store->importTestProfile("Xustor338V3"); // no test profiles at all
        QDir().mkpath(resources + "/TestProfiles/Xustor338V3");
        QVERIFY(writeZip(resources + "/TestProfiles/Xustor338V3/one.kexoraProfile",
                         {{"manifest.json", QJsonDocument(packageManifest("Xustor338V3", "One")).toJson(), 'f'}}));
        QVERIFY(writeZip(resources + "/TestProfiles/Xustor338V3/two.KXProfile",
                         {{"manifest.json", QJsonDocument(packageManifest("Xustor338V3", "Two")).toJson(), 'f'}}));
        // Packages exist by now, but for another model, so this call must add nothing to the
        // count.
        store->importTestProfile("Kexora[Xustor338S]");
        store->importTestProfile("Xustor338V3");
        QTRY_COMPARE(imported.count(), 2);
        QStringList names;
        for (const QList<QVariant> &arguments : imported)
            names << arguments.at(1).value<ProfileInformation>().name;
        // The test does not depend on which of the two imports finishes first.
        names.sort();
        QCOMPARE(names, QStringList({"One", "Two"}));
        // Delivers what is still queued, so that a surplus import would be seen by the second
        // count. Reaching 2 above does not show that the count stays there.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(imported.count(), 2);
    }
};

KX_TEST(TestProfileImport)
#include "tst_profileimport.moc"
