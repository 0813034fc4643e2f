#include "app/kexora.h"

#include "account/downloader.h"
#include "account/kxuser.h"
#include "cell/builtinactionexecutor.h"
#include "cefview/qcefcontext.h"
#include "devicemodel/modelgroups.h"
#include "keyboard/yiflan8prowebwidget.h"
#include "settings/kxsetting.h"
#include "canvas/kxactioncanvaswidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "keyboard/kxskintransferwidget.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"

#include <QComboBox>

// Key-cap skins: the keypads' skin strip goes into each keypad view the canvas makes; the
// keyboards' skin page follows the device the canvas shows and takes in skins the account
// installed. The settings dialog shows the page as its key-cap skin page.

void Kexora::wireKeyboardSkins()
{
    if (!actionCanvasWidget || m_keycapSkinPage)
        return;
    // The keyboard page fetches its bundle updates through the downloader.
    KeyboardWebBundle::Transfer transfer;
    transfer.fetchDocument = [](const QString &address, QObject *context, std::function<void(const QByteArray &)> done) {
        Downloader::requestDocument(address, context,
                                    [done](const QByteArray &body, QNetworkReply::NetworkError) { done(body); });
    };
    transfer.fetchFile = &Downloader::requestFile;
    KeyboardWebBundle::setTransfer(transfer);

    connect(actionCanvasWidget, &KXActionCanvasWidget::sigDeviceViewCreated, this, [](KXDeviceDisplayWidget *view) {
        if (!view)
            return;
        const QString model = view->getCurrentDeviceUUID();
        if (!KXSKinTransferWidget::slotKeyPattern(model).isEmpty()) {
            auto *strip = new KXSKinTransferWidget(view, view);
            view->setKeycapSkinSlots(strip);
        }
        // Web views live only in a process that made its web engine context.
        if (ModelGroups::isYiflan8ProFamily(model) && QCefContext::instance()) {
            auto *page = new Yiflan8proWebWidget(view);
            page->hide();
            page->resize(view->size());
            connect(view, &KXDeviceDisplayWidget::sizeChanged, page, [page](QSize size) { page->resize(size); });
            view->setKeyboardWebPage(page);
        }
    });

    // The keyboard replica's skin keys show the chosen skin's pictures.
    KXDeviceDisplayWidget::KeyboardServices services = KXDeviceDisplayWidget::keyboardServices();
    services.currentSkinImagePaths = [] { return Yiflan8ProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths(); };
    // The keyboard system ("Windows" or "Mac") is the settings dialog's choice; setting it from
    // a keyboard or a key works as the user's choice in the dialog does (stored and announced).
    const QPointer<KXSetting> settings(m_kxSetting);
    const auto osChoice = [settings] { return settings ? settings->osComboBox()->currentText() : QString(); };
    const auto setOsChoice = [settings](const QString &choice) {
        if (settings)
            settings->osComboBox()->setCurrentText(choice);
    };
    services.osChoice = osChoice;
    services.setOsChoice = setOsChoice;
    KXDeviceDisplayWidget::setKeyboardServices(services);
    BuiltinActionExecutor::Services execution = BuiltinActionExecutor::services();
    execution.keyboardSystemChoice = osChoice;
    execution.setKeyboardSystemChoice = setOsChoice;
    BuiltinActionExecutor::setServices(execution);

    // The page works on the device the settings dialog shows (else the canvas's).
    QPointer<KXActionCanvasWidget> canvas(actionCanvasWidget);
    QPointer<KXSetting> dialog(m_kxSetting);
    m_keycapSkinPage = new Yiflan8ProKeycapSkinWidget([canvas, dialog]() -> KXDevice * {
        // The dialog may still hold a keypad that is gone or closed; the shown one counts then.
        if (dialog && dialog->currentDevice() && dialog->currentDevice()->isHidDeviceOpen())
            return dialog->currentDevice();
        QPointer<KXDeviceDisplayWidget> view = canvas ? canvas->getCurrentDisplayWidget() : nullptr;
        return view ? view->getCurrentDevice().data() : nullptr;
    }, this);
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
