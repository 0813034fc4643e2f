#include "app/kexora.h"
#include "catalogue/kxactiontreewidget.h"

#include "app/kxdebugger.h"
#include "app/kxtoolbarwidget.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/utilities.h"
#include "common/utilities_safewrite.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/kxdevicelistwidget.h"
#include "app/kexoradevicerules.h"
#include "edition/kxcoreconfiguration.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "plugin/kxpluginserver.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileconfigurator.h"
#include "profileui/kxprofileeditor.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QThread>
#include <QVBoxLayout>

// The sub-windows of the main window, where they sit, and the connections between them.

QString Kexora::mainWidgetStyleSheetPath(const QString &editionId)
{
    if (editionId == QLatin1String("SKEGROV_DECK"))
        return QStringLiteral(":/qss/MainWidget_SKEGROV_DECK.qss");
    if (editionId == QLatin1String("Kvotot"))
        return QStringLiteral(":/qss/MainWidget_Kvotot.qss");
    return QStringLiteral(":/qss/MainWidget.qss");
}

QString Kexora::dialogsStyleSheetPath()
{
    return QStringLiteral(":/qss/MainWidgetDialogs.qss");
}

void Kexora::initWidget()
{
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();

    // The window's sheet goes on before its parts are made, so each part takes it as it is
    // made; applied afterwards it would restyle every part a second time. It is the edition's
    // sheet, then what the dialogs over the window keep of their controls' frames (the same in
    // every edition). A missing sheet gives an empty text, applied as it is.
    QString sheetText;
    for (const QString &path : {mainWidgetStyleSheetPath(editionId), dialogsStyleSheetPath()}) {
        QFile sheet(path);
        if (sheet.open(QIODevice::ReadOnly))
            sheetText += QString::fromUtf8(sheet.readAll()) + QLatin1Char('\n');
    }
    setStyleSheet(sheetText);

    qInfo("initWidget _ KXDebugger start ");
    // The debug window itself is made when it is first shown (debugger()).
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        connect(server, &KXPluginServer::sigPrintLog, this, &Kexora::printToDebugger);
    wireAccount();

    // The upload-progress dialog KXUploadDialog, the settings dialog KXSetting (with its
    // reference to this window) and the store window KXStore are made here, each top-level and
    // hidden, with their connections (the upload dialog once the canvas exists: initUpload).

    // Top bar: the left tool bar, the connected-device switcher, a filler, then the right tool bar.
    auto *topBarRow = new QHBoxLayout;
    topBarRow->setContentsMargins(0, 0, 0, 0);
    topBarRow->setSpacing(0);
    kxDeviceConnectListWidget = new KXDeviceConnectListWidget(this);
    kxDeviceConnectListWidget->hide();
    topBarFiller = new QWidget(this);
    topBarFiller->setObjectName(QStringLiteral("topBarFiller"));
    topBarFiller->setStyleSheet(QStringLiteral("background-color : #2D2D2D"));
    topBarRow->addWidget(kxDeviceConnectListWidget);
    topBarRow->addWidget(topBarFiller);
    createToolbars(topBarRow);
    // The icon library's opener sits in the left tool bar, before the Setting button.
    kxToolbarWidget->insertOpener(createIconLibraryOpener());
    createNavigationOpener();

    // The profile panel takes the switcher's choice and reports it back through
    // sigUsbDeviceChanged.
    kxDeviceProfileManageWidget = new KXDeviceProfileManageWidget(this);
    kxDeviceProfileManageWidget->setObjectName(QStringLiteral("kxDeviceProfileManageWidget"));
    connect(kxDeviceConnectListWidget, &KXDeviceConnectListWidget::sigSetCurrentDevice, this,
            [this](const QString &deviceUUID, const QString &serialNumber) {
                kxDeviceProfileManageWidget->setCurrentDisplayDevice(KexoraDeviceRules::displayText(deviceUUID,
                                                                                                    serialNumber),
                                                                     serialNumber);
            });
    KXDeviceProfileManageWidget *panel = kxDeviceProfileManageWidget;
    connect(panel, &KXDeviceProfileManageWidget::sigUsbDeviceChanged, this, &Kexora::onUsbDeviceChanged);
    connect(panel, &KXDeviceProfileManageWidget::sigSelectProfile, this, &Kexora::onSelectProfile);
    connect(panel, &KXDeviceProfileManageWidget::sigSelectProfileAndUpdatePage, this,
            &Kexora::onSelectProfileAndUpdatePage);
    connect(panel, &KXDeviceProfileManageWidget::sigCreateProfile, this, &Kexora::onCreateProfile);
    connect(panel, &KXDeviceProfileManageWidget::sigRemoveProfile, this, &Kexora::onRemoveProfileRequested);
    kxDeviceConnectListWidget->show();

    // Left column: the left tool bar (stretch 0) and the profile panel (stretch 1).
    auto *leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(0, 0, 1, 0);
    leftColumn->setSpacing(1);
    leftColumn->addWidget(kxDeviceProfileManageWidget, 1);

    // The multi-action editor (Expanding both ways, hidden) takes the canvas's place while a
    // multi-action is edited; it is made with the canvas, whose drops it takes.
    createPropertyInspector();

    actionCanvasWidget = new KXActionCanvasWidget(this);
    actionCanvasWidget->setObjectName(QStringLiteral("actionCanvasWidget"));
    actionCanvasWidget->setMinimumSize(520, 340);
    wireCanvas();
    createMultiActionEditor();
    wirePropertyInspector();

    createStreaming();
    installSceneUploadServices(actionCanvasWidget);
    initUpload();

    wirePurchasedContent();
    connect(actionCanvasWidget, &KXActionCanvasWidget::sigChangeDisplayDevice, panel,
            &KXDeviceProfileManageWidget::changeDisplayDevice);
    connect(actionCanvasWidget, qOverload<QString, QString, QString>(&KXActionCanvasWidget::sigSwitchProfile), panel,
            qOverload<const QString &, const QString &, QString>(&KXDeviceProfileManageWidget::onSwitchProfile));
    connect(actionCanvasWidget, qOverload<QString, QString, int, QString>(&KXActionCanvasWidget::sigSwitchProfile),
            panel,
            qOverload<const QString &, const QString &, int, QString>(&KXDeviceProfileManageWidget::onSwitchProfile));
    connect(actionCanvasWidget, &KXActionCanvasWidget::sigSwitchToDefaultProfile, panel,
            &KXDeviceProfileManageWidget::onSwitchToDefaultProfile);
    connect(actionCanvasWidget, &KXActionCanvasWidget::sigSwitchToPreviousProfile, panel,
            &KXDeviceProfileManageWidget::onSwitchToPreviousProfile);
    connect(actionCanvasWidget, &KXActionCanvasWidget::sigSwitchToNextProfile, panel,
            &KXDeviceProfileManageWidget::onSwitchToNextProfile);
    // The panel's transfer mode and its button that stores the profile in the device.
    connect(panel, &KXDeviceProfileManageWidget::sigShowTransferMode, actionCanvasWidget,
            &KXActionCanvasWidget::sigShowTransferMode);
    connect(panel, &KXDeviceProfileManageWidget::sigSaveSettings, actionCanvasWidget,
            &KXActionCanvasWidget::sendSettingsToDevice);
    installViewServices();
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        installPluginServices(server);

    auto *mainRow = new QHBoxLayout;
    auto *middleColumn = new QVBoxLayout;
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->setSpacing(0);
    auto *rightColumn = new QVBoxLayout;
    rightColumn->setContentsMargins(1, 0, 1, 0);
    rightColumn->setSpacing(1);
    buildCatalogue(rightColumn);
    // The edition's contact channels at the foot of the action list, which is as wide.
    createSupportStrip(rightColumn);

    if (editionId == QLatin1String("SKEGROV_DECK")) {
        auto *canvasBlock = new QHBoxLayout;
        canvasBlock->setContentsMargins(0, 0, 0, 0);
        canvasBlock->setSpacing(0);
        canvasBlock->addLayout(leftColumn, 0);
        canvasBlock->addWidget(actionCanvasWidget, 0);
        canvasBlock->addWidget(kxMultiActionConfigWidget, 0);
        actionCanvasWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        middleColumn->addLayout(canvasBlock, 0);
        middleColumn->addWidget(m_propertyInspector, 0);
        mainRow->addLayout(middleColumn, 0);
        mainRow->addLayout(rightColumn, 0);
        // This edition places the top bar nowhere; its widgets stay children of the window.
        delete topBarRow;
    } else {
        auto *canvasBlock = new QVBoxLayout;
        canvasBlock->setContentsMargins(0, 0, 0, 0);
        canvasBlock->setSpacing(0);
        canvasBlock->addLayout(topBarRow, 0);
        canvasBlock->addWidget(actionCanvasWidget, 0);
        canvasBlock->addWidget(kxMultiActionConfigWidget, 0);
        middleColumn->addLayout(canvasBlock, 0);
        middleColumn->addWidget(m_propertyInspector, 0);
        mainRow->setContentsMargins(1, 1, 0, 1);
        mainRow->setSpacing(1);
        mainRow->addLayout(leftColumn, 0);
        mainRow->addLayout(middleColumn, 0);
        mainRow->addLayout(rightColumn, 0);
    }
    setLayout(mainRow);

    updateDisplay(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber(), QString());
    // Each model goes back to its default profile.
    for (const QString &modelKey : KXProfileManager::instance()->getManifestProfileNameList().keys())
        trySwitchingToDefaultScene(modelKey);
    updateDeviceStyle(Utilities::getCurrentDevice());

    if (!testHooks().skipApplicationIconCache) {
        cacheInstalledApplicationIcons();
        // The Scene page's application choosers were made before the lists existed.
        if (kxProfileConfigurator)
            kxProfileConfigurator->initAppIdentifier(Utilities::pathList(), QList<QString>());
    }
}

