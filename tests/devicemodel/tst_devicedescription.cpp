#include "kxtestenv.h"

#include "common/utilities.h"
#include "devicemodel/utilities_devicedescription.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>
#include <QThread>

#include <vector>

namespace {

QJsonObject grid(int columns, int rows)
{
    return QJsonObject{{"columns", columns}, {"rows", rows}};
}

bool isRandomId(const QString &id)
{
    static const QRegularExpression pattern("^[A-Z0-9]{32}$");
    return pattern.match(id).hasMatch();
}

using DeviceList = QList<QPair<QString, QString>>;

} // namespace

class TestDeviceDescription : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    // Every row asks with its own serial number: descriptions are kept for the whole run.
    void gridOfEachModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("first of 5x3") << "Kexora[Xustor338]" << 5 << 3;
        QTest::newRow("last of 5x3") << "Vavral471" << 5 << 3;
        QTest::newRow("renamed model") << "Tajen569" << 5 << 3;
        QTest::newRow("listed 8x4") << "Bajem90" << 8 << 4;
        QTest::newRow("Bajem90 family") << "ZETOLBajem90" << 8 << 4;
        QTest::newRow("first of 6x3") << "Kexora[Xustor338S]" << 6 << 3;
        QTest::newRow("last of 6x3") << "Trobex-47" << 6 << 3;
        QTest::newRow("4x3 keypad") << "Kvasal-Krezek7" << 4 << 3;
        QTest::newRow("trailing blank listed") << "Kvasal-Krezek7 " << 4 << 3;
        QTest::newRow("two blanks not listed") << "Kvasal-Krezek7  " << 1 << 1;
        QTest::newRow("blank added to unlisted") << "Kvasal-Krezek7R " << 1 << 1;
        QTest::newRow("last of 4x3 keypads") << "Fujum583" << 4 << 3;
        QTest::newRow("2x3") << "Vubril-233" << 2 << 3;
        QTest::newRow("1x1 listed") << "Kexora[Jubun170]" << 1 << 1;
        QTest::newRow("first of 3x5") << "Kexora[Nuvram142]" << 3 << 5;
        QTest::newRow("last of 3x5") << "TRAFLAXNuvram142_REVOV" << 3 << 5;
        QTest::newRow("Tonfov62D") << "Kexora[Tonfov62D]" << 4 << 3;
        QTest::newRow("en dash") << QString::fromUtf8("DAQUO–Horxek32") << 4 << 3;
        QTest::newRow("hyphen is another key") << "DAQUO-Horxek32" << 1 << 1;
        QTest::newRow("Kepov373 family") << "Kepov373" << 4 << 3;
        QTest::newRow("after the family rule") << "Drazuk639" << 4 << 3;
        QTest::newRow("3x2") << "Bajem90Mini" << 3 << 2;
        QTest::newRow("3x4") << "Kvasal-Lokrov86-KeyPad" << 3 << 4;
        QTest::newRow("unlisted") << "Kvasal-Lokrov86-Dialpod" << 1 << 1;
        QTest::newRow("letter case") << "kexora[xustor338]" << 1 << 1;
        QTest::newRow("empty") << "" << 1 << 1;
    }
    void gridOfEachModel()
    {
        QFETCH(QString, model);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const QString serial = QStringLiteral("grid-") + QTest::currentDataTag();
        const QJsonObject description = Utilities::getDeviceInfo(model, serial);
        QCOMPARE(description.value("size").toObject(), grid(columns, rows));
        QCOMPARE(description.value("name").toString(), model);
        QCOMPARE(description.value("type").toInt(-1), 0);
        QCOMPARE(description.keys(), QStringList({"id", "name", "size", "type"}));
    }

    void idIsTheDigestAndStaysTheSame()
    {
        const QJsonObject first = Utilities::getDeviceInfo("Xustor338V3", "ABC123");
        QCOMPARE(first.value("id").toString(), QString("6bc0e7850dcf926cf9dd94250c5fe388"));
        QCOMPARE(Utilities::getDeviceInfo("Xustor338V3", "ABC123"), first);

        const QJsonObject other = Utilities::getDeviceInfo("Xustor338V3", "ABC124");
        QVERIFY(other.value("id") != first.value("id"));
        QCOMPARE(other.value("name"), first.value("name"));
        QCOMPARE(other.value("size"), first.value("size"));
    }

    // "Xamon49" + "E123" and "Xamon49E" + "123" run together to the same text: still two
    // devices, each with its own name and a distinct id.
    void devicesWhoseNamesRunTogetherStayApart()
    {
        const QJsonObject first = Utilities::getDeviceInfo("Xamon49E", "123");
        const QJsonObject second = Utilities::getDeviceInfo("Xamon49", "E123");
        QCOMPARE(first.value("id").toString(), QString("993581a960b8521a01338d077fe70ebf"));
        QCOMPARE(first.value("name").toString(), QString("Xamon49E"));
        QCOMPARE(second.value("name").toString(), QString("Xamon49"));
        const QString randomId = second.value("id").toString();
        QVERIFY2(isRandomId(randomId), qPrintable(randomId));
        QCOMPARE(Utilities::getDeviceInfo("Xamon49", "E123").value("id").toString(), randomId);
        QCOMPARE(Utilities::getDeviceInfo("Xamon49E", "123"), first);
    }

    void lampControllerByUsbIds()
    {
        const QJsonObject lamp = Utilities::getDeviceInfo(0x6603, 1, "L1");
        QCOMPARE(lamp.value("id").toString(), QString("2de00b29adba762e7dca1fc822719d34"));
        QCOMPARE(lamp.value("name").toString(), QString("6603:0001"));
        QCOMPARE(lamp.value("size").toObject(), grid(1, 1));
        QCOMPARE(lamp.value("type").toInt(-1), 0);
        QCOMPARE(lamp.value("hardwareInfo").toObject(),
                 QJsonObject({{"vid", 26115}, {"pid", 1}, {"serialNumber", "L1"}}));
        QCOMPARE(Utilities::getDeviceInfo(0x6603, 1, "L1"), lamp);

        // A second lamp controller is a device of its own.
        const QJsonObject second = Utilities::getDeviceInfo(0x6603, 1, "L2");
        QCOMPARE(second.value("hardwareInfo").toObject().value("serialNumber").toString(), QString("L2"));
        QVERIFY(isRandomId(second.value("id").toString()));

        QCOMPARE(Utilities::getDeviceInfo(0x1A, 0xBEEF, "x").value("name").toString(), QString("001a:beef"));
    }

    void concurrentFirstRequestsShareOneId()
    {
        std::vector<QThread *> threads;
        QStringList ids[8];
        for (int i = 0; i < 8; ++i) {
            threads.push_back(QThread::create([&ids, i] {
                for (int n = 0; n < 200; ++n)
                    ids[i].append(Utilities::getDeviceInfo("Maqua67", QString::number(n)).value("id").toString());
            }));
        }
        for (QThread *thread : threads)
            thread->start();
        for (QThread *thread : threads) {
            QVERIFY(thread->wait(KXTest::waitLimitMs));
            delete thread;
        }
        for (int i = 1; i < 8; ++i)
            QCOMPARE(ids[i], ids[0]);
        QCOMPARE(QSet<QString>(ids[0].begin(), ids[0].end()).size(), 200);
    }

    // ---- Start-up info --------------------------------------------------------------------

    void startupInfoMembers()
    {
        const QJsonObject manifest{{"Version", "1.4.0"}, {"Software", QJsonObject{{"MinimumVersion", "9.9"}}}};
        const DeviceList devices{{"Maqua67", "P1"}, {"Kexora[Xustor338]", "P2"}};
        const QJsonObject info = Utilities::prepareInfo("DUSTUV", "com.kexora.clock.kxPlugin", manifest, devices);

        QCOMPARE(info.keys(), QStringList({"application", "colors", "devicePixelRatio", "devices", "plugin"}));
        const QJsonObject application = info.value("application").toObject();
        QCOMPARE(application.keys(), QStringList({"font", "language", "platform", "platformVersion", "version"}));
        QCOMPARE(application.value("platform").toString(), QString("linux"));
        QCOMPARE(application.value("platformVersion").toString(), QSysInfo::kernelVersion());
        // The application's own version, not the version the plugin asks for.
        QCOMPARE(application.value("version").toString(), Utilities::getSoftwareVersion());
        QCOMPARE(application.value("language").toString(), Utilities::getTranslatedFileName("DUSTUV"));
        QCOMPARE(application.value("font").toString(), Utilities::getSoftwareDefaultFontFamily());

        const QJsonObject colors{{"buttonMouseOverBackgroundColor", "#464646FF"},
                                 {"buttonPressedBackgroundColor", "#303030FF"},
                                 {"buttonPressedBorderColor", "#646464FF"},
                                 {"buttonPressedTextColor", "#969696FF"},
                                 {"highlightColor", "#0078FFFF"}};
        QCOMPARE(info.value("colors").toObject(), colors);
        QCOMPARE(info.value("devicePixelRatio"), QJsonValue(1));
        QCOMPARE(info.value("devices").toArray(), QJsonArray({Utilities::getDeviceInfo("Maqua67", "P1"),
                                                              Utilities::getDeviceInfo("Kexora[Xustor338]", "P2")}));
        QCOMPARE(info.value("plugin").toObject(), QJsonObject({{"uuid", "com.kexora.clock"}, {"version", "1.4.0"}}));

        const QJsonObject bare = Utilities::prepareInfo("DUSTUV", "com.kexora.clock.kxPlugin", QJsonObject(), {});
        QCOMPARE(bare.value("devices").toArray(), QJsonArray());
        QCOMPARE(bare.value("plugin").toObject(), QJsonObject({{"uuid", "com.kexora.clock"}, {"version", ""}}));
    }

    void pluginIdFromTheFolderName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QJsonValue>("uuid"); // undefined: no "uuid" member
        QTest::newRow("suffix") << "com.x.timer.kxPlugin" << QJsonValue("com.x.timer");
        QTest::newRow("upper-case suffix") << "com.x.timer.KXPlugin" << QJsonValue("com.x.timer");
        QTest::newRow("second suffix") << "com.x.timer.takivPlugin" << QJsonValue("com.x.timer");
        QTest::newRow("nine characters") << "abc.defgh" << QJsonValue("abc.defgh");
        QTest::newRow("nine ending in the suffix") << "akxplugin" << QJsonValue("akxplugin");
        QTest::newRow("empty") << "" << QJsonValue("");
        QTest::newRow("no suffix") << "com.x.timer" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("suffix without dot") << "comxtimerkxplugin" << QJsonValue("comxtime");
    }
    void pluginIdFromTheFolderName()
    {
        QFETCH(QString, folder);
        QFETCH(QJsonValue, uuid);
        const QJsonObject plugin =
            Utilities::prepareInfo("DUSTUV", folder, QJsonObject{{"Version", "2"}}, {}).value("plugin").toObject();
        QCOMPARE(plugin.value("uuid"), uuid);
        QCOMPARE(plugin.value("version").toString(), QString("2"));
    }

    void startupInfoOfAPluginFolder()
    {
        const QString folder = KXTest::homeDir() + "/plugins-under-test/com.x.meter.kxPlugin";
        QDir().mkpath(folder);
        QFile manifest(folder + "/manifest.json");
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        manifest.write(QJsonDocument(QJsonObject{{"Version", "3.1"}}).toJson());
        manifest.close();

        const DeviceList devices{{"Maqua67", "F1"}};
        const QJsonObject info = Utilities::prepareInfo("DUSTUV", folder + "/", devices);
        QCOMPARE(info.value("plugin").toObject(), QJsonObject({{"uuid", "com.x.meter"}, {"version", "3.1"}}));
        QCOMPARE(info.value("devices").toArray(), QJsonArray({Utilities::getDeviceInfo("Maqua67", "F1")}));
        QCOMPARE(info.value("application").toObject().value("version").toString(), Utilities::getSoftwareVersion());

        QVERIFY(QFile::remove(folder + "/manifest.json"));
        QCOMPARE(Utilities::prepareInfo("DUSTUV", folder, devices).value("plugin").toObject().value("version"),
                 QJsonValue(""));
        QCOMPARE(Utilities::prepareInfo("DUSTUV", folder + "-missing", devices), QJsonObject());
        QCOMPARE(Utilities::prepareInfo("DUSTUV", QString(), devices), QJsonObject());
        QDir(KXTest::homeDir() + "/plugins-under-test").removeRecursively();
    }
};

KX_TEST(TestDeviceDescription)
#include "tst_devicedescription.moc"
