/*
 * Pins down how Utilities compares dotted version strings: whether a candidate is newer, and
 * whether a version lies within two bounds. Each _data slot fills a table of strings with the
 * expected result, and the slot of the same name makes one call per row. The rows settle that
 * parts compare as numbers and what malformed input gives. There the two functions differ:
 * haveNewVersion accepts a version without a dot, while isVersionInRange answers false.
 */
#include "kxtestenv.h"

#include "common/utilities.h"

#include <QTest>

class TestVersionCompare : public QObject
{
    Q_OBJECT
private slots:
    void haveNewVersion_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("newer");
        QTest::newRow("patch up") << "1.2.3"
                                  << "1.2.4" << true;
        QTest::newRow("equal") << "1.2.3"
                               << "1.2.3" << false;
        // A missing fourth part ranks below 1, so adding a build number is an update and dropping
        // it is not.
        QTest::newRow("build added") << "1.2.3"
                                     << "1.2.3.1" << true;
        QTest::newRow("build dropped") << "1.2.3.1"
                                       << "1.2.3" << false;
        QTest::newRow("same build") << "1.2.3.1"
                                    << "1.2.3.1" << false;
        QTest::newRow("build up") << "1.2.3.5"
                                  << "1.2.3.7" << true;
        // As text "1.10.0" would sort before "1.9.9"; as numbers, minor 10 is above 9.
        QTest::newRow("numeric minor") << "1.9.9"
                                       << "1.10.0" << true;
        QTest::newRow("numeric major") << "2.0"
                                       << "10" << true;
        QTest::newRow("older major") << "10"
                                     << "2.0" << false;
        QTest::newRow("minor beats patch") << "1.2.9"
                                           << "1.3.0" << true;
        // x is read as 0, so this compares 1.0.5 with 1.0.6.
        QTest::newRow("letters count zero") << "1.x.5"
                                            << "1.0.6" << true;
        // The minor part does not fit a 32-bit int and counts as 0, so 1.0.0 is compared with
        // 1.1.0. Read in full it would make the current version the newer one.
        QTest::newRow("too large counts zero") << "1.99999999999.0"
                                               << "1.1.0" << true;
        // Both builds are beyond 32 bits and differ by one. If the fourth part were read like the
        // minor above, both would count as 0 and the result would be false.
        QTest::newRow("64-bit build") << "3.10.200.4294967296"
                                      << "3.10.200.4294967297" << true;
        QTest::newRow("fifth part ignored") << "1.2.3.4.9"
                                            << "1.2.3.4.1" << false;
        // An empty current version is not taken as 0, or 1.0 would be newer than it; an empty
        // string on either side gives false.
        QTest::newRow("empty current") << ""
                                       << "1.0" << false;
        QTest::newRow("empty candidate") << "1.0"
                                         << "" << false;
    }
    void haveNewVersion()
    {
        QFETCH(QString, current);
        QFETCH(QString, candidate);
        QFETCH(bool, newer);
        QCOMPARE(Utilities::haveNewVersion(current, candidate), newer);
    }

    void isVersionInRange_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<bool>("inside");
        // Every part counts: 1.2.3 lies below 2.0, whatever its last two parts say.
        QTest::newRow("major below") << "1.2.3"
                                     << "2.0"
                                     << "2.5" << false;
        QTest::newRow("inside") << "2.3"
                                << "2.0"
                                << "2.5" << true;
        // Both bounds belong to the range, as this row and the next show.
        QTest::newRow("lower bound") << "2.0"
                                     << "2.0"
                                     << "2.5" << true;
        QTest::newRow("upper bound") << "2.5"
                                     << "2.0"
                                     << "2.5" << true;
        // The third part counts even though the bound has only two: 2.5.1 is already above 2.5.
        QTest::newRow("past upper") << "2.5.1"
                                    << "2.0"
                                    << "2.5" << false;
        // Minor 4 is below 5, which settles the matter before the 9 is looked at.
        QTest::newRow("three parts inside") << "2.4.9"
                                            << "2.0"
                                            << "2.5" << true;
        QTest::newRow("numeric") << "10.0"
                                 << "9.0"
                                 << "11.0" << true;
        QTest::newRow("numeric minor") << "1.10"
                                       << "1.9"
                                       << "1.11" << true;
        QTest::newRow("above") << "3.0"
                               << "2.0"
                               << "2.5" << false;
        // By value 2 lies between 1.0 and 3.0; the missing dot alone makes this false. The next
        // row shows the same for a bound.
        QTest::newRow("no dot") << "2"
                                << "1.0"
                                << "3.0" << false;
        QTest::newRow("bound without dot") << "2.0"
                                           << "1"
                                           << "3.0" << false;
        // By value -1.0 lies between these bounds, so false here means that negative parts are
        // refused.
        QTest::newRow("negative") << "-1.0"
                                  << "-2.0"
                                  << "3.0" << false;
        // Reads as 2.0, which equals the lower bound and is therefore inside.
        QTest::newRow("letters count zero") << "2.x"
                                            << "2.0"
                                            << "2.5" << true;
    }
    void isVersionInRange()
    {
        QFETCH(QString, version);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(bool, inside);
        QCOMPARE(Utilities::isVersionInRange(version, lower, upper), inside);
    }
};

KX_TEST(TestVersionCompare)
#include "tst_versioncompare.moc"
