#include "app/kexora.h"

#include "background/interfaces/screenbackgroundservices.h"
#include "background/kxbackgroundlibrary.h"
#include "background/kxmotiongraphlibrary.h"
#include "background/selectionwindow.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "cell/kxcellhost.h"
#include "device/kxdevicedisplaywidget.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "upload/backgroundareamenu.h"
#include "common/windowplacement.h"

#include <QPointer>

// The property inspector under the device view: one panel for the whole run. The cells reach it
// through the wiring of every new device view (kexora_wiring.cpp).

namespace {

// The video background library, a window of its own in front of `over` that goes when it is
// closed: nobody keeps it.
KXBackgroundLibrary *openBackgroundLibrary(QWidget *over)
{
    auto *library = new KXBackgroundLibrary(nullptr, 0);
    library->setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::centreOn(library, over);
    library->show();
    return library;
}

} // namespace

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
    connect(panel, &KXPropertyInspectorWidget::sigEditedCellChanged, well, [well, panel](KXActionCanvasLabel *cell) {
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
    connect(panel, &KXPropertyInspectorWidget::sigIconWellReleased, well,
            &KXActionPropertyInspectorLabel::changeToReleaseStyles);
    connect(panel, &KXPropertyInspectorWidget::sigWebIconWanted, well,
            [well](const QString &host) { well->tryToGetWebUrlIconUseLink(host); });
    connect(well, &KXActionPropertyInspectorLabel::sigHotkeySwitchRadio, panel,
            &KXPropertyInspectorWidget::onHotkeySwitchRadio);
    // The toggle form's "current step" line follows the running toggle through the well; the
    // form is made when first shown.
    well->SetCurrentStepLabel(panel->runningStepLine());
    connect(panel, &KXPropertyInspectorWidget::sigRunningStepLineMade, well,
            &KXActionPropertyInspectorLabel::SetCurrentStepLabel);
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
        // A keyboard's settings page makes way for the editor of a chosen key, and comes back
        // when the editor goes.
        const QPointer<KXDeviceDisplayWidget> guarded(view);
        connect(panel, &KXPropertyInspectorWidget::sigEditedCellChanged, view, [guarded](KXActionCanvasLabel *cell) {
            if (guarded)
                guarded->setKeyEditing(cell != nullptr);
        });
        connect(view, &KXDeviceDisplayWidget::sigKeyboardSettingsWanted, panel,
                &KXPropertyInspectorWidget::showSelectActionTipsWidget);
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

void Kexora::showBackgroundLibraryWindow()
{
    openBackgroundLibrary(this);
}

// A key's background menu opens the background libraries, the screen background editor of the
// key's device view and the screen-region selector for a screenshot or a recording. On the
// one-screen models the library also offers the plugins' interactive backgrounds, which go onto
// the view's hidden cell and start there.
void Kexora::wireCellBackgroundWindows(const QList<KXActionCanvasLabel *> &cells)
{
    auto viewOf = [](KXActionCanvasLabel *cell) -> KXDeviceDisplayWidget * {
        KXCellHost *host = cell ? KXCellHost::of(cell->record().getCurrentDevice()) : nullptr;
        return host ? qobject_cast<KXDeviceDisplayWidget *>(host->hostWidget()) : nullptr;
    };
    // The cell's area (0 keys, 1 knob) as the editor's keys-area flag (1 keys, 0 knob); the whole
    // screen is left to the editor.
    auto editorArea = [](int area) { return area == 0 ? 1 : area == 1 ? 0 : -1; };
    for (KXActionCanvasLabel *cell : cells) {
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
                        BackgroundAreaMenu::onSelectBackgroundLib(view);
                        return;
                    }
                    KXBackgroundLibrary *library = openBackgroundLibrary(view);
                    connect(library, &KXBackgroundLibrary::sigSelectVideoPath, view, [view](const QString &path) {
                        if (!path.isEmpty())
                            ScreenBackgrounds::openEditor(view, path, -1);
                    });
                });
        // The key's press effect comes from the motion-effect library.
        connect(cell, &KXActionCanvasLabel::sigOpenMotionEffectsLibrary, this, [](KXActionCanvasLabel *sender) {
            const QPointer<KXActionCanvasLabel> key = sender;
            auto *library = new KXMotionGraphLibrary(nullptr, 1);
            library->setAttribute(Qt::WA_DeleteOnClose);
            connect(library, &KXMotionGraphLibrary::sigSelectMotionGraphSet, library,
                    [key](const QString &path, int playMode, int allOrKey, bool useAll) {
                        if (key)
                            key->picture().selectMotionEffects(path, playMode, allOrKey, useAll);
                    });
            WindowPlacement::centreOn(library, sender);
            library->show();
        });
        connect(cell, &KXActionCanvasLabel::sigOpenScreenRegionSelector, this,
                [viewOf](KXActionCanvasLabel *sender, bool recording, int area) {
                    auto *selector = new SelectionWindow(viewOf(sender));
                    selector->recordMode = recording;
                    // Keys take the key area, knobs the knob area; other cells keep the default.
                    if (area == 0 || area == 1)
                        selector->keyArea = area == 0;
                    connect(selector, &SelectionWindow::selectionCompleted, selector,
                            &SelectionWindow::onSelectionCompleted);
                    selector->show();
                });
    }
}
