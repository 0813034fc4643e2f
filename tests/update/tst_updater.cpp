#include "kxtestenv.h"
#include "kxservicestandin.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "system/platformlauncher.h"
#include "update/updater.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs openssl, a signer that is not ours; the test fails when it does.
QByteArray openssl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    process.waitForFinished(30000);
    if (process.exitCode() != 0)
        qWarning() << process.readAllStandardError();
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray("openssl failed");
}

void setSetting(const QString &key, const QVariant &value)
{
    QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).setValue(key, value);
}

} // namespace

// The update check against a stand-in of the update service: what is offered, and that only a
// package with the right hash and a good signature reaches the desktop.
class TestUpdater : public QObject
{
    Q_OBJECT

    QTemporaryDir keys;
    QByteArray publicKey;
    QMutex openedLock;
    QStringList opened;
    std::unique_ptr<KXServiceStandIn> service;
    QString documentPath;

    QByteArray signatureOf(const QByteArray &content)
    {
        KXTest::writeFile(keys.filePath("package"), content);
        openssl({"pkeyutl", "-sign", "-inkey", keys.filePath("key.pem"), "-rawin", "-in", keys.filePath("package"),
                 "-out", keys.filePath("package.sig")});
        return KXTest::readFile(keys.filePath("package.sig")).toBase64();
    }

    void offer(const QString &version, const QJsonObject &extra = {})
    {
        QJsonObject current{{"Version", version},
                            {"ReleaseNotes", QJsonObject{{"en", service->url("/notes/en.html")}}},
                            {"downloadURL", service->url("/files/kexora-update.deb")},
                            {"fileURL", service->url("/files/kexora-update.deb")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            current.insert(it.key(), it.value());
        service->route("GET", documentPath,
                       KXServiceStandIn::Reply::with(200,
                                                     QJsonDocument(QJsonObject{{"CurrentVersion", current}}).toJson()));
    }

    QStringList openedNow()
    {
        QMutexLocker locker(&openedLock);
        return opened;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(keys.isValid());
        openssl({"genpkey", "-algorithm", "ed25519", "-out", keys.filePath("key.pem")});
        publicKey = openssl({"pkey", "-in", keys.filePath("key.pem"), "-pubout"});
        QVERIFY(publicKey.startsWith("-----BEGIN PUBLIC KEY-----"));
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init()
    {
        KXTest::resetUserData();
        service = std::make_unique<KXServiceStandIn>();
        setSetting(Updater::serviceKey(), service->baseUrl());
        setSetting(Updater::publicKeySetting(), QString::fromLatin1(publicKey));
        documentPath = QUrl(Updater::informationAddress()).path();
        QVERIFY(!documentPath.isEmpty());
        service->route("GET", "/notes/en.html", KXServiceStandIn::Reply::with(200, "<p>Faster keys</p>", "text/html"));
        {
            QMutexLocker locker(&openedLock);
            opened.clear();
        }
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            QMutexLocker locker(&openedLock);
            opened << url.toLocalFile();
            return true;
        });
    }

    void cleanup()
    {
        PlatformLauncher::setUrlOpenerForTesting({});
        service.reset();
    }

    void notConfiguredSaysSo()
    {
        setSetting(Updater::serviceKey(), QString());
        Updater updater;
        updater.checkForUpdates(false, 1);
        // What is not set up, and where service addresses are set.
        QVERIFY(updater.messageText().contains("No address is set up for the update service"));
        QVERIFY(updater.messageText().contains(Utilities::getKexoraConfigFilePath()));
        QVERIFY(!updater.messageText().contains("/BaseUrl"));
        QVERIFY(updater.okButton()->isVisibleTo(&updater));
        QVERIFY(!updater.startButton()->isVisibleTo(&updater));
        QVERIFY(service->requests().isEmpty());
    }

    void offerDependsOnTheRule_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("offered");
        QTest::newRow("newer build, every part") << "3.10.200.421" << 1 << true;
        QTest::newRow("newer build, background rule") << "3.10.200.421" << 2 << false;
        QTest::newRow("newer minor, background rule") << "3.11.0.0" << 2 << true;
        QTest::newRow("same version") << "3.10.200.420" << 1 << false;
    }
    void offerDependsOnTheRule()
    {
        QFETCH(QString, version);
        QFETCH(int, mode);
        QFETCH(bool, offered);
        offer(version);
        Updater updater;
        updater.checkForUpdates(false, mode);
        QTRY_VERIFY(!updater.isChecking());
        QCOMPARE(updater.startButton()->isVisibleTo(&updater), offered);
        QCOMPARE(updater.messageText().contains(version), offered);
        if (!offered)
            QVERIFY(updater.messageText().contains("3.10.200.0420"));
    }

    void onlyAVerifiedPackageIsHandedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("good") << "good" << true;
        QTest::newRow("tampered") << "tampered" << false;
        QTest::newRow("unsigned") << "unsigned" << false;
        QTest::newRow("signed by another key") << "foreign" << false;
    }
    void onlyAVerifiedPackageIsHandedOver()
    {
        QFETCH(QString, kind);
        QFETCH(bool, handedOver);
        const QByteArray package = QByteArray("!<arch>\ndebian-binary   ") + QByteArray(20000, 'k');
        QJsonObject extra{{"sha256",
                           QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex())},
                          {"signature", QString::fromLatin1(signatureOf(package))}};
        QByteArray served = package;
        if (kind == "tampered") {
            served[100] = 'X';
            // The attacker also sends a matching hash; only the signature can tell.
            extra.insert("sha256",
                         QString::fromLatin1(QCryptographicHash::hash(served, QCryptographicHash::Sha256).toHex()));
        } else if (kind == "unsigned") {
            extra.remove("signature");
        } else if (kind == "foreign") {
            openssl({"genpkey", "-algorithm", "ed25519", "-out", keys.filePath("other.pem")});
            setSetting(Updater::publicKeySetting(),
                       QString::fromLatin1(openssl({"pkey", "-in", keys.filePath("other.pem"), "-pubout"})));
        }
        KXServiceStandIn::File file;
        file.content = served;
        service->serveFile("/files/kexora-update.deb", file);
        offer("3.11.0.0", extra);

        Updater updater;
        QSignalSpy installing(&updater, &Updater::sigStartInstallNewVersion);
        QSignalSpy refused(&updater, &Updater::sigInstallRefused);
        updater.checkForUpdates(false, 1);
        QTRY_VERIFY(updater.startButton()->isVisibleTo(&updater));
        updater.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(installing.count() + refused.count() == 1, 20000);
        QCOMPARE(installing.count(), handedOver ? 1 : 0);
        if (handedOver) {
            QCOMPARE(openedNow(), QStringList{Updater::getFileName(service->url("/files/kexora-update.deb"))});
            QCOMPARE(KXTest::readFile(openedNow().first()), package);
        } else {
            QVERIFY(openedNow().isEmpty());
            QVERIFY(updater.redownloadButton()->isVisibleTo(&updater));
        }
    }
};

KX_TEST(TestUpdater)
#include "tst_updater.moc"
