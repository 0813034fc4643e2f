#include "kxtestenv.h"

#include "common/utilities.h"
#include "devicemodel/utilities_lightbackground.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QSettings>
#include <QTest>

namespace {

const QString kModel = QStringLiteral("Zatrek77Pro");
const QString kSerial = QStringLiteral("A1");
const QString kGroup = QStringLiteral("Zatrek77ProA1/");

QSettings configFile()
{
    return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
}

QString images()
{
    return Utilities::getKexoraImagesPath();
}

QString writeFile(const QString &path, const QByteArray &content)
{
    KXTest::writeFile(path, content);
    return path;
}

QByteArray readFile(const QString &path)
{
    return KXTest::readFile(path);
}

// A source video outside the images folder.
QString sourceFile(const QString &name, const QByteArray &content = "video bytes")
{
    return writeFile(KXTest::homeDir() + "/sources/" + name, content);
}

VedioFloatPair placement()
{
    VedioFloatPair pair;
    pair.devpos_x = 1;
    pair.devpos_y = 2;
    pair.clipping_x = 3;
    pair.clipping_y = 4;
    pair.clipping_w = 5;
    pair.clipping_h = 6;
    pair.scale_w = 7;
    pair.scale_h = 8;
    pair.leftValue = 9;
    pair.rightValue = 10;
    return pair;
}

void verifyPlacement(const QString &area)
{
    QSettings settings = configFile();
    const QString g = kGroup;
    QCOMPARE(settings.value(g + "VEDIO_devpos_x_" + area).toInt(), 1);
    QCOMPARE(settings.value(g + "VEDIO_devpos_y_" + area).toInt(), 2);
    QCOMPARE(settings.value(g + "VEDIO_clipping_x_" + area).toInt(), 3);
    QCOMPARE(settings.value(g + "VEDIO_clipping_y_" + area).toInt(), 4);
    QCOMPARE(settings.value(g + "VEDIO_clipping_w_" + area).toInt(), 5);
    QCOMPARE(settings.value(g + "VEDIO_clipping_h_" + area).toInt(), 6);
    QCOMPARE(settings.value(g + "VEDIO_scale_w_" + area).toInt(), 7);
    QCOMPARE(settings.value(g + "VEDIO_scale_h_" + area).toInt(), 8);
    QCOMPARE(settings.value(g + area + "_leftValue_VEDIO_DEV").toInt(), 9);
    QCOMPARE(settings.value(g + area + "_rightValue_VEDIO_DEV").toInt(), 10);
}

QPixmap picture(Qt::GlobalColor colour)
{
    QPixmap pixmap(40, 30);
    pixmap.fill(colour);
    return pixmap;
}

QImage devicePicture()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

} // namespace

