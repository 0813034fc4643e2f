/*
 * Checks the name a device is shown by, built from its model key and serial number, and the lookup
 * from that name back to the key. Some tests run fixed examples in the DUSTUV edition; the others
 * take the model keys from three device tables through five editions. Each test sets its edition
 * with a scoped override before it asks for names, because the same key can be shown differently
 * in another edition. Names stored in earlier forms and the tidied form written in lists are
 * covered as well.
 */
#include "kxtestenv.h"

#include "edition/devicetables.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"

#include <QHash>
#include <QTest>

// The one form a device is shown by, and the way back from it, in every edition the tests know.
class TestShownNames : public QObject
{
    Q_OBJECT

    static QStringList allModelKeys()
    {
        // Joins the keys of three tables, the first holding plain keys and the other two rows with
        // a key field. The tests that go over all models see just what is gathered here, so a
        // further table has to be added to this function too. It is not a slot, so Qt Test does
        // not run it as a test.
        QStringList keys;
        for (QStringView key : KXDeviceTables::sameNameModels())
            keys << key.toString();
        for (const auto &row : KXDeviceTables::ownNameModels())
            keys << row.key.toString();
        for (const auto &model : KXDeviceTables::editionNamedModels())
            keys << model.key.toString();
        return keys;
    }

private slots:
    void init() { KXTest::resetUserData(); }

    void form_data()
    {
        // The ending is an underscore and the last four characters of the serial number:
        // "ABCD0002" gives "_0002", and "XY12" is used whole.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("shown");
        // The edition's own models carry its name once, in its own spelling.
        QTest::newRow("named in capitals") << "Xamon49E"
                                           << "ABCD0002"
                                           << "DUSTUV Xamon49E_0002";
        // The display name "Golval80E Pro" lacks the edition's name, so "DUSTUV " is put in front.
        QTest::newRow("named without it") << "Golval80EPro"
                                          << "ABCD0001"
                                          << "DUSTUV Golval80E Pro_0001";
        // The edition's name is already there in small letters. It is respelled rather than added
        // again: "dustuvMequal71E" becomes "DUSTUV Mequal71E".
        QTest::newRow("named in small letters") << "dustuvMequal71E"
                                                << "ABCD0001"
                                                << "DUSTUV Mequal71E_0001";
        QTest::newRow("no serial number") << "Golval80EPro"
                                          << ""
                                          << "DUSTUV Golval80E Pro";
        // The blank before the underscore is what separates this model from Xamon49E, which is
        // shown without it. Trimming it would give two models the same name.
        QTest::newRow("trailing blank kept") << "Vroron65E_Xustor338SV3"
                                             << "XY12"
                                             << "DUSTUV Xamon49E _XY12";
        // A model the edition takes from a partner keeps its name: "DUSTUV Mequal71" is another
        // model's.
        QTest::newRow("partner's model") << "Kvasal-Mequal71"
                                         << "ABCD0003"
                                         << "Mequal71_0003";
        QTest::newRow("own small-letter twin") << "dustuvMequal71"
                                               << "ABCD0004"
                                               << "DUSTUV Mequal71_0004";
        // The name has an underscore of its own, so the way back must remove "_0077" alone and
        // leave "Drijom_52".
        QTest::newRow("underscore in the name") << "Drijom_52"
                                                << "SER00077"
                                                << "Drijom_52_0077";
        QTest::newRow("unknown model") << "Nothing"
                                       << "ABCD0001"
                                       << "";
    }
    void form()
    {
        QFETCH(QString, key);
        QFETCH(QString, serial);
        QFETCH(QString, shown);
        KXEdition::EditionKeyOverride running(QStringLiteral("KEXORA_DUSTUV"));
        QCOMPARE(KXCoreConfiguration::getDeviceShownName(key, serial), shown);
        // An unknown model has an empty shown name, so there is nothing to look up on the way
        // back.
        if (!shown.isEmpty()) {
            QCOMPARE(KXCoreConfiguration::getDeviceByShownName(shown), key);
            // Bringing a name up to date must leave a current one as it is, so the conversion can
            // be repeated without adding the edition's name twice.
            QCOMPARE(KXCoreConfiguration::currentShownName(shown), shown);
        }
    }

