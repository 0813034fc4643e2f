#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"

#include <QTest>

using namespace ProfileTest;

namespace {

const QString model = QStringLiteral("Xustor338V3");
const QString serial = QStringLiteral("SEL001");

QPair<QString, QString> choiceOf(const QString &deviceSerial)
{
    QString id;
    QString path;
    Utilities::getDeviceConfig(model, id, path, deviceSerial);
    return {id, path};
}

} // namespace

// The one rule by which a device without a usable choice gets a profile, and the one place a
// profile choice is saved.
class TestProfileSelect : public QObject
{
    Q_OBJECT

    // Makes a profile of the device; with isDefault it is bound to every application.
    static ProfileInformation makeProfile(const QString &deviceSerial, bool isDefault)
    {
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData created = store->createProfile(model, deviceSerial);
        ProfileInformation entry(created.kxProfileName, created.kxProfilePath, created.deviceUUID, created.name);
        entry.deviceSerialNumber = deviceSerial;
        if (isDefault) {
            entry.appIdentifierList[0] = QStringLiteral("*");
            store->saveProfileAppIdentifier(entry);
        }
        return entry;
    }

private slots:
    void init() { startFreshStore(); }
    void cleanup() { KXProfileManager::release(); }

    // Which profile a device falls back to: "d" a default profile, "p" a plain one, "x" one of
    // another device; the profile at `excluded` is the one going away.
    void fallbackPicksOneProfile_data()
    {
        QTest::addColumn<QString>("profiles");
        QTest::addColumn<int>("excluded"); // -1: none
        QTest::addColumn<int>("expected"); // -1: a new profile
        QTest::newRow("default after plain ones") << "ppd" << -1 << 2;
        QTest::newRow("first plain one") << "pp" << -1 << 0;
        QTest::newRow("the first is going") << "pp" << 0 << 1;
        QTest::newRow("the default is going") << "dp" << 0 << 1;
        QTest::newRow("only another device's") << "x" << -1 << -1;
        QTest::newRow("none") << "" << -1 << -1;
        QTest::newRow("the only one is going") << "p" << 0 << -1;
    }
    void fallbackPicksOneProfile()
    {
        QFETCH(QString, profiles);
        QFETCH(int, excluded);
        QFETCH(int, expected);
        QList<ProfileInformation> made;
        for (const QChar kind : profiles)
            made << makeProfile(kind == QLatin1Char('x') ? QStringLiteral("OTHER") : serial, kind == QLatin1Char('d'));
        const QString excludedName = excluded >= 0 ? made.at(excluded).kxProfileName : QString();

        const ProfileInformation chosen = KXProfileManager::instance()->fallbackProfile(model, serial, excludedName);

        QVERIFY(!chosen.kxProfileName.isEmpty());
        if (expected >= 0) {
            QCOMPARE(chosen.kxProfileName, made.at(expected).kxProfileName);
            QCOMPARE(chosen.kxProfilePath, made.at(expected).kxProfilePath);
            return;
        }
        // A new profile of this very device, beside the ones there were.
        for (const ProfileInformation &entry : std::as_const(made))
            QVERIFY(chosen.kxProfileName != entry.kxProfileName);
        QCOMPARE(chosen.deviceSerialNumber, serial);
        QVERIFY(QFileInfo(chosen.kxProfilePath + QStringLiteral("/manifest.json")).isFile());
        // Choosing is not selecting: nothing was saved.
        QCOMPARE(choiceOf(serial), qMakePair(QString(), QString()));
    }

    // A named profile of the device is switched to and saved, with its marker: a test profile's
    // choice is filed under the current device. The record handed back is the one the view shows.
    void selectionIsSavedWithItsMarker_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("filedUnder");
        QTest::newRow("plain") << QString() << serial;
        QTest::newRow("test profile") << QStringLiteral("KexoraProfileTest") << QStringLiteral("CURRENT");
    }
    void selectionIsSavedWithItsMarker()
    {
        QFETCH(QString, marker);
        QFETCH(QString, filedUnder);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(QStringLiteral("CURRENT"));
        const ProfileInformation own = makeProfile(serial, false);
        const ProfileData chosen = KXProfileManager::instance()->selectProfile(model, serial, own.kxProfileName,
                                                                               own.kxProfilePath, marker);
        QCOMPARE(chosen.kxProfileName, own.kxProfileName);
        QCOMPARE(chosen.kxProfilePath, own.kxProfilePath);
        QCOMPARE(choiceOf(filedUnder), qMakePair(own.kxProfileName, own.kxProfilePath));
    }

    // No profile named: the device's fallback is switched to and saved; another device keeps its
    // own choice.
    void selectionWithoutNameFallsBack()
    {
        const ProfileInformation plain = makeProfile(serial, false);
        const ProfileInformation preferred = makeProfile(serial, true);
        Utilities::saveDeviceConfig(model, QStringLiteral("kept"), QStringLiteral("kept path"), QStringLiteral("OTHER"),
                                    QString());

        const ProfileData chosen = KXProfileManager::instance()->selectProfile(model, serial, QString(), QString());

        QCOMPARE(chosen.kxProfileName, preferred.kxProfileName);
        QVERIFY(chosen.kxProfileName != plain.kxProfileName);
        QCOMPARE(choiceOf(serial), qMakePair(preferred.kxProfileName, preferred.kxProfilePath));
        QCOMPARE(choiceOf(QStringLiteral("OTHER")), qMakePair(QStringLiteral("kept"), QStringLiteral("kept path")));
    }

    // A profile of another device is not taken: the device gets a new profile, and that is its
    // own choice, not filed as a test profile's.
    void selectionOfAnotherDevicesProfileIsReplaced()
    {
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(QStringLiteral("CURRENT"));
        const ProfileInformation foreign = makeProfile(QStringLiteral("OTHER"), false);
        const ProfileData chosen = KXProfileManager::instance()->selectProfile(model, serial, foreign.kxProfileName,
                                                                               foreign.kxProfilePath,
                                                                               QStringLiteral("KexoraProfileTest"));
        QVERIFY(chosen.isValid());
        QVERIFY(chosen.kxProfileName != foreign.kxProfileName);
        QCOMPARE(choiceOf(serial), qMakePair(chosen.kxProfileName, chosen.kxProfilePath));
        QCOMPARE(choiceOf(QStringLiteral("CURRENT")), qMakePair(QString(), QString()));
    }
};

KX_TEST(TestProfileSelect)
#include "tst_profileselect.moc"
