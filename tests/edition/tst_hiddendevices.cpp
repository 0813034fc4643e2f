/*
 * Checks the lists of device names that an edition hides. The first two tests ask
 * KXEdition::hiddenDevicesFor() directly with an edition id, while the last goes through
 * KXCoreConfiguration::getHiddenDevices(), which takes the id from the running edition's
 * configuration. Names are compared character by character, so blanks and letter case count. An id
 * without a list gives an empty result and not an error.
 */
#include "kxtestenv.h"

#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"

#include <QTest>

class TestHiddenDevices : public QObject
{
    Q_OBJECT
private slots:
    // Each row pins the length and the two ends of a list. An entry added, dropped or moved at an
    // end shows up here, but a change in the middle that keeps the length does not.
    void everyEditionIdHasItsList_data()
    {
        QTest::addColumn<QString>("editionId");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("XogralHub") << "XogralHub" << 3 << "Grakvot"
                                   << "Grakvot G Max";
        QTest::newRow("Bopuv401") << "Bopuv401" << 1 << "Bopuv401Device"
                                  << "Bopuv401Device";
        QTest::newRow("Stazuk") << "Stazuk" << 1 << "Yiflan8 Pro"
                                << "Yiflan8 Pro";
        QTest::newRow("TABAVDeck") << "TABAVDeck" << 1 << "tabav"
                                   << "tabav";
        // The blanks at the end of these names belong to the data. Trimming them, here or in the
        // table, breaks the match.
        QTest::newRow("Q-Vreplal") << "Q-Vreplal" << 3 << "Trozol44 "
                                   << "Hirvil61 ";
        QTest::newRow("Brenwick") << "Brenwick" << 39 << "Kexora Xustor338"
                                  << "Mini";
        QTest::newRow("BrenwickZODEK") << "BrenwickZODEK" << 24 << "Kexora Xustor338"
                                       << "Kvegev534 ";
        QTest::newRow("PLEMVET") << "PLEMVET" << 2 << "Xikrak-177"
                                 << "Drakve-13";
        QTest::newRow("SKEGROV_DECK") << "SKEGROV_DECK" << 8 << "Vevod99"
                                      << "Vevod99V3";
        QTest::newRow("JITEM-ONE") << "JITEM-ONE" << 5 << "JITEM-ONE"
                                   << "JITEM-PRO";
        QTest::newRow("VRIHO") << "VRIHO" << 2 << "VRIHO STREAM"
                               << "VRIHO DIAL";
        QTest::newRow("Neplux") << "Neplux" << 2 << "Xustor338S-R"
                                << "Krezek7-R";
        QTest::newRow("Stetnov") << "Stetnov" << 3 << "Yudon611"
                                 << "Fujum583";
        QTest::newRow("Sadriv") << "Sadriv" << 5 << "Brukvo-436"
                                << "Kevov-289";
        QTest::newRow("Soxuk") << "Soxuk" << 5 << "Povok 53 V2"
                               << "Povok 53 S3";
        // The lists go by edition id, not by folder, so this row has "KEXORA_Vavral471" where the
        // folder is "Vavral471".
        QTest::newRow("KEXORA_Vavral471") << "KEXORA_Vavral471" << 4 << "Vavral471"
                                          << "Trobex-47";
        QTest::newRow("KEXORA_Kujim") << "KEXORA_Kujim" << 1 << "Mefux324"
                                      << "Mefux324";
        QTest::newRow("DEZOR") << "DEZOR" << 1 << "Leldox352"
                               << "Leldox352";
        QTest::newRow("Quoflit") << "Quoflit" << 4 << "Behox29"
                                 << "Vahem247 ";
        QTest::newRow("ZETOLXostol") << "ZETOLXostol" << 4 << "ZETOL Xustor338V3"
                                     << "ZETOL Zatrek77";
        QTest::newRow("GAQUO") << "GAQUO" << 1 << "Jorlom-74"
                               << "Jorlom-74";
        QTest::newRow("Krezi-Gelzal807") << "Krezi-Gelzal807" << 9 << "HEGAV-Nokviv198 "
                                         << "HEGAV-Gelzal807 ";
        QTest::newRow("Krezi-VikhonVibim") << "Krezi-VikhonVibim" << 9 << "HEGAV-Nokviv198 "
                                           << "HEGAV-Gelzal807 ";
        QTest::newRow("zikit") << "zikit" << 2 << "zikit Xustor338V3"
                               << "zikit Zatrek77";
        // A real edition may have no list at all. Its result looks the same as that for an unknown
        // id, so callers cannot tell the two apart.
        QTest::newRow("DUSTUV") << "DUSTUV" << 0 << ""
                                << "";
        // "Brenwick" has 39 entries, but "brenwick" has none, as ids are matched with regard to
        // case.
        QTest::newRow("letter case") << "brenwick" << 0 << ""
                                     << "";
        QTest::newRow("folder that no key selects") << "Taqued98" << 0 << ""
                                                    << "";
        QTest::newRow("empty id") << "" << 0 << ""
                                  << "";
    }
    void everyEditionIdHasItsList()
    {
        QFETCH(QString, editionId);
        QFETCH(int, size);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QStringList hidden = KXEdition::hiddenDevicesFor(editionId);
        // The size is compared first, and a mismatch ends the test. Past this line a size above
        // zero therefore guarantees that first() and last() have an entry to return.
        QCOMPARE(hidden.size(), size);
        // Calling first() or last() on an empty list is not allowed in Qt, so rows of size 0 stop
        // at the size.
        if (size > 0) {
            QCOMPARE(hidden.first(), first);
            QCOMPARE(hidden.last(), last);
        }
    }

