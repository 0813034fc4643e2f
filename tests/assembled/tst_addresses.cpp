#include "assembledwindow.h"
#include "kxtestzip.h"

#include "app/kxapplication.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "profile/kxprofilemanager.h"

#include <QFileInfo>
#include <QTemporaryDir>

// A profile or bundle that an address of the program's scheme names (any web page can hand one
// over with a downloaded file) is installed only after the user agreed to it by name; a file
// the user opens with the program is installed at once, as ever.
class TestAddresses : public QObject
{
    Q_OBJECT

    QTemporaryDir downloads;

    // Looks through the nested lists the manager returns and stops at the first exact,
    // case-sensitive match.
    static bool profileListed(const QString &name)
    {
        const auto lists = KXProfileManager::instance()->getManifestProfileNameList();
        for (const QList<ProfileInformation> &list : lists) {
            for (const ProfileInformation &entry : list) {
                if (entry.name == name)
                    return true;
            }
        }
        return false;
    }

    static void handOver(Assembled::Window &window, const QString &argument) { Assembled::handOver(window, argument); }

private slots:
    // Qt Test runs this before each data row as well as each test function, so each case has its
    // own preparation.
    void init() { Assembled::prepare(); }

    void aProfileFromAnAddressWaitsForTheUser_data()
    {
        QTest::addColumn<bool>("address");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("imported");
        QTest::newRow("address, declined") << true << int(QMessageBox::No) << false;
        QTest::newRow("address, closed") << true << int(QMessageBox::NoButton) << false;
        QTest::newRow("address, agreed") << true << int(QMessageBox::Yes) << true;
        // No prompt is expected here, so the scripted NoButton stays unused and the import must
        // still happen.
        QTest::newRow("file opened by the user") << false << int(QMessageBox::NoButton) << true;
    }

    void aProfileFromAnAddressWaitsForTheUser()
    {
        QFETCH(bool, address);
        QFETCH(int, answer);
        QFETCH(bool, imported);
        const QString package = downloads.filePath(QStringLiteral("Linked.kxprofile"));
        QVERIFY(KXTest::makeZip(package,
                                {{QStringLiteral("manifest.json"),
                                  R"({"Actions":{},"DeviceUUID":"Xamon49E","Name":"Linked one","Version":"1.0"})"}}));
        Assembled::Window window;
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::StandardButton(answer)));
        handOver(window, address ? QStringLiteral("kexora://") + package : package);
        // An import can be polled for, but a refusal leaves nothing to wait on, so those rows give
        // a wrong import one second to show up.
        if (imported)
            QTRY_VERIFY(profileListed(QStringLiteral("Linked one")));
        else
            QVERIFY(KXTest::passDelay(1000));
        QCOMPARE(profileListed(QStringLiteral("Linked one")), imported);
        // A mismatch leaves the function here, so first() below has an entry to read.
        QCOMPARE(prompts.asked().size(), address ? 1 : 0);
        if (address) {
            const QString text = prompts.asked().first().text;
            // The prompt has to show both the quoted file name and the folder it lies in.
            QVERIFY2(text.contains(QStringLiteral("\u201cLinked.kxprofile\u201d")) && text.contains(downloads.path()),
                     qPrintable(text));
        }
    }

    void aBundleFromAnAddressWaitsForTheUser()
    {
        const QString icon = downloads.filePath(QStringLiteral("pack.kxicon"));
        QVERIFY(KXTest::makeZip(icon, {{QStringLiteral("Arrows.kxIconPack/manifest.json"), "{\"Name\":\"Arrows\"}"},
                                       {QStringLiteral("Arrows.kxIconPack/icons.json"), "[]"}}));
        const QString bundle = downloads.filePath(QStringLiteral("set.kxbundle"));
        // The icon pack is a zip inside the bundle's zip, stored under icons/.
        QVERIFY(KXTest::makeZip(bundle, {{QStringLiteral("icons/pack.kxicon"), KXTest::readFile(icon)}}));
        Assembled::Window window;
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::No));
        handOver(window, QStringLiteral("kexora://") + bundle);
        // Without this wait the check for a missing icon folder could pass before the bundle had
        // been looked at.
        QTRY_COMPARE_WITH_TIMEOUT(prompts.asked().size(), 1, 10000);
        QVERIFY(prompts.asked().first().text.contains(QStringLiteral("\u201cset.kxbundle\u201d")));
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraIconsPath() + QStringLiteral("/Arrows.kxIconPack")));
    }
};

KX_TEST(TestAddresses)
#include "tst_addresses.moc"
