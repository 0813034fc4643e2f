/*
 * Hands each video save call on to the settings-file functions in Utilities, filed under the model
 * and serial number of the given view. Clearing reads the stored paths back from the same device's
 * settings group, deletes those files and removes the entries. No state is kept here, so all
 * records live in the settings. A null view saves under empty model and serial strings, while both
 * clearing methods skip it.
 */
#pragma once

#include "background/interfaces/screenbackgroundservices.h"
#include "common/kxsettings.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_lightbackground.h"

// The editor's store for its own tests: the device's settings-file records, which the tests
// read back; cells keep no background picture.
class SettingsFileBackgroundStore final : public ScreenBackgroundStore
{
public:
    QString saveVedioJson(KXDeviceDisplayWidget *view, const VedioFloatPair &pair, const QString &path,
                          const QString &name, bool top) override
    {
        return Utilities::SaveVedioJson(model(view), serial(view), pair, path, name, top);
    }
    QString saveVedioJsonFullScreen(KXDeviceDisplayWidget *view, const VedioFloatPair &pair, const QString &path,
                                    const QString &name) override
    {
        return Utilities::SaveVedioJson_FullScreen(model(view), serial(view), pair, path, name);
    }
    void saveVedioJsonImage(KXDeviceDisplayWidget *view, const VedioFloatPair_IMAGE &position, const QPixmap &top,
                            const QPixmap &bottom, const QImage &device, const QImage &visible, const QString &name,
                            bool isTop, bool isFullScreen, bool) override
    {
        Utilities::SaveVedioJson_Image(model(view), serial(view), position, top, bottom, device, visible, name, isTop,
                                       isFullScreen);
    }
    // The area's files go (only inside the images folder), its entries are forgotten, the
    // device's area is cleared.
    void clearArea(KXDeviceDisplayWidget *view, bool top) override
    {
        if (!view)
            return;
        // The area name is a key prefix: top gives TopPixMap_UI, TopPixMap_DEV and
        // TopPixMap_VEDIO_DEV.
        const QString area = top ? QStringLiteral("Top") : QStringLiteral("Bottom");
        forget(view, {area + QStringLiteral("PixMap_UI"), area + QStringLiteral("PixMap_DEV"),
                      area + QStringLiteral("PixMap_VEDIO_DEV")});
        // The device side is told after the records are gone, with 1 for top and 0 for bottom.
        view->SendClear_BackGround(top ? 1 : 0, view->getCurrentDevice().data());
    }
    // Forgets the one whole-screen video entry; unlike clearArea it sends the device nothing.
    void clearFull(KXDeviceDisplayWidget *view) override
    {
        if (view)
            forget(view, {QStringLiteral("FullPixMap_VEDIO_DEV")});
    }
    void setCellBackground(KXActionCanvasLabel *, const QPixmap &, bool) override {}

private:
    static QString model(KXDeviceDisplayWidget *view) { return view ? view->getCurrentDeviceUUID() : QString(); }
    static QString serial(KXDeviceDisplayWidget *view)
    {
        return view ? view->getCurrentDeviceSerialNumber() : QString();
    }
    static void forget(KXDeviceDisplayWidget *view, const QStringList &keys)
    {
        KXSettings::Group settings = KXSettings::instance().group(Utilities::perDeviceName(model(view), serial(view)));
        for (const QString &key : keys) {
            // The path must be read before the key goes, as nothing else here names the file. A
            // missing key reads as an empty string, so no deletion is tried.
            const QString stored = settings.value(key).toString();
            if (!stored.isEmpty())
                Utilities::deleteStoredPath(stored, Utilities::getKexoraImagesPath());
            settings.remove(key);
        }
    }
};
