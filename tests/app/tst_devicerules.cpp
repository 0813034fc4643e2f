#include "kxtestenv.h"

#include "app/kexoradevicerules.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QJsonObject>
#include <QTest>

using namespace KexoraDeviceRules;

// The main window's device decisions on their own: which interfaces connect, the sales-region
// question, the texts and the start-up commands per model.
class TestDeviceRules : public QObject
{
    Q_OBJECT

private slots:
    void init() { KXTest::resetUserData(); }

    void interfaceFilter_data()
    {
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("pid");
        QTest::addColumn<int>("usage");
        QTest::addColumn<int>("usagePage");
        QTest::addColumn<int>("kind");

        const int skipped = int(InterfaceKind::Skipped);
        const int standard = int(InterfaceKind::Standard);
        const int v1 = int(InterfaceKind::Xustor338V1);
        QTest::newRow("vendor page") << 0x0300 << 0x1010 << 1 << 0xFFA0 << standard;
        QTest::newRow("consumer page 0x8C") << 0x0300 << 0x1010 << 1 << 0x8C << standard;
        QTest::newRow("other page of the same device") << 0x0300 << 0x1010 << 1 << 0x0C << skipped;
        QTest::newRow("vendor page, other usage") << 0x0300 << 0x1010 << 2 << 0xFFA0 << skipped;
        QTest::newRow("0483:5750 with any page") << 0x0483 << 0x5750 << 6 << 1 << v1;
        QTest::newRow("0483:5751 with another page") << 0x0483 << 0x5751 << 6 << 1 << skipped;
    }
    void interfaceFilter()
    {
        QFETCH(int, vid);
        QFETCH(int, pid);
        QFETCH(int, usage);
        QFETCH(int, usagePage);
        QFETCH(int, kind);
        const QJsonObject record{
            {"VID", vid}, {"PID", pid}, {"SerialNumber", "S1"}, {"UsagePage", usagePage}, {"Usage", usage}};
        QCOMPARE(int(classifyInterface(fromRecord(record))), kind);
    }

    // Only supported models and the light-strip controller go on; missing keys read as 0/"".
    void enumerationKeepsSupportedDevicesInOrder()
    {
        const QList<QJsonObject> records{
            {{"VID", 0x0300}, {"PID", 0x1010}, {"SerialNumber", "A"}, {"UsagePage", 0xFFA0}, {"Usage", 1}},
            {{"VID", 0x1234}, {"PID", 0x9999}, {"SerialNumber", "B"}, {"UsagePage", 0xFFA0}, {"Usage", 1}},
            {{"VID", 0x6603}, {"PID", 0x0001}, {"SerialNumber", "L"}, {"UsagePage", 0xFFA0}, {"Usage", 1}},
            {{"VID", 0x0300}, {"PID", 0x1010}, {"UsagePage", 0x8C}, {"Usage", 1}},
            {{"VID", 0x0300}, {"PID", 0x1010}, {"SerialNumber", "C"}},
        };
        const QList<EnumeratedInterface> kept = interfacesToConnect(records);
        QStringList serials;
        for (const EnumeratedInterface &interface : kept)
            serials << interface.serialNumber;
        QCOMPARE(serials, (QStringList{"A", "L", ""}));
    }

    void regionRule_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("pid");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("traditional");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("target");

