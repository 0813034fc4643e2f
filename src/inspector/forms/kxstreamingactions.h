#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include "streaming/obspropertyinspector.h"
#include "streaming/youtubepluginwidget.h"

class QWidget;

// The one OBS panel and the one YouTube panel of the application, and the relays between them
// and the keys: key events of OBS keys go to the OBS panel, OBS state and settings changes come
// back for the canvas, YouTube key presses go to the YouTube panel and its viewer count back to
// the keys. The OBS and YouTube forms show these panels while one of their actions is edited;
// in between the panels rest on a hidden shelf, so the OBS connection and key states live on
// whatever is on screen.
class KXStreamingActions : public QObject
{
    Q_OBJECT
public:
    explicit KXStreamingActions(QObject *parent = nullptr);
    ~KXStreamingActions() override;

    // The instance the forms use: the latest one created and still alive.
    static KXStreamingActions *instance();

    OBSPropertyInspector *obsPanel() const { return m_obs; }
    YouTubePluginWidget *youTubePanel() const { return m_youTube; }
    // Puts a panel back on the shelf (a form showing it goes away).
    void shelve(QWidget *panel);

public slots:
    // A key press of the chat action with its stored message.
    void sendYouTubeChatMessage(const QString &message);
    // A key press of the viewers action.
    void getYouTubeViewersCounts();

signals:
    // Fed by the keys.
    void sigKeyDownForPrivatePluginAction(const QString &actionUUID, const QJsonObject &settings,
                                          bool isInMultiactions);
    void sigKeyUpForPrivatePluginAction(const QString &actionUUID, const QJsonObject &settings, bool isInMultiactions);
    void sigWillAppearForPrivatePluginAction(const QString &actionUUID, const QString &context,
                                             const QJsonObject &settings);
    void sigWillDisappearForPrivatePluginAction(const QString &actionUUID, const QString &context);
    // For the canvas.
    void sigSetSettings(const QString &context, const QJsonObject &settings);
    void sigSetState(const QString &context, int state);
    // For every key.
    void viewersCountsChanged(const QString &viewersCounts);

private:
    QWidget *m_shelf = nullptr;
    QPointer<OBSPropertyInspector> m_obs;
    QPointer<YouTubePluginWidget> m_youTube;
};
