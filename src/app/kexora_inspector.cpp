#include "app/kexora.h"

#include "background/interfaces/screenbackgroundservices.h"
#include "background/kxbackgroundlibrary.h"
#include "background/kxbackgroundlibrarygivram562.h"
#include "background/kxmotiongraphlibrary.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "cell/kxcellhost.h"
#include "device/kxdevicedisplaywidget.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QPointer>

// The property inspector under the device view: one panel for the whole run. The cells reach it
// through the wiring of every new device view (kexora_wiring.cpp).

KXPropertyInspectorWidget *Kexora::createPropertyInspector()
{
    m_propertyInspector = new KXPropertyInspectorWidget(this);
    m_propertyInspector->setObjectName(QStringLiteral("propertyInspectorWidget"));
    m_propertyInspector->setFixedHeight(288);
    m_propertyInspector->setMinimumWidth(540);
    m_propertyInspector->setKXDeviceProfileManageWidget(kxDeviceProfileManageWidget);

    // The icon well in the panel's header: it follows the edited key (or step) and takes the
    // pictures from files, drops, the icon library, web sites and screen grabs.
    auto *well = new KXActionPropertyInspectorLabel(m_propertyInspector);
    m_propertyInspector->setIconWell(well);
    KXPropertyInspectorWidget *panel = m_propertyInspector;
    connect(panel, &KXPropertyInspectorWidget::sigEditedCellChanged, well,
            [well, panel](KXActionCanvasLabel *cell) {
                well->bind(cell, panel->isEditingStep() ? panel->selectedItemIndex() : -1);
            });
    connect(panel, &KXPropertyInspectorWidget::sigIconWellPixmapChanged, well, [well, panel](const QPixmap &picture) {
        if (panel->isEditingStep())
            well->setMultiActionItemPixmap(picture);
        else
            well->setPixmap(picture);
    });
    connect(panel, &KXPropertyInspectorWidget::sigIconWellClickableChanged, well,
            &KXActionPropertyInspectorLabel::setClickable);
    connect(panel, &KXPropertyInspectorWidget::sigWebIconWanted, well,
            [well](const QString &host) { well->tryToGetWebUrlIconUseLink(host); });
    connect(well, &KXActionPropertyInspectorLabel::sigHotkeySwitchRadio, panel,
            &KXPropertyInspectorWidget::onHotkeySwitchRadio);
    setIconWell(well);
    return m_propertyInspector;
}

void Kexora::wirePropertyInspector()
{
    if (!m_propertyInspector || !actionCanvasWidget)
        return;
    actionCanvasWidget->setPropertyInspector(m_propertyInspector);
    // Every device view gets the panel: a keyboard's web settings page hides it, and a keypad
    // showing its key caps puts its board in the panel instead of the key editor.
    QPointer<KXPropertyInspectorWidget> panel(m_propertyInspector);
    auto givePanel = [panel](KXDeviceDisplayWidget *view) {
        if (!view || !panel)
            return;
        view->setPropertyInspectorPanel(panel);
        connect(view, &KXDeviceDisplayWidget::sigKeycapBoardShown, panel, [panel](bool shown) {
            if (!panel)
                return;
            if (shown)
                panel->hideAllForBoardLabel();
            else
                panel->showSelectActionTipsWidget();
        });
    };
    for (KXDeviceDisplayWidget *view : actionCanvasWidget->getDeviceWidgetList())
        givePanel(view);
    connect(actionCanvasWidget, &KXActionCanvasWidget::sigDeviceViewCreated, m_propertyInspector, givePanel);
    // The multi-action editor's chosen step is edited in the panel; the panel's step titles and
    // deletions go back to the editor's list.
    if (kxMultiActionConfigWidget) {
        connect(kxMultiActionConfigWidget, &KXMultiActionConfigWidget::sigMultiActionCurrentItemChanged,
                m_propertyInspector, &KXPropertyInspectorWidget::onMultiActionCurrentItemChanged);
        connect(m_propertyInspector, &KXPropertyInspectorWidget::sigMultiActionItemTitleChanged,
                kxMultiActionConfigWidget, &KXMultiActionConfigWidget::setMultiActionTitle);
        connect(m_propertyInspector, &KXPropertyInspectorWidget::sigDeleteMultiActionItemData,
                kxMultiActionConfigWidget, &KXMultiActionConfigWidget::sigDeleteMultiActionItemData);
        // The chosen step's two delays are edited in the panel as well.
        connect(kxMultiActionConfigWidget, &KXMultiActionConfigWidget::sigShowMultiActionDelaysConfigWidget,
                m_propertyInspector, &KXPropertyInspectorWidget::onShowMultiActionDelaysConfigWidget);
        connect(kxMultiActionConfigWidget, &KXMultiActionConfigWidget::sigHideMultiActionDelaysConfigWidget,
                m_propertyInspector, &KXPropertyInspectorWidget::onHideMultiActionDelaysConfigWidget);
    }
}

