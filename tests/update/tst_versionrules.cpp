/*
 * Checks the version comparisons behind updates, for the application and for keypad firmware. Two
 * table-driven tests feed pairs of versions to VersionRules and compare the answers with the
 * expected columns. Two more tests cover a skipped version and the choice of an offered version
 * from a JSON document. QTest pairs a slot with the _data slot of the same name and runs it once
 * per row, so renaming one means renaming the other.
 */
#include "kxtestenv.h"

#include "update/kxupdatecheckversion.h"
#include "update/versionrules.h"

#include <QTest>

// Which offered versions count as newer, by rule.
class TestVersionRules : public QObject
{
    Q_OBJECT

private slots:
    void applicationRules_data()
    {
        QTest::addColumn<QString>("offered");
        // The three flag columns share one type, so QTest would not notice a row with two of them
        // swapped; keep the order of the rows as it is here.
        QTest::addColumn<bool>("allParts");   // needToUpdate
        QTest::addColumn<bool>("twoParts");   // needToUpdate2
        QTest::addColumn<bool>("threeParts"); // needToUpdate3(..., 3)
        const QString current = QStringLiteral("3.10.200.0420");
        Q_UNUSED(current)
        QTest::newRow("fourth part only") << "3.10.200.421" << true << false << false;
        QTest::newRow("third part") << "3.10.201.0" << true << false << true;
        QTest::newRow("second part") << "3.11.0.0" << true << true << true;
        QTest::newRow("equal, leading zero") << "3.10.200.420" << false << false << false;
        // Parts are compared as numbers from the left: 9 is below 10 in the second part, so the
        // large later parts no longer count. A text comparison would put "9" after "10".
        QTest::newRow("older") << "3.9.999.9999" << false << false << false;
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("not numbers") << "x.y.z.w" << false << false << false;
        QTest::newRow("fewer parts count as zero") << "4" << true << true << true;
    }
    void applicationRules()
    {
        QFETCH(QString, offered);
        QFETCH(bool, allParts);
        QFETCH(bool, twoParts);
        QFETCH(bool, threeParts);
        // The rows were worked out for 3.10.200.0420, but the version comes from VersionRules;
        // when it rises, expectations such as 421 being newer must be worked out again.
        const QString current = VersionRules::currentApplicationVersion();
        QCOMPARE(VersionRules::needToUpdate(offered, current), allParts);
        QCOMPARE(VersionRules::needToUpdate2(offered, current), twoParts);
        QCOMPARE(VersionRules::needToUpdate3(offered, current, 3), threeParts);
    }

    void skipRecord()
    {
        // Skipped 3.11.0.0, offered 3.11.5.0: a two-part edition waits, a three-part one offers.
        QVERIFY(!VersionRules::needToUpdate3(QStringLiteral("3.11.5.0"), QStringLiteral("3.11.0.0"), 2));
        QVERIFY(VersionRules::needToUpdate3(QStringLiteral("3.11.5.0"), QStringLiteral("3.11.0.0"), 3));
    }

    void firmwareRules_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("firmwareNewer");
        QTest::addColumn<int>("compared");
        QTest::newRow("third part") << "1.0.5.0"
                                    << "1.0.4.9" << true << 1;
        QTest::newRow("fourth part") << "1.0.4.10"
                                     << "1.0.4.9" << true << 1;
        // The two functions part ways here: the firmware rule sees 4.9 against 4.9 and offers
        // nothing, while compareVersion sees 9 against 1 in the first part and answers 1.
        QTest::newRow("first parts are not read") << "9.9.4.9"
                                                  << "1.0.4.9" << false << 1;
        QTest::newRow("V prefix") << "V1.2.3.4"
                                  << "v1.2.3.4" << false << 0;
        QTest::newRow("suffix decides equal numbers") << "1.2_HBOE.3.4"
                                                      << "1.2.3.4" << false << 1;
        // 2147483647 is the largest 32-bit signed int.
        QTest::newRow("no overflow") << "1.0.2147483647.0"
                                     << "1.0.0.0" << true << 1;
        QTest::newRow("older") << "1.0.3.0"
                               << "1.0.4.0" << false << -1;
    }
    void firmwareRules()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, firmwareNewer);
        QFETCH(int, compared);
        QCOMPARE(VersionRules::needToUpdateFirmware(a, b), firmwareNewer);
        QCOMPARE(VersionRules::compareVersion(a, b), compared);
        // Swapping the arguments must flip the sign, so each row also tests the opposite order.
        QCOMPARE(VersionRules::compareVersion(b, a), -compared);
    }

    void firmwareDocument()
    {
        const QByteArray document =
            R"({"CurrentVersion":{"Xamon49E":{"Version":"1.0.5.0","Version_HBOE":"1.0_HBOE.6.0"}}})";
        QCOMPARE(kxUpdateCheckVersion::versionKey(QStringLiteral("1.0_HBOE.5.0")), QStringLiteral("Version_HBOE"));
        // The suffix alone does not select the suffixed key: with three parts instead of four the
        // plain "Version" is used.
        QCOMPARE(kxUpdateCheckVersion::versionKey(QStringLiteral("1.0_HBOE.5")), QStringLiteral("Version"));
        QCOMPARE(kxUpdateCheckVersion::offeredVersion(document, QStringLiteral("Xamon49E"), QStringLiteral("1.0.4.0")),
                 QStringLiteral("1.0.5.0"));
        QCOMPARE(kxUpdateCheckVersion::offeredVersion(document, QStringLiteral("Xamon49E"),
                                                      QStringLiteral("1.0_HBOE.5.0")),
                 QStringLiteral("1.0_HBOE.6.0"));
        // An empty result stands both for an equal version and, below, for a model the document
        // does not list.
        QCOMPARE(kxUpdateCheckVersion::offeredVersion(document, QStringLiteral("Xamon49E"), QStringLiteral("1.0.5.0")),
                 QString());
        QCOMPARE(kxUpdateCheckVersion::offeredVersion(document, QStringLiteral("Other"), QStringLiteral("1.0.0.0")),
                 QString());
    }
};

KX_TEST(TestVersionRules)
#include "tst_versionrules.moc"
