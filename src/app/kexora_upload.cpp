/*
 * Opens the windows that send pictures and animations to a keypad and passes stored backgrounds on
 * to StoredBackgrounds. One progress dialog serves the whole main window, while the logo and
 * screensaver windows are made on demand and kept in two hashes keyed by device view. None of them
 * has a parent, so they are deleted by hand, either with their view or in releaseUpload().
 * initUpload() has to run after the canvas exists, or profile saves never reach the dialog.
 */
#include "app/kexora.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/windowplacement.h"
#include "devicemodel/uploadmodelgroups.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "upload/backgroundareamenu.h"
#include "upload/kxgifdisplaylabel.h"
#include "upload/kxgifdisplayupdatewindow.h"
#include "upload/kxkepov373screensaverupdatewindow.h"
#include "upload/kxscreensaverupdatewindow.h"
#include "upload/kxuploaddialog.h"
#include "upload/storedbackgrounds.h"

#include "kxlibrary/kxdevice.h"

#include <QTimer>

KXUploadDialog *Kexora::uploadDialog() const
{
    return m_uploadDialog.data();
}

void Kexora::initUpload()
{
    StoredBackgrounds::installStoreServices();

    m_uploadDialog = new KXUploadDialog(nullptr);
    m_uploadDialog->hide();
    if (actionCanvasWidget) {
        // A profile saved into a device: the dialog follows that device from the first record.
        connect(actionCanvasWidget, &KXActionCanvasWidget::sigShowUploadProgressDialog, this,
                [this](KXDevice *device, int size) {
                    // The connection outlives the dialog, which releaseUpload() may already have
                    // deleted.
                    if (!m_uploadDialog)
                        return;
                    m_uploadDialog->setCurrentDevice(device);
                    m_uploadDialog->setMaxProgressSize(size);
                    m_uploadDialog->updateUploadProgress(0);
                    m_uploadDialog->show();
                });
    }
}

void Kexora::releaseUpload()
{
    // Deleting a window nulls its QPointer but leaves the hash entry, so the loops are safe to run
    // and the hashes are cleared afterwards.
    for (const QPointer<QWidget> &window : std::as_const(m_logoWindows))
        delete window.data();
    for (const QPointer<QWidget> &window : std::as_const(m_screensaverWindows))
        delete window.data();
    m_logoWindows.clear();
    m_screensaverWindows.clear();
    if (m_uploadDialog) {
        m_uploadDialog->setSoftwareRelease(true);
        delete m_uploadDialog.data();
    }
}

QWidget *Kexora::openMediaUploadWindow(KXDeviceDisplayWidget *view, bool screensaver)
{
    if (!view)
        return nullptr;
    QHash<KXDeviceDisplayWidget *, QPointer<QWidget>> &windows = screensaver ? m_screensaverWindows : m_logoWindows;
    // operator[] inserts an empty slot for a new view. A slot also reads null once its window was
    // deleted elsewhere, and the window is then built again.
    QPointer<QWidget> &slot = windows[view];
    if (!slot) {
        // Made once per view, without a parent, and gone with the view.
        const QString model = view->getCurrentDeviceUUID();
        if (!screensaver) {
            auto *gifWindow = new KXGifDisplayUpdateWindow(nullptr);
            slot = gifWindow;
            // The GIF the keypad took plays where the upload notes stood.
            const QPointer<KXDeviceDisplayWidget> shown(view);
            connect(gifWindow, &DeviceMediaUploadWindow::sigMediaUploaded, view,
                    [shown](const QString &what, const QString &path) {
                        auto *player = shown ? qobject_cast<KXGifDisplayLabel *>(shown->gifDisplayLabel()) : nullptr;
                        // The text goes only when the player accepted the file; otherwise the
                        // notes stay readable.
                        if (player && what == QLatin1String("logo") && player->setGifSource(path))
                            player->setText(QString());
                    });
        } else if (UploadModelGroups::usesStillScreensaverWindow(model))
            slot = new KXScreensaverUpdateWindow(nullptr);
        else
            slot = new KXKepov373ScreensaverUpdateWindow(nullptr);
        QPointer<QWidget> created = slot;
        // A view with both windows has two of these handlers. The first removes both hash entries,
        // so each holds its own pointer to the window it must delete. The view serves only as a
        // key here, being already half destroyed.
        connect(view, &QObject::destroyed, this, [this, view, created] {
            m_logoWindows.remove(view);
            m_screensaverWindows.remove(view);
            delete created.data();
        });
    }
    if (auto *window = qobject_cast<DeviceMediaUploadWindow *>(slot.data())) {
        // Set on each opening, because the kept window may have last served another device.
        window->setCurrentDevice(view->getCurrentDevice().data());
        // A window already on screen keeps the place the user gave it.
        if (!window->isVisible())
            WindowPlacement::centreOn(window, view);
        window->show();
        window->raise();
    }
    return slot.data();
}

void Kexora::upDateBackGroundUI(KXDeviceDisplayWidget *view)
{
    StoredBackgrounds::UpDateBackGroundUI_Send2Dev(view);
}

void Kexora::upDateBackGroundVedio(KXDeviceDisplayWidget *view)
{
    StoredBackgrounds::UpDateBackGroundVedio_Send2Dev(view);
}

void Kexora::restartBackgroundVideo(KXDeviceDisplayWidget *view)
{
    StoredBackgrounds::UpDateBackGroundVedio_Send2Dev(view);
}

void Kexora::resendStoredBackgrounds(KXDeviceDisplayWidget *view, bool page)
{
    const QPointer<KXDeviceDisplayWidget> guard = view;
    QTimer::singleShot(10, this, [guard] {
        if (guard)
            StoredBackgrounds::UpDateBackGroundVedio_Send2Dev(guard);
    });
    // Both delays count from this call: the interface follows the video by 10 ms (10, then 20), or
    // by 20 ms for a page (10, then 30).
    QTimer::singleShot(page ? 30 : 20, this, [guard] {
        if (guard)
            StoredBackgrounds::UpDateBackGroundUI_Send2Dev(guard);
    });
}
