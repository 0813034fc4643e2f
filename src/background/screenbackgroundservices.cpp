#include "background/interfaces/screenbackgroundservices.h"

#include "background/kxriqualbackgroundstyle.h"
#include "background/videodecoderthread.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_lightbackground.h"
#include "common/kxsettings.h"

namespace ScreenBackgrounds {

namespace {

QString model(KXDeviceDisplayWidget *view)
{
    return view ? view->getCurrentDeviceUUID() : QString();
}

QString serial(KXDeviceDisplayWidget *view)
{
    return view ? view->getCurrentDeviceSerialNumber() : QString();
}

// The settings-file record of one area: its files go (only inside the images folder), its
// path entries are forgotten, the device's area is cleared.
void clearSettingsArea(KXDeviceDisplayWidget *view, bool top)
{
    if (!view)
        return;
    const QString area = top ? QStringLiteral("Top") : QStringLiteral("Bottom");
    KXSettings::Group settings = KXSettings::instance().group(Utilities::perDeviceName(model(view), serial(view)));
    for (const QString &key : {area + QStringLiteral("PixMap_UI"), area + QStringLiteral("PixMap_DEV"),
                               area + QStringLiteral("PixMap_VEDIO_DEV")}) {
        const QString stored = settings.value(key).toString();
        if (!stored.isEmpty())
            Utilities::deleteStoredPath(stored, Utilities::getKexoraImagesPath());
        settings.remove(key);
    }
    view->SendClear_BackGround(top ? 1 : 0, view->getCurrentDevice().data());
}

} // namespace

QString SettingsFileStore::saveVedioJson(KXDeviceDisplayWidget *view, const VedioFloatPair &pair, const QString &path,
                                         const QString &name, bool top)
{
    return Utilities::SaveVedioJson(model(view), serial(view), pair, path, name, top);
}

QString SettingsFileStore::saveVedioJsonFullScreen(KXDeviceDisplayWidget *view, const VedioFloatPair &pair,
                                                   const QString &path, const QString &name)
{
    return Utilities::SaveVedioJson_FullScreen(model(view), serial(view), pair, path, name);
}

void SettingsFileStore::saveVedioJsonImage(KXDeviceDisplayWidget *view, const VedioFloatPair_IMAGE &position,
                                           const QPixmap &top, const QPixmap &bottom, const QImage &device,
                                           const QImage &visible, const QString &name, bool isTop,
                                           bool isFullScreen, bool)
{
    Utilities::SaveVedioJson_Image(model(view), serial(view), position, top, bottom, device, visible, name, isTop,
                                   isFullScreen);
}

void SettingsFileStore::clearArea(KXDeviceDisplayWidget *view, bool top)
{
    clearSettingsArea(view, top);
}

void SettingsFileStore::clearFull(KXDeviceDisplayWidget *view)
{
    if (!view)
        return;
    KXSettings::Group settings = KXSettings::instance().group(Utilities::perDeviceName(model(view), serial(view)));
    const QString key = QStringLiteral("FullPixMap_VEDIO_DEV");
    const QString stored = settings.value(key).toString();
    if (!stored.isEmpty())
        Utilities::deleteStoredPath(stored, Utilities::getKexoraImagesPath());
    settings.remove(key);
}

bool startVideo(KXDeviceDisplayWidget *view, int area, const QString &path, const VedioFloatPair &pair)
{
    if (!view || !view->getCurrentDevice())
        return false;
    auto *thread = new VideoDecoderThread(path, area, nullptr, view->getCurrentDevice().data(),
                                          pair);
    view->setVideoDecoderThread(area, thread);
    thread->start(QThread::InheritPriority);
    return true;
}

KXRiqualBackGroundStyle *openEditor(KXDeviceDisplayWidget *view, const QString &path, int isTop)
{
    if (!view || !view->getCurrentDevice())
        return nullptr;
    if (KXRiqualBackGroundStyle *old = view->getBackgroundStyle())
        old->deleteLater();
    auto *editor = new KXRiqualBackGroundStyle(view->getCurrentDevice().data());
    view->setBackgroundStyle(editor);
    editor->setWindowModality(Qt::ApplicationModal);
    // The area list shows the area the picture goes to.
    if (isTop >= 0)
        editor->setSelectArea(isTop != 0 ? 0 : 1);
    editor->show();
    editor->InitImage(path);
    return editor;
}

} // namespace ScreenBackgrounds
