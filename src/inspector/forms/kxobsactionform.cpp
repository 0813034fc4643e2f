#include "inspector/forms/kxobsactionform.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "inspector/forms/kxstreamingactions.h"
#include "streaming/obspropertyinspector.h"

#include <QVBoxLayout>

KX_REGISTER_INSPECTOR_FORM(KXOBSActionForm,
                           {ActionKinds::kObsRecord, ActionKinds::kObsStream, ActionKinds::kObsVirtualCamera,
                            ActionKinds::kObsScene, ActionKinds::kObsSource, ActionKinds::kObsMixerAudio,
                            ActionKinds::kObsStudioMode, ActionKinds::kObsScreenshot, ActionKinds::kObsTransition})

KXOBSActionForm::KXOBSActionForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignTop);
}

KXOBSActionForm::~KXOBSActionForm()
{
    // The panel outlives every form: it keeps the connection and the key states.
    if (m_panel && KXStreamingActions::instance())
        KXStreamingActions::instance()->shelve(m_panel);
}

void KXOBSActionForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    KXStreamingActions *streaming = KXStreamingActions::instance();
    if (!streaming || !streaming->obsPanel())
        return;
    m_panel = streaming->obsPanel();
    if (m_panel->parentWidget() != this)
        m_layout->addWidget(m_panel);
    // A step passes its own kind and settings with the cell's context.
    m_panel->updatePropertyInspectorDisplay(cell->record().getActionUUID(), cell->record().getContext(),
                                            cell->record().getSettings());
    m_panel->show();
    m_panel->offerConnectionWindow();
}

void KXOBSActionForm::release()
{
    KXInspectorForm::release();
    if (m_panel && KXStreamingActions::instance())
        KXStreamingActions::instance()->shelve(m_panel);
    m_panel = nullptr;
}