    void earlierForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("current");
        // The ending is kept while the name before it is replaced: "Golval80E Pro" leads to the
        // model, whose current name then takes "_0001" again.
        QTest::newRow("display name with ending") << "Golval80E Pro_0001"
                                                  << "Golval80EPro"
                                                  << "DUSTUV Golval80E Pro_0001";
        QTest::newRow("small letters with ending") << "dustuv Mequal71E_0001"
                                                   << "dustuvMequal71E"
                                                   << "DUSTUV Mequal71E_0001";
        QTest::newRow("bare display name") << "Golval80E Pro"
                                           << "Golval80EPro"
                                           << "DUSTUV Golval80E Pro";
        QTest::newRow("already current") << "DUSTUV Xamon49E_0002"
                                         << "Xamon49E"
                                         << "DUSTUV Xamon49E_0002";
        // "_52" is part of the name and not a serial ending, which has four characters. The text
        // is therefore matched whole and stays unchanged.
        QTest::newRow("name with an underscore") << "Drijom_52"
                                                 << "Drijom_52"
                                                 << "Drijom_52";
        QTest::newRow("nobody's name") << "Golval80E Pro!_0001"
                                       << ""
                                       << "Golval80E Pro!_0001";
        // With three characters after the underscore this is no serial ending. The whole text is
        // looked up, and no model has that name.
        QTest::newRow("ending too short") << "Golval80E Pro_001"
                                          << ""
                                          << "Golval80E Pro_001";
    }
    void earlierForms()
    {
        QFETCH(QString, stored);
        QFETCH(QString, key);
        QFETCH(QString, current);
        KXEdition::EditionKeyOverride running(QStringLiteral("KEXORA_DUSTUV"));
        QCOMPARE(KXCoreConfiguration::getDeviceByShownName(stored), key);
        // The two functions treat an unknown name differently: the lookup returns an empty key,
        // but currentShownName() hands the text back untouched, so a stored name is not lost.
        QCOMPARE(KXCoreConfiguration::currentShownName(stored), current);
    }

    // No two models are shown by one name, and every shown name leads back to its model.
    void oneNameOneModel_data()
    {
        QTest::addColumn<QString>("edition");
        for (const char *edition : {"KEXORA_DUSTUV", "KEXORA", "Kvebrid_Dock", "Control_Deck", "Pedruv_Quobra_Pro"})
            QTest::newRow(edition) << edition;
    }
    void oneNameOneModel()
    {
        QFETCH(QString, edition);
        KXEdition::EditionKeyOverride running(edition);
        // Maps each shown name to the key it was first met with, so that a clash can be reported
        // with both models.
        QHash<QString, QString> seen;
        for (const QString &key : allModelKeys()) {
            // The serial number is the same for all models, so two shown names can differ only
            // through the models' own names.
            const QString shown = KXCoreConfiguration::getDeviceShownName(key, QStringLiteral("SN001234"));
            QVERIFY2(shown.endsWith(QStringLiteral("_1234")), qPrintable(key + " -> " + shown));
            // Display names are not unique in an edition. When the lookup by display name returns
            // another key, this model is skipped below, so of several models named alike just the
            // one the lookup prefers is tested for a unique name and the way back.
            const QString display = KXCoreConfiguration::getDeviceInfoName(key);
            // Two models the edition names alike stay alike, as their display names are.
            if (KXCoreConfiguration::getDeviceByDeviceInfoName(display) != key)
                continue;
            // Must come before the insert, which would otherwise make the name clash with itself.
            QVERIFY2(!seen.contains(shown), qPrintable(shown + ": " + key + " and " + seen.value(shown)));
            seen.insert(shown, key);
            QCOMPARE(KXCoreConfiguration::getDeviceByShownName(shown), key);
        }
    }

    // What the lists write of a shown name, for every model of every edition: no blank at its
    // ends or before its serial ending, and nothing else changed. The shown name keeps the
    // blank that tells two models apart, so that a list entry leads back to its own model.
    void listsWriteNoStrayBlanks_data() { oneNameOneModel_data(); }
    void listsWriteNoStrayBlanks()
    {
        QFETCH(QString, edition);
        KXEdition::EditionKeyOverride running(edition);
        for (const QString &key : allModelKeys()) {
            // Without a serial number a stray blank would stand at the end of the text; with one
            // it would stand before the underscore. Both cases are needed for the two checks
            // below.
            for (const QString &serial : {QString(), QStringLiteral("SN001234")}) {
                const QString shown = KXCoreConfiguration::getDeviceShownName(key, serial);
                const QString written = KXCoreConfiguration::readableShownName(shown);
                // The quotes make a blank at either end visible in the failure message.
                const QString what = key + QStringLiteral(" -> \"") + written + QLatin1Char('"');
                QVERIFY2(written == written.trimmed(), qPrintable(what));
                QVERIFY2(!written.contains(QStringLiteral(" _")), qPrintable(what));
                // With all blanks taken out, both texts must be equal, so nothing but blanks may
                // be changed. remove() alters the string it is called on, hence the copies.
                QVERIFY2(QString(written).remove(QLatin1Char(' ')) == QString(shown).remove(QLatin1Char(' ')),
                         qPrintable(what));
            }
        }
        if (edition == QLatin1String("KEXORA_DUSTUV")) {
            // The shown name is "DUSTUV Xamon49E _XY12" and the list writes "DUSTUV
            // Xamon49E_XY12", which is also how Xamon49E itself would be shown with this serial
            // number. The lookup must therefore be given the shown name and not the written one.
            const QString shown = KXCoreConfiguration::getDeviceShownName(QStringLiteral("Vroron65E_Xustor338SV3"),
                                                                          QStringLiteral("XY12"));
            QCOMPARE(KXCoreConfiguration::readableShownName(shown), QStringLiteral("DUSTUV Xamon49E_XY12"));
            QCOMPARE(KXCoreConfiguration::getDeviceByShownName(shown), QStringLiteral("Vroron65E_Xustor338SV3"));
        }
    }
};

// As a Q_OBJECT class in a .cpp file, the test needs its moc output included after the definition.
KX_TEST(TestShownNames)
#include "tst_shownnames.moc"
