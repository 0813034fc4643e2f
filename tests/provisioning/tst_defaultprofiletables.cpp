/*
 * Compares the lists that choose default profile folders and packages with expected values written
 * out here. The three data-driven slots take their rows from the slot of the same name ending in
 * _data, while packageLists and preferredAndFamilyFolders hold their values inline. Folder lists
 * first pass through a helper that turns them into model/language strings, so order and language
 * are checked along with the model. The counts and positions mirror the tables, so a changed table
 * entry has to be matched here.
 */
#include "kxtestenv.h"

#include "provisioning/defaultprofiletables.h"

#include <QTest>

using namespace DefaultProfileTables;

namespace {

// Keeps the order of the input, so a position in the result is a position in the table's list;
// Krezek7 in English reads Krezek7/en.
QStringList described(const QList<PackageFolder> &folders)
{
    QStringList out;
    for (const PackageFolder &folder : folders)
        out << folder.modelFolder + QLatin1Char('/') + folder.language;
    return out;
}

} // namespace

// Which folders and packages a first start and a connected device try, and how a model key
// finds its folder.
class TestDefaultProfileTables : public QObject
{
    Q_OBJECT

private slots:
    // Each row pins the length of a list and a few zero-based positions in it, so 39= probes the
    // last of 40 entries. The index selects the language, and its meaning depends on the edition:
    // 1 is English for Brenwick but traditional Chinese for DUSTUV.
    void firstStartFolders_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("currentDevice");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("probe"); // "<position>=<model>/<language>"

