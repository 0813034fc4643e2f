#include "devicemodel/utilities_imageencoding.h"

#include "common/kxsettings.h"
#include "common/lockedcache.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "devicemodel/utilities_imageencoding_tables.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/dataformatconversion.h"
#include "common/languageutilities.h"

#include <QHash>
#include <QMutex>
#include <QTransform>
#include <QtDebug>

namespace {

const QByteArray kJpeg = QByteArrayLiteral("JPG");
const QByteArray kPng = QByteArrayLiteral("PNG");

// The image in `format` at `quality` (-1: the format's default), turned by `angle` first when
// asked. Empty when the image is null or the writer fails.
QByteArray encodeImage(const QImage &image, const QByteArray &format, int quality, bool rotate = false,
                       double angle = 0)
{
    return DataFormatConversion::QImageToQByteArray(image, format, quality, rotate, angle, false, false);
}

// A PNG at the writer's default quality: the quick writer first. When it cannot write the picture
// or its bytes do not fit, the standard writer decides as before, so a picture that fitted still
// fits and whatever goes out decodes to the same pixels.
QByteArray encodeDefaultPng(const QImage &picture, int limit)
{
    const QByteArray quick = DataFormatConversion::quickPng(picture);
    if (!quick.isEmpty() && quick.size() <= limit)
        return quick;
    return encodeImage(picture, kPng, -1);
}

// When even the smallest encoding is too large, the picture gives up resolution, not pixel size
// (the device expects the cell's size): it is scaled down and back up in steps until its bytes
// fit. Empty when not even a single-colour picture fits.
QByteArray shrinkToFit(const QImage &picture, const QByteArray &format, int quality, int limit, bool rotate = false,
                       double angle = 0)
{
    const QSize size = picture.size();
    for (double scale = 0.75;; scale *= 0.75) {
        const QSize reduced(qMax(1, int(size.width() * scale)), qMax(1, int(size.height() * scale)));
        const QImage blurred = picture.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(picture.format());
        const QByteArray bytes = encodeImage(blurred, format, quality, rotate, angle);
        if (bytes.isEmpty())
            return QByteArray();
        if (bytes.size() <= limit)
            return bytes;
        if (reduced == QSize(1, 1))
            return QByteArray();
    }
}

// The smallest encoding seen so far, with what produced it.
struct SmallestEncoding
{
    QByteArray bytes;
    QImage picture;
    int quality = -1;

