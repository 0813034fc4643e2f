#include "app/kexora.h"

#include "account/kxuser.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/devicepacket.h"
#include "cefview/qcefcontext.h"
#include "devicemodel/mequal71keypads.h"
#include "devicemodel/modelgroups.h"
#include "keyboard/yiflan8prowebwidget.h"
#include "settings/kxsetting.h"
#include "canvas/kxactioncanvaswidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "keyboard/kxskintransferwidget.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"

#include <QComboBox>
#include <QMutexLocker>

// Key-cap skins: the keypads' skin strip goes into each keypad view the canvas makes; the
// keyboards' skin page follows the device the canvas shows and takes in skins the account
// installed. The settings dialog shows the page as its key-cap skin page.

void Kexora::wireKeyboardSkins()
{
    if (!actionCanvasWidget || m_keycapSkinPage)
        return;
    // The keyboard page's settings: lights straight to the keyboard, the layout as the settings
    // dialog's choice, the key-cap style as the choice on the key-cap skin page.
    const QPointer<KXSetting> layoutDialog(m_kxSetting);
    const QPointer<Kexora> window(this);
    auto pageSettings = [layoutDialog, window](const QPointer<KXDeviceDisplayWidget> &view) {
        return [layoutDialog, window, view](const KeyboardWebSetting &setting) {
            if (!view)
                return;
            using Kind = KeyboardWebSetting::Kind;
            switch (setting.kind) {
            case Kind::LightLevel:
            case Kind::LightMode:
            case Kind::LightSpeed: {
                const int which = setting.kind == Kind::LightLevel ? 0 : setting.kind == Kind::LightMode ? 1 : 2;
                const QByteArray packet = which == 0   ? DevicePacket::lightingBrightness(setting.value)
                                          : which == 1 ? DevicePacket::lightingMode(setting.value)
                                                       : DevicePacket::lightingSpeed(setting.value);
                // The light keys step on from what the page set.
                if (int *copy = view->keyboardLightCopy(which))
                    *copy = setting.value;
                const QPointer<KXDevice> device = view->getCurrentDevice();
                if (device && device->isHidDeviceOpen()) {
                    QMutexLocker locker(&KXActionCanvasLabel::sendMutex);
                    device->sendRecordNow(ImageStruct::command(packet), false);
                }
                break;
            }
            case Kind::Layout: {
                if (!layoutDialog)
                    break;
                QComboBox *system = layoutDialog->osComboBox();
                const QString choice = setting.value ? QStringLiteral("Windows") : QStringLiteral("Mac");
                // A choice the dialog already holds is told to the keyboard all the same: the page
                // does not know what the keyboard was set to.
                if (system->currentText() == choice)
                    view->onOSComboxIndexChanged(system->currentIndex());
                else
                    system->setCurrentText(choice);
                break;
            }
            case Kind::Style:
                if (window && window->m_keycapSkinPage && !window->m_keycapSkinPage->chooseEntry(setting.value - 1))
                    qWarning() << "keyboard page: there is no key-cap style" << setting.value;
                break;
            }
        };
    };

    connect(actionCanvasWidget, &KXActionCanvasWidget::sigDeviceViewCreated, this,
            [pageSettings](KXDeviceDisplayWidget *view) {
                if (!view)
                    return;
                const QString model = view->getCurrentDeviceUUID();
                if (Mequal71Keypads::isKeypad(model)) {
                    auto *strip = new KXSKinTransferWidget(view, view);
                    view->setKeycapSkinSlots(strip);
                }
                // Web views live only in a process that made its web engine context.
                if (ModelGroups::isYiflan8ProFamily(model) && QCefContext::instance()) {
                    auto *page = new Yiflan8proWebWidget(view);
                    page->setSettingHandler(pageSettings(view));
                    page->hide();
                    view->setKeyboardWebPage(page);
                }
            });

    // The page works on the device the settings dialog shows (else the canvas's).
    QPointer<KXActionCanvasWidget> canvas(actionCanvasWidget);
    QPointer<KXSetting> dialog(m_kxSetting);
    m_keycapSkinPage = new Yiflan8ProKeycapSkinWidget(
        [canvas, dialog]() -> KXDevice * {
            // The dialog may still hold a keypad that is gone or closed; the shown one counts then.
            if (dialog && dialog->currentDevice() && dialog->currentDevice()->isHidDeviceOpen())
                return dialog->currentDevice();
            QPointer<KXDeviceDisplayWidget> view = canvas ? canvas->getCurrentDisplayWidget() : nullptr;
            return view ? view->getCurrentDevice().data() : nullptr;
        },
        this);
    if (m_kxSetting) {
        m_kxSetting->setPageContent(KXSetting::KeyCapSkinPage, m_keycapSkinPage);
        m_keycapSkinPage->show();
    }
    connect(m_keycapSkinPage, &Yiflan8ProKeycapSkinWidget::sigComboxIdxChanged, actionCanvasWidget,
            &KXActionCanvasWidget::sigComboxIdxChanged);
    connect(actionCanvasWidget, &KXActionCanvasWidget::sigUpdateKeycapSkinWidget, m_keycapSkinPage,
            &Yiflan8ProKeycapSkinWidget::updateKeycapSkinWidget);
    if (m_kxUser)
        connect(m_kxUser, &KXUser::sigAddKeycapSkin, m_keycapSkinPage, &Yiflan8ProKeycapSkinWidget::onAddKeycapSkin);
}
