#include "app/kexora.h"

#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "inspector/forms/kxstreamingactions.h"
#include "profile/kxprofilemanager.h"
#include "streaming/obspropertyinspector.h"

#include <QDir>
#include <QJsonArray>
#include <QPointer>
#include <QSet>

// The streaming integrations of the window: the one OBS Studio connection and the YouTube
// account, whose panels the OBS and YouTube forms of the property inspector show. The OBS
// connection comes up by itself at start when a server once worked, and the OBS keys follow
// OBS Studio's state whether or not a form is on screen.

void Kexora::createStreaming()
{
    m_streamingActions = new KXStreamingActions(this);
    m_streamingActions->obsPanel()->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(255, 255, 255); }"
                       "QPushButton { color: rgb(255, 255, 255); background-color: rgb(50, 50, 50);"
                       " border: 1px solid rgb(71, 71, 71); border-radius: 5px; padding: 3px; }"));
    if (actionCanvasWidget) {
        connect(m_streamingActions, &KXStreamingActions::sigSetSettings, actionCanvasWidget,
                &KXActionCanvasWidget::onSetPrivatePluginActionSettings);
        connect(m_streamingActions, &KXStreamingActions::sigSetState, actionCanvasWidget,
                [canvas = actionCanvasWidget](const QString &context, int state) {
                    canvas->onSetState(PluginCommand::fromApplication(context), state);
                });
        connect(m_streamingActions->obsPanel(), &OBSPropertyInspector::sigStoredActionsChanged, this,
                &Kexora::takeStoredStepsOnScreen);
    }
}

void Kexora::takeStoredStepsOnScreen(const QStringList &manifestPaths)
{
    if (!actionCanvasWidget)
        return;
    QSet<QString> changed;
    for (const QString &path : manifestPaths)
        changed.insert(QDir::cleanPath(QDir::fromNativeSeparators(path)));
    KXProfileManager *store = KXProfileManager::instance();
    for (KXActionCanvasLabel *cell : actionCanvasWidget->getAllActionCanvasLabel()) {
        const QJsonArray steps = cell->record().getActionData().Actions;
        if (steps.isEmpty()
            || !changed.contains(QDir::cleanPath(QDir::fromNativeSeparators(cell->record().getCurrentProfilePath())
                                                 + QStringLiteral("/manifest.json"))))
            continue;
        // A key's steps live in the key while it is on screen, and the key writes them back
        // whole: it takes the renamed steps, or its next write would bring the old names back.
        const QJsonArray stored = store
                                      ->onGetAction(cell->record().getCurrentProfileName(),
                                                    cell->record().getCurrentProfilePath(), cell->record().getColumn(),
                                                    cell->record().getRow())
                                      .Actions;
        if (stored.size() != steps.size())
            continue;
        for (int i = 0; i < steps.size(); ++i) {
            if (stored.at(i) != steps.at(i))
                cell->record().setMultiActionItemData(stored.at(i).toObject(), i);
        }
    }
}

OBSPropertyInspector *Kexora::obsInspector() const
{
    return m_streamingActions ? m_streamingActions->obsPanel() : nullptr;
}
