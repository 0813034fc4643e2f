#include "kxtestenv.h"

#include "plugin/kxglobalsettingsmanager.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestGlobalSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { KXTest::resetUserData(); }

    void nestedSettingsComeBackUnchanged()
    {
        const QJsonObject settings = QJsonDocument::fromJson(
            R"({"account":{"name":"ann","scopes":["a","b"],"limits":{"n":3}},"on":true,"ratio":0.5,"list":[1,{"x":"y"}]})")
                                         .object();
        QVERIFY(KXGlobalSettingsManager::writeData(QStringLiteral("com.example.alpha.kxPlugin"),
                                                   QJsonDocument(settings).toVariant()));
        const QVariant stored = KXGlobalSettingsManager::readData(QStringLiteral("com.example.alpha.kxPlugin"));
        QCOMPARE(QJsonDocument::fromVariant(stored).object(), settings);
        // Plugins keep sign-in data here: the owner alone may read the file.
        const QFile::Permissions permissions = QFileInfo(KXGlobalSettingsManager::storePath()).permissions();
        QVERIFY(permissions & QFileDevice::ReadOwner);
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                 | QFileDevice::WriteOther)));
    }

    void entriesAreKeptPerPlugin()
    {
        QVERIFY(!KXGlobalSettingsManager::readData(QStringLiteral("never.kxPlugin")).isValid());
        QVERIFY(KXGlobalSettingsManager::needToReadDataFromOldVersions(QStringLiteral("never.kxPlugin")));
        QVERIFY(KXGlobalSettingsManager::writeData(QStringLiteral("a.kxPlugin"), QString()));
        QVERIFY(KXGlobalSettingsManager::writeData(QStringLiteral("b.kxPlugin"), QVariantMap{{QStringLiteral("k"), 1}}));
        QCOMPARE(KXGlobalSettingsManager::readData(QStringLiteral("a.kxPlugin")), QVariant(QString()));
        QVERIFY(!KXGlobalSettingsManager::needToReadDataFromOldVersions(QStringLiteral("a.kxPlugin")));
        QVERIFY(KXGlobalSettingsManager::removeData(QStringLiteral("a.kxPlugin")));
        QVERIFY(!KXGlobalSettingsManager::readData(QStringLiteral("a.kxPlugin")).isValid());
        QVERIFY(KXGlobalSettingsManager::removeData(QStringLiteral("absent.kxPlugin")));
        QCOMPARE(KXGlobalSettingsManager::readData(QStringLiteral("b.kxPlugin")).toMap().value(QStringLiteral("k")).toInt(), 1);
    }
};

KX_TEST(TestGlobalSettings)
#include "tst_globalsettings.moc"
