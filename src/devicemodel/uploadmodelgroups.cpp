#include "devicemodel/uploadmodelgroups.h"

#include "edition/devicedatasheet.h"

#include <QStringList>

namespace UploadModelGroups {

namespace {

const QStringList &videoLogoModels()
{
    static const QStringList list = {
        QStringLiteral("Kexora[Tonfov62D]"), QStringLiteral("KexoraTonfov62DCHDevice"), QStringLiteral("Vipel107V3"),
        QStringLiteral("Vipel107V3-E"),      QStringLiteral("Vipel107Pro"),             QStringLiteral("Vipel107Pro-E"),
        QStringLiteral("ZETOLVipel107V3"),   QStringLiteral("GukvonVipel107V3"),
        QString::fromUtf8("DAQUO\u2013Horxek32"), QStringLiteral("Jobram72E"), QStringLiteral("FovkerLikye12"),
    };
    return list;
}

} // namespace

bool isVideoLogoModel(const QString &model)
{
    return videoLogoModels().contains(model);
}

bool isSizeLimitedVideoModel(const QString &model)
{
    return isVideoLogoModel(model) && model != QLatin1String("Kexora[Tonfov62D]")
           && model != QLatin1String("KexoraTonfov62DCHDevice");
}

QSize frameLogoSize(const QString &model, bool newFirmware)
{
    if (model == QLatin1String("Drazuk639"))
        return QSize(480, 320);
    if ((isVideoLogoModel(model) && !newFirmware) || isKepov373Family(model) || model == QLatin1String("Vifek590")
        || model == QLatin1String("Jorlom-74") || model == QLatin1String("Kexora[Vikel22D]"))
        return QSize(320, 240);
    return QSize();
}

bool usesStillScreensaverWindow(const QString &model)
{
    return isVideoLogoModel(model) || model == QLatin1String("Drazuk639") || model == QLatin1String("Vifek590")
           || model == QLatin1String("Jorlom-74") || model == QLatin1String("Kexora[Vikel22D]");
}

bool isKepov373Family(const QString &model)
{
    return DeviceDatasheet::getOriginType(model) == DeviceOriginType::Kepov373Family;
}

} // namespace UploadModelGroups
