/*
 * Puts damaged, outdated or sound bytes into the manifest of one profile folder and checks what
 * the profile store makes of them: a restored backup, a rebuilt manifest, converted keys or an
 * untouched file. Each test begins with emptied user folders and a released store, writes its
 * files through place() and then lets the store read them. The results are compared on disk as
 * well as in memory, often byte for byte, because a needless rewrite counts as a failure too. A
 * damaged file that the store sets aside is found by the name manifest.json.broken-*.
 */
#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "profile/utilities_profilelist.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/qtsqlite.h"

#include <QJsonArray>
#include <QTest>

namespace {

// A marker for "no such file", not content: place() writes nothing for it and contentOf() returns
// it for an absent file. An empty byte array is a different case, a file that exists with no bytes
// in it.
const QByteArray missing = "<missing>";
// The two backups differ in "Name" only, so the text found afterwards tells which one was used.
const QByteArray goodA = "{\"Actions\":{},\"Name\":\"from A\"}";
const QByteArray goodB = "{\"Actions\":{},\"Name\":\"from B\"}";
const QByteArray goodManifest = "{\"Actions\":{},\"Name\":\"manifest\"}";
// Ends inside a string within the first action, before any top-level name or device. No action is
// whole, so nothing can be recovered from this text by itself.
const QByteArray truncated = "{\"Actions\": {\"0,0\": {\"ActionID\": \"a1b2\", \"UUID\": \"com.bren";
// As the store writes a manifest (four blanks a level), cut inside the member after "Name".
const QByteArray cutAfterName = "{\n"
                                "    \"Actions\": {\n"
                                "        \"0,0\": {\n"
                                "            \"Name\": \"Hotkey\"\n"
                                "        }\n"
                                "    },\n"
                                "    \"DeviceModel\": \"Quagir16\",\n"
                                "    \"DeviceSerialNumber\": \"S9\",\n"
                                "    \"DeviceUUID\": \"Maqua67\",\n"
                                "    \"Name\": \"Studio \\\"A\\\"\",\n"
                                "    \"Pages\": {\n"
                                "        \"Cur";

// The folder's name is also the profile id that lostManifestIsRebuilt() passes to loadProfile(),
// so the two have to stay alike.
QString folder()
{
    return ProfileTest::profileRoot() + QStringLiteral("/R.kxProfile");
}

QString manifestPath()
{
    return folder() + QStringLiteral("/manifest.json");
}

// A failed check returns from this helper only; the test that called it carries on and fails again
// at its own comparisons.
void place(const QString &path, const QByteArray &bytes)
{
    if (bytes != missing)
        QVERIFY(ProfileTest::writeFile(path, bytes));
}

QByteArray contentOf(const QString &path)
{
    return QFileInfo::exists(path) ? ProfileTest::readFile(path) : missing;
}

// Matches by prefix, as the rest of the name is left to the store. Tests compare the number of
// copies first and then the content of the only one.
QStringList brokenCopies()
{
    return QDir(folder()).entryList({QStringLiteral("manifest.json.broken-*")}, QDir::Files);
}

} // namespace