        QTest::newRow("two-language edition in English")
            << "Brenwick" << 1 << "" << 40 << QStringList{"0=Xustor338V3/en", "10=Krezek7/en", "39=YEGEMFadrix681/en"};
        QTest::newRow("two-language edition in Chinese")
            << "Brenwick" << 0 << "" << 40 << QStringList{"0=Xustor338V3/zh"};
        // One list can mix languages: with index 9, position 1 is still English, position 10 is
        // Russian and position 17 Chinese. A single probe would not show that.
        QTest::newRow("DUSTUV in Russian")
            << "DUSTUV" << 9 << "" << 25
            << QStringList{"1=Xamon49E/en", "10=Jalsu64Jalsu64/ru", "17=Jalsu64Jalsu64/zh", "24=Golval80Pro/zh"};
        QTest::newRow("DUSTUV in traditional Chinese")
            << "DUSTUV" << 1 << "" << 25 << QStringList{"1=Xamon49E/zh_HK", "11=Xamon49R/ru", "18=Xamon49/zh_HK"};
        QTest::newRow("DUSTUV in English")
            << "DUSTUV" << 2 << "" << 25 << QStringList{"1=Xamon49E/en", "7=Golval80EPro/en", "18=Xamon49/zh"};
        // The edition is matched by the text it holds and not by equality. Its suffix does not
        // choose the language: index 0 gives zh despite the _ru.
        QTest::newRow("an id holding DUSTUV") << "DUSTUV_ru" << 0 << "" << 25 << QStringList{"0=Jalsu64Jalsu64/zh"};
        // An index this edition has no folders for yields an empty list, with no fallback to
        // another language. The empty probe list leaves the count as the only check.
        QTest::newRow("own rule, other index gives nothing") << "Neplux" << 2 << "" << 0 << QStringList{};
        QTest::newRow("own rule by index") << "Neplux" << 0 << "" << 2 << QStringList{"1=Xustor338S-R/ru"};
        QTest::newRow("own rule default language") << "DAZAT" << 4 << "" << 2 << QStringList{"0=Hurox75/pl"};
        QTest::newRow("own rule, first index only") << "BrenwickZODEK" << 1 << "" << 0 << QStringList{};
        QTest::newRow("own rule, table entry") << "ZETOLXostol" << 7 << "" << 12 << QStringList{"11=ZETOLBajem90/ja"};
        // Here the current device matters: UnknownDevice gives four folders, a named keypad gives
        // three that start with its own, and index 1 gives none.
        QTest::newRow("by the current device, no device")
            << "Q-Vreplal" << 0 << "UnknownDevice" << 4 << QStringList{"0=Trozol44/en", "3=Vahem247/en"};
        QTest::newRow("by the current device, no device, other index")
            << "Q-Vreplal" << 1 << "UnknownDevice" << 0 << QStringList{};
        QTest::newRow("by the current device, that device")
            << "Q-Vreplal" << 0 << "Hirvil61Mequal71V25" << 3 << QStringList{"0=Hirvil61Mequal71V25/ko"};
        QTest::newRow("unknown edition") << "Nobody" << 0 << "" << 0 << QStringList{};
        QTest::newRow("empty edition") << "" << 0 << "" << 0 << QStringList{};
        QTest::newRow("case counts") << "brenwick" << 0 << "" << 0 << QStringList{};
    }

    void firstStartFolders()
    {
        // QFETCH looks a column up by name at run time, so these variables must keep the names and
        // types given to addColumn.
        QFETCH(QString, edition);
        QFETCH(int, index);
        QFETCH(QString, currentDevice);
        QFETCH(int, count);
        QFETCH(QStringList, probe);
        // The qualified name is needed: inside the class, the slot of the same name hides the
        // function that the using directive brings in.
        const QStringList folders = described(DefaultProfileTables::firstStartFolders(edition, index, currentDevice));
        // Checked before the probes because a failed QCOMPARE leaves the function, so a list of
        // the wrong length is reported as just that.
        QCOMPARE(folders.size(), count);
        for (const QString &expected : probe) {
            // For 10=Krezek7/en the first section gives 10 and the rest Krezek7/en. A position
            // past the end makes value() return an empty string, so the comparison fails without
            // stopping the program.
            const int position = expected.section(QLatin1Char('='), 0, 0).toInt();
            QCOMPARE(folders.value(position), expected.section(QLatin1Char('='), 1));
        }
    }

    void packageLists()
    {
        // The first-start list has 41 names and the device list 40; tttttmp belongs to the first
        // and must stay out of the second.
        const QStringList general = firstStartPackages(QStringLiteral("DUSTUV"));
        QCOMPARE(general.size(), 41);
        QCOMPARE(general.at(4), QStringLiteral("Premiere Pro .kexoraProfile"));
        QVERIFY(general.contains(QStringLiteral("tttttmp.kexoraProfile")));
        const QStringList device = devicePackages(QStringLiteral("DUSTUV"));
        QCOMPARE(device.size(), 40);
        QVERIFY(!device.contains(QStringLiteral("tttttmp.kexoraProfile")));
        QCOMPARE(device.last(), QStringLiteral("ten.kexoraProfile"));
        QCOMPARE(firstStartPackages(QStringLiteral("VRIHO")).size(), 7);
        // The suffix of a package name depends on the edition: skegrovdeckProfile here,
        // kexoraProfile for DUSTUV.
        QCOMPARE(devicePackages(QStringLiteral("SKEGROV_DECK")).first(),
                 QStringLiteral("Information Panel.skegrovdeckProfile"));
        const QStringList supplementary = supplementaryPackages();
        QCOMPARE(supplementary.size(), 19);
        QCOMPARE(supplementary.first(), QStringLiteral("SOXUK MODE.kexoraProfile"));
        QCOMPARE(supplementary.last(), QStringLiteral("Windowspaint.kexoraProfile"));
        // The braced list stands in parentheses because the preprocessor does not group by braces
        // and would split it at its commas into more macro arguments.
        QCOMPARE(described(supplementaryFolders(QStringLiteral("Brenwick"), 3)),
                 (QStringList{"Krezek7/en", "Krezek7V25/en", "Krezek7V25E/en"}));
        QVERIFY(supplementaryFolders(QStringLiteral("DUSTUV"), 0).isEmpty());
    }

    void folderOfModel_data()
    {
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("folder");
        QTest::newRow("same name") << "Bajem90E"
                                   << "DUSTUV"
                                   << "Bajem90E";
        QTest::newRow("renamed") << "Feflev961"
                                 << "DUSTUV"
                                 << "Givram562";
        // The blank at the end is part of the key. Trimming keys on the way to the lookup would
        // send this model to the folder of the other one, Krezek7.
        QTest::newRow("trailing blank") << "Kvasal-Krezek7 "
                                        << "DUSTUV"
                                        << "Krezek7V25";
        QTest::newRow("without the blank") << "Kvasal-Krezek7"
                                           << "DUSTUV"
                                           << "Krezek7";
        // The en dash is a different character from the hyphen, so this spelling is mapped while
        // the hyphen in the next row gets its key back unchanged.
        QTest::newRow("en dash") << QString::fromUtf8("DAQUO\u2013Horxek32") << "DUSTUV"
                                 << "DAQUOHorxek32";
        QTest::newRow("plain dash is another key") << "DAQUO-Horxek32"
                                                   << "DUSTUV"
                                                   << "DAQUO-Horxek32";
        // The same key gives Gelzal807 under this edition and comes back unchanged under DUSTUV,
        // so a folder found for one edition cannot be reused for another.
        QTest::newRow("edition folder in its edition") << "HEGAV-Xetrom30"
                                                       << "Krezi-Gelzal807"
                                                       << "Gelzal807";
        QTest::newRow("edition folder elsewhere") << "HEGAV-Xetrom30"
                                                  << "DUSTUV"
                                                  << "HEGAV-Xetrom30";
        QTest::newRow("unknown key") << "Nothing42"
                                     << "DUSTUV"
                                     << "Nothing42";
        QTest::newRow("empty key") << ""
                                   << "DUSTUV"
                                   << "";
    }

    void folderOfModel()
    {
        QFETCH(QString, modelKey);
        QFETCH(QString, edition);
        QFETCH(QString, folder);
        QCOMPARE(DeviceNameToDevicePathName(modelKey, edition), folder);
    }

    void preferredAndFamilyFolders()
    {
        // Unlike DeviceNameToDevicePathName, this lookup answers an unlisted key with an empty
        // string and not with the key itself.
        QCOMPARE(DeviceNameToPreferredPathName(QStringLiteral("Zatrek77Pro")), QStringLiteral("Golval80EPro"));
        QCOMPARE(DeviceNameToPreferredPathName(QStringLiteral("Kvasal-Krezek7E ")), QStringLiteral("Maqua67EV25"));
        QCOMPARE(DeviceNameToPreferredPathName(QStringLiteral("Bajem90E")), QString());
        QCOMPARE(DeviceNameToPreferredPathName(QString()), QString());
        // A key without a family keeps the folder it has; a family gives its own folder.
        QCOMPARE(getDefaultMapDeviceName(QStringLiteral("UnknownDevice"), QStringLiteral("UnknownDevice")),
                 QStringLiteral("UnknownDevice"));
        // The folder passed in is not simply handed back: Golval80EPro goes in and Zatrek77Pro
        // comes out.
        QCOMPARE(getDefaultMapDeviceName(QStringLiteral("Zatrek77Pro"), QStringLiteral("Golval80EPro")),
                 QStringLiteral("Zatrek77Pro"));
        QCOMPARE(getDefaultMapDeviceName(QStringLiteral("Bajem90E"), QStringLiteral("Bajem90E")),
                 QStringLiteral("Bajem90"));
        QVERIFY(hasDefaultBackgroundVideo(QStringLiteral("Golval80EPro")));
        QVERIFY(!hasDefaultBackgroundVideo(QStringLiteral("Xamon49E")));
    }

    void deviceLanguage_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::newRow("simplified Chinese") << "DUSTUV"
                                            << "zh_CN"
                                            << "zh";
        QTest::newRow("other codes stay") << "DUSTUV"
                                          << "zh_HK"
                                          << "zh_HK";
        QTest::newRow("empty") << "DUSTUV"
                               << ""
                               << "en";
        // The edition outweighs the code: zh_CN becomes zh under DUSTUV but en here.
        QTest::newRow("English-only edition") << "TABAVDeck"
                                              << "zh_CN"
                                              << "en";
    }

    void deviceLanguage()
    {
        QFETCH(QString, edition);
        QFETCH(QString, code);
        QFETCH(QString, language);
        QCOMPARE(DefaultProfileTables::deviceLanguage(edition, code), language);
    }
};

KX_TEST(TestDefaultProfileTables)
#include "tst_defaultprofiletables.moc"
