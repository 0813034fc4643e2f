#include "kxtestenv.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "devicemodel/utilities_imageencoding.h"

#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);

// Red top left, green top right, blue bottom left, yellow bottom right.
QImage quadrants(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    QPainter painter(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, QColor(kRed));
    painter.fillRect(w, 0, size.width() - w, h, QColor(kGreen));
    painter.fillRect(0, h, w, size.height() - h, QColor(kBlue));
    painter.fillRect(w, h, size.width() - w, size.height() - h, QColor(kYellow));
    return image;
}

QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    }
    return image;
}

// The colours at the centres of the top-left, top-right, bottom-left and bottom-right quarters.
QList<QRgb> corners(const QImage &image)
{
    const int w = image.width(), h = image.height();
    return {image.pixel(w / 4, h / 4), image.pixel(3 * w / 4, h / 4), image.pixel(w / 4, 3 * h / 4),
            image.pixel(3 * w / 4, 3 * h / 4)};
}

// Where the quarters of the test picture end up after a clockwise turn.
QList<QRgb> turnedCorners(int degrees)
{
    switch (degrees) {
    case 90: return {kBlue, kRed, kYellow, kGreen};
    case 180: return {kYellow, kBlue, kGreen, kRed};
    case 270: return {kGreen, kYellow, kRed, kBlue};
    default: return {kRed, kGreen, kBlue, kYellow};
    }
}

bool near(QRgb a, QRgb b)
{
    // JPEG moves flat colours a little, never by this much.
    const int tolerance = 48;
    return qAbs(qRed(a) - qRed(b)) < tolerance && qAbs(qGreen(a) - qGreen(b)) < tolerance
           && qAbs(qBlue(a) - qBlue(b)) < tolerance;
}

QString describe(const QList<QRgb> &colours)
{
    QStringList names;
    for (QRgb c : colours)
        names << QColor(c).name();
    return names.join(' ');
}

void writeSetting(const QString &key, const QVariant &value)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

} // namespace

