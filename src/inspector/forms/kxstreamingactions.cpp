#include "inspector/forms/kxstreamingactions.h"

#include "streaming/obspropertyinspector.h"
#include "streaming/youtubepluginwidget.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QWidget>

namespace {
QPointer<KXStreamingActions> current;
}

KXStreamingActions::KXStreamingActions(QObject *parent)
    : QObject(parent)
{
    m_shelf = new QWidget;
    m_shelf->setObjectName(QStringLiteral("streamingPanelShelf"));

    m_obs = new OBSPropertyInspector(m_shelf);
    m_obs->setObjectName(QStringLiteral("obsPropertyInspector"));
    connect(this, &KXStreamingActions::sigKeyDownForPrivatePluginAction, m_obs, &OBSPropertyInspector::keyDown);
    connect(this, &KXStreamingActions::sigKeyUpForPrivatePluginAction, m_obs, &OBSPropertyInspector::keyUp);
    connect(this, &KXStreamingActions::sigWillAppearForPrivatePluginAction, m_obs, &OBSPropertyInspector::willAppear);
    connect(this, &KXStreamingActions::sigWillDisappearForPrivatePluginAction, m_obs,
            &OBSPropertyInspector::willDisappear);
    connect(m_obs, &OBSPropertyInspector::sigSetSettings, this, &KXStreamingActions::sigSetSettings);
    connect(m_obs, &OBSPropertyInspector::sigSetState, this, &KXStreamingActions::sigSetState);

    m_youTube = new YouTubePluginWidget(m_shelf);
    m_youTube->setObjectName(QStringLiteral("youTubePluginWidget"));
    connect(m_youTube, &YouTubePluginWidget::viewersCountsChanged, this, &KXStreamingActions::viewersCountsChanged);
    // A stored sign-in is resumed at start.
    m_youTube->doOAuth();

    current = this;
}

KXStreamingActions::~KXStreamingActions()
{
    // Panels shown by a form that outlives this object are taken along.
    delete m_obs;
    delete m_youTube;
    delete m_shelf;
}

KXStreamingActions *KXStreamingActions::instance()
{
    return current;
}

void KXStreamingActions::shelve(QWidget *panel)
{
    if (!panel)
        return;
    panel->hide();
    panel->setParent(m_shelf);
}

void KXStreamingActions::sendYouTubeChatMessage(const QString &message)
{
    if (!m_youTube)
        return;
    if (message.isEmpty()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法将空的消息发送到YouTube"),
            QStringLiteral("An empty message cannot be sent to YouTube"));
        return;
    }
    m_youTube->sendChatMessage(message);
}

void KXStreamingActions::getYouTubeViewersCounts()
{
    if (m_youTube)
        m_youTube->showViewersCounts();
}
