#include "settingstestsupport.h"

#include "../background/mediakit.h"

#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "settings/bootlogorules.h"

#include "kxlibrary/kxdevicetransport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

using SettingsTest::Dialog;
using SettingsTest::Pad;

namespace {

// The media records and upload ends a keypad received, oldest first: "kind/key location" or
// "finish".
QStringList uploadSequence(const Pad &pad)
{
    QStringList names;
    for (const KXVirtualLogEntry &entry : pad.pad->log()) {
        if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::UploadFinished))
            names << QStringLiteral("finish");
        else if (entry.record.isUploadPayload())
            names << QStringLiteral("%1/%2").arg(entry.record.kind).arg(entry.record.index);
    }
    return names;
}

QList<ImageStruct> media(const Pad &pad)
{
    QList<ImageStruct> found;
    for (const KXVirtualLogEntry &entry : pad.pad->log()) {
        if (entry.record.isUploadPayload())
            found << entry.record;
    }
    return found;
}

// A dark picture with a red square in its top-left corner, so the corner it lands in on the
// device tells how it was turned.
QImage markedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 30, 30));
    QPainter(&image).fillRect(0, 0, size.width() / 4, size.height() / 4, Qt::red);
    return image;
}

QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return image;
}

// Which corner of a picture is red: "TL", "TR", "BL", "BR" or "none".
QString redCorner(const QImage &picture)
{
    const int w = picture.width();
    const int h = picture.height();
    const QList<QPair<QString, QPoint>> corners = {{"TL", {w / 16, h / 16}},
                                                   {"TR", {w - 1 - w / 16, h / 16}},
                                                   {"BL", {w / 16, h - 1 - h / 16}},
                                                   {"BR", {w - 1 - w / 16, h - 1 - h / 16}}};
    for (const auto &corner : corners) {
        const QColor c = picture.pixelColor(corner.second);
        if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
            return corner.first;
    }
    return QStringLiteral("none");
}

// What a logo record shows, decoded as the device would: a JPEG, or raw rows of the given form.
QImage decoded(const QByteArray &data, const QString &form, QSize size)
{
    if (form == QLatin1String("jpeg"))
        return QImage::fromData(data, "JPG");
    const QImage::Format format = form == QLatin1String("rgb16") ? QImage::Format_RGB16 : QImage::Format_BGR888;
    const int depth = format == QImage::Format_RGB16 ? 2 : 3;
    if (data.size() != size.width() * size.height() * depth)
        return QImage();
    return QImage(reinterpret_cast<const uchar *>(data.constData()), size.width(), size.height(), size.width() * depth,
                  format)
        .copy();
}

} // namespace

// The boot logo from the settings dialog on virtual keypads: the size each model takes, the
// form and orientation the picture arrives in, the refusals, the two GIF forms, and the stored
// still logo that follows a GIF on the two-stage family.
class TestBootLogo : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString picture(const QString &name, const QImage &image)
    {
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }

    QString gif(QSize size, int frames) { return MediaKit::gifFile(dir.path(), size, frames); }

    // The shipped still logo beside the program (the tests run from their own folder).
    static QString shippedLogo() { return QStringLiteral(KX_SOURCE_DIR "/resources/bundle/beside/Plezel513Dev.jpg"); }