class TestImageEncoding : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        Utilities::Dev_firmware_Ver.clear();
    }

    // One model per rotation group: encode the four-colour picture, decode it and see where each
    // colour went.
    void rotationGroups_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("globalAngle");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("newerFirmware");
        QTest::addColumn<int>("deviceAngle");
        QTest::addColumn<int>("turn");

        // Group A: the global angle, then both mirrors (together a half turn).
        QTest::newRow("A without angle") << "Kexora[Xustor338V2]" << 0 << 0 << false << 0 << 180;
        QTest::newRow("A with 90") << "Kexora[Xustor338V2]" << 90 << 0 << false << 0 << 270;
        QTest::newRow("A by family") << "ZETOLBajem90" << 0 << 0 << false << 0 << 180;
        QTest::newRow("A, the one spelling") << "Tajen569" << 180 << 0 << false << 0 << 0;
        QTest::newRow("B ignores the global angle") << "Kexora[Xustor338S]" << 90 << 0 << false << 0 << 270;
        QTest::newRow("B Vubril-233") << "Vubril-233" << 0 << 0 << false << 0 << 270;
        QTest::newRow("C trailing blank") << "Kvasal-Krezek7 " << 0 << 0 << false << 0 << 90;
        QTest::newRow("no group without the blank") << "Kvasal-Krezek7" << 0 << 0 << false << 0 << 0;
        QTest::newRow("D") << "Trobex-47" << 0 << 0 << false << 0 << 0;
        QTest::newRow("E") << "Vubril233" << 0 << 0 << false << 0 << 180;
        QTest::newRow("E by family") << "Jigat78PlayDeck" << 0 << 0 << false << 0 << 180;
        QTest::newRow("F") << "Yiflan8ProEU" << 0 << 0 << false << 0 << 90;
        QTest::newRow("G upright") << "Vifek590" << 0 << 0 << false << 0 << 0;
        QTest::newRow("G turned over") << "Vifek590" << 0 << 1 << false << 0 << 180;
        QTest::newRow("H older firmware") << "Vipel107Pro" << 0 << 0 << false << 0 << 0;
        QTest::newRow("H newer firmware") << "Vipel107Pro" << 0 << 0 << true << 0 << 270;
        QTest::newRow("no group") << "NoSuchModel" << 90 << 1 << true << 0 << 0;
        QTest::newRow("device angle alone") << "NoSuchModel" << 0 << 0 << false << 90 << 90;
        QTest::newRow("device angle after the base") << "Yiflan8Pro" << 0 << 0 << false << 180 << 270;
        QTest::newRow("device angle before the mirrors") << "Xustor338V3" << 0 << 0 << false << 90 << 270;
    }

    void rotationGroups()
    {
        QFETCH(QString, model);
        QFETCH(int, globalAngle);
        QFETCH(int, direction);
        QFETCH(bool, newerFirmware);
        QFETCH(int, deviceAngle);
        QFETCH(int, turn);

        const QString serial = QStringLiteral("SN-1");
        if (globalAngle)
            Utilities::saveRotationAngle(globalAngle);
        if (direction)
            writeSetting(QStringLiteral("Direction"), direction);
        if (deviceAngle)
            Utilities::saveRotationAngleDevice(model, serial, deviceAngle);
        Utilities::Dev_firmware_Ver.insert(Utilities::tonfovFirmwareKey(), newerFirmware);

        const QByteArray bytes = Utilities::getImageByteArrayData(model, serial, quadrants(QSize(96, 96)), 9000);
        QVERIFY(bytes.startsWith("\xFF\xD8"));
        QVERIFY(bytes.size() <= 9000);
        const QImage decoded = QImage::fromData(bytes);
        QCOMPARE(decoded.size(), QSize(96, 96));
        const QList<QRgb> got = corners(decoded), expected = turnedCorners(turn);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(near(got.at(i), expected.at(i)), qPrintable(describe(got) + " / " + describe(expected)));
    }

    // A picture sent again the same way takes the same bytes; a changed angle, another limit or
    // a picture painted over in place makes new ones.
    void aPictureSentAgainFollowsTheSettings()
    {
        QImage canvas = quadrants(QSize(64, 64));
        QVERIFY(
            near(corners(QImage::fromData(Utilities::getImageByteArrayData("NoSuchModel", "S", canvas, 9000))).at(0),
                 kRed));
        canvas.fill(QColor(kBlue));
        QVERIFY(
            near(corners(QImage::fromData(Utilities::getImageByteArrayData("NoSuchModel", "S", canvas, 9000))).at(0),
                 kBlue));

        const QImage picture = quadrants(QSize(96, 96));
        const QByteArray upright = Utilities::getImageByteArrayData("NoSuchModel", "S", picture, 9000);
        QCOMPARE(Utilities::getImageByteArrayData("NoSuchModel", "S", picture, 9000), upright);
        Utilities::saveRotationAngleDevice("NoSuchModel", "S", 90);
        const QImage turned = QImage::fromData(Utilities::getImageByteArrayData("NoSuchModel", "S", picture, 9000));
        QVERIFY2(near(corners(turned).at(0), kBlue), qPrintable(describe(corners(turned))));
        Utilities::saveRotationAngleDevice("NoSuchModel", "S", 0);
        QCOMPARE(Utilities::getImageByteArrayData("NoSuchModel", "S", picture, 9000), upright);
        QVERIFY(Utilities::getImageByteArrayData("NoSuchModel", "S", picture, 3000).size() <= 3000);
        // Group A follows the global angle.
        const QImage first = QImage::fromData(
            Utilities::getImageByteArrayData("Kexora[Xustor338V2]", "S", picture, 9000));
        Utilities::saveRotationAngle(90);
        const QImage second = QImage::fromData(
            Utilities::getImageByteArrayData("Kexora[Xustor338V2]", "S", picture, 9000));
        QVERIFY(near(corners(first).at(0), turnedCorners(180).at(0)));
        QVERIFY(near(corners(second).at(0), turnedCorners(270).at(0)));
    }

    // Transparent still pictures go out as PNG that decodes to the very pixels they were, after
    // the model's mirrors.
    void transparentStillsKeepEveryPixel()
    {
        QImage picture(80, 80, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(200, 60, 30, 180));
            painter.drawEllipse(QRectF(5.5, 9.25, 60, 51));
            painter.setPen(Qt::white);
            painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Key"));
        }
        const QByteArray bytes = Utilities::getImageByteArrayData("Bajem90E", "S", picture, 9000);
        QVERIFY(bytes.startsWith("\x89PNG"));
        const QImage expected = picture.mirrored(true, true).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(QImage::fromData(bytes), expected);
    }

    void ownFirmwareFlagOfADeviceComesFirst()
    {
        const QImage picture = quadrants(QSize(70, 70));
        Utilities::Dev_firmware_Ver.insert(Utilities::tonfovFirmwareKey(), true);
        Utilities::Dev_firmware_Ver.setDeviceFlag("Vipel107V3", "OLD", false);
        const QImage own = QImage::fromData(Utilities::getImageByteArrayData("Vipel107V3", "OLD", picture, 9000));
        const QImage shared = QImage::fromData(Utilities::getImageByteArrayData("Vipel107V3", "NEW", picture, 9000));
        QVERIFY(near(corners(own).at(0), kRed));
        QVERIFY(near(corners(shared).at(0), kGreen));
    }

    void deviceRotationKeepsThePixelSize()
    {
        const QImage wide = quadrants(QSize(176, 112));
        Utilities::saveRotationAngleDevice("NoSuchModel", "S", 90);
        QCOMPARE(QImage::fromData(Utilities::getImageByteArrayData("NoSuchModel", "S", wide, 9000)).size(),
                 QSize(176, 112));
        // A model turned by 90 degrees is sent upright-tall, and the device angle keeps that.
        Utilities::saveRotationAngleDevice("Sorzu9", "S", 90);
        QCOMPARE(QImage::fromData(Utilities::getImageByteArrayData("Sorzu9", "S", wide, 9000)).size(), QSize(112, 176));
        // Another device of the same model has no angle of its own.
        const QImage other = QImage::fromData(Utilities::getImageByteArrayData("Sorzu9", "T", wide, 9000));
        QCOMPARE(other.size(), QSize(112, 176));
        QVERIFY(near(corners(other).at(0), kBlue));
    }

    void rotationSettingsReadBack()
    {
        QCOMPARE(Utilities::getRotationAngle(), 0);
        QCOMPARE(Utilities::getRotationAngleDevice("Xamon49", "E1"), qint64(0));
        Utilities::saveRotationAngle(270);
        Utilities::saveRotationAngleDevice("Xamon49", "E1", 180);
        QCOMPARE(Utilities::getRotationAngle(), 270);
        QCOMPARE(Utilities::getRotationAngleDevice("Xamon49", "E1"), qint64(180));
        QCOMPARE(Utilities::getRotationAngleDevice("Xamon49", "E2"), qint64(0));
        writeSetting(QStringLiteral("RotationAngle/angle"), QStringLiteral("sideways"));
        QCOMPARE(Utilities::getRotationAngle(), 0);
    }

    void transparentImagesOfPngModels()
    {
        QImage picture = quadrants(QSize(64, 64), QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgba(0x12, 0x34, 0x56, 0xff));
        picture.setPixel(63, 63, qRgba(0, 0, 0, 0));

        // A frame: PNG within 20000 bytes, at 4 bits per channel.
        const QByteArray frame = Utilities::getImageByteArrayData("Zatrek77Pro", "S", picture, 3000);
        QVERIFY(frame.startsWith("\x89PNG"));
        QVERIFY(frame.size() <= 20000);
        // The model shows its images mirrored both ways.
        QImage decoded = QImage::fromData(frame);
        QCOMPARE(decoded.pixel(63, 63), qRgba(0x11, 0x33, 0x55, 0xff));
        QCOMPARE(qAlpha(decoded.pixel(0, 0)), 0);

        // A still image: PNG in full colour.
        const QByteArray still = Utilities::getImageByteArrayData("Zatrek77Pro", "S", picture, 9000);
        QVERIFY(still.startsWith("\x89PNG"));
        decoded = QImage::fromData(still);
        QCOMPARE(decoded.pixel(63, 63), qRgba(0x12, 0x34, 0x56, 0xff));

        // Without transparency, or on a model that does not take PNG: JPEG.
        QVERIFY(Utilities::getImageByteArrayData("Zatrek77Pro", "S", quadrants(QSize(64, 64)), 3000)
                    .startsWith("\xFF\xD8"));
        QVERIFY(Utilities::getImageByteArrayData("Vubril233", "S", picture, 3000).startsWith("\xFF\xD8"));
        // The family brings PNG too.
        QVERIFY(Utilities::getImageByteArrayData("ZETOLBajem90", "S", picture, 3000).startsWith("\x89PNG"));
    }

    void smallFrameModelsTakeSmallerFrames()
    {
        // Fine grain whose JPEG fits 3000 bytes only at a middling quality.
        const QImage grain =
            noise(QSize(80, 80)).scaled(160, 160).scaled(80, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QByteArray ordinary = Utilities::getImageByteArrayData("NoSuchModel", "S", grain, 3000);
        QVERIFY(ordinary.size() > 2040 && ordinary.size() <= 3000);
        QVERIFY(Utilities::getImageByteArrayData("Bajem90", "S", grain, 3000).size() <= 2040);
        QVERIFY(Utilities::getImageByteArrayData("ZETOLBajem90", "S", grain, 3000).size() <= 2040);
        QVERIFY(Utilities::getImageByteArrayData("Bajem90", "S", grain, 9000).size() > 2040);
    }

    void tooLargeAtEveryQualityIsShrunkNotSentOversize()
    {
        const QImage picture = noise(QSize(176, 112));
        // Every quality is tried, then the 4-bit fall-back, which is logged as too large.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
                                            "^Size of the picture sent to the device ::: \\d+ :: -1 :: JPG$")));
        const QByteArray bytes = Utilities::getImageByteArrayData("NoSuchModel", "S", picture, 1000);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(bytes.size() <= 1000);
        QCOMPARE(QImage::fromData(bytes).size(), QSize(176, 112));

        // PNG: transparent noise never fits 29000 bytes, even at 4 bits per channel.
        QImage transparent = noise(QSize(176, 112)).convertToFormat(QImage::Format_ARGB32);
        transparent.setPixel(0, 0, qRgba(1, 2, 3, 4));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(":: -1 :: PNG$")));
        const QByteArray png = Utilities::getImageByteArrayData("Fetriv730", "S", transparent, 9000);
        QVERIFY(png.startsWith("\x89PNG"));
        QVERIFY(png.size() <= 29000);
        QCOMPARE(QImage::fromData(png).size(), QSize(176, 112));
    }

    void failuresGiveNoBytes()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be encoded")));
        QVERIFY(Utilities::getImageByteArrayData("NoSuchModel", "S", QImage(), 9000).isEmpty());

        // No JPEG is this small: nothing is sent rather than something too large.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(":: -1 :: JPG$")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be encoded")));
        QVERIFY(Utilities::getImageByteArrayData("NoSuchModel", "S", quadrants(QSize(96, 96)), 100).isEmpty());
    }

    void encoderForOneModel()
    {
        const QImage picture = quadrants(QSize(96, 96));
        QVERIFY(Utilities::getImageByteArrayDataFormat("Trobex-47", picture, 1, 9000).isEmpty());

        const QByteArray upright = Utilities::getImageByteArrayDataFormat("XUDRAK", picture, 0, 9000);
        QVERIFY(upright.startsWith("\xFF\xD8"));
        QVERIFY(near(corners(QImage::fromData(upright)).at(0), kRed));
        const QByteArray turned = Utilities::getImageByteArrayDataFormat("XUDRAK", picture, 1, 9000);
        QVERIFY(near(corners(QImage::fromData(turned)).at(0), kGreen));

        const QByteArray small = Utilities::getImageByteArrayDataFormat("XUDRAK", noise(QSize(176, 112)), 0, 1000);
        QVERIFY(!small.isEmpty() && small.size() <= 1000);
    }

    void compressionHelpers()
    {
        const QImage picture = quadrants(QSize(32, 32));
        const QByteArray png = tryCompressWithFormat(picture, "PNG", -1, 100000);
        QVERIFY(png.startsWith("\x89PNG"));
        QVERIFY(tryCompressWithFormat(picture, "PNG", -1, png.size() - 1).isEmpty());

        QTemporaryDir dir;
        const QString path = dir.filePath("image.png");
        writeByteArrayToFile(path, png);
        writeByteArrayToFile(path, png.left(10));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), png.left(10));

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Could not open the file for writing: ")));
        writeByteArrayToFile(dir.filePath("missing/image.png"), png);
    }

    void backgroundPictures_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("quality");
        QTest::addColumn<double>("angle");
        QTest::newRow("smaller pictures") << "Fetriv730" << 40 << 180.0;
        QTest::newRow("screen behind the keys") << "Givram562E" << 60 << 270.0;
        QTest::newRow("other") << "Xustor338V3" << 60 << 180.0;
        QTest::newRow("no device") << "" << 60 << 180.0;
    }
    void backgroundPictures()
    {
        QFETCH(QString, model);
        QFETCH(int, quality);
        QFETCH(double, angle);
        QCOMPARE(Utilities::backgroundPictureQuality(model), quality);
        QCOMPARE(Utilities::backgroundPictureAngle(model), angle);
    }
};

KX_TEST(TestImageEncoding)
#include "tst_imageencoding.moc"
