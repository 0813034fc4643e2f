/*
 * Shows the application's single YouTube panel inside whichever form is being filled, and hands it
 * back when the form is released or destroyed. Filling moves the panel into this form's layout and
 * picks the viewer count or the chat editor by the action's UUID. Chat edits reach the bound
 * record through one stored connection, which is cut before the bound cell changes or the panel
 * leaves.
 */
#include "inspector/forms/kxyoutubeactionform.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "inspector/forms/kxformsupport.h"
#include "inspector/forms/kxstreamingactions.h"
#include "streaming/youtubepluginwidget.h"

#include <QVBoxLayout>

namespace {
}

KX_REGISTER_INSPECTOR_FORM(KXYouTubeActionForm, {ActionKinds::kYouTubeChatMessage, ActionKinds::kYouTubeViewers})

KXYouTubeActionForm::KXYouTubeActionForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignTop);
}

KXYouTubeActionForm::~KXYouTubeActionForm()
{
    // Cut before shelving, so that nothing the panel emits while being put away runs a handler on
    // a half-destroyed form.
    disconnect(m_chatConnection);
    // The panel is a child widget of this form while shown, and Qt deletes children with their
    // parent; handing it back first keeps the shared panel alive. Both checks matter at shutdown,
    // when the panel or the streaming object may already be gone.
    if (m_panel && KXStreamingActions::instance())
        KXStreamingActions::instance()->shelve(m_panel);
}

void KXYouTubeActionForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    // Filling can happen repeatedly without a release in between. Dropping the old connection
    // first prevents duplicate handlers and keeps a late change from landing in the newly bound
    // cell.
    disconnect(m_chatConnection);
    bind(cell, itemIndex);
    KXStreamingActions *streaming = KXStreamingActions::instance();
    if (!streaming || !streaming->youTubePanel())
        return;
    m_panel = streaming->youTubePanel();
    // addWidget also reparents the panel, so this is needed only when it currently sits elsewhere.
    if (m_panel->parentWidget() != this)
        m_layout->addWidget(m_panel);
    m_panel->doOAuth();
    if (cell->record().getActionUUID() == ActionKinds::kYouTubeViewers) {
        m_panel->showViewersCountsWidget();
    } else {
        // Connected first: a stored message longer than YouTube takes is stored cut on showing.
        m_chatConnection = connect(m_panel.data(), &YouTubePluginWidget::chatMessageChanged, this,
                                   &KXYouTubeActionForm::youtubeChatMessageChanged);
        const QString message = cell->record().getYouTubeChatMessage();
        m_panel->setChatMessage(message, message.size());
        m_panel->showChatMessageWidget();
    }
    m_panel->show();
}

// The connection goes before the base class lets go of the cell. Clearing m_panel at the end keeps
// the destructor from shelving the panel a second time.
void KXYouTubeActionForm::release()
{
    disconnect(m_chatConnection);
    KXInspectorForm::release();
    if (m_panel && KXStreamingActions::instance())
        KXStreamingActions::instance()->shelve(m_panel);
    m_panel = nullptr;
}

void KXYouTubeActionForm::youtubeChatMessageChanged(const QString &message)
{
    // settingsEdited goes out only when a cell is bound and storeSetting returns true.
    if (KXActionCanvasLabel *edited = editedCell();
        edited && KXFormSupport::storeSetting(edited->record(), QStringLiteral("chatmessage"), message))
        emit settingsEdited();
}
