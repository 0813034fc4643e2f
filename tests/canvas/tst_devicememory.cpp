#include "kxpadarrival.h"
#include "kxtestenv.h"
#include "kxviewservicesstandin.h"

#include "canvasmediatesthelpers.h"

#include "canvas/devicememoryrecords.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "device/kxdeviceaddress.h"
#include "devicemodel/utilities_keylayout.h"
#include "devicemodel/utilities_profileselection.h"
#include "common/custommessagebox.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace CanvasMediaTest;

namespace {

const QString model = QStringLiteral("Kexora[Beprav205]");
const QString serial = QStringLiteral("MEM1");
const QString mainId = QStringLiteral("AAAAAAAA-0000-0000-0000-000000000001.kxProfile");
const QString folderId = QStringLiteral("BBBBBBBB-0000-0000-0000-000000000002.kxProfile");

QJsonObject action(const QString &uuid, const QString &name, const QJsonObject &settings = {})
{
    return QJsonObject{{"ActionID", name + "-id"},
                       {"Name", name},
                       {"Settings", settings},
                       {"State", 0},
                       {"States", QJsonArray{QJsonObject{{"Title", name}}}},
                       {"UUID", uuid}};
}

void cacheProfile(const QString &id, const QString &path, const QJsonObject &actions)
{
    ProfileData profile;
    profile.kxProfileName = id;
    profile.kxProfilePath = QDir::toNativeSeparators(path);
    profile.manifest = QJsonDocument(QJsonObject{{"Actions", actions}});
    KXProfileManager::instance()->addTemporaryProfileData(profile);
}

int location(const QString &coordinates)
{
    return Utilities::getLocationByCoordinates(model, coordinates);
}

// Key images as the composition gives them: the key's position, except where told to fail; with
// ownImages the cells' own.
class PositionKeyImages final : public KXViewServicesStandIn
{
public:
    ImageStruct keyImage(KXActionCanvasLabel *cell) override
    {
        if (ownImages)
            return KXViewServicesStandIn::keyImage(cell);
        ImageStruct record;
        if (!failingKeys.contains(cell->record().getActionData().Name))
            record.data = "IMG " + cell->record().getActionData().coordinates.toUtf8();
        return record;
    }
    QByteArray storedKeyImage(KXActionCanvasLabel *cell) override
    {
        return ownImages ? KXViewServicesStandIn::storedKeyImage(cell) : keyImage(cell).data;
    }

    QStringList failingKeys;
    bool ownImages = false;
};

} // namespace

