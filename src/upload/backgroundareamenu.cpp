#include "upload/backgroundareamenu.h"

#include "background/interactivepluginactionbackgrounddata.h"
#include "background/interfaces/screenbackgroundservices.h"
#include "background/kxbackgroundlibrary.h"
#include "background/kxbackgroundlibrarygivram562.h"
#include "background/kxriqualbackgroundstyle.h"
#include "background/selectionwindow.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/custommessagebox.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/modelgroups.h"
#include "upload/backgroundstore.h"

#include "kxlibrary/kxdevice.h"
#include "common/windowplacement.h"

#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidgetAction>

namespace BackgroundAreaMenu {

namespace {

QString tr_(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

void openSelection(KXDeviceDisplayWidget *view, bool recording)
{
    auto *window = new SelectionWindow(view);
    window->keyArea = true;
    window->recordMode = recording;
    QObject::connect(window, &SelectionWindow::selectionCompleted, window, &SelectionWindow::onSelectionCompleted);
    window->show();
}

} // namespace

QMenu *build(KXDeviceDisplayWidget *view)
{
    auto *menu = new QMenu;
    QFile sheet(QStringLiteral(":/qss/QMenu.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        menu->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    menu->addSeparator();
    auto *heading = new QWidgetAction(menu);
    heading->setDefaultWidget(new QLabel(tr_("BackgroundSelect", "背景选择")));
    heading->setEnabled(false);
    menu->addAction(heading);
    const QPointer<KXDeviceDisplayWidget> guard = view;
    auto add = [&](const char *key, const char *fallback, void (*handler)(KXDeviceDisplayWidget *)) {
        QAction *action = menu->addAction(tr_(key, fallback));
        QObject::connect(action, &QAction::triggered, menu, [guard, handler] {
            if (guard)
                handler(guard);
        });
    };
    add("VideoBackgroundLibrary", "视频背景库", &onSelectBackgroundLib);
    add("CapImage", "选择本地文件", &ShowCapImage);
    add("CapShotScreen", "自由截图", &ShowCapShotScreen);
    add("ReCordVedio", "自由录制", &ShowReCordVedio);
    add("ResetBackground", "重置背景", &ClearCapImage);
    // The switch belongs to the panel's own device (not to whichever device is shown elsewhere).
    const QString model = view->getCurrentDeviceUUID();
    const QString serial = view->getCurrentDeviceSerialNumber();
    if (BackgroundStore::isFeflev961Family(model)) {
        auto *box = new QCheckBox(tr_("TimeGradient", "时间渐变（全局）"));
        box->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
        box->setChecked(Utilities::getTimeGradient(model, serial));
        QObject::connect(box, &QCheckBox::clicked, menu,
                         [model, serial](bool checked) { Utilities::setTimeGradient(model, serial, checked); });
        auto *boxAction = new QWidgetAction(menu);
        boxAction->setDefaultWidget(box);
        menu->addAction(boxAction);
    }
    return menu;
}

void showMenu(KXDeviceBackGroundDisplayWidget *area)
{
    KXDeviceDisplayWidget *view = area ? area->getDeviceDisplayWidget() : nullptr;
    if (!view)
        return;
    QMenu *menu = build(view);
    UiPrompts::execMenu(menu, QCursor::pos());
    menu->clear();
    menu->deleteLater();
}

void onSelectBackgroundLib(KXDeviceDisplayWidget *view)
{
    if (!view)
        return;
    const QPointer<KXDeviceDisplayWidget> guard = view;
    // The keys area's editor waits for the library's choice.
    ScreenBackgrounds::newEditor(view, 1);
    if (BackgroundStore::isFeflev961Family(view->getCurrentDeviceUUID())) {
        auto *library = new KXBackgroundLibraryGivram562(nullptr, 0);
        QObject::connect(library, &KXBackgroundLibraryGivram562::sigSelectVideoPath, library,
                         [guard](const QString &path, int mode, const InteractivePluginActionBackgroundData &record) {
                             if (!guard)
                                 return;
                             if (mode == 0) {
                                 if (KXRiqualBackGroundStyle *editor = guard->getBackgroundStyle()) {
                                     editor->show();
                                     editor->InitImage(path);
                                 }
                             } else if (mode == 1) {
                                 placeInteractiveBackground(guard, record);
                             }
                         });
        WindowPlacement::centreOn(library, guard);
        library->show();
    } else {
        auto *library = new KXBackgroundLibrary(nullptr, 0);
        QObject::connect(library, &KXBackgroundLibrary::sigSelectVideoPath, library, [guard](const QString &path) {
            if (!guard)
                return;
            if (KXRiqualBackGroundStyle *editor = guard->getBackgroundStyle()) {
                editor->show();
                editor->InitImage(path);
            }
        });
        WindowPlacement::centreOn(library, guard);
        library->show();
    }
}

void ShowCapImage(KXDeviceDisplayWidget *view)
{
    if (!view) {
        CustomMessageBox::showInformation(LanguageUtilities::instance(), nullptr, QStringLiteral("ERROR"),
                                          QStringLiteral("Cant not Create CapWindow"));
        return;
    }
    if (KXRiqualBackGroundStyle *editor = ScreenBackgrounds::newEditor(view, 1))
        editor->show();
}

void ShowCapShotScreen(KXDeviceDisplayWidget *view)
{
    if (view)
        openSelection(view, false);
}

void ShowReCordVedio(KXDeviceDisplayWidget *view)
{
    if (view)
        openSelection(view, true);
}

void ClearCapImage(KXDeviceDisplayWidget *view)
{
    if (!view)
        return;
    const QList<KXActionCanvasLabel *> cells = view->getActionCanvasLabelList();
    // Any cell of the view clears every area of its device.
    if (!cells.isEmpty() && cells.first())
        cells.first()->ClearLoactionImage();
    view->cleanPluginBackGroundDisplayWidget();
    // A plugin's interactive background ends with the reset: its hidden action goes too.
    const QString model = view->getCurrentDeviceUUID();
    if (ModelGroups::isFeflev961Family(model) || ModelGroups::isBajem90Family(model))
        view->deleteActionInteractiveBackgroundLabel();
}

void placeInteractiveBackground(KXDeviceDisplayWidget *view, const InteractivePluginActionBackgroundData &record)
{
    if (!view)
        return;
    KXActionCanvasLabel *cell = view->getInteractiveBackgroundLabel();
    if (!cell)
        return;
    ClearCapImage(view);
    cell->runner().placeInteractiveBackgroundAction(record.actionObject);
    view->performActionInteractiveBackgroundLabel();
}

} // namespace BackgroundAreaMenu
