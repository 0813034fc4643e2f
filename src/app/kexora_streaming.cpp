#include "app/kexora.h"

#include "canvas/kxactioncanvaswidget.h"
#include "inspector/forms/kxstreamingactions.h"
#include "streaming/obspropertyinspector.h"

// The streaming integrations of the window: the one OBS Studio connection and the YouTube
// account, whose panels the OBS and YouTube forms of the property inspector show. The OBS
// connection comes up by itself at start when a server once worked, and the OBS keys follow
// OBS Studio's state whether or not a form is on screen.

void Kexora::createStreaming()
{
    m_streamingActions = new KXStreamingActions(this);
    m_streamingActions->obsPanel()->setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(255, 255, 255); }"
        "QPushButton { color: rgb(255, 255, 255); background-color: rgb(50, 50, 50);"
        " border: 1px solid rgb(71, 71, 71); border-radius: 5px; padding: 3px; }"));
    if (actionCanvasWidget) {
        connect(m_streamingActions, &KXStreamingActions::sigSetSettings, actionCanvasWidget,
                &KXActionCanvasWidget::onSetPrivatePluginActionSettings);
        connect(m_streamingActions, &KXStreamingActions::sigSetState, actionCanvasWidget,
                &KXActionCanvasWidget::onSetState);
    }
}

OBSPropertyInspector *Kexora::obsInspector() const
{
    return m_streamingActions ? m_streamingActions->obsPanel() : nullptr;
}
