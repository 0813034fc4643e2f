#include "assembledwindow.h"

#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicelistwidget.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"

#include <QRegularExpression>
#include <QSet>

// The virtual keypads a user asks for (KEXORA_VIRTUAL_DEVICES, kxvirtualctl add): every model
// they take is one the window connects by its ids; any other is refused by name at once.
class TestVirtualKeypads : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }
    void cleanup() { qunsetenv("KEXORA_VIRTUAL_DEVICES"); }

    // Over every model key with ids: a model the control socket takes reports ids that the
    // window names as that very model of this build; a refusal names the model.
    void acceptedModelsAreNamedByTheirIds()
    {
        QSet<QString> seen;
        int accepted = 0;
        for (const VpidEntry &row : DeviceDatasheet::Vpid2UUID_Datasheet()) {
            const QString model = row.uuid;
            if (seen.contains(model))
                continue;
            seen.insert(model);
            QJsonObject answer;
            const bool ok = Assembled::control({{"cmd", "add"}, {"model", model}, {"serial", "IDS00001"}}, &answer);
            if (!ok) {
                QVERIFY2(answer.value("error").toString().contains(QStringLiteral("\"%1\"").arg(model)),
                         qPrintable(answer.value("error").toString()));
                continue;
            }
            ++accepted;
            const QString named = KXCoreConfiguration::getDeviceByVidPid(answer.value("vid").toInt(),
                                                                         answer.value("pid").toInt());
            QVERIFY2(named == model, qPrintable(model + QStringLiteral(" is connected as ") + named));
            QVERIFY(KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(model)));
            QVERIFY(Assembled::control({{"cmd", "remove"}, {"serial", "IDS00001"}}));
        }
        // The edition's own keypad is among them.
        QVERIFY(accepted > 0);
        QVERIFY(Assembled::control({{"cmd", "add"}, {"model", "Xamon49E"}}));
    }

    // Whatever the README tells a reader to put into KEXORA_VIRTUAL_DEVICES is a list this build
    // takes whole.
    void everyListTheReadmeGivesIsAccepted()
    {
        const QString readme = QString::fromUtf8(KXTest::readFile(QStringLiteral(KX_SOURCE_DIR "/README.md")));
        QVERIFY(!readme.isEmpty());
        static const QRegularExpression given(QStringLiteral("KEXORA_VIRTUAL_DEVICES=\"?([^\"\\s`]+)"));
        int lists = 0;
        for (auto it = given.globalMatch(readme); it.hasNext();) {
            const QString list = it.next().captured(1);
            if (list.contains(QLatin1Char('<')))
                continue; // the form, not an example
            ++lists;
            QStringList errors;
            KXVirtualDevices::addFromList(list, &errors, false);
            QVERIFY2(errors.isEmpty(), qPrintable(list + QStringLiteral(": ") + errors.join(QLatin1Char(' '))));
            KXVirtualDevices::clear();
        }
        QVERIFY(lists > 0);
    }

    // A model no keypad of this build can be is refused at start with its name; the others of
    // the list connect and both show in the device chooser.
    void startRefusesByNameAndConnectsTheRest()
    {
        Assembled::Log log;
        qputenv("KEXORA_VIRTUAL_DEVICES", "Kepov373,Xamon49E:VKP00001,Kvokve674:VKP00002");
        KXVirtualDevices::loadFromEnvironment();
        QCOMPARE(KXVirtualDevices::devices().size(), 2);
        QVERIFY(!KXVirtualDevices::find(QStringLiteral("VIRT0001")));
        QVERIFY(log.contains(QStringLiteral("model \"Kepov373\" cannot be simulated")));

        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("VKP00001")));
        QVERIFY(window.waitForKeypad(QStringLiteral("Kvokve674"), QStringLiteral("VKP00002")));
        QStringList chooser;
        QTRY_COMPARE_WITH_TIMEOUT(window->deviceConnectList()->getDeviceconnectlist().size(), 2, 5000);
        for (const QPointer<KXDevice> &device : window->deviceConnectList()->getDeviceconnectlist())
            chooser.append(device ? device->getSerialNumber() : QString());
        chooser.sort();
        QCOMPARE(chooser, (QStringList{"VKP00001", "VKP00002"}));
    }
};

KX_TEST(TestVirtualKeypads)
#include "tst_virtualkeypads.moc"