private slots:
    void cleanup()
    {
        QFile::remove(KXSetting::plezel513DefaultLogo());
        QFile::remove(KXSetting::plezel513LogoFile());
        QFile::remove(KXSetting::plezel513LogoFolder());
    }

    void stillPicturesArriveInTheModelsForm_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("keyLocation");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QSize>("sent");
        QTest::addColumn<QString>("corner");
        QTest::newRow("JPEG as it is") << "Kexora[Xustor338]" << QSize(800, 480) << 0 << "jpeg" << QSize(800, 480)
                                       << "TL";
        QTest::newRow("JPEG half a turn") << "Xustor338V3" << QSize(800, 480) << 0 << "jpeg" << QSize(800, 480) << "BR";
        QTest::newRow("1024x600 family, unnamed")
            << "ZETOLBajem90" << QSize(1024, 600) << 0 << "jpeg" << QSize(1024, 600) << "BR";
        QTest::newRow("JPEG three quarters")
            << "Bajem90Mini" << QSize(320, 240) << 0 << "jpeg" << QSize(240, 320) << "BL";
        QTest::newRow("JPEG mirrored") << "Zatrek77Pro" << QSize(800, 480) << 1 << "jpeg" << QSize(800, 480) << "BR";
        QTest::newRow("JPEG quarter, blank in key")
            << "Kvasal-Krezek7 " << QSize(320, 240) << 1 << "jpeg" << QSize(240, 320) << "TR";
        QTest::newRow("raw BGR mirrored")
            << "Kexora[Xustor338V2]" << QSize(800, 480) << 1 << "bgr" << QSize(800, 480) << "BR";
        QTest::newRow("raw 16-bit quarter") << "Maqua67" << QSize(320, 240) << 1 << "rgb16" << QSize(240, 320) << "TR";
        QTest::newRow("raw BGR turned back") << "Tajen569" << QSize(272, 480) << 1 << "bgr" << QSize(480, 272) << "TR";
    }
    void stillPicturesArriveInTheModelsForm()
    {
        QFETCH(QString, model);
        QFETCH(QSize, size);
        QFETCH(int, keyLocation);
        QFETCH(QString, form);
        QFETCH(QSize, sent);
        QFETCH(QString, corner);
        Dialog d(QString(), model, "BL0001");
        Pad pad(model, "BL0001");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        QSignalSpy shown(d.dialog.get(), &KXSetting::sigShowUploadProgressDialog);
        const QString path = picture("logo.png", markedPicture(size));

        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile(path));
        d->changedLogo();
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY(!prompts.asked().first().filter.contains("*.gif"));
        QTRY_COMPARE(uploadSequence(pad), (QStringList{QStringLiteral("2/%1").arg(keyLocation), "finish"}));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first(), (QList<QVariant>{model, "BL0001"}));
        const QImage arrived = decoded(media(pad).first().data, form, sent);
        QCOMPARE(arrived.size(), sent);
        QCOMPARE(redCorner(arrived), corner);
        // The next file dialog opens where this file was.
        QCOMPARE(QDir::cleanPath(Utilities::getOpenFilePath()), dir.path());
    }

    void refusalsSendNothing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("one row too many") << "Kexora[Xustor338]" << QSize(800, 481) << "800*480";
        QTest::newRow("model without boot logo") << "Kepov373" << QSize(320, 240) << "-1*-1";
    }
    void refusalsSendNothing()
    {
        QFETCH(QString, model);
        QFETCH(QSize, size);
        QFETCH(QString, text);
        Dialog d(QString(), model, "BL0002");
        Pad pad(model, "BL0002");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        QSignalSpy shown(d.dialog.get(), &KXSetting::sigShowUploadProgressDialog);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile(picture("wrong.png", markedPicture(size))));
        d->changedLogo();
        QCOMPARE(prompts.asked().size(), 2);
        QCOMPARE(prompts.asked().last().kind, UiPrompts::Kind::Information);
        QVERIFY2(prompts.asked().last().text.contains(text), qPrintable(prompts.asked().last().text));
        QCOMPARE(shown.size(), 0);
        QVERIFY(!pad.device.isLogoUploading());
        QVERIFY(pad.arrived());
        QVERIFY(uploadSequence(pad).isEmpty());
    }

    // Without a keypad nothing is picked; a cancelled picker changes nothing.
    void noKeypadOrCancelChangesNothing()
    {
        Dialog d(QString(), "Plezel513", "BL0003");
        QSignalSpy twoStage(d.dialog.get(), &KXSetting::sigSetIsPlezel513UpLoad);
        UiPrompts::Script noDevice;
        d->changedLogo();
        QCOMPARE(noDevice.asked().size(), 1);
        QCOMPARE(noDevice.asked().first().kind, UiPrompts::Kind::Error);

        Pad pad("Plezel513", "BL0003");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        Utilities::saveOpenFilePath(QStringLiteral("/pictures"));
        UiPrompts::Script cancelled;
        d->bootLogoButton()->click();
        QCOMPARE(cancelled.asked().size(), 1);
        QVERIFY(cancelled.asked().first().filter.contains("*.gif"));
        QCOMPARE(QDir::cleanPath(cancelled.asked().first().directory), QStringLiteral("/pictures"));
        QCOMPARE(QDir::cleanPath(Utilities::getOpenFilePath()), QStringLiteral("/pictures"));
        QCOMPARE(twoStage.size(), 2);
        QCOMPARE(twoStage.last().first().toBool(), false);
        QVERIFY(!pad.device.isLogoUploading());
        QVERIFY(uploadSequence(pad).isEmpty());
    }

    // A JPEG above 510 KiB is refused after the progress was shown: the log line, the progress
    // closed, the box; the lock is free for the next upload.
    void oversizedJpegIsRefused()
    {
        Dialog d(QString(), "Kexora[Xustor338]", "BL0004");
        Pad pad("Kexora[Xustor338]", "BL0004");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        QSignalSpy log(d.dialog.get(), &KXSetting::sigPrintLog);
        QSignalSpy closed(d.dialog.get(), &KXSetting::sigCloseUploadProgressDialog);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile(picture("noise.png", noise(QSize(800, 480)))));
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        d->changedLogo();
        QCOMPARE(prompts.asked().size(), 2);
        QCOMPARE(prompts.asked().last().kind, UiPrompts::Kind::Warning);
        QCOMPARE(prompts.asked().last().title, QStringLiteral("File Too Large"));
        QCOMPARE(closed.size(), 1);
        QVERIFY(log.size() >= 1);
        QCOMPARE(log.last().first().toString(), QStringLiteral("The picture is too large to be sent"));
        QVERIFY(pad.arrived());
        QVERIFY(uploadSequence(pad).isEmpty());

        UiPrompts::Script next;
        next.then(UiPrompts::Answer::pickFile(picture("fine.png", markedPicture(QSize(800, 480)))));
        d->changedLogo();
        QTRY_COMPARE(uploadSequence(pad), (QStringList{"2/0", "finish"}));
    }

    // The models that take a smaller JPEG: quality goes down until the picture fits.
    void mequalFamilyLowersTheQuality()
    {
        const QImage busy = noise(QSize(480, 854));
        QByteArray best;
        QBuffer buffer(&best);
        buffer.open(QIODevice::WriteOnly);
        busy.save(&buffer, "JPG", 100);
        QVERIFY(best.size() > 302080);

        Dialog d(QString(), "Kvasal-Mequal71", "BL0005");
        Pad pad("Kvasal-Mequal71", "BL0005");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile(picture("busy.png", busy)));
        d->changedLogo();
        QTRY_COMPARE(uploadSequence(pad), (QStringList{"2/1", "finish"}));
        const QByteArray sent = media(pad).first().data;
        QVERIFY2(sent.size() <= 302080, qPrintable(QString::number(sent.size())));
        QCOMPARE(QImage::fromData(sent, "JPG").size(), QSize(480, 854));
    }

    // A GIF on a block-GIF keypad of the two-stage family: centred on black, cut to 50 frames
    // with a notice, one block of raw frames, and the upload marked for the second stage.
    void blockGifOnTheTwoStageFamily()
    {
        const QString path = gif(QSize(400, 800), 60);
        QVERIFY(!path.isEmpty());
        Dialog d(QString(), "Plezel513", "BL0006");
        Pad pad("Plezel513", "BL0006");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        QSignalSpy twoStage(d.dialog.get(), &KXSetting::sigSetIsPlezel513UpLoad);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile(path));
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        d->changedLogo();
        QCOMPARE(prompts.asked().size(), 2);
        QVERIFY(prompts.asked().last().text.contains("50"));
        QTRY_COMPARE(uploadSequence(pad), (QStringList{"4/1", "finish"}));
        const QByteArray block = media(pad).first().data;
        const int frameBytes = 480 * 854 * 3;
        QCOMPARE(block.size(), 50 * frameBytes);
        // First frame, turned by half a turn: the border (40 left, 27 top) is black.
        const QImage first = decoded(block.left(frameBytes), "bgr", QSize(480, 854));
        QCOMPARE(first.pixelColor(5, 5), QColor(Qt::black));
        QCOMPARE(first.pixelColor(474, 848), QColor(Qt::black));
        QVERIFY(first.pixelColor(240, 427) != QColor(Qt::black));
        QCOMPARE(twoStage.size(), 2);
        QCOMPARE(twoStage.at(0).first().toBool(), false);
        QCOMPARE(twoStage.at(1).first().toBool(), true);
        QVERIFY(!QFile::exists(KXSetting::plezel513LogoFile()));
    }

    // Firmware "V25": one JPEG a frame, the last one flagged, the progress sized to their sum;
    // the file may be 3 MiB at most.
    void frameGifSendsOneJpegAFrame()
    {
        Dialog d(QString(), "Zatrek77Pro", "BL0007");
        Pad pad("Zatrek77Pro", "BL0007");
        QVERIFY(pad.opened);
        // The firmware is read when the connection opens.
        pad.device.closeHidDevice();
        pad.pad->setFirmwareVersion(QStringLiteral("V25.1.0.3"));
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID("Zatrek77Pro");
        QVERIFY(pad.device.openBySerialNumber(qint32(ids.first), qint32(ids.second), "BL0007"));
        QCOMPARE(pad.device.getFirmwareVersion(), QStringLiteral("V25.1.0.3"));
        d->setCurrentDevice(&pad.device);
        QSignalSpy maximum(&pad.device, &KXDevice::sigSetUploadProgressMaxSize);
        QSignalSpy twoStage(d.dialog.get(), &KXSetting::sigSetIsPlezel513UpLoad);
        const QString path = gif(QSize(200, 100), 3);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile(path));
        d->changedLogo();
        QTRY_COMPARE(uploadSequence(pad), (QStringList{"20/1", "20/2", "20/3", "finish"}));
        const QList<ImageStruct> frames = media(pad);
        int total = 0;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(int(frames.at(i).flag), i == 2 ? 1 : 0);
            QCOMPARE(QImage::fromData(frames.at(i).data, "JPG").size(), QSize(800, 480));
            total += int(frames.at(i).data.size());
        }
        QVERIFY(!maximum.isEmpty());
        QCOMPARE(maximum.first().first().toInt(), total);
        QCOMPARE(twoStage.size(), 1);

        // Padded after its end, the same GIF is one byte over the limit, then exactly on it.
        QByteArray bytes = KXTest::readFile(path);
        QVERIFY(bytes.size() < 3145728);
        const QString big = dir.filePath("big.gif");
        KXTest::writeFile(big, bytes + QByteArray(3145729 - bytes.size(), '\0'));
        pad.pad->clearLog();
        UiPrompts::Script over;
        over.then(UiPrompts::Answer::pickFile(big)).then(UiPrompts::Answer::press(QMessageBox::Ok));
        d->changedLogo();
        QCOMPARE(over.asked().size(), 2);
        QVERIFY(over.asked().last().text.endsWith("5MB"));
        QVERIFY(pad.arrived());
        QVERIFY(uploadSequence(pad).isEmpty());
        KXTest::writeFile(big, bytes + QByteArray(3145728 - bytes.size(), '\0'));
        UiPrompts::Script onLimit;
        onLimit.then(UiPrompts::Answer::pickFile(big));
        d->changedLogo();
        QTRY_COMPARE(uploadSequence(pad), (QStringList{"20/1", "20/2", "20/3", "finish"}));
    }

    // A still logo sent to the two-stage family is kept for the second stage, replacing the last.
    void stillLogoOnTheTwoStageFamilyIsKept()
    {
        Dialog d(QString(), "Plezel513", "BL0008");
        Pad pad("Plezel513", "BL0008");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        QVERIFY(QDir().mkpath(KXSetting::plezel513LogoFolder()));
        KXTest::writeFile(KXSetting::plezel513LogoFile(), "an older logo");
        const QString path = picture("still.jpg", markedPicture(QSize(480, 854)));
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile(path));
        d->changedLogo();
        QTRY_COMPARE(uploadSequence(pad), (QStringList{"2/1", "finish"}));
        QCOMPARE(KXTest::readFile(KXSetting::plezel513LogoFile()), KXTest::readFile(path));
        const QImage arrived = decoded(media(pad).first().data, "bgr", QSize(480, 854));
        QCOMPARE(redCorner(arrived), QStringLiteral("BR"));
    }

    // The copy cannot be kept (its folder's place is taken by a file): the box, nothing sent, the
    // progress closed, and the next upload goes through.
    void failedCopySendsNothing()
    {
        Dialog d(QString(), "Plezel513", "BL0010");
        Pad pad("Plezel513", "BL0010");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        QDir(KXSetting::plezel513LogoFolder()).removeRecursively();
        QDir().mkpath(QFileInfo(KXSetting::plezel513LogoFolder()).path());
        KXTest::writeFile(KXSetting::plezel513LogoFolder(), "in the way");
        QSignalSpy closed(d.dialog.get(), &KXSetting::sigCloseUploadProgressDialog);
        const QString path = picture("still.jpg", markedPicture(QSize(480, 854)));
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile(path));
        d->changedLogo();
        QCOMPARE(prompts.asked().size(), 2);
        QCOMPARE(prompts.asked().last().text, QStringLiteral("create file error.!"));
        QCOMPARE(closed.size(), 1);
        QVERIFY(pad.arrived());
        QVERIFY(uploadSequence(pad).isEmpty());

        QVERIFY(QFile::remove(KXSetting::plezel513LogoFolder()));
        UiPrompts::Script again;
        again.then(UiPrompts::Answer::pickFile(path));
        d->changedLogo();
        QTRY_COMPARE(uploadSequence(pad), (QStringList{"2/1", "finish"}));
    }

    // The second stage: the kept still logo, or on a first run the picture shipped beside the
    // program, which is copied once and never over a kept one.
    void secondStageSendsTheKeptStill()
    {
        Dialog d(QString(), "Plezel513", "BL0009");
        Pad pad("Plezel513", "BL0009");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);

        // Nothing shipped and nothing kept: the box names both files, nothing is sent.
        UiPrompts::Script missing;
        d->changedLogoPlezel513();
        QCOMPARE(missing.asked().size(), 1);
        QVERIFY(missing.asked().first().text.contains(KXSetting::plezel513DefaultLogo()));
        QVERIFY(missing.asked().first().text.contains(KXSetting::plezel513LogoFile()));
        QVERIFY(pad.arrived());
        QVERIFY(uploadSequence(pad).isEmpty());

        QVERIFY(QFile::copy(shippedLogo(), KXSetting::plezel513DefaultLogo()));
        QSignalSpy shown(d.dialog.get(), &KXSetting::sigShowUploadProgressDialog);
        QSignalSpy twoStage(d.dialog.get(), &KXSetting::sigSetIsPlezel513UpLoad);
        d->changedLogoPlezel513();
        QTRY_COMPARE(uploadSequence(pad), (QStringList{"2/1", "finish"}));
        QCOMPARE(media(pad).first().data.size(), 480 * 854 * 3);
        QCOMPARE(KXTest::readFile(KXSetting::plezel513LogoFile()), KXTest::readFile(shippedLogo()));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(twoStage.size(), 1);
        QCOMPARE(twoStage.first().first().toBool(), false);

        // A kept logo of the user's wins over the shipped one.
        const QImage own = markedPicture(QSize(480, 854));
        own.save(KXSetting::plezel513LogoFile(), "JPG");
        pad.pad->clearLog();
        d->changedLogoPlezel513();
        QTRY_COMPARE(uploadSequence(pad), (QStringList{"2/1", "finish"}));
        QCOMPARE(redCorner(decoded(media(pad).first().data, "bgr", QSize(480, 854))), QStringLiteral("BR"));
    }

    // Sizes and forms that differ between the chosen file and the kept still logo.
    void rulesOfTheTwoStages()
    {
        using namespace BootLogoRules;
        QCOMPARE(resolution("Bajem90Mini", false), QSize(320, 240));
        QCOMPARE(resolution("Bajem90Mini", false, Stage::StoredStill), QSize(800, 480));
        QCOMPARE(resolution("Kexora[Xustor338]", true), QSize(800, 480));
        QCOMPARE(resolution("Vavral471", true), QSize(1024, 600));
        QCOMPARE(stillConversion("Fezud317", false).encoding, Encoding::RawPixels);
        QCOMPARE(stillConversion("Fezud317", false, Stage::StoredStill).encoding, Encoding::Jpeg);
        QCOMPARE(stillConversion("Fezud317", false, Stage::StoredStill).angle, 180);
        QCOMPARE(stillConversion("Kvasal-Mequal71", false).budget, 302080);
        QCOMPARE(stillConversion("Kvasal-Mequal71", false, Stage::StoredStill).budget, 204800);
        QVERIFY(stillConversion("Plezel513", false).keepsTwoStageCopy);
        QVERIFY(!stillConversion("Plezel513", false, Stage::StoredStill).keepsTwoStageCopy);
        QCOMPARE(stillConversion("Maqua67V25", false).keyLocation, 0);
        QCOMPARE(stillConversion("Kvasal-Krezek7 ", false).keyLocation, 1);
    }
};

KX_TEST(TestBootLogo)
#include "tst_bootlogo.moc"
