#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "common/utilities_settings.h"

#include <QBuffer>
#include <QImageReader>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace CellTest;

class TestCellScratch : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void picturesAreKeptAsPng()
    {
        KXActionCanvasLabel cell(nullptr);
        QImage image(6, 4, QImage::Format_ARGB32);
        image.fill(QColor(10, 20, 30, 128));
        cell.record().setTmpBackgroundImage(image);
        cell.record().setTmpTopPictureImage(image);
        cell.record().setTmpTransparentBackgroundImage(image);
        for (const QByteArray &bytes : {cell.record().getTmpBackgroundImage(), cell.record().getTmpTopPictureImage(),
                                        cell.record().getTmpTransparentBackgroundImage()}) {
            QVERIFY(bytes.startsWith("\x89PNG"));
            const QImage back = QImage::fromData(bytes, "PNG");
            QCOMPARE(back.size(), QSize(6, 4));
            QCOMPARE(back.pixelColor(0, 0).alpha(), 128);
        }
        cell.record().setTmpBackgroundImageRect(QRect(1, 2, 3, 4));
        QCOMPARE(cell.record().getTmpBackgroundImageRect(), QRect(1, 2, 3, 4));
    }

    void viewersCount_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("sends");
        QTest::newRow("count") << "com.brenwick.kexora.youtube.viewers"
                               << "42"
                               << "42" << 1;
        QTest::newRow("empty count") << "com.brenwick.kexora.youtube.viewers"
                                     << ""
                                     << "0" << 1;
        QTest::newRow("other key") << "com.brenwick.kexora.youtube.chatmessage"
                                   << "42"
                                   << "before" << 0;
    }

    void viewersCount()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, count);
        QFETCH(QString, shown);
        QFETCH(int, sends);
        KXActionCanvasLabel cell(nullptr);
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::UUID, uuid);
        cell.record().setTmpDisplayString("before");
        QSignalSpy send(&cell, &KXActionCanvasLabel::sigSendThisPixmap);
        QSignalSpy preview(&cell, &KXActionCanvasLabel::tryToUpdateChoosingLabelPixmap);
        cell.picture().setYouTubeViewersCounts(count);
        QCOMPARE(cell.record().getTmpDisplayString(), shown);
        QCOMPARE(send.count(), sends);
        QCOMPARE(preview.count(), sends);
    }

    void pageGotoImagesAreEmptiedOnlyForPageGotoKeys()
    {
        KXActionCanvasLabel cell(nullptr);
        MotionFrameCache &cache = KXActionCanvasLabelTestAccess::cache(cell);
        cache = MotionFrameCache(2);
        cache.frameImages = {"a", "b"};
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::UUID, "com.brenwick.kexora.page.next");
        cell.picture().clearPageGotoAtionImages();
        QCOMPARE(cache.frameImages, QList<QByteArray>({"a", "b"}));
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::UUID, "com.brenwick.kexora.page.goto");
        cell.picture().clearPageGotoAtionImages();
        QCOMPARE(cache.frameImages.size(), 2);
        QVERIFY(cache.frameImages.at(0).isEmpty() && cache.frameImages.at(1).isEmpty());
    }

    void pageNumberOptionOfTheCurrentDevice()
    {
        Utilities::saveCurrentDevice("Xustor338V3");
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.setValue("KexoraCurrentDevice/Xustor338V3/SerialNumber", "SN1");
        settings.setValue("ShowPageNum/Xustor338V3SN1", 0);
        settings.sync();
        KXActionCanvasLabel cell(nullptr);
        QVERIFY(!cell.record().isPageGotoChecked());
        settings.setValue("ShowPageNum/Xustor338V3SN1", 2);
        settings.sync();
        QSignalSpy send(&cell, &KXActionCanvasLabel::sigSendThisPixmap);
        cell.picture().updatePageGotoCheckedState();
        QVERIFY(cell.record().isPageGotoChecked());
        QCOMPARE(send.count(), 1);
        cell.record().setPageGotoChecked(false);
        QVERIFY(!cell.record().isPageGotoChecked());
    }

    void oldCustomImagePath()
    {
        KXActionCanvasLabel cell(nullptr);
        cell.record().setCurrentProfilePath("/p/x");
        cell.record().setColumn(2);
        cell.record().setRow(1);
        QCOMPARE(cell.record().getOldCustomImagesAbsolutePath("state0.png"),
                 QDir::toNativeSeparators("/p/x/2,1/CustomImages/state0.png"));
    }

    void fileInformationForms()
    {
        KXActionCanvasLabel cell(nullptr);
        const QString missing = KXTest::homeDir() + "/gone/report.final.pdf";
        cell.record().setFileInformation(QFileInfo(missing));
        FileInformation info = cell.record().getFileInformation();
        QCOMPARE(info.name, QString("report"));
        QCOMPARE(info.fileName, QString("report.final.pdf"));
        QCOMPARE(info.filePath, missing);
        QVERIFY(info.targetPath.isEmpty());
        QVERIFY(info.icon.isNull());

        // The record built from a path gives the path itself as the target of a missing file.
        const FileInformation built = cell.record().getFileInformation(missing);
        QCOMPARE(built.targetPath, missing);
        QCOMPARE(cell.record().getFileInformation().targetPath, QString()); // the cell is untouched
    }
};

KX_TEST(TestCellScratch)
#include "tst_cellscratch.moc"