class TestManifestRepair : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Free names follow the interface language.
        LanguageUtilities::instance()->initLanguage(QStringLiteral("DUSTUV"));
    }

    // The folder is made after the reset, which would otherwise remove it. Tests of an absent
    // manifest thus still have their profile folder.
    void init()
    {
        ProfileTest::startFreshStore();
        QVERIFY(QDir().mkpath(folder()));
    }

    void cleanup() { KXProfileManager::release(); }

    void repairFromBackups_data()
    {
        // A row gives the three files before the repair and the same three after it.
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("newer"); // -1: A newer, 0: same time, 1: B newer
        QTest::addColumn<QByteArray>("expectedManifest");
        QTest::addColumn<QByteArray>("expectedA");
        QTest::addColumn<QByteArray>("expectedB");
        // True in the rows where the cut-off text is replaced by a backup. Where "[]", "{}" or an
        // empty file is replaced no copy is expected, and where nothing is replaced the damaged
        // text is still in its place.
        QTest::addColumn<bool>("keepsDamaged");

        // "[]" is valid JSON but not an object, so parsing alone does not make a manifest good.
        QTest::newRow("array manifest, good A")
            << QByteArray("[]") << goodA << missing << 0 << goodA << goodA << missing << false;
        QTest::newRow("broken manifest, B newer")
            << truncated << goodA << goodB << 1 << goodB << goodA << goodB << true;
        // With equal times the tie goes to B.
        QTest::newRow("broken manifest, same times")
            << truncated << goodA << goodB << 0 << goodB << goodA << goodB << true;
        QTest::newRow("broken manifest, A newer")
            << truncated << goodA << goodB << -1 << goodA << goodA << goodB << true;
        // A is newer but "{}" is no use as a manifest, so B is taken. A then receives B's content
        // as well: an unusable backup is replaced along with the manifest.
        QTest::newRow("newer A is empty")
            << QByteArray("{}") << QByteArray("{}") << goodB << -1 << goodB << goodB << goodB << false;
        // The same with the roles exchanged: B is newer but cut off, so A fills the manifest and
        // B.
        QTest::newRow("newer B is broken")
            << QByteArray("") << goodA << QByteArray("{\"Act") << 1 << goodA << goodA << goodA << false;
        // Backups are not touched while the manifest is good, not even a garbage one, and a newer
        // B does not win over it.
        QTest::newRow("good manifest is left alone") << goodManifest << QByteArray("garbage") << goodB << 1
                                                     << goodManifest << QByteArray("garbage") << goodB << false;
        // An absent backup is not created. Only one that exists and is unusable gets the good
        // text, as in the two rows on newer backups above.
        QTest::newRow("empty file, lone B")
            << QByteArray("") << missing << goodB << 0 << goodB << missing << goodB << false;
        QTest::newRow("missing manifest, good A")
            << missing << goodA << missing << 0 << goodA << goodA << missing << false;
        // With no usable source all three files keep their bytes, so there is nothing to set aside
        // either.
        QTest::newRow("both backups unusable") << truncated << QByteArray("{}") << QByteArray("[1,") << 1 << truncated
                                               << QByteArray("{}") << QByteArray("[1,") << false;
        QTest::newRow("no backups") << truncated << missing << missing << 0 << truncated << missing << missing << false;
    }

    void repairFromBackups()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, newer);
        QFETCH(QByteArray, expectedManifest);
        QFETCH(QByteArray, expectedA);
        QFETCH(QByteArray, expectedB);
        QFETCH(bool, keepsDamaged);

        const QString aPath = manifestPath() + ".A.bak";
        const QString bPath = manifestPath() + ".B.bak";
        place(manifestPath(), manifest);
        place(aPath, a);
        place(bPath, b);
        // Explicit times make the order certain, as files written moments apart could carry the
        // same time. Both start an hour back and the newer gets 60 seconds more: -1 gives A
        // base+60 and B base, 0 gives both base.
        const QDateTime base = QDateTime::currentDateTime().addSecs(-3600);
        // Skipped for an absent backup, because setModified() opens the file for writing and would
        // create it.
        if (a != missing)
            QVERIFY(ProfileTest::setModified(aPath, base.addSecs(newer < 0 ? 60 : 0)));
        if (b != missing)
            QVERIFY(ProfileTest::setModified(bPath, base.addSecs(newer > 0 ? 60 : 0)));

        // Calls the repair step alone. readProfile() would go on to rebuild a manifest that has no
        // usable backup, and the rows expecting the truncated bytes to stay could not hold.
        KXProfileManager::instance()->restoreBackup2(manifestPath());

        QCOMPARE(contentOf(manifestPath()), expectedManifest);
        QCOMPARE(contentOf(aPath), expectedA);
        QCOMPARE(contentOf(bPath), expectedB);
        const QStringList kept = brokenCopies();
        QCOMPARE(kept.size(), keepsDamaged ? 1 : 0);
        // The copy set aside must hold the damaged bytes unchanged, so that whatever is left in
        // them can still be recovered by hand.
        if (keepsDamaged)
            QCOMPARE(ProfileTest::readFile(folder() + "/" + kept.first()), manifest);
    }

    // Shows that readProfile() runs the repair itself and returns the restored content in the same
    // call. The file equals the backup byte for byte, so it was not written out again in another
    // layout.
    void readingRepairsFirst()
    {
        place(manifestPath(), truncated);
        place(manifestPath() + ".A.bak", goodA);
        const QJsonObject read = KXProfileManager::instance()->readProfile(manifestPath()).object();
        QCOMPARE(read.value("Name").toString(), QString("from A"));
        QCOMPARE(ProfileTest::readFile(manifestPath()), goodA);
    }

    // Nothing but the folder is known of it: it keeps its place under a free name.
    void unrepairableManifestIsRebuiltAndKept()
    {
        place(manifestPath(), truncated);
        const QJsonObject read = KXProfileManager::instance()->readProfile(manifestPath()).object();
        // The damaged text names no device, yet a model is filled in, while the device UUID and
        // the serial stay empty. With no other profile known, the first free name is "Scene 1".
        QCOMPARE(read, (QJsonObject{{"Actions", QJsonObject()},
                                    {"DeviceModel", "Quagir16"},
                                    {"DeviceUUID", ""},
                                    {"DeviceSerialNumber", ""},
                                    {"Name", "Scene 1"},
                                    {"Version", "1.0"}}));
        // What was returned is also what was saved, so a second reading would find a sound
        // manifest and not take another name.
        QCOMPARE(ProfileTest::readObject(manifestPath()), read);
        const QStringList kept = brokenCopies();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(ProfileTest::readFile(folder() + "/" + kept.first()), truncated);
    }

    // A main profile's manifest lost with no backup (emptied, or cut short): its name, device
    // and keypad are found again before anything is written, and the damaged file is kept.
    void lostManifestIsRebuilt_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<bool>("inThePanel"); // the panel's stored list of the model holds it
        QTest::addColumn<bool>("inTheStore"); // the store listed it before the loss
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("keepsDamaged");
        // The model written is the one the damaged file still names, else the keypad's; the
        // keys are those the damaged file still holds whole.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QJsonObject>("actions");

        // An empty file gives no clue, so the device and serial come from the panel: the model
        // whose list holds the profile, and the keypad S1 shown for it. The panel supplies no
        // name, hence the free one. There are no bytes worth keeping.
        QTest::newRow("emptied, in the panel's list") << QByteArray() << true << false << "Scene 1"
                                                      << "Xamon49"
                                                      << "S1" << false << "Xamon49" << QJsonObject();
        // The name, device, serial and model stand whole before the cut and are taken from the
        // text. The escaped quotes must be decoded, and "Hotkey", the name of an action further
        // in, must not be mistaken for the profile's name.
        QTest::newRow("cut short after its name")
            << cutAfterName << false << false << "Studio \"A\""
            << "Maqua67"
            << "S9" << true << "Quagir16" << QJsonObject{{"0,0", QJsonObject{{"Name", "Hotkey"}}}};
        // Both sources know the profile but disagree: the panel shows keypad S1, while the store's
        // entry says S2 and "Desk". The store's entry wins.
        QTest::newRow("cut short, listed by the store") << truncated << true << true << "Desk"
                                                        << "Xamon49"
                                                        << "S2" << true << "Xamon49" << QJsonObject();
    }

    void lostManifestIsRebuilt()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(bool, inThePanel);
        QFETCH(bool, inTheStore);
        QFETCH(QString, name);
        QFETCH(QString, device);
        QFETCH(QString, serial);
        QFETCH(bool, keepsDamaged);
        QFETCH(QString, model);
        QFETCH(QJsonObject, actions);

        const QString id = QStringLiteral("R.kxProfile");
        // The panel's knowledge takes two records: the profile is listed under the model Xamon49,
        // and a keypad of that model with serial S1 is listed as shown. The serial can only be
        // found by going from the first to the second.
        if (inThePanel) {
            const QString edition = KXCoreConfiguration::getSoftwareUUID();
            QVERIFY(Utilities::insertDisplayProfileItem(edition, QStringLiteral("Xamon49"), id));
            // One keypad of that model is shown in the panel.
            QVERIFY(QtSQLite().executeSqlCmdBySetup(
                (Utilities::getKexoraConfigPath() + QStringLiteral("/DataCache.db")).toUtf8(),
                "CREATE TABLE IF NOT EXISTS " + QtSQLite::quoteIdentifier(edition).toUtf8()
                    + " (\"Device\" TEXT, \"serialNumber\" TEXT)"));
            QVERIFY(KXCoreConfiguration::updateDisplayDeviceList(KXCoreConfiguration::getDeviceInfoName("Xamon49"),
                                                                 QStringLiteral("S1")));
        }
        KXProfileManager *store = KXProfileManager::instance();
        // Entered before loadProfile() runs, as the rebuild can only draw on what the store
        // already lists.
        if (inTheStore)
            store->insertManifestProfileName(ProfileInformation(id, folder(), "Xamon49", "Desk", QString(), "S2"));
        place(manifestPath(), damaged);

        // The record handed back and the manifest on disk are checked separately, so that neither
        // can be repaired without the other.
        const ProfileData record = store->loadProfile(id);
        QCOMPARE(record.name, name);
        QCOMPARE(record.deviceUUID, device);
        QCOMPARE(record.deviceSerialNumber, serial);
        const QJsonObject written = ProfileTest::readObject(manifestPath());
        QCOMPARE(written.value("Name").toString(), name);
        QCOMPARE(written.value("DeviceUUID").toString(), device);
        QCOMPARE(written.value("DeviceSerialNumber").toString(), serial);
        // The model is compared apart from the device UUID because they can differ: the row cut
        // after its name has Quagir16 for the one and Maqua67 for the other.
        QCOMPARE(written.value("DeviceModel").toString(), model);
        QCOMPARE(written.value("Actions").toObject(), actions);
        const QStringList kept = brokenCopies();
        QCOMPARE(kept.size(), keepsDamaged ? 1 : 0);
        if (keepsDamaged)
            QCOMPARE(ProfileTest::readFile(folder() + "/" + kept.first()), damaged);
    }

    void readingCreatesNoFile()
    {
        // Has to stand before the call that logs the message. Qt Test also fails the test if the
        // message never comes, so this checks that the failed opening is reported.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Could not open the file: "));
        const QJsonObject read = KXProfileManager::instance()->readProfile(manifestPath()).object();
        // An absent manifest with no backup is not rebuilt as a damaged one is: the caller gets a
        // bare object with empty actions, and no file appears.
        QCOMPARE(read, (QJsonObject{{"Actions", QJsonObject()}}));
        QVERIFY(!QFileInfo::exists(manifestPath()));
    }

    // A manifest that is readable but lacks "Actions" gets only that member added. The name stays,
    // no device fields are filled in, and the result is saved.
    void missingActionsAreAdded()
    {
        place(manifestPath(), "{\"Name\":\"x\"}");
        const QJsonObject read = KXProfileManager::instance()->readProfile(manifestPath()).object();
        QCOMPARE(read, (QJsonObject{{"Actions", QJsonObject()}, {"Name", "x"}}));
        QCOMPARE(ProfileTest::readObject(manifestPath()), read);
    }

    void currentManifestIsNotRewritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty actions") << goodManifest;
        // The font size given as text and the state that is no object both look odd but use no old
        // key, so neither may cause a rewrite.
        QTest::newRow("current state keys") << QByteArray(
            "{\"Actions\":{\"0,0\":{\"States\":[{\"FontSize\":\"8\",\"ShowTitle\":true},\"odd\"],\"UUID\":\"u\"}}}");
    }

    void currentManifestIsNotRewritten()
    {
        QFETCH(QByteArray, bytes);
        place(manifestPath(), bytes);
        KXProfileManager::instance()->readProfile(manifestPath());
        // Compared as bytes, not as objects: the input is compact, and the indented layout in
        // which the store writes would show up even with equal content.
        QCOMPARE(ProfileTest::readFile(manifestPath()), bytes);
    }

    // Each row is one state object before and after reading; legacyStateKeys() wraps it in a full
    // manifest.
    void legacyStateKeys_data()
    {
        QTest::addColumn<QByteArray>("legacy");
        QTest::addColumn<QByteArray>("expected");
        // The size becomes a number whatever its old type: "12" gives 12, 14 stays 14, and text
        // that is no number, the empty one included, gives 0.
        QTest::newRow("size text") << QByteArray("{\"FSize\":\"12\"}") << QByteArray("{\"FontSize\":12}");
        QTest::newRow("size word") << QByteArray("{\"FSize\":\"big\"}") << QByteArray("{\"FontSize\":0}");
        QTest::newRow("size number") << QByteArray("{\"FSize\":14}") << QByteArray("{\"FontSize\":14}");
        QTest::newRow("size empty") << QByteArray("{\"FSize\":\"\"}") << QByteArray("{\"FontSize\":0}");
        QTest::newRow("title hidden") << QByteArray("{\"TitleShow\":false}") << QByteArray("{\"ShowTitle\":false}");
        QTest::newRow("title shown") << QByteArray("{\"TitleShow\":true}") << QByteArray("{\"ShowTitle\":true}");
        // A title flag stored as text is understood, so "true" shows the title and "false" hides
        // it.
        QTest::newRow("title shown as text")
            << QByteArray("{\"TitleShow\":\"true\"}") << QByteArray("{\"ShowTitle\":true}");
        QTest::newRow("title hidden as text")
            << QByteArray("{\"TitleShow\":\"false\"}") << QByteArray("{\"ShowTitle\":false}");
        // When both keys are present the old one decides and overwrites the current one.
        QTest::newRow("legacy title wins")
            << QByteArray("{\"ShowTitle\":true,\"TitleShow\":false}") << QByteArray("{\"ShowTitle\":false}");
        // Unlike the title flag, the underline counts only as a real boolean; the text "true"
        // gives false.
        QTest::newRow("underline as text")
            << QByteArray("{\"FUnderline\":\"true\"}") << QByteArray("{\"FontUnderline\":false}");
        QTest::newRow("underline") << QByteArray("{\"FUnderline\":true}") << QByteArray("{\"FontUnderline\":true}");
        // The style is taken over as text, so the number 3 turns into an empty string. Keys that
        // have no newer name, such as "Title", pass through unchanged.
        QTest::newRow("family and style") << QByteArray("{\"FFamily\":\"Mono\",\"FStyle\":3,\"Title\":\"t\"}")
                                          << QByteArray("{\"FontFamily\":\"Mono\",\"FontStyle\":\"\",\"Title\":\"t\"}");
    }

    void legacyStateKeys()
    {
        QFETCH(QByteArray, legacy);
        QFETCH(QByteArray, expected);
        const QJsonObject legacyState = QJsonDocument::fromJson(legacy).object();
        const QJsonObject expectedState = QJsonDocument::fromJson(expected).object();
        // A state already in the current form stands beside the old one. Its size is the text "8"
        // and must stay text, which shows that the conversion is triggered by old keys and does
        // not tidy up current ones.
        const QJsonObject current{{"Title", "unchanged"}, {"FontSize", "8"}};
        const QJsonObject manifest{
            {"Actions", QJsonObject{{"0,0", QJsonObject{{"States", QJsonArray{current, legacyState}}, {"UUID", "u"}}}}},
            {"Name", "n"}};
        place(manifestPath(), QJsonDocument(manifest).toJson(QJsonDocument::Compact));

        const QJsonObject read = KXProfileManager::instance()->readProfile(manifestPath()).object();
        const QJsonArray states = read.value("Actions").toObject().value("0,0").toObject().value("States").toArray();
        QCOMPARE(states.size(), 2);
        // The order of the states must survive the conversion, as they are told apart by index
        // alone.
        QCOMPARE(states.at(0).toObject(), current);
        QCOMPARE(states.at(1).toObject(), expectedState);
        // The converted form has to be saved as well, so the next reading finds no old keys.
        QCOMPARE(ProfileTest::readObject(manifestPath()), read);
    }
};

KX_TEST(TestManifestRepair)
#include "tst_manifestrepair.moc"