        const QString ed = QStringLiteral("DUSTUV");
        const int english = Utilities::getEnglishCode(ed);
        const int russian = Utilities::getRussianCode(ed);
        const int simplified = Utilities::getSimplifiedChineseCode(ed);
        const int traditional = Utilities::getTraditionalChinesesCode(ed);
        // Xamon49E is sold outside Russia and China, Xamon49R in Russia, Xamon49 in China.
        QTest::newRow("international, zh_CN") << ed << 0x300 << 0x1010 << "zh_CN" << false << false << "" << -1;
        QTest::newRow("international, en") << ed << 0x300 << 0x1010 << "en" << false << false << "" << -1;
        QTest::newRow("international, zh_HK")
            << ed << 0x300 << 0x1010 << "zh_HK" << false << true << "Switch to English" << english;
        QTest::newRow("international, ru")
            << ed << 0x300 << 0x1010 << "ru" << false << true << "Switch to English" << english;
        QTest::newRow("Russia, ru") << ed << 0x300 << 0x1020 << "ru" << false << false << "" << -1;
        QTest::newRow("Russia, en") << ed << 0x300 << 0x1020 << "en" << false << true << "Switch to Russian" << russian;
        QTest::newRow("China, en, simplified")
            << ed << 0x5548 << 0x6674 << "en" << false << true << "Switch to Chinese" << simplified;
        QTest::newRow("China, en, traditional")
            << ed << 0x5548 << 0x6674 << "en" << true << true << "Switch to Chinese" << traditional;
        QTest::newRow("China, zh_HK") << ed << 0x5548 << 0x6674 << "zh_HK" << false << false << "" << -1;
        QTest::newRow("one of the fixed Chinese pairs")
            << ed << 0x6603 << 0x1005 << "de" << false << true << "Switch to Chinese" << simplified;
        QTest::newRow("sold everywhere (5548:6672)") << ed << 0x5548 << 0x6672 << "ru" << false << false << "" << -1;
        QTest::newRow("in no set") << ed << 0x5548 << 0x1020 << "ru" << false << false << "" << -1;
        QTest::newRow("Brenwick asks too") << "Brenwick" << 0x300 << 0x1020 << "en" << false << true
                                           << "Switch to Russian" << Utilities::getRussianCode("Brenwick");
        QTest::newRow("other edition never asks") << "Quastim" << 0x300 << 0x1020 << "en" << false << false << "" << -1;
    }
    void regionRule()
    {
        QFETCH(QString, edition);
        QFETCH(int, vid);
        QFETCH(int, pid);
        QFETCH(QString, language);
        QFETCH(bool, traditional);
        QFETCH(bool, prompt);
        QFETCH(QString, button);
        QFETCH(int, target);

        const RegionPrompt result = KexoraDeviceRules::regionRule(edition, vid, pid, language, traditional);
        QCOMPARE(result.prompt, prompt);
        QCOMPARE(result.buttonText, button);
        QCOMPARE(result.targetLanguageIndex, target);
    }

    // The message names the same region as the language it offers.
    void regionMessageMatchesTheOfferedLanguage()
    {
        const RegionPrompt russia = KexoraDeviceRules::regionRule("DUSTUV", 0x300, 0x1020, "en", false);
        QCOMPARE(russia.message, QString::fromUtf8("This device is Russian version（Sales in Russia only)\n"
                                                   "Please switch the language to Russian.\n"
                                                   "For further questions, please contact your dealer."));
        const RegionPrompt international = KexoraDeviceRules::regionRule("DUSTUV", 0x300, 0x1010, "ru", false);
        QVERIFY(international.message.startsWith("This device is not Russian/Chinese version"));
        QVERIFY(international.message.contains("English or other language supported"));
    }

    void displayTextAndName()
    {
        const QString name = KXCoreConfiguration::getDeviceInfoName("Xamon49E");
        QVERIFY(!name.isEmpty());
        QCOMPARE(displayText("Xamon49E", "ABCDEF123456"), name + "_3456");
        QCOMPARE(displayText("Xamon49E", ""), name);
        QCOMPARE(KXCoreConfiguration::getDeviceByShownName(name + "_3456"), QString("Xamon49E"));
        QCOMPARE(KXCoreConfiguration::getDeviceByShownName("Plain"), QString());
    }

    void title_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("expected");
        QTest::newRow("any edition") << "DUSTUV"
                                     << "Kexora - Device is Connected";
        QTest::newRow("VRIHO shows the version") << "VRIHO"
                                                 << "Kexora - V3.10.200.0420 - Device is Connected";
    }
    void title()
    {
        QFETCH(QString, edition);
        QFETCH(QString, expected);
        QCOMPARE(windowTitle("Kexora", edition, "3.10.200.0420", "Device is Connected"), expected);
    }

    void directionCommands_data()
    {
        QTest::addColumn<bool>("groupC");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QList<int>>("secondBytes");
        QTest::addColumn<bool>("storesLeft");

        QTest::newRow("A, absent") << false << false << 0 << QList<int>{1} << false;
        QTest::newRow("A, left") << false << true << 0 << QList<int>{1} << false;
        QTest::newRow("A, other side") << false << true << 1 << QList<int>{0} << false;
        QTest::newRow("C, absent") << true << false << 0 << QList<int>{1} << true;
        QTest::newRow("C, left") << true << true << 0 << QList<int>{1} << false;
        QTest::newRow("C, other side") << true << true << 1 << QList<int>{1, 0} << false;
        QTest::newRow("C, unknown value") << true << true << 2 << QList<int>{} << false;
    }
    void directionCommands()
    {
        QFETCH(bool, groupC);
        QFETCH(bool, stored);
        QFETCH(int, direction);
        QFETCH(QList<int>, secondBytes);
        QFETCH(bool, storesLeft);

        bool storeLeft = false;
        const QList<QPair<quint8, quint8>> commands = groupC ? groupCDirectionCommands(stored, direction, &storeLeft)
                                                             : groupADirectionCommands(stored, direction);
        QList<int> seconds;
        for (const auto &command : commands) {
            QCOMPARE(command.first, quint8(0));
            seconds << command.second;
        }
        QCOMPARE(seconds, secondBytes);
        QCOMPARE(storeLeft, storesLeft);
    }

    void dialRotation_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("turns");
        QTest::addColumn<int>("type");
        QTest::newRow("increasing") << 1 << true << 1;
        QTest::newRow("decreasing") << -1 << true << 2;
        QTest::newRow("none") << 0 << false << -5;
        QTest::newRow("out of range") << 2 << false << -5;
    }
    void dialRotation()
    {
        QFETCH(int, direction);
        QFETCH(bool, turns);
        QFETCH(int, type);
        int got = -5;
        QCOMPARE(KexoraDeviceRules::dialRotationType(direction, &got), turns);
        QCOMPARE(got, type);
    }

    void keyboardInfoRequest() { QCOMPARE(keyboardInfoPacket(), QByteArray::fromHex("4352540000494E464F")); }
};

KX_TEST(TestDeviceRules)
#include "tst_devicerules.moc"
