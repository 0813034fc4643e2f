#include "celltesthelpers.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace CellTest;

namespace {

const QString kKind = QStringLiteral("com.example.state.pictures");

QJsonObject pictured(const QString &image, const QString &background = QString())
{
    return QJsonObject{{"Image", image}, {"backGroundImage", background}};
}

} // namespace

class TestCellStateImages : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;

    QString imagesFile(const QString &name) const { return mainFolder() + "/Images/" + name; }

    void hold(KXActionCanvasLabel &cell, const QJsonArray &states, int state = 0,
              const QJsonObject &settings = QJsonObject(), const QJsonArray &items = QJsonArray(),
              const QString &uuid = kKind)
    {
        showMainPage(cell);
        ActionData record = cell.record().getActionData();
        record.UUID = uuid;
        record.States = states;
        record.State = state;
        record.Settings = settings;
        record.Actions = items;
        record.coordinates = QStringLiteral("2,0");
        record.ActionID = QStringLiteral("5E5E5E5E-0000-0000-0000-000000000002");
        cell.record().setActionData(record);
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
        device->setCurrentDeviceUUID("Xustor338V3");
    }

    void cleanup()
    {
        delete device;
        KXProfileManager::release();
    }

    // The settings' "State" names the state that takes the picture; its old file goes.
    void settingsStateChoosesTheState()
    {
        KXTest::writeFile(imagesFile("OLD0.png"), "0");
        KXTest::writeFile(imagesFile("OLD1.png"), "1");
        KXActionCanvasLabel cell(device);
        hold(cell, QJsonArray{pictured("OLD0.png"), pictured("OLD1.png")}, 0, QJsonObject{{"State", 1}});
        cell.record().setTmpDisplayImageData("pushed");
        cell.picture().setImage("NEW1.png");
        QVERIFY(QFileInfo::exists(imagesFile("OLD0.png")));
        QVERIFY(!QFileInfo::exists(imagesFile("OLD1.png")));
        QVERIFY(cell.record().getTmpDisplayImageData().isEmpty());
        const QJsonArray stored = storedAction(mainFolder(), "2,0").value("States").toArray();
        QCOMPARE(stored.at(0).toObject().value("Image").toString(), QString("OLD0.png"));
        QCOMPARE(stored.at(1).toObject().value("Image").toString(), QString("NEW1.png"));
    }

    // Rows: the old picture reference and whether its file may be deleted.
    void deletionStaysInsideImages_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("file"); // the file the reference would reach
        QTest::addColumn<bool>("deleted");
        QTest::newRow("bare name in Images") << "GONE.png"
                                             << "Images/GONE.png" << true;
        QTest::newRow("climbing out") << "../manifest.json"
                                      << "manifest.json" << false;
        QTest::newRow("sub-folder") << "sub/KEEP.png"
                                    << "Images/sub/KEEP.png" << false;
    }

    void deletionStaysInsideImages()
    {
        QFETCH(QString, old);
        QFETCH(QString, file);
        QFETCH(bool, deleted);
        const QString path = mainFolder() + "/" + file;
        if (!QFileInfo::exists(path))
            KXTest::writeFile(path, "picture");
        KXActionCanvasLabel cell(device);
        hold(cell, QJsonArray{pictured(old)});
        cell.picture().setImage("NEW.png");
        QCOMPARE(!QFileInfo::exists(path), deleted);
    }

    void absolutePathOutsideIsNeverDeleted()
    {
        QTemporaryDir outside;
        const QString victim = outside.path() + "/victim.png";
        KXTest::writeFile(victim, "keep");
        KXActionCanvasLabel cell(device);
        hold(cell, QJsonArray{pictured(victim, victim)});
        cell.picture().setImage("NEW.png");
        cell.picture().setbackGroundImage("NEWBACK.png");
        QVERIFY(QFileInfo::exists(victim));
    }

    // A pasted copy of the key elsewhere on the page still shows the file: it stays.
    void fileNamedByAnotherKeyStays()
    {
        KXTest::writeFile(imagesFile("SHARED.png"), "shared");
        KXActionCanvasLabel copy(device);
        hold(copy, QJsonArray{pictured("SHARED.png")});
        KXActionCanvasLabelTestAccess::setRecordField(copy, &ActionData::coordinates, "4,1");
        KXProfileManager::instance()->onInsertAction(mainId, mainFolder(), copy.record().getActionData());

        KXActionCanvasLabel cell(device);
        hold(cell, QJsonArray{pictured("SHARED.png")});
        cell.picture().setImage("NEW.png");
        QVERIFY(QFileInfo::exists(imagesFile("SHARED.png")));

        // Once nothing names it, the next change removes it.
        copy.picture().setImage("OTHER.png");
        QVERIFY(!QFileInfo::exists(imagesFile("SHARED.png")));
    }

    void selectedItemTakesThePicture()
    {
        KXTest::writeFile(imagesFile("ITEM1.png"), "item");
        const QJsonObject item{{"UUID", kKind},
                               {"State", 1},
                               {"States", QJsonArray{pictured("I0"), pictured("ITEM1.png")}}};
        KXActionCanvasLabel cell(device);
        hold(cell, QJsonArray{pictured("OWN")}, 0, {}, QJsonArray{item}, "com.brenwick.kexora.multiactions.routine");
        KXProfileManager::instance()->onInsertAction(mainId, mainFolder(), cell.record().getActionData());
        cell.record().setMultiActionItemIndex(0);
        cell.picture().setImage("NEWITEM.png");
        QVERIFY(!QFileInfo::exists(imagesFile("ITEM1.png")));
        const QJsonObject stored = storedAction(mainFolder(), "2,0");
        QCOMPARE(stored.value("States").toArray().at(0).toObject().value("Image").toString(), QString("OWN"));
        const QJsonArray itemStates = stored.value("Actions").toArray().at(0).toObject().value("States").toArray();
        QCOMPARE(itemStates.at(1).toObject().value("Image").toString(), QString("NEWITEM.png"));
    }

    void indexOutsideChangesNothing()
    {
        KXTest::writeFile(imagesFile("KEEP.png"), "keep");
        KXActionCanvasLabel cell(device);
        hold(cell, QJsonArray{pictured("KEEP.png")}, 0, QJsonObject{{"State", 3}});
        const QJsonObject before = storedAction(mainFolder(), "2,0");
        cell.picture().setImage("NEW.png");
        QVERIFY(QFileInfo::exists(imagesFile("KEEP.png")));
        QCOMPARE(storedAction(mainFolder(), "2,0"), before);
    }

    // The background picture follows the state index, never the settings' "State".
    void backgroundPicture()
    {
        KXTest::writeFile(imagesFile("BACK0.png"), "0");
        KXActionCanvasLabel cell(device);
        hold(cell, QJsonArray{pictured("A", "BACK0.png"), pictured("B", "BACK1.png")}, 0, QJsonObject{{"State", 1}});
        QSignalSpy strip(&cell, &KXActionCanvasLabel::sigUpdateTouchbarWidget);
        cell.picture().setbackGroundImage("NEWBACK.png");
        QVERIFY(!QFileInfo::exists(imagesFile("BACK0.png")));
        const QJsonArray stored = storedAction(mainFolder(), "2,0").value("States").toArray();
        QCOMPARE(stored.at(0).toObject().value("backGroundImage").toString(), QString("NEWBACK.png"));
        QCOMPARE(stored.at(1).toObject().value("backGroundImage").toString(), QString("BACK1.png"));
        QVERIFY(strip.count() >= 1);
    }

    // A page change on a key of a page-key model shows the same picture on every page.
    void pageChangeOnEveryPage_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("everyPage");
        QTest::newRow("key of a page-key model") << "Povok53S2"
                                                 << "Keypad" << true;
        QTest::newRow("knob of a page-key model") << "Povok53S2"
                                                  << "Knob" << false;
        QTest::newRow("other model") << "Xustor338V3"
                                     << "Keypad" << false;
    }

    void pageChangeOnEveryPage()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(bool, everyPage);
        device->setCurrentDeviceUUID(model);
        KXActionCanvasLabel cell(device);
        cell.record().setController(controller);
        hold(cell, QJsonArray{pictured("Images/changePage")}, 0, {}, {}, "com.brenwick.kexora.page.change");
        cell.picture().setImage("PAGE.png");
        const QJsonObject onPage = storedAction(pageFolder(), "2,0");
        QCOMPARE(onPage.value("States").toArray().at(0).toObject().value("Image").toString() == "PAGE.png", everyPage);
    }
};

KX_TEST(TestCellStateImages)
#include "tst_cellstateimages.moc"
