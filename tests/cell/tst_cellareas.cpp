#include "kxtestenv.h"

#include "celloutputtesthelpers.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "common/custommessagebox.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace CellOutputTest;
using namespace CellTest;

namespace {

void touch(const QString &path)
{
    KXTest::writeFile(path, "picture bytes");
}

QPixmap somePixmap()
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    return pixmap;
}

} // namespace

class TestCellAreas : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }
    void cleanup() { CustomMessageBox::clearAutoAnswer(); }

    // Entries kept in the settings file name paths: only files inside the images folder go,
    // never a folder and never anything a "../" or an outside path points at.
    void settingsEntriesAreClearedSafely_data()
    {
        QTest::addColumn<bool>("capture");
        QTest::newRow("clearing the area") << false;
        QTest::newRow("clearing a captured picture") << true;
    }

    void settingsEntriesAreClearedSafely()
    {
        QFETCH(bool, capture);
        const QString model = QStringLiteral("Xustor338V3");
        TestCellHost host;
        host.modelKey = model;
        host.serialNumber = QStringLiteral("SN1");
        KXDevice device(nullptr, &host);
        device.setCurrentDeviceUUID(model);
        KXActionCanvasLabel cell(&device);
        cell.record().setSerialNumber(QStringLiteral("SN1"));
        KXActionCanvasLabel neighbour(&device);
        host.cells << &cell << &neighbour;
        *neighbour.picture().firstSpanPixmap = somePixmap();
        *neighbour.picture().secondSpanPixmap = somePixmap();

        const QString images = Utilities::getKexoraImagesPath();
        const QString inside = images + QStringLiteral("/Top_UI.jpg");
        const QString folderInside = images + QStringLiteral("/videos");
        const QString outside = KXTest::homeDir() + QStringLiteral("/keep/outside.jpg");
        const QString viaDots = images + QStringLiteral("/../victim.jpg");
        touch(inside);
        touch(folderInside + QStringLiteral("/clip.mp4"));
        touch(outside);
        touch(viaDots);
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.beginGroup(Utilities::perDeviceName(model, QStringLiteral("SN1")));
            settings.setValue(QStringLiteral("TopPixMap_UI"), inside);
            settings.setValue(QStringLiteral("TopPixMap_DEV"), outside);
            settings.setValue(QStringLiteral("BottomPixMap_UI"), viaDots);
            settings.setValue(QStringLiteral("FullPixMap_VEDIO_DEV"), folderInside);
            settings.setValue(QStringLiteral("Unrelated"), QStringLiteral("stays"));
        }

        QSignalSpy clears(&cell, &KXActionCanvasLabel::sigClearBackgroundArea);
        if (capture)
            cell.ClearCapImage();
        else
            cell.ClearLoactionImage();

        QVERIFY(!QFileInfo::exists(inside));
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(QFileInfo::exists(viaDots));
        QVERIFY(QFileInfo::exists(folderInside + QStringLiteral("/clip.mp4")));
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.beginGroup(Utilities::perDeviceName(model, QStringLiteral("SN1")));
        for (const QString &entry : KXActionCanvasLabel::backgroundAreaEntryNames())
            QVERIFY2(!settings.contains(entry), qPrintable(entry));
        QCOMPARE(settings.value(QStringLiteral("Unrelated")).toString(), QStringLiteral("stays"));

        QCOMPARE(host.stopVideoCalls, 1);
        QCOMPARE(host.touchbarClears, 1);
        QCOMPARE(host.areaPictureClears, capture ? 0 : 1);
        QVERIFY(neighbour.picture().firstSpanPixmap->isNull() && neighbour.picture().secondSpanPixmap->isNull());
        // The device hears of it a moment later.
        QTRY_COMPARE_WITH_TIMEOUT(clears.count(), 1, 3000);
        QCOMPARE(clears.first().at(0).toInt(), 2);
    }

    // The screen-behind-keys models keep their entries in the selected profile.
    void profileEntriesAreClearedSafely_data()
    {
        QTest::addColumn<bool>("capture");
        QTest::newRow("clearing the area") << false;
        QTest::newRow("clearing a captured picture") << true;
    }

    void profileEntriesAreClearedSafely()
    {
        QFETCH(bool, capture);
        QVERIFY(installFixtureProfile());
        const QString model = QStringLiteral("Feflev961");
        TestCellHost host;
        host.modelKey = model;
        host.serialNumber = QStringLiteral("SN2");
        QVERIFY(Utilities::saveDeviceConfig(model, mainId, mainFolder(), QStringLiteral("SN2"), QString()));
        KXDevice device(nullptr, &host);
        device.setCurrentDeviceUUID(model);
        KXActionCanvasLabel cell(&device);

        const QString inside = mainFolder() + QStringLiteral("/Images/top.jpg");
        touch(inside);
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData profile = store->getProfileData(mainId, mainFolder());
        QJsonObject manifest = profile.manifest.object();
        manifest.insert(QStringLiteral("TopPixMap_UI"), QStringLiteral("top.jpg"));
        manifest.insert(QStringLiteral("TopPixMap_DEV"), QStringLiteral("../manifest.json"));
        manifest.insert(QStringLiteral("FullPixMap_DEV"), mainFolder() + QStringLiteral("/manifest.json"));
        profile.manifest = QJsonDocument(manifest);
        QVERIFY(store->saveProfileData(profile));

        if (capture)
            cell.ClearCapImage();
        else
            cell.ClearLoactionImage();

        QVERIFY(!QFileInfo::exists(inside));
        QVERIFY(QFileInfo::exists(mainFolder() + QStringLiteral("/manifest.json")));
        const QJsonObject stored = manifestOnDisk(mainFolder());
        for (const QString &entry : KXActionCanvasLabel::backgroundAreaEntryNames())
            QVERIFY2(!stored.contains(entry), qPrintable(entry));
        QVERIFY(stored.contains(QStringLiteral("Actions")));
        QCOMPARE(host.interactiveDeletes, capture ? 1 : 0);
        QCOMPARE(host.areaPictureClears, 1);
    }

    void withoutAViewOnlyTheAreaClearSays()
    {
        int boxes = 0;
        QString title;
        CustomMessageBox::setAutoAnswer([&](const CustomMessageBox::Request &request) {
            ++boxes;
            title = request.title;
            return QMessageBox::Ok;
        });
        KXDevice device;
        KXActionCanvasLabel cell(&device);
        cell.ClearCapImage();
        QCOMPARE(boxes, 0);
        cell.ClearLoactionImage();
        QCOMPARE(boxes, 1);
        QCOMPARE(title, QStringLiteral("ERROR"));
    }

    void backgroundWindowsAskForTheCellsArea_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<int>("area");
        QTest::newRow("keys") << "Keypad" << 0;
        QTest::newRow("knobs") << "Knob" << 1;
        QTest::newRow("strip item keeps the default") << "TouchbarItem" << -1;
    }

    void backgroundWindowsAskForTheCellsArea()
    {
        QFETCH(QString, controller);
        QFETCH(int, area);
        TestCellHost host;
        KXDevice device(nullptr, &host);
        KXActionCanvasLabel cell(&device);
        cell.record().setController(controller);
        QSignalSpy editor(&cell, &KXActionCanvasLabel::sigOpenBackgroundEditor);
        QSignalSpy selector(&cell, &KXActionCanvasLabel::sigOpenScreenRegionSelector);
        cell.ShowCapImage();
        cell.ShowReCordVedio();
        QCOMPARE(editor.count(), 1);
        QCOMPARE(editor.first().at(1).toInt(), area);
        QCOMPARE(selector.count(), 1);
        QCOMPARE(selector.first().at(1).toBool(), true);
        QCOMPARE(selector.first().at(2).toInt(), area);
    }

    void deviceGroupName()
    {
        KXDevice device;
        device.setCurrentDeviceUUID(QStringLiteral("Feflev961"));
        KXActionCanvasLabel cell(&device);
        QCOMPARE(cell.record().getDeviceUUIDAndSerialNumber(), QStringLiteral("Feflev961"));
        cell.record().setSerialNumber(QStringLiteral("ABC"));
        QCOMPARE(cell.record().getDeviceUUIDAndSerialNumber(), QStringLiteral("Feflev961ABC"));
        KXActionCanvasLabel orphan(nullptr);
        QCOMPARE(orphan.record().getDeviceUUIDAndSerialNumber(), QString());
    }

    void pagePosition_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("position");
        QTest::newRow("the last equal entry wins") << QStringList{"a", "b", "a"} << "a" << 3;
        QTest::newRow("second") << QStringList{"a", "b", "c"} << "b" << 2;
        QTest::newRow("not listed") << QStringList{"a", "b"} << "z" << -1;
        QTest::newRow("letter case counts") << QStringList{"a", "B"} << "b" << -1;
        QTest::newRow("no pages") << QStringList{} << "a" << -1;
    }

    void pagePosition()
    {
        QFETCH(QStringList, pages);
        QFETCH(QString, current);
        QFETCH(int, position);
        QVERIFY(installFixtureProfile());
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData profile = store->getProfileData(mainId, mainFolder());
        QJsonObject manifest = profile.manifest.object();
        manifest.insert(QStringLiteral("Pages"),
                        QJsonObject{{QStringLiteral("Current"), current},
                                    {QStringLiteral("Pages"), QJsonArray::fromStringList(pages)}});
        profile.manifest = QJsonDocument(manifest);
        QVERIFY(store->saveProfileData(profile));
        KXActionCanvasLabel cell(nullptr);
        cell.record().setCurrentMainProfileName(mainId);
        cell.record().setCurrentMainProfilePath(mainFolder());
        cell.record().setCurrentProfileName(current);
        QCOMPARE(cell.record().getCurrentPags(), position);
    }
};

KX_TEST(TestCellAreas)
#include "tst_cellareas.moc"
