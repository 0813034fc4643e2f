#include "upload/storedbackgrounds.h"

#include "background/interfaces/screenbackgroundservices.h"
#include "background/videodecoderthread.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "upload/backgroundstore.h"

#include "kxlibrary/kxdevice.h"

#include <QPixmap>

namespace StoredBackgrounds {

namespace {

BackgroundStore storeOf(KXDeviceDisplayWidget *view)
{
    return BackgroundStore(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber());
}

bool isBajem90Family(const QString &model)
{
    return BackgroundStore::usesProfileStorage(model) && !BackgroundStore::isFeflev961Family(model);
}

QImage blackFrame(int width, int height)
{
    QImage frame(width, height, QImage::Format_RGB32);
    frame.fill(Qt::black);
    return frame;
}

// A picture counts only when both of its files load.
bool loadPair(const QString &uiPath, const QString &devicePath, QPixmap &ui, QPixmap &device)
{
    ui = uiPath.isEmpty() ? QPixmap() : QPixmap(uiPath);
    device = devicePath.isEmpty() ? QPixmap() : QPixmap(devicePath);
    return !ui.isNull() && !device.isNull();
}

// A key cell's background picture of the keys (true) or knob area.
void setCellBackground(KXActionCanvasLabel *cell, const QPixmap &picture, bool top)
{
    std::unique_ptr<QPixmap> &slot = top ? cell->picture().firstSpanPixmap : cell->picture().secondSpanPixmap;
    if (slot)
        *slot = picture;
}

void setCellsArea(KXDeviceDisplayWidget *view, const QPixmap &picture, bool top)
{
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        setCellBackground(cell, picture, top);
        cell->update();
    }
}

void startDecoder(KXDeviceDisplayWidget *view, int area, const QString &path, const VedioFloatPair &pair)
{
    auto *thread = new VideoDecoderThread(path, area, nullptr, view->getCurrentDevice().data(), pair);
    view->setVideoDecoderThread(area, thread);
    thread->start(QThread::InheritPriority);
}

} // namespace

void UpDateBackGroundUI_Send2Dev(KXDeviceDisplayWidget *view)
{
    if (!view)
        return;
    const QString model = view->getCurrentDeviceUUID();
    const KXDeviceDisplayWidget::PagePosition position = view->pagePosition();
    const BackgroundStore::Stored stored = storeOf(view).read(position.mainProfileName, position.mainProfilePath);
    KXDevice *device = view->getCurrentDevice().data();

    QPixmap ui[3];
    QPixmap dev[3];
    bool present[3];
    for (int area = 0; area < 3; ++area)
        present[area] = loadPair(stored.ui[area], stored.device[area], ui[area], dev[area]);

    // The whole-screen preview splits into the keys (upper two thirds) and the knob area.
    QPixmap upper;
    QPixmap lower;
    const QPixmap &full = ui[BackgroundStore::Full];
    if (!full.isNull()) {
        upper = full.copy(0, 0, full.width(), int(full.height() * 2 / 3.0));
        lower = full.copy(0, upper.height(), full.width(), int(full.height() / 3.0));
    }
    const QPixmap topPreview = ui[BackgroundStore::Top].isNull() ? upper : ui[BackgroundStore::Top];
    const QPixmap bottomPreview = ui[BackgroundStore::Bottom].isNull() ? lower : ui[BackgroundStore::Bottom];
    setCellsArea(view, topPreview, true);
    setCellsArea(view, bottomPreview, false);
    if (KXActionTouchBarWidget *strip = view->getTouchBarWidget())
        strip->setTouchbarBackgroundImage(bottomPreview.toImage());

    if (BackgroundStore::isFeflev961Family(model)) {
        if (KXDeviceBackGroundDisplayWidget *area = view->getBackGroundDisplayWidget()) {
            const QImage picture = ui[BackgroundStore::Top].toImage();
            if (!picture.isNull() || !area->isPluginImage())
                area->setBackgroundImage(picture);
        }
        if (ui[BackgroundStore::Top].isNull() || dev[BackgroundStore::Top].isNull()) {
            emit view->sigSendData2Dev_Vedio(blackFrame(854, 480), 0, 0, device);
        } else {
            const QPointF at = stored.position[BackgroundStore::Top];
            emit view->sigSendData2Dev_Vedio(dev[BackgroundStore::Top].toImage(), float(at.x()), float(at.y()), device);
        }
        return;
    }

    bool sentUpper = false;
    for (int area : {int(BackgroundStore::Full), int(BackgroundStore::Top)}) {
        if (!present[area])
            continue;
        const QPointF at = stored.position[area];
        view->SendData2Dev_BackGround(dev[area].toImage(), float(at.x()), float(at.y()), true, device);
        sentUpper = true;
    }
    if (present[BackgroundStore::Bottom]) {
        const QPointF at = stored.position[BackgroundStore::Bottom];
        view->SendData2Dev_BackGround(dev[BackgroundStore::Bottom].toImage(), float(at.x()), float(at.y()), false,
                                      device);
    } else if (!sentUpper) {
        if (isBajem90Family(model))
            emit view->sigSendData2Dev_Vedio(blackFrame(1024, 600), 0, 0, device);
        view->SendClear_BackGround(2, device);
    }
}