    void offer(const QByteArray &candidate, const QImage &source, int usedQuality)
    {
        if (bytes.isEmpty() || candidate.size() < bytes.size()) {
            bytes = candidate;
            picture = source;
            quality = usedQuality;
        }
    }
};

QByteArray reportFailure(const QString &model, int limit)
{
    qWarning().noquote() << "Key image of" << model << "could not be encoded within" << limit << "bytes";
    return QByteArray();
}

// The fixed turn of a model's key images.
struct BaseTurn
{
    bool rotate = false;
    double angle = 0;
    bool mirror = false; // both ways, after the turns
};

BaseTurn fixedTurn(double angle)
{
    BaseTurn turn;
    turn.rotate = true;
    turn.angle = angle;
    return turn;
}

bool isFamily(const QString &model, DeviceOriginType family)
{
    return DeviceDatasheet::getOriginType(model) == family;
}

QString globalAngleKey()
{
    return QStringLiteral("RotationAngle/angle");
}

int readDirection()
{
    return Utilities::readSetting(QStringLiteral("Direction"), 0).toInt();
}

// Which rule turns a model's key pictures: fixed by its rotation group and family, worked out
// once per model rather than for every picture.
enum class TurnRule { None, GlobalMirrored, Fixed, Direction, Firmware };

struct ModelTurn
{
    TurnRule rule = TurnRule::None;
    double angle = 0; // for TurnRule::Fixed
};

ModelTurn modelTurnOf(const QString &model)
{
    using namespace KXModelTables;
    const auto fixed = [](double angle) { return ModelTurn{TurnRule::Fixed, angle}; };
    if (rotationGroupA().contains(model) || isFamily(model, DeviceOriginType::Bajem90Family))
        return ModelTurn{TurnRule::GlobalMirrored, 0};
    if (rotationGroupB().contains(model))
        return fixed(270);
    if (rotationGroupC().contains(model))
        return fixed(90);
    if (rotationGroupD().contains(model))
        return fixed(0);
    if (isFamily(model, DeviceOriginType::Kepov373Family) || rotationGroupE().contains(model))
        return fixed(180);
    if (rotationGroupF().contains(model))
        return fixed(90);
    if (rotationGroupG().contains(model))
        return ModelTurn{TurnRule::Direction, 0};
    if (rotationGroupH().contains(model))
        return ModelTurn{TurnRule::Firmware, 0};
    return ModelTurn();
}

// What a model's pictures are encoded with apart from the settings read for each picture: its
// turning rule and whether it takes PNG and small frames.
struct ModelEncoding
{
    ModelTurn turn;
    bool pngCandidate = false;
    bool smallFrames = false;
};

ModelEncoding modelEncodingOf(const QString &model)
{
    static QMutex mutex;
    static QHash<QString, ModelEncoding> known;
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(model);
    if (found != known.constEnd())
        return found.value();
    using namespace KXModelTables;
    ModelEncoding encoding;
    encoding.turn = modelTurnOf(model);
    const bool bajem90 = isFamily(model, DeviceOriginType::Bajem90Family);
    encoding.pngCandidate = pngCandidates().contains(model) || bajem90;
    encoding.smallFrames = smallFrameModels().contains(model) || bajem90;
    known.insert(model, encoding);
    return encoding;
}

BaseTurn baseTurnOf(const QString &model, const QString &serial)
{
    const ModelTurn turn = modelEncodingOf(model).turn;
    switch (turn.rule) {
    case TurnRule::GlobalMirrored: {
        // These devices show their images mirrored both ways; the user's global angle comes first.
        BaseTurn mirrored;
        // Read for every picture: held, as the device's own angle is.
        const int global = Utilities::readHeldSetting(globalAngleKey(), 0).toInt();
        mirrored.rotate = global > 0;
        mirrored.angle = global;
        mirrored.mirror = true;
        return mirrored;
    }
    case TurnRule::Fixed: return fixedTurn(turn.angle);
    case TurnRule::Direction: return fixedTurn(readDirection() != 0 ? 180 : 0);
    case TurnRule::Firmware:
        // Newer firmware of this family takes its images turned. The device's own flag decides
        // where the connection code recorded one, else the family's shared flag.
        if (Utilities::Dev_firmware_Ver.deviceFlag(model, serial, Utilities::tonfovFirmwareKey()))
            return fixedTurn(270);
        return BaseTurn();
    case TurnRule::None: break;
    }
    return BaseTurn();
}

// A picture encoded for a device: the picture (its cache key changes with every change to its
// pixels) and everything the encoding depends on.
struct EncodedPicture
{
    qint64 picture = 0;
    int limit = 0;
    bool rotate = false;
    double angle = 0;
    bool mirror = false;
    qint64 deviceAngle = 0;
    QString model;
    QString serial;
    bool operator==(const EncodedPicture &other) const
    {
        return picture == other.picture && limit == other.limit && rotate == other.rotate && angle == other.angle
               && mirror == other.mirror && deviceAngle == other.deviceAngle && model == other.model
               && serial == other.serial;
    }
};

size_t qHash(const EncodedPicture &key, size_t seed = 0)
{
    return qHashMulti(seed, key.picture, key.limit, key.rotate, key.angle, key.mirror, key.deviceAngle, key.model,
                      key.serial);
}

// Key pictures encoded lately.
LockedCache<EncodedPicture, QByteArray> &encodedPictures()
{
    static LockedCache<EncodedPicture, QByteArray> pictures(4 * 1024);
    return pictures;
}

// How a device's pictures are turned, with its own angle: read from the settings once and kept
// until they change, not for every picture. The firmware flag of the family that has one is no
// setting and is asked each time.
BaseTurn deviceTurnOf(const QString &model, const QString &serial, qint64 *deviceAngle)
{
    struct Kept
    {
        quint64 generation = 0;
        BaseTurn turn;
        qint64 deviceAngle = 0;
    };
    static QMutex mutex;
    static QHash<QString, Kept> kept;
    const bool firmware = modelEncodingOf(model).turn.rule == TurnRule::Firmware;
    const quint64 generation = KXSettings::instance().heldGeneration();
    const QString device = model + QLatin1Char('\n') + serial;
    if (!firmware) {
        QMutexLocker lock(&mutex);
        const auto found = kept.constFind(device);
        if (found != kept.constEnd() && found->generation == generation) {
            *deviceAngle = found->deviceAngle;
            return found->turn;
        }
    }
    Kept now{generation, baseTurnOf(model, serial), Utilities::getRotationAngleDevice(model, serial)};
    *deviceAngle = now.deviceAngle;
    if (!firmware) {
        QMutexLocker lock(&mutex);
        if (kept.size() > 256)
            kept.clear();
        kept.insert(device, now);
    }
    return now.turn;
}

// The encoding proper of getImageByteArrayData, after the settings were read.
QByteArray encodeTurned(const QString &model, const QImage &image, int limit, const BaseTurn &turn, qint64 deviceAngle)
{
    const ModelEncoding encoding = modelEncodingOf(model);
    // Transparent images keep their transparency on the models that take PNG.
    QByteArray format = kJpeg;
    int quality = 100;
    if (encoding.pngCandidate && image.hasAlphaChannel()) {
        format = kPng;
        if (limit == 3000) {
            limit = 20000;
            quality = 50;
        } else {
            limit = 29000;
            quality = -1;
        }
    } else if (limit == 3000 && encoding.smallFrames) {
        limit = 2040;
    }

    QImage picture = image;
    if (turn.rotate)
        picture = picture.transformed(QTransform().rotate(turn.angle), Qt::SmoothTransformation);
    if (deviceAngle != 0) {
        // The device keeps its cell size whichever way it is turned.
        const QSize noted = picture.size();
        picture = picture.transformed(QTransform().rotate(double(deviceAngle)), Qt::SmoothTransformation)
                      .scaled(noted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (turn.mirror)
        picture = picture.mirrored(true, true);
    if (format == kPng && limit == 20000)
        picture = picture.convertToFormat(QImage::Format_ARGB4444_Premultiplied);

    SmallestEncoding smallest;
    for (;; quality -= 2) {
        const QByteArray bytes = format == kPng && quality == -1 ? encodeDefaultPng(picture, limit)
                                                                 : encodeImage(picture, format, quality);
        if (bytes.isEmpty())
            return reportFailure(model, limit);
        if (bytes.size() <= limit)
            return bytes;
        smallest.offer(bytes, picture, quality);
        if (quality <= 2)
            break;
    }

    const QImage reduced = picture.convertToFormat(QImage::Format_ARGB4444_Premultiplied);
    const QByteArray lastResort = format == kPng ? encodeDefaultPng(reduced, limit) : encodeImage(reduced, format, -1);
    if (lastResort.isEmpty())
        return reportFailure(model, limit);
    if (lastResort.size() <= limit)
        return lastResort;
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("图片发送给设备的大小size size :::"),
        QStringLiteral("Size of the picture sent to the device :::"))
                      << lastResort.size() << "::" << -1 << "::" << QString::fromLatin1(format);
    smallest.offer(lastResort, reduced, -1);

    const QByteArray shrunk = shrinkToFit(smallest.picture, format, smallest.quality, limit);
    if (shrunk.isEmpty())
        return reportFailure(model, limit);
    return shrunk;
}

} // namespace

namespace Utilities {

int getRotationAngle()
{
    return readSetting(globalAngleKey(), 0).toInt();
}

qint64 getRotationAngleDevice(const QString &model, const QString &serial)
{
    return readHeldSetting(QStringLiteral("RotationAngle/") + perDeviceName(model, serial), 0).toLongLong();
}

QByteArray getImageByteArrayData(const QString &model, const QString &serial, const QImage &image, int limit)
{
    if (image.isNull())
        return reportFailure(model, limit);
    // A new angle applies to the next picture; a picture sent again the same way (a key going
    // down and up shows its two pictures over and over) takes the bytes made the first time.
    qint64 deviceAngle = 0;
    const BaseTurn turn = deviceTurnOf(model, serial, &deviceAngle);
    const EncodedPicture key{image.cacheKey(), limit, turn.rotate, turn.angle, turn.mirror, deviceAngle, model, serial};
    QByteArray bytes;
    if (encodedPictures().find(key, &bytes))
        return bytes;
    bytes = encodeTurned(model, image, limit, turn, deviceAngle);
    if (!bytes.isEmpty())
        encodedPictures().keep(key, bytes, bytes.size());
    return bytes;
}

int backgroundPictureQuality(const QString &model)
{
    return model == QLatin1String("Fetriv730") ? 40 : 60;
}

double backgroundPictureAngle(const QString &model)
{
    return ModelGroups::isFeflev961Family(model) ? 270 : 180;
}

QByteArray getImageByteArrayDataFormat(const QString &model, const QImage &image, int rotate, int limit)
{
    if (model != u"XUDRAK")
        return QByteArray();
    const double angle = rotate == 1 ? 270 : 0;
    for (int quality = 100; quality >= 0; quality -= 4) {
        const QByteArray bytes = encodeImage(image, kJpeg, quality, true, angle);
        if (bytes.isEmpty())
            return reportFailure(model, limit);
        if (bytes.size() <= limit)
            return bytes;
    }
    const QByteArray fallback = encodeImage(image, kJpeg, -1, true, angle);
    if (fallback.isEmpty())
        return reportFailure(model, limit);
    if (fallback.size() <= limit)
        return fallback;
    const QByteArray shrunk = shrinkToFit(image, kJpeg, 0, limit, true, angle);
    if (shrunk.isEmpty())
        return reportFailure(model, limit);
    return shrunk;
}

} // namespace Utilities

QByteArray tryCompressWithFormat(const QImage &image, const char *format, int quality, int limit)
{
    const QByteArray bytes = encodeImage(image, QByteArray(format), quality);
    if (bytes.isEmpty() || bytes.size() > limit)
        return QByteArray();
    return bytes;
}

void writeByteArrayToFile(const QString &path, const QByteArray &data)
{
    const Utilities::QuietWrites quiet;
    const Utilities::WriteOutcome outcome = Utilities::writeFileSafely(path, data);
    if (outcome.ok)
        return;
    if (outcome.folderMissing || outcome.refusedLink)
        qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法打开文件写入:"), QStringLiteral("Could not open the file for writing:"))
                             << path;
    else
        qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("写入失败:"),
                                                                                   QStringLiteral("Writing failed:"))
                             << outcome.reason;
}