class TestLightBackground : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        QDir(KXTest::homeDir() + "/sources").removeRecursively();
        QDir(KXTest::homeDir() + "/precious").removeRecursively();
        QDir().mkpath(images());
    }

    // ---- Light colours --------------------------------------------------------------------

    void lightColoursArePerDeviceAndZone()
    {
        QCOMPARE(Utilities::getLightColor(kModel, kSerial, 0), QString("#000000"));
        const QStringList colours = {"#ff0000", "#00ff00", "#0000ff", "not a colour"};
        for (int zone = 0; zone < colours.size(); ++zone)
            Utilities::setLightColor(kModel, kSerial, colours.at(zone), zone);
        Utilities::setLightColor(kModel, "B2", "#123456", 0);

        for (int zone = 0; zone < colours.size(); ++zone)
            QCOMPARE(Utilities::getLightColor(kModel, kSerial, zone), colours.at(zone));
        QCOMPARE(Utilities::getLightColor(kModel, "B2", 0), QString("#123456"));
        QCOMPARE(Utilities::getLightColor(kModel, "B2", 1), QString("#000000"));
    }

    void lightColourLeavesTheBrightnessBeside()
    {
        Utilities::saveDeviceLightBrightness(kModel, 33, kSerial);
        Utilities::setLightColor(kModel, kSerial, "#abcdef", 2);
        QSettings settings = configFile();
        QCOMPARE(settings.value("DeviceLightBrightness/Zatrek77ProA1/2").toString(), QString("#abcdef"));
        QCOMPARE(settings.value("DeviceLightBrightness/Zatrek77ProA1").toInt(), 33);
        QCOMPARE(Utilities::getDeviceLightBrightness(QString(), kModel, kSerial), 33);
    }

    // ---- Full-screen video ----------------------------------------------------------------

    void fullScreenVideoIsCopiedAndReplaced()
    {
        const QString first = sourceFile("default.mp4", "first");
        const QString expected = images() + "/default.mp4_VEDIO_FULL_DEV.mp4";
        QCOMPARE(Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), first, "default.mp4"), expected);
        QCOMPARE(readFile(expected), QByteArray("first"));
        QCOMPARE(configFile().value(kGroup + "FullPixMap_VEDIO_DEV").toString(), expected);
        verifyPlacement("Full");

        const QString second = sourceFile("intro.webm", "second");
        const QString next = Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), second, "intro.webm");
        QCOMPARE(next, images() + "/intro.webm_VEDIO_FULL_DEV.webm");
        QVERIFY(!QFile::exists(expected));
        QCOMPARE(readFile(next), QByteArray("second"));
        QVERIFY(QFile::exists(first));
        QVERIFY(QFile::exists(second));
    }

    void destinationTakesTheSuffixAfterTheLastDot_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("ending");
        QTest::newRow("no dot") << "clip"
                                << "_VEDIO_FULL_DEV.";
        QTest::newRow("several dots") << "my.clip.v2.mov"
                                      << "_VEDIO_FULL_DEV.mov";
    }
    void destinationTakesTheSuffixAfterTheLastDot()
    {
        QFETCH(QString, source);
        QFETCH(QString, ending);
        const QString result = Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), sourceFile(source),
                                                                   "stem");
        QCOMPARE(result, images() + "/stem" + ending);
        QVERIFY(QFile::exists(result));
    }

    void fullScreenWithoutSourceOrNameTakesNoFile_data()
    {
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<QString>("name");
        QTest::newRow("no source") << false << "stem";
        QTest::newRow("no name") << true << "";
    }
    void fullScreenWithoutSourceOrNameTakesNoFile()
    {
        QFETCH(bool, withSource);
        QFETCH(QString, name);
        const QString kept = Utilities::SaveVedioJson_FullScreen(kModel, kSerial, VedioFloatPair(), sourceFile("a.mp4"),
                                                                 "a.mp4");
        QVERIFY(QFile::exists(kept));

        const QString source = withSource ? sourceFile("b.mp4") : QString();
        QCOMPARE(Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), source, name), QString());
        QCOMPARE(configFile().value(kGroup + "FullPixMap_VEDIO_DEV").toString(), kept);
        QVERIFY(QFile::exists(kept));
        verifyPlacement("Full");
    }

    // A copy that fails is reported as such and leaves no entry naming a missing file.
    void failedCopyIsNotRecorded()
    {
        const QString missing = KXTest::homeDir() + "/sources/missing.mp4";
        QCOMPARE(Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), missing, "missing.mp4"), QString());
        QVERIFY(!configFile().contains(kGroup + "FullPixMap_VEDIO_DEV"));
        QVERIFY(!QFile::exists(images() + "/missing.mp4_VEDIO_FULL_DEV.mp4"));
        verifyPlacement("Full");
    }

    void sourceInsideTheRecordIsNeverDeleted()
    {
        const QString stored = Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), sourceFile("loop.mp4"),
                                                                   "loop.mp4");
        // The stored copy is offered again, under its own name and under another.
        QCOMPARE(Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), stored, "loop.mp4"), stored);
        QVERIFY(QFile::exists(stored));
        const QString renamed = Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), stored, "again");
        QCOMPARE(renamed, images() + "/again_VEDIO_FULL_DEV.mp4");
        QVERIFY(QFile::exists(stored));
        QVERIFY(QFile::exists(renamed));
    }

    void nameWithSeparatorWritesNothingOutside()
    {
        const QString result = Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), sourceFile("x.mp4"),
                                                                   "../../escape");
        QCOMPARE(result, QString());
        QVERIFY(QDir(KXTest::homeDir()).entryList(QStringList() << "*escape*", QDir::AllEntries).isEmpty());
        QVERIFY(QDir(images() + "/..").entryList(QStringList() << "*escape*", QDir::AllEntries).isEmpty());
        verifyPlacement("Full");
    }

    // ---- Area videos ----------------------------------------------------------------------

    void areaVideosReplaceTheirPreviousFile_data()
    {
        QTest::addColumn<bool>("top");
        QTest::addColumn<QString>("area");
        QTest::newRow("top") << true << "Top";
        QTest::newRow("bottom") << false << "Bottom";
    }
    void areaVideosReplaceTheirPreviousFile()
    {
        QFETCH(bool, top);
        QFETCH(QString, area);
        const QString part = "_VEDIO_" + area.toUpper() + "_DEV.mp4";
        const QString first = Utilities::SaveVedioJson(kModel, kSerial, placement(), sourceFile("one.mp4"), "one", top);
        QCOMPARE(first, images() + "/one" + part);
        QVERIFY(QFile::exists(first));
        verifyPlacement(area);

        const QString second = Utilities::SaveVedioJson(kModel, kSerial, placement(), sourceFile("two.mp4"), "two",
                                                        top);
        QCOMPARE(second, images() + "/two" + part);
        QCOMPARE(configFile().value(kGroup + area + "PixMap_VEDIO_DEV").toString(), second);
        QVERIFY(QFile::exists(second));
        QVERIFY(!QFile::exists(first));
    }

    // ---- Pictures -------------------------------------------------------------------------

    void picturesOfBothAreasShareTheDevicePicture()
    {
        Utilities::SaveVedioJson_Image(kModel, kSerial, VedioFloatPair_IMAGE{12, 34}, picture(Qt::red),
                                       picture(Qt::green), devicePicture(), QImage(), "default.mp4", true, false);
        QSettings settings = configFile();
        const QString topUi = settings.value(kGroup + "TopPixMap_UI").toString();
        const QString topDev = settings.value(kGroup + "TopPixMap_DEV").toString();
        const QString bottomUi = settings.value(kGroup + "BottomPixMap_UI").toString();
        const QString bottomDev = settings.value(kGroup + "BottomPixMap_DEV").toString();
        QCOMPARE(topUi, images() + "/default.mp4_UI_TOP.jpg");
        QCOMPARE(topDev, images() + "/default.mp4_DEV_TOP.jpg");
        QCOMPARE(bottomUi, images() + "/default.mp4_UI_BOTTOM.jpg");
        QCOMPARE(bottomDev, images() + "/default.mp4_DEV_BOTTOM.jpg");
        for (const QString &path : {topUi, topDev, bottomUi, bottomDev})
            QVERIFY2(readFile(path).startsWith("\xFF\xD8"), qPrintable(path)); // JPEG
        QCOMPARE(readFile(topDev), readFile(bottomDev));
        QCOMPARE(QImage(topDev).size(), QSize(20, 10));
        for (const QString area : {"Top", "Bottom"}) {
            QCOMPARE(settings.value(kGroup + "constructImageData_x_" + area).toInt(), 12);
            QCOMPARE(settings.value(kGroup + "constructImageData_y_" + area).toInt(), 34);
        }
    }

    void nullPictureLeavesItsAreaAlone()
    {
        Utilities::SaveVedioJson_Image(kModel, kSerial, {1, 1}, QPixmap(), QPixmap(), devicePicture(), QImage(), "n",
                                       false, false);
        QVERIFY(configFile().allKeys().isEmpty());

        Utilities::SaveVedioJson_Image(kModel, kSerial, {1, 1}, picture(Qt::red), QPixmap(), devicePicture(), QImage(),
                                       "first", false, false);
        Utilities::SaveVedioJson_Image(kModel, kSerial, {5, 6}, QPixmap(), picture(Qt::red), devicePicture(), QImage(),
                                       "second", false, false);
        QSettings settings = configFile();
        QCOMPARE(settings.value(kGroup + "TopPixMap_UI").toString(), images() + "/first_UI_TOP.jpg");
        QCOMPARE(settings.value(kGroup + "constructImageData_x_Top").toInt(), 1);
        QVERIFY(QFile::exists(images() + "/first_UI_TOP.jpg"));
        QCOMPARE(settings.value(kGroup + "constructImageData_x_Bottom").toInt(), 5);
    }

    void newPicturesReplaceTheOldFiles()
    {
        Utilities::SaveVedioJson_Image(kModel, kSerial, {1, 1}, picture(Qt::red), QPixmap(), devicePicture(), QImage(),
                                       "old", false, false);
        Utilities::SaveVedioJson_Image(kModel, kSerial, {1, 1}, picture(Qt::red), QPixmap(), devicePicture(), QImage(),
                                       "new", false, false);
        QVERIFY(!QFile::exists(images() + "/old_UI_TOP.jpg"));
        QVERIFY(!QFile::exists(images() + "/old_DEV_TOP.jpg"));
        QVERIFY(QFile::exists(images() + "/new_UI_TOP.jpg"));
        QVERIFY(QFile::exists(images() + "/new_DEV_TOP.jpg"));
    }

    // ---- Clearing -------------------------------------------------------------------------

    void clearDeletesTheFilesAndKeepsTheNumbers()
    {
        const QString video = Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(),
                                                                  sourceFile("default.mp4"), "default.mp4");
        Utilities::SaveVedioJson_Image(kModel, kSerial, {1, 2}, picture(Qt::red), picture(Qt::red), devicePicture(),
                                       QImage(), "default.mp4", false, false);
        const QString other = Utilities::SaveVedioJson_FullScreen(kModel, "B2", placement(), sourceFile("other.mp4"),
                                                                  "other.mp4");
        const QStringList files = QDir(images()).entryList(QDir::Files);
        QCOMPARE(files.size(), 6);

        Utilities::clearAllBackGround(kModel, kSerial);

        QCOMPARE(QDir(images()).entryList(QDir::Files), QStringList() << QFileInfo(other).fileName());
        QSettings settings = configFile();
        for (const QString key : {"TopPixMap_UI", "TopPixMap_DEV", "TopPixMap_VEDIO_DEV", "BottomPixMap_UI",
                                  "BottomPixMap_DEV", "BottomPixMap_VEDIO_DEV", "FullPixMap_VEDIO_DEV"})
            QVERIFY2(!settings.contains(kGroup + key), qPrintable(key));
        QVERIFY(!QFile::exists(video));
        verifyPlacement("Full");
        QCOMPARE(settings.value(kGroup + "constructImageData_x_Top").toInt(), 1);
        QCOMPARE(settings.value("Zatrek77ProB2/FullPixMap_VEDIO_DEV").toString(), other);
    }

    void clearWithoutRecordChangesNothing()
    {
        Utilities::setLightColor(kModel, kSerial, "#010203", 0);
        Utilities::clearAllBackGround(kModel, kSerial);
        QCOMPARE(configFile().allKeys(), QStringList() << "DeviceLightBrightness/Zatrek77ProA1/0");
    }

    // Stored paths come from a file the user (or anything else) can edit: only files inside the
    // images folder are ever deleted.
    void hostileStoredPathsDeleteNothingOutside_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("victim");
        const QString outside = KXTest::homeDir() + "/precious/notes.txt";
        QTest::newRow("file outside") << outside << outside;
        QTest::newRow("climbing out") << images() + "/" + QDir(images()).relativeFilePath(outside) << outside;
        QTest::newRow("folder outside") << KXTest::homeDir() + "/precious" << outside;
        QTest::newRow("folder inside") << images() + "/keep" << images() + "/keep/inner.jpg";
        QTest::newRow("the images folder") << images() << images() + "/keep/inner.jpg";
        QTest::newRow("the settings file")
            << Utilities::getKexoraConfigFilePath() << Utilities::getKexoraConfigFilePath();
        QTest::newRow("link to outside") << images() + "/link.mp4" << outside;
    }
    void hostileStoredPathsDeleteNothingOutside()
    {
        QFETCH(QString, stored);
        QFETCH(QString, victim);
        writeFile(KXTest::homeDir() + "/precious/notes.txt", "keep me");
        writeFile(images() + "/keep/inner.jpg", "keep me too");
        QFile::link(KXTest::homeDir() + "/precious/notes.txt", images() + "/link.mp4");
        const auto plant = [&] {
            QSettings settings = configFile();
            for (const QString key : {"TopPixMap_UI", "TopPixMap_DEV", "BottomPixMap_VEDIO_DEV", "TopPixMap_VEDIO_DEV",
                                      "FullPixMap_VEDIO_DEV"})
                settings.setValue(kGroup + key, stored);
        };

        plant();
        Utilities::SaveVedioJson_FullScreen(kModel, kSerial, placement(), sourceFile("a.mp4"), "a.mp4");
        Utilities::SaveVedioJson(kModel, kSerial, placement(), sourceFile("b.mp4"), "b", true);
        Utilities::SaveVedioJson(kModel, kSerial, placement(), sourceFile("c.mp4"), "c", false);
        Utilities::SaveVedioJson_Image(kModel, kSerial, {0, 0}, picture(Qt::red), QPixmap(), devicePicture(), QImage(),
                                       "d", false, false);
        QVERIFY(QFile::exists(victim));
        plant();
        Utilities::clearAllBackGround(kModel, kSerial);
        QVERIFY(QFile::exists(victim));
        QVERIFY(QFile::exists(KXTest::homeDir() + "/precious/notes.txt"));
        QVERIFY(QFile::exists(images() + "/keep/inner.jpg"));
        QVERIFY(!configFile().contains(kGroup + "FullPixMap_VEDIO_DEV"));
    }
};

KX_TEST(TestLightBackground)
#include "tst_lightbackground.moc"
