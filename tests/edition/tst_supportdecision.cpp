#include "kxtestenv.h"

#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "edition/registry/supportdevicesfactoryregistry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

namespace {

QString diagnosticPath()
{
    return Utilities::getKexoraConfigPath() + "/KexoraSupportDevice.txt";
}

QByteArray diagnostic()
{
    return KXTest::readFile(diagnosticPath());
}

class NamedOnlySet : public CustomSupportDevicesBase
{
public:
    void createHashMap() override { m_deviceSupportedMap = {{0x0100, 0x0001}}; }
    void createNameSet() override {}
};

class TestFactory : public CustomSupportDevicesFactoryBase
{
public:
    QSharedPointer<CustomSupportDevicesBase> CreateInstance() override
    {
        auto set = QSharedPointer<NamedOnlySet>::create();
        set->init();
        return set;
    }
};

} // namespace

class TestSupportDecision : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void decidesByListHiddenNamesAndEditionSet_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("supported");

        const QString dustuv("KEXORA_DUSTUV");
        QTest::newRow("listed") << dustuv << "DUSTUV Xamon49E" << true;
        QTest::newRow("listed, serial end") << dustuv << "DUSTUV Xamon49E_1A2B" << true;
        QTest::newRow("listed, two underscores") << dustuv << "DUSTUV Xamon49E_ab_cd" << true;
        QTest::newRow("in the edition set only") << dustuv << "Golval80E" << true;
        QTest::newRow("in the set, serial end") << dustuv << "Golval80E_0042" << true;
        QTest::newRow("letter case") << dustuv << "DUSTUV Xamon49e" << false;
        QTest::newRow("trailing blank") << dustuv << "Golval80E " << false;
        QTest::newRow("another edition's set") << dustuv << "ZETOL Bajem90" << false;
        QTest::newRow("underscore first") << dustuv << "_DUSTUV Xamon49E" << false;
        QTest::newRow("empty") << dustuv << "" << false;

        const QString brenwick("KEXORA");
        QTest::newRow("Brenwick listed") << brenwick << "Krezek7_0001" << true;
        QTest::newRow("Brenwick hidden, leading blank") << brenwick << " Kexora Xustor338 " << true;
        QTest::newRow("Brenwick set only") << brenwick << "Vipel107Pro" << true;
        QTest::newRow("Brenwick set, partner names") << brenwick << "ZETOL Bajem90" << true;
        QTest::newRow("Brenwick unknown") << brenwick << "Xamon49E" << false;

        // Its list is empty, so its set is not consulted.
        const QString jitem("JITEM_ONE");
        QTest::newRow("JITEM hidden") << jitem << "JITEM-PRO_9Z9Z" << true;
        QTest::newRow("JITEM hidden, trailing blank") << jitem << "JITEM-TWO " << true;
        QTest::newRow("JITEM set only") << jitem << "Yiflan8 Pro EU" << false;
        QTest::newRow("JITEM set only, two blanks") << jitem << "JITEM-TWO  " << false;

        QTest::newRow("id differs from folder, hidden") << "KEXORA_Vavral471"
                                                        << "Trobex-47_0001" << true;
        // The set named after this edition is registered under another key.
        QTest::newRow("set under another key") << "Brabrox_Quapak"
                                               << "Fovrom87" << false;
        QTest::newRow("shared Krezi list") << "Brabrox_Quapak"
                                           << "HEGAV-Gelzal807 " << true;
        QTest::newRow("unknown edition") << "NO_SUCH_EDITION"
                                         << "DUSTUV Xamon49E" << false;
    }
    void decidesByListHiddenNamesAndEditionSet()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, name);
        QFETCH(bool, supported);
        const KXEdition::EditionKeyOverride edition(editionKey);
        if (editionKey == "NO_SUCH_EDITION")
            QTest::ignoreMessage(QtCriticalMsg, "Kexora core configuration file is not exists.");
        QCOMPARE(KXCoreConfiguration::isSupportThisDevice(name), supported);
    }

    void refusalLeavesTheDiagnosticFile()
    {
        QVERIFY(KXCoreConfiguration::isSupportThisDevice("DUSTUV Xamon49E"));
        QVERIFY(!QFile::exists(diagnosticPath()));

        QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Nothing known"));
        QCOMPARE(diagnostic(), QByteArray("show device :\nDUSTUV Xamon49E \nhide device :\n"));

        QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Still nothing"));
        QCOMPARE(diagnostic(), QByteArray("show device :\nDUSTUV Xamon49E \nhide device :\n"));
    }

    void diagnosticListsTheHiddenNames()
    {
        const KXEdition::EditionKeyOverride edition("KEXORA");
        QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Nothing known"));
        const QStringList hidden = KXCoreConfiguration::getHiddenDevices();
        QCOMPARE(hidden.size(), 39);
        QCOMPARE(QString::fromUtf8(diagnostic()),
                 "show device :\nKexora Xustor338\nKrezek7 \nhide device :\n" + hidden.join('\n'));
        QVERIFY(diagnostic().endsWith("\nMini"));
    }

    void diagnosticIsWrittenWhenItsContentChanges()
    {
        QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Nothing known"));
        // The same content is not written again on every refused name...
        KXTest::writeFile(diagnosticPath(), "edited");
        QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Nothing known either"));
        QCOMPARE(diagnostic(), QByteArray("edited"));
        // ...but is when the file went away or another edition refuses.
        QFile::remove(diagnosticPath());
        QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Nothing known"));
        QCOMPARE(diagnostic(), QByteArray("show device :\nDUSTUV Xamon49E \nhide device :\n"));
        {
            const KXEdition::EditionKeyOverride edition("KEXORA_Vavral471");
            QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Nothing known"));
            QCOMPARE(diagnostic(), QByteArray("show device :\nVavral471-1 V3 \nhide device :\n"
                                              "Vavral471\nVavral471-1\nFlajok-81\nTrobex-47"));
        }
    }

    void unwritableDiagnosticIsLoggedOnce()
    {
        const KXEdition::EditionKeyOverride edition("Control_Deck"); // content no other test leaves
        QVERIFY(QDir().mkpath(diagnosticPath()));
        {
            KXTest::MessageLog warnings({QtWarningMsg});
            QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Nothing known"));
            QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Nothing known"));
            QCOMPARE(warnings.lines().size(), 1);
            QVERIFY2(QRegularExpression("^KexoraSupportDevice\\.txt Failed to open file: .+")
                         .match(warnings.lines().first())
                         .hasMatch(),
                     qPrintable(warnings.lines().first()));
        }

        // Once the path is free again, the next refusal writes the file.
        QVERIFY(QDir(diagnosticPath()).removeRecursively());
        QVERIFY(!KXCoreConfiguration::isSupportThisDevice("Nothing known"));
        QVERIFY(diagnostic().startsWith("show device :\n"));
    }

    void concurrentDecisionsAgree()
    {
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&wrong, t] {
                for (int i = 0; i < 40; ++i) {
                    if (!KXCoreConfiguration::isSupportThisDevice(QString("Golval80E_%1").arg(t)))
                        ++wrong;
                    if (KXCoreConfiguration::isSupportThisDevice(QString("Unknown %1").arg(i)))
                        ++wrong;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(diagnostic(), QByteArray("show device :\nDUSTUV Xamon49E \nhide device :\n"));
    }

    void registryKeepsTheLastFactoryPerKey()
    {
        SupportDevicesFactoryRegistry registry;
        const QSharedPointer<CustomSupportDevicesFactoryBase> first = QSharedPointer<TestFactory>::create();
        const QSharedPointer<CustomSupportDevicesFactoryBase> second = QSharedPointer<TestFactory>::create();
        registry.registerFactory("key", first);
        registry.registerFactory("key", second);
        QCOMPARE(registry.getFactory("key"), second);
        QVERIFY(registry.getFactory("other").isNull());
        QCOMPARE(registry.supportKeys(), QStringList{"key"});
    }

    void emptyMeansNoNamesWhateverThePairs()
    {
        const auto set = TestFactory().CreateInstance();
        QVERIFY(set->isSupported(0x0100, 0x0001));
        QVERIFY(set->isEmpty());
    }
};

KX_TEST(TestSupportDecision)
#include "tst_supportdecision.moc"