    void blankVariantsAreSeparateEntries()
    {
        const QStringList jitem = KXEdition::hiddenDevicesFor("JITEM-ONE");
        // contains() compares whole entries, so the name without a blank does not match the one
        // with it. Both must be in the list.
        QVERIFY(jitem.contains("JITEM-TWO"));
        QVERIFY(jitem.contains("JITEM-TWO "));
        const QStringList brenwick = KXEdition::hiddenDevicesFor("Brenwick");
        // Together with the plain "Kexora Xustor338" that opens this list, there are three
        // spellings of one name: without outer blanks, with one at the end, and with one at both
        // ends.
        QVERIFY(brenwick.contains("Kexora Xustor338 "));
        QVERIFY(brenwick.contains(" Kexora Xustor338 "));
        // Compares the two lists entry by entry, where their table rows check just nine entries
        // and both ends.
        QCOMPARE(KXEdition::hiddenDevicesFor("Krezi-Gelzal807"), KXEdition::hiddenDevicesFor("Krezi-VikhonVibim"));
    }

    void followsTheRunningEditionId()
    {
        QVERIFY(KXCoreConfiguration::getHiddenDevices().isEmpty()); // DUSTUV
        {
            // Folder "Vavral471", edition id "KEXORA_Vavral471".
            const KXEdition::EditionKeyOverride edition("KEXORA_Vavral471");
            // Shows that the running edition's id is used for the lookup: the folder name would be
            // a different key. Here all four entries are checked, in order.
            QCOMPARE(KXCoreConfiguration::getHiddenDevices(),
                     QStringList({"Vavral471", "Vavral471-1", "Flajok-81", "Trobex-47"}));
        }
        {
            // Control_Deck uses the folder Krezi-Gelzal807, and the count of 9 agrees with the row
            // for the id of that name.
            const KXEdition::EditionKeyOverride edition("Control_Deck");
            QCOMPARE(KXCoreConfiguration::getHiddenDevices().size(), 9);
        }
        {
            // The id is read from the configuration file. When that cannot be parsed the id is
            // empty, and the edition hides nothing.
            const KXEdition::EditionKeyOverride edition("Flogox_Deck"); // unreadable configuration
            QVERIFY(KXCoreConfiguration::getHiddenDevices().isEmpty());
        }
    }
};

// The macro needs the complete class above it, and so does the moc output included after it.
KX_TEST(TestHiddenDevices)
#include "tst_hiddendevices.moc"
