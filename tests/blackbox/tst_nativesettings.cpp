// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

// The native settings store beside the data folder (the usage-report answer, the installation's
// ids, the sign-in token) is the user's alone from a first start on, and a store an older version
// left readable by everyone is narrowed at the next start with what it holds kept.
class TestNativeSettings : public QObject
{
    Q_OBJECT

    static QString storeOf(const BlackBox::Home &home) { return home.nativeSettingsFile(); }

    static QFileDevice::Permissions othersAndGroup(const QString &path)
    {
        const QFileDevice::Permissions wide = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::WriteOther
                                              | QFileDevice::ExeOther;
        return QFile::permissions(path) & wide;
    }

private slots:
    void aFirstStartKeepsTheStorePrivate()
    {
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Xamon49E:NATIVE01"));
        QVERIFY(run.startAndWait());
        // The installation's ids are written at every start.
        QTRY_VERIFY_WITH_TIMEOUT(KXTest::readFile(storeOf(home)).contains("KXW="), 30000);
        QCOMPARE(othersAndGroup(storeOf(home)), QFileDevice::Permissions());
    }

    void anOlderWideStoreIsNarrowedAndKept()
    {
        BlackBox::Home home;
        const QByteArray older = "[General]\nKXW=OLDER-INSTALLATION\nPrivacySecurityAgreeState=Disagree\n";
        KXTest::writeFile(storeOf(home), older);
        QVERIFY(QFile::setPermissions(storeOf(home), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        BlackBox::Run run(home, QStringLiteral("Xamon49E:NATIVE02"));
        QVERIFY(run.startAndWait());
        QTRY_VERIFY_WITH_TIMEOUT(KXTest::readFile(storeOf(home)).contains("last_started_software_version="), 30000);
        QCOMPARE(othersAndGroup(storeOf(home)), QFileDevice::Permissions());
        const QByteArray kept = KXTest::readFile(storeOf(home));
        QVERIFY2(kept.contains("KXW=OLDER-INSTALLATION"), kept.constData());
        QVERIFY2(kept.contains("PrivacySecurityAgreeState=Disagree"), kept.constData());
    }
};

KX_TEST(TestNativeSettings)
#include "tst_nativesettings.moc"