void Kexora::cacheInstalledApplicationIcons()
{
    // On a thread of its own while this one waits, so nothing else touches the application
    // lists meanwhile.
    const QString folder = KXCellRecord::appsImageFolder();
    QThread *job = QThread::create([folder] {
        Utilities::getApps();
        if (!QFileInfo::exists(folder))
            Utilities::makeFoldersSafely(folder);
        const Utilities::InstalledApplications apps = Utilities::installedApplications();
        for (int i = 0; i < apps.images.size(); ++i) {
            const QString file = folder + QLatin1Char('/') + KXCellRecord::appsImageFileName(apps.paths.value(i));
            // An icon once cached is kept; failures are tried again by the next start.
            if (!QFileInfo::exists(file) && !apps.images.at(i).isNull())
                Utilities::saveImageSafely(apps.images.at(i), file);
        }
    });
    job->start();
    job->wait();
    delete job;
    // The icons of the theme are pixmaps: they are made here, on the interface thread.
    const Utilities::InstalledApplications apps = Utilities::installedApplications();
    for (int i = 0; i < apps.themeIcons.size(); ++i) {
        const QString file = folder + QLatin1Char('/') + KXCellRecord::appsImageFileName(apps.paths.value(i));
        if (!apps.themeIcons.at(i).isEmpty() && !QFileInfo::exists(file))
            Utilities::saveImageSafely(Utilities::themeIconImage(apps.themeIcons.at(i)), file);
    }
    Utilities::clearImageList();
}

