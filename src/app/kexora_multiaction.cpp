#include "app/kexora.h"

#include "canvas/kxactioncanvaswidget.h"
#include "catalogue/kxactiontreewidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/multiactionsteps.h"

// The multi-action editor in the window: a double-clicked multi-action cell hides the canvas and
// shows the editor for that cell, with the catalogue listing what may become a step; the
// editor's return button (and every switch of device or profile) brings the canvas back.

void Kexora::createMultiActionEditor()
{
    kxMultiActionConfigWidget = new KXMultiActionConfigWidget(this);
    kxMultiActionConfigWidget->setObjectName(QStringLiteral("kxMultiActionConfigWidget"));
    kxMultiActionConfigWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    kxMultiActionConfigWidget->hide();
    connect(kxMultiActionConfigWidget, &KXMultiActionConfigWidget::sigMultiActionConfigCompleted, this,
            &Kexora::showActionCanvasWidget);

    // A cell's action moved onto a multi-action cell of the canvas becomes its last step.
    if (actionCanvasWidget) {
        connect(actionCanvasWidget, &KXActionCanvasWidget::sigAddMultiActionItem, this,
                [this](KXActionCanvasLabel *cell, PluginData &plugin, ActionData &action, QPoint pos) {
                    if (!cell || !kxMultiActionConfigWidget)
                        return;
                    const bool closed = kxMultiActionConfigWidget->isHidden();
                    const int kind = MultiActionSteps::kindIndex(cell->record().getThisActionUUID());
                    // The editor follows the cell's kind, so the step goes to this cell's list.
                    if (kind >= 0 && closed)
                        kxMultiActionConfigWidget->setTextIndex(kind);
                    kxMultiActionConfigWidget->setMultiActionPointer(cell);
                    emit kxMultiActionConfigWidget->sigAddMultiActionItem(plugin, action, pos);
                    // A closed editor lets go again, so the key addresses its own action.
                    if (closed)
                        kxMultiActionConfigWidget->setMultiActionPointer(nullptr);
                });
    }
}

void Kexora::openMultiActionEditor(KXActionCanvasLabel *cell, int kindIndex)
{
    if (!cell || !kxMultiActionConfigWidget)
        return;
    if (actionCanvasWidget)
        actionCanvasWidget->hide();
    kxMultiActionConfigWidget->setTextIndex(kindIndex);
    kxMultiActionConfigWidget->setMultiActionPointer(cell);
    kxMultiActionConfigWidget->show();
    if (kxActionTreeWidget)
        kxActionTreeWidget->onMulticationsSetup(cell);
    if (m_propertyInspector)
        m_propertyInspector->onShowMultiActionConfigWidget();
}

void Kexora::leaveMultiActionEditor()
{
    if (!kxMultiActionConfigWidget)
        return;
    if (auto *cell = qobject_cast<KXActionCanvasLabel *>(kxMultiActionConfigWidget->editedCell())) {
        if (cell->record().getThisActionUUID() == QLatin1String(MultiActionSteps::kCarousel)) {
            cell->runner().PlayPerformMultiActionLunBo();
            cell->runner().tryToStartDisplayLunbo();
        }
        if (!cell->record().getSrcController().isEmpty())
            cell->record().setController(cell->record().getSrcController());
        cell->record().setMultiActionItemIndex(-1);
    }
    const bool wasOpen = kxMultiActionConfigWidget->isVisible();
    kxMultiActionConfigWidget->setMultiActionPointer(nullptr);
    kxMultiActionConfigWidget->hide();
    if (wasOpen && kxActionTreeWidget)
        kxActionTreeWidget->onNormalSetup();
    if (m_propertyInspector)
        m_propertyInspector->onHideMultiActionConfigWidget();
}

void Kexora::showMultiActionConfigWidget(KXActionCanvasLabel *sigSender)
{
    openMultiActionEditor(sigSender, 0);
}

void Kexora::showKnobOperatingGroupActionConfigWidget(KXActionCanvasLabel *sigSender)
{
    openMultiActionEditor(sigSender, 1);
}

void Kexora::showMultiActionConfigWidgetLunBo(KXActionCanvasLabel *sigSender)
{
    // The carousel holds still while its steps are edited.
    if (sigSender)
        sigSender->runner().tryToStopDisplayLunbo();
    openMultiActionEditor(sigSender, 2);
}

void Kexora::showMultiActionConfigWidgetToggle(KXActionCanvasLabel *sigSender)
{
    openMultiActionEditor(sigSender, 3);
}

void Kexora::showMultiActionConfigWidgetnWheel(KXActionCanvasLabel *sigSender)
{
    openMultiActionEditor(sigSender, 4);
}

void Kexora::showMultiActionConfigWidgetTrigger(KXActionCanvasLabel *sigSender)
{
    openMultiActionEditor(sigSender, 5);
}
