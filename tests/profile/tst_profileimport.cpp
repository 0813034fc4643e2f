#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include <QSignalSpy>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

namespace {

using namespace ProfileTest;

// The names of the entries of a zip archive.
QStringList archiveEntries(const QString &path)
{
    QStringList names;
    struct archive *a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) == ARCHIVE_OK) {
        struct archive_entry *entry = nullptr;
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK)
            names << QString::fromUtf8(archive_entry_pathname(entry));
    }
    archive_read_free(a);
    return names;
}

} // namespace

class TestProfileImport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        QVERIFY(installFixtureProfiles());
    }

    void cleanup() { KXProfileManager::release(); }

    // ---- Export ------------------------------------------------------------------------------

    void exportWritesThePackageAndReportsIt()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString target = KXTest::homeDir() + "/out/Scene.KXProfile";
        KXTest::writeFile(target, "an older package");
        // A stale archive of an earlier run beside the folder.
        KXTest::writeFile(mainFolder() + ".zip", "stale");

        QSignalSpy finished(store, &KXProfileManager::sigExportProfileFinished);
        QVERIFY(store->exportProfile(mainFolder() + "/", target));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(finished.first().at(1).toString(), target);

        const QStringList entries = archiveEntries(target);
        QVERIFY2(entries.contains("manifest.json"), qPrintable(entries.join(',')));
        QVERIFY(entries.contains("Images/QWERTYUIOPASDFGHJKLZXCVBNM1.png"));
        QVERIFY(entries.contains("profiles/" + pageId + "/manifest.json"));
        QVERIFY(!QFileInfo::exists(mainFolder() + ".zip"));
        QVERIFY(!QFileInfo::exists(mainFolder() + "/.zip"));
    }

    void exportRefusesAMissingFolderOrTarget()
    {
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(!store->exportProfile(profileRoot() + "/missing.kxProfile", KXTest::homeDir() + "/x.KXProfile"));
        QVERIFY(!store->exportProfile(mainFolder(), QString()));
        QVERIFY(store->findChildren<QObject *>().isEmpty());
    }

    void exportToAnUnwritablePlaceReportsFailure()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString target = KXTest::homeDir() + "/missing-folder/Scene.KXProfile";
        QSignalSpy finished(store, &KXProfileManager::sigExportProfileFinished);
        QVERIFY(store->exportProfile(mainFolder(), target));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(mainFolder() + ".zip"));
    }
};

KX_TEST(TestProfileImport)
#include "tst_profileimport.moc"