// A key's background menu opens the video library and the screen background editor of the key's
// device view. Only the choice of a video reaches the editor; the library's interactive
// backgrounds are placed by the device view itself.
void Kexora::wireCellBackgroundWindows(const QList<KXActionCanvasLabel *> &cells)
{
    auto viewOf = [](KXActionCanvasLabel *cell) -> KXDeviceDisplayWidget * {
        KXCellHost *host = cell ? KXCellHost::of(cell->getCurrentDevice()) : nullptr;
        return host ? qobject_cast<KXDeviceDisplayWidget *>(host->hostWidget()) : nullptr;
    };
    // The editor's area: 1 keys, 0 knob; the whole screen is left to the editor.
    auto editorArea = [](int area) { return area == 0 || area == 1 ? area : -1; };
    for (KXActionCanvasLabel *cell : cells) {
        // The single-screen keypads' key menu opens the motion-effect library; the effect the
        // user applies goes to the key that opened it.
        connect(cell, &KXActionCanvasLabel::sigOpenMotionEffectsLibrary, this, [](KXActionCanvasLabel *sender) {
            if (!sender)
                return;
            auto *library = new KXMotionGraphLibrary(nullptr, 1);
            library->setAttribute(Qt::WA_DeleteOnClose);
            connect(library, &KXMotionGraphLibrary::sigSelectMotionGraphSet, sender,
                    &KXActionCanvasLabel::selectMotionEffects);
            library->show();
        });
        connect(cell, &KXActionCanvasLabel::sigOpenBackgroundEditor, this,
                [viewOf, editorArea](KXActionCanvasLabel *sender, int area) {
                    ScreenBackgrounds::openEditor(viewOf(sender), QString(), editorArea(area));
                });
        connect(cell, &KXActionCanvasLabel::sigOpenBackgroundLibrary, this,
                [viewOf](KXActionCanvasLabel *sender, bool interactive) {
                    const QPointer<KXDeviceDisplayWidget> view = viewOf(sender);
                    if (!view)
                        return;
                    if (interactive) {
                        auto *library = new KXBackgroundLibraryGivram562(nullptr, 0);
                        library->setAttribute(Qt::WA_DeleteOnClose);
                        connect(library, &KXBackgroundLibraryGivram562::sigSelectVideoPath, view,
                                [view](const QString &path, int, const InteractivePluginActionBackgroundData &) {
                                    if (!path.isEmpty())
                                        ScreenBackgrounds::openEditor(view, path, -1);
                                });
                        library->show();
                        return;
                    }
                    auto *library = new KXBackgroundLibrary(nullptr, 0);
                    library->setAttribute(Qt::WA_DeleteOnClose);
                    connect(library, &KXBackgroundLibrary::sigSelectVideoPath, view, [view](const QString &path) {
                        if (!path.isEmpty())
                            ScreenBackgrounds::openEditor(view, path, -1);
                    });
                    library->show();
                });
    }
}