void Kexora::wireCanvas()
{
    KXActionCanvasWidget *canvas = actionCanvasWidget;

    connect(canvas, &KXActionCanvasWidget::sigDeviceDisconnectNotification, this,
            [this](KXDevice *notifier, QString noticeContent) {
                qCritical() << noticeContent;
                updateTitleDisplay(notifier);
            });
    connect(canvas, &KXActionCanvasWidget::sigDeviceDisconnected, this, &Kexora::onDeviceDisconnected);
    connect(canvas, &KXActionCanvasWidget::sigDeviceConnected, this, &Kexora::onDeviceConnected);
    connect(canvas, &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal, this,
            &Kexora::onConnectActionCanvasLabelSignal);
    connect(canvas, &KXActionCanvasWidget::sigConnectActionLightKnobSignal, this,
            &Kexora::onConnectActionLightKnobSignal);
    connect(canvas, &KXActionCanvasWidget::sigConnectTouchbarWidgetSignal, this,
            &Kexora::onConnectTouchbarWidgetSignal);
    connect(canvas, &KXActionCanvasWidget::sigShowActionCanvasWidget, this, &Kexora::showActionCanvasWidget);
    // Page changes of every view are counted: work on the keys of a page stops when it goes.
    auto countPages = [this](KXDeviceDisplayWidget *view) {
        if (view)
            connect(view, &KXDeviceDisplayWidget::sigPageShown, this,
                    [this] { countChange(QStringLiteral("onPageChanged")); });
    };
    for (KXDeviceDisplayWidget *view : canvas->getDeviceWidgetList())
        countPages(view);
    connect(canvas, &KXActionCanvasWidget::sigDeviceViewCreated, this, countPages);

    // The settings dialog reaches the canvas once it is made (wireSettings, wireSettingPages).
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        connectPluginServer(server, canvas);

    connect(canvas, &KXActionCanvasWidget::sigPrintLog, this, &Kexora::printToDebugger);
    if (m_propertyInspector)
        connect(m_propertyInspector, &KXPropertyInspectorWidget::sigPrintLog, this, &Kexora::printToDebugger);
    wireSettings();

    wireKeyboardSkins();

    // The store window is made when it is first opened (storeWindow); the store's record
    // follows what the action list removes from the start.
    if (kxActionTreeWidget)
        connect(kxActionTreeWidget, &KXActionTreeWidget::sigUpdateKexoraStoreDownloadedData, this,
                &Kexora::onUninstallUpdateKexoraStoreDownloadedData);
    wireIconPacks();
}

bool Kexora::readsInputLog() const
{
    return kxDebugger && !kxDebugger->isCaptureHidden();
}