void UpDateBackGroundVedio_Send2Dev(KXDeviceDisplayWidget *view)
{
    if (!view)
        return;
    QPointer<KXDevice> device = view->getCurrentDevice();
    if (!device || !device->isHidDeviceOpen())
        return;
    const QString model = view->getCurrentDeviceUUID();
    const KXDeviceDisplayWidget::PagePosition position = view->pagePosition();
    const BackgroundStore::Stored stored = storeOf(view).read(position.mainProfileName, position.mainProfilePath);

    // An empty whole-screen path stops a running whole-screen video too: it is no longer stored.
    view->StopVideoDecoderThreadAndDeleteFull();
    if (!stored.video[BackgroundStore::Full].isEmpty())
        startDecoder(view, BackgroundStore::Full, stored.video[BackgroundStore::Full],
                     stored.placement[BackgroundStore::Full]);
    if (BackgroundStore::usesProfileStorage(model))
        return; // the profile keeps only the whole-screen video
    for (int area : {int(BackgroundStore::Top), int(BackgroundStore::Bottom)}) {
        view->StopVideoDecoderThreadAndDelete(area == BackgroundStore::Top);
        if (!stored.video[area].isEmpty())
            startDecoder(view, area, stored.video[area], stored.placement[area]);
    }
}

void ClearVedioAndStaticBackGroundJsonAndUI(KXDeviceDisplayWidget *view, bool top)
{
    if (!view)
        return;
    storeOf(view).clearArea(top);
    view->SendClear_BackGround(top ? 1 : 0, view->getCurrentDevice().data());
    setCellsArea(view, QPixmap(), top);
    // The strip shows the knob area only, so only clearing that area empties it.
    if (!top) {
        if (KXActionTouchBarWidget *strip = view->getTouchBarWidget())
            strip->setTouchbarBackgroundImage(QImage());
    }
}

void ClearVedioAndStaticBackGroundFullData(KXDeviceDisplayWidget *view)
{
    if (!view)
        return;
    storeOf(view).clearFullData();
    KXDevice *device = view->getCurrentDevice().data();
    view->SendClear_BackGround(1, device);
    view->SendClear_BackGround(0, device);
    setCellsArea(view, QPixmap(), true);
    setCellsArea(view, QPixmap(), false);
    if (KXActionTouchBarWidget *strip = view->getTouchBarWidget())
        strip->setTouchbarBackgroundImage(QImage());
}

void ClearVedioBackGroundFull(KXDeviceDisplayWidget *view)
{
    if (view)
        storeOf(view).clearFullVideo();
}

namespace {

// The backgrounds as the model's screen media keeps them.
class ModelBackgroundStore final : public ScreenBackgroundStore
{
public:
    QString saveVedioJson(KXDeviceDisplayWidget *view, const VedioFloatPair &pair, const QString &path,
                          const QString &name, bool top) override
    {
        return view ? storeOf(view).saveAreaVideo(pair, path, name, top) : QString();
    }
    QString saveVedioJsonFullScreen(KXDeviceDisplayWidget *view, const VedioFloatPair &pair, const QString &path,
                                    const QString &name) override
    {
        return view ? storeOf(view).saveFullScreenVideo(pair, path, name) : QString();
    }
    void saveVedioJsonImage(KXDeviceDisplayWidget *view, const VedioFloatPair_IMAGE &position, const QPixmap &top,
                            const QPixmap &bottom, const QImage &device, const QImage &, const QString &name, bool,
                            bool, bool isVideo) override
    {
        if (view) {
            storeOf(view).saveImages(position, top, bottom, device, name, isVideo);
            view->update();
        }
    }
    void clearArea(KXDeviceDisplayWidget *view, bool top) override
    {
        ClearVedioAndStaticBackGroundJsonAndUI(view, top);
    }
    void clearFull(KXDeviceDisplayWidget *view) override { ClearVedioBackGroundFull(view); }
    void setCellBackground(KXActionCanvasLabel *cell, const QPixmap &picture, bool top) override
    {
        StoredBackgrounds::setCellBackground(cell, picture, top);
    }
};

} // namespace

void installStoreServices()
{
    static ModelBackgroundStore store;
    KXServices::provide<ScreenBackgroundStore>(&store);
}

} // namespace StoredBackgrounds
