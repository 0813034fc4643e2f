#pragma once

#include "inspector/kxinspectorform.h"

#include <QMetaObject>
#include <QPointer>

class QVBoxLayout;
#include "streaming/youtubepluginwidget.h"


// The YouTube actions: shows the application's one YouTube panel with the chat message editor
// (the message is stored in the action) or the viewer count.
class KXYouTubeActionForm : public KXInspectorForm
{
    Q_OBJECT
public:
    explicit KXYouTubeActionForm(QWidget *parent = nullptr);
    ~KXYouTubeActionForm() override;

    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    void release() override;

private:
    void youtubeChatMessageChanged(const QString &message);

    QVBoxLayout *m_layout = nullptr;
    QPointer<YouTubePluginWidget> m_panel;
    QMetaObject::Connection m_chatConnection;
};