class TestDeviceMemory : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        questions.clear();
        answer = QMessageBox::Yes;
        CustomMessageBox::setAutoAnswer([this](const CustomMessageBox::Request &request) {
            questions.append(request.text);
            return answer;
        });
        keyImages.failingKeys.clear();
        keyImages.ownImages = false;

        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        mainPath = KXTest::homeDir() + QStringLiteral("/profiles/") + mainId;
        QVERIFY(Utilities::saveDeviceConfig(model, mainId, QDir::toNativeSeparators(mainPath), serial, QString()));
    }
    void cleanup()
    {
        CustomMessageBox::clearAutoAnswer();
        KXVirtualDevices::clear();
    }

    void folderPathStaysInsideTheProfile()
    {
        QCOMPARE(DeviceMemoryRecords::folderPath(QStringLiteral("/p/M.kxProfile"), folderId),
                 QDir::toNativeSeparators(QStringLiteral("/p/M.kxProfile/profiles/") + folderId));
        QCOMPARE(DeviceMemoryRecords::folderPath(QStringLiteral("/p/M.kxProfile"), QStringLiteral("../../x")),
                 QString());
        QCOMPARE(DeviceMemoryRecords::folderPath(QStringLiteral("/p/M.kxProfile"), QStringLiteral("a/b")), QString());
        QCOMPARE(DeviceMemoryRecords::folderPath(QStringLiteral("/p/M.kxProfile"), QString()), QString());
    }

    // The whole list in the device's order: main keys with their folder's keys right after the
    // folder key, the address, the closing record; the progress counts every record.
    void recordOrder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("folderListed");
        QTest::addColumn<bool>("withAddress");
        QTest::newRow("folder") << folderId << true << true;
        QTest::newRow("folder, no device address") << folderId << true << false;
        QTest::newRow("folder id leading out") << "../../../elsewhere" << false << true;
    }
    void recordOrder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, folderListed);
        QFETCH(bool, withAddress);

        cacheProfile(mainId, mainPath,
                     QJsonObject{
                         {"0,0", action("com.brenwick.kexora.system.hotkey", "K1")},
                         {"1,0", action(QString::fromLatin1(DeviceMemoryRecords::openFolderAction), "K2",
                                        QJsonObject{{"ProfileUUID", folder}})},
                         {"2,0", action("com.brenwick.kexora.system.website", "K3")},
                     });
        // Stands wherever the id leads: only a plain folder name may reach it.
        cacheProfile(folder, mainPath + QStringLiteral("/profiles/") + folder,
                     QJsonObject{
                         {"0,1", action("com.brenwick.kexora.system.hotkey", "FA")},
                         {"1,1", action("com.brenwick.kexora.system.hotkey", "FB")},
                     });
        QJsonObject address{{"address", "Somewhere 1"}};
        if (withAddress)
            QVERIFY(KXDeviceAddress::saveDeviceAddress(address));

        const auto pad = KXVirtualDevices::add(model, serial, nullptr, false);
        QVERIFY(pad);
        TestCanvas canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, serial);
        const QPointer<KXDevice> device = openOnPad(view, model, serial);
        QVERIFY(device && device->isHidDeviceOpen());
        canvas.setCurrentView(view);
        QSignalSpy progress(&canvas, &KXActionCanvasWidget::sigShowUploadProgressDialog);

        canvas.sendSettingsToDevice();

        const int folderPage = location("1,0") + 1;
        QList<QPair<int, int>> expected;
        expected << qMakePair(location("0,0"), 1) << qMakePair(location("1,0"), 1);
        QStringList images{"IMG 0,0", "IMG 1,0"};
        if (folderListed) {
            expected << qMakePair(location("0,1"), folderPage) << qMakePair(location("1,1"), folderPage);
            images << QStringLiteral("IMG 0,1") << QStringLiteral("IMG 1,1");
        }
        expected << qMakePair(location("2,0"), 1);
        images.append("IMG 2,0");

        QTRY_COMPARE(pad->screen().uploadsFinished, 1);
        const QList<ImageStruct> memory = pad->screen().memory;
        QCOMPARE(memory.size(), expected.size() + (withAddress ? 1 : 0));
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(memory.at(i).kind, int(ImageStruct::StoredKeyRecord));
            QCOMPARE(qMakePair(memory.at(i).index, memory.at(i).page), expected.at(i));
            QCOMPARE(QString::fromUtf8(memory.at(i).data), images.at(i));
        }
        const QJsonObject first = QJsonDocument::fromJson(memory.at(0).text).object();
        QCOMPARE(first.value("Position").toString(), QStringLiteral("0,0"));
        QCOMPARE(first.value("Name").toString(), QStringLiteral("K1"));
        QCOMPARE(first.value("UUID").toString(), QStringLiteral("com.brenwick.kexora.system.hotkey"));
        QVERIFY(first.contains("Settings") && first.contains("State") && first.contains("States"));
        if (withAddress) {
            QCOMPARE(memory.last().kind, int(ImageStruct::DeviceAddressRecord));
            QCOMPARE(QJsonDocument::fromJson(memory.last().text).object(), address);
        }

        QCOMPARE(progress.count(), 1);
        QCOMPARE(progress.at(0).at(0).value<KXDevice *>(), device.data());
        QCOMPARE(progress.at(0).at(1).toInt(), int(memory.size()) + 1); // with the closing record
        QVERIFY(questions.isEmpty());
    }

    // Without another composer, the stored picture of a key is the cell's own composition.
    void storedImagesAreTheComposedKeys()
    {
        keyImages.ownImages = true;
        cacheProfile(mainId, mainPath,
                     QJsonObject{
                         {"0,0", action("com.brenwick.kexora.system.hotkey", "K1")},
                     });
        const auto pad = KXVirtualDevices::add(model, serial, nullptr, false);
        TestCanvas canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, serial);
        QVERIFY(openOnPad(view, model, serial));
        canvas.setCurrentView(view);

        canvas.sendSettingsToDevice();

        QTRY_COMPARE(pad->screen().uploadsFinished, 1);
        QCOMPARE(pad->screen().memory.size(), 1);
        const QImage stored = QImage::fromData(pad->screen().memory.at(0).data, "JPG");
        QVERIFY(!stored.isNull());
        QVERIFY(stored.width() > 8 && stored.height() > 8);
        QVERIFY(questions.isEmpty());
    }

    // A key without image is left out and named; the user decides whether the rest goes.
    void keyWithoutImageIsNotStored_data()
    {
        QTest::addColumn<int>("answerButton");
        QTest::addColumn<int>("stored");
        QTest::newRow("the rest is stored") << int(QMessageBox::Yes) << 1;
        QTest::newRow("nothing is stored") << int(QMessageBox::No) << 0;
    }
    void keyWithoutImageIsNotStored()
    {
        QFETCH(int, answerButton);
        QFETCH(int, stored);
        answer = QMessageBox::StandardButton(answerButton);
        keyImages.failingKeys = {QStringLiteral("K1")};
        cacheProfile(mainId, mainPath,
                     QJsonObject{
                         {"0,0", action("com.brenwick.kexora.system.hotkey", "K1")},
                         {"1,0", action("com.brenwick.kexora.system.hotkey", "K2")},
                     });
        const auto pad = KXVirtualDevices::add(model, serial, nullptr, false);
        TestCanvas canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, serial);
        QVERIFY(openOnPad(view, model, serial));
        canvas.setCurrentView(view);
        QSignalSpy progress(&canvas, &KXActionCanvasWidget::sigShowUploadProgressDialog);
        QSignalSpy logs(&canvas, &KXActionCanvasWidget::sigPrintLog);

        canvas.sendSettingsToDevice();

        QCOMPARE(logs.count(), 1);
        QCOMPARE(logs.at(0).at(0).toString(), QStringLiteral("The key has no image data"));
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.at(0).contains(QStringLiteral("0,0")));
        QCOMPARE(progress.count(), stored);
        if (stored) {
            QTRY_COMPARE(pad->screen().uploadsFinished, 1);
            QCOMPARE(pad->screen().memory.size(), 1);
            QCOMPARE(pad->screen().memory.at(0).index, location("1,0"));
        } else {
            QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
            QCOMPARE(pad->screen().uploadsFinished, 0);
            QVERIFY(pad->screen().memory.isEmpty());
        }
    }

    // A stored password goes into the device only when the user says so.
    void storedTextNeedsConsent_data()
    {
        QTest::addColumn<int>("answerButton");
        QTest::addColumn<bool>("textStored");
        QTest::newRow("confirmed") << int(QMessageBox::Yes) << true;
        QTest::newRow("declined") << int(QMessageBox::No) << false;
    }
    void storedTextNeedsConsent()
    {
        QFETCH(int, answerButton);
        QFETCH(bool, textStored);
        answer = QMessageBox::StandardButton(answerButton);
        cacheProfile(mainId, mainPath,
                     QJsonObject{
                         {"0,0", action("com.brenwick.kexora.system.password", "P",
                                        QJsonObject{{"pastedText", "hunter2"}, {"isSendingEnter", true}})},
                     });
        const auto pad = KXVirtualDevices::add(model, serial, nullptr, false);
        TestCanvas canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, serial);
        QVERIFY(openOnPad(view, model, serial));
        canvas.setCurrentView(view);

        canvas.sendSettingsToDevice();

        QCOMPARE(questions.size(), 1);
        QTRY_COMPARE(pad->screen().uploadsFinished, 1);
        const QJsonObject settings =
            QJsonDocument::fromJson(pad->screen().memory.at(0).text).object().value("Settings").toObject();
        QCOMPARE(settings.contains("pastedText"), textStored);
        QCOMPARE(settings.value("isSendingEnter").toBool(), true);
    }

    void otherCurrentDeviceOrEmptyPageSendsNothing_data()
    {
        QTest::addColumn<QString>("currentDevice");
        QTest::addColumn<bool>("withActions");
        QTest::addColumn<QString>("messageKey");
        QTest::addColumn<QString>("defaultText");
        QTest::newRow("another model is current") << "Xustor338V3" << true << "MakeSureDeviceConnedted"
                                                  << "请确保已连接设备！";
        QTest::newRow("empty page") << model << false << "PleaseSetOperations"
                                    << "请先配置相关操作，再进行保存！";
    }
    void otherCurrentDeviceOrEmptyPageSendsNothing()
    {
        QFETCH(QString, currentDevice);
        QFETCH(bool, withActions);
        QFETCH(QString, messageKey);
        QFETCH(QString, defaultText);
        const QString message = LanguageUtilities::instance()->getTranslation(messageKey, defaultText);
        cacheProfile(mainId, mainPath,
                     withActions ? QJsonObject{{"0,0", action("com.brenwick.kexora.system.hotkey", "K1")}}
                                 : QJsonObject{});
        const auto pad = KXVirtualDevices::add(model, serial, nullptr, false);
        TestCanvas canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, serial);
        QVERIFY(openOnPad(view, model, serial));
        canvas.setCurrentView(view);
        Utilities::saveCurrentDevice(currentDevice);
        QSignalSpy progress(&canvas, &KXActionCanvasWidget::sigShowUploadProgressDialog);

        canvas.sendSettingsToDevice();

        QCOMPARE(questions, QStringList{message});
        QCOMPARE(progress.count(), 0);
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QCOMPARE(pad->screen().uploadsFinished, 0);
    }

private:
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    PositionKeyImages keyImages;
    QString mainPath;
};

KX_TEST(TestDeviceMemory)
#include "tst_devicememory.moc"
