/*
 * Puts together a panel for two YouTube operations, sending a chat message and reading the viewer
 * count, and keeps a busy flag, a 15-second timer and an outcome line for each. An operation sets
 * its flag, starts its timer, shows a waiting text and calls the YouTube client. The client's
 * result signal, or the timer when none comes, ends in the same result slot, which shows the text
 * and frees the flag. The account line and its buttons follow the client's login signals instead
 * and do not touch the two flags.
 */
#include "streaming/youtubepluginwidget.h"

#include "common/languageutilities.h"
#include "streaming/youtube.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The keys are plain ASCII, but the fallback literals hold Chinese text and must be decoded as
// UTF-8; read as Latin-1 they would come out garbled.
QString text(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback),
                                                         QString());
}

QLabel *caption(QWidget *parent, const QString &label)
{
    auto *caption = new QLabel(label, parent);
    caption->setFixedSize(80, 24);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return caption;
}

QHBoxLayout *row()
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QWidget *section(QWidget *parent, QLayout *content)
{
    auto *widget = new QWidget(parent);
    content->setContentsMargins(0, 0, 0, 0);
    widget->setLayout(content);
    return widget;
}

QLabel *outcomeLine(QWidget *parent, const char *name)
{
    auto *line = new QLabel(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFixedHeight(24);
    // The constructor shows the first outcome before any layout has run, and showElided cuts to
    // the label's current width. This gives it 290 pixels to work with until the layout sets the
    // real width.
    line->resize(290, 24);
    line->setMinimumWidth(0);
    return line;
}

QTimer *watchdog(QObject *parent)
{
    auto *timer = new QTimer(parent);
    // One start gives at most one timeout, and starting the timer again begins the full interval
    // anew.
    timer->setSingleShot(true);
    timer->setInterval(YouTubePluginWidget::kBusyWatchdogMs);
    return timer;
}

const char kNoAnswer[] = "ERROR: No answer from YouTube.";

} // namespace

YouTubePluginWidget::YouTubePluginWidget(QWidget *parent)
    : QWidget(parent)
{
    // The client and the timers come first because the rest of the constructor connects to them
    // and already calls the result slots, which stop the timers.
    m_client = new YouTube(this);
    m_chatWatchdog = watchdog(this);
    m_viewersWatchdog = watchdog(this);

    m_accountLine = new QLabel(text("PleaseLogin", "请登录"), this);
    m_accountLine->setObjectName(QStringLiteral("account"));
    m_accountLine->setFixedHeight(24);
    m_loginButton = new QPushButton(text("Login", "登录"), this);
    m_loginButton->setObjectName(QStringLiteral("login"));
    m_loginButton->setToolTip(text("LoginYouTube", "登录YouTube账号"));
    m_loginButton->setFixedSize(60, 24);
    m_logoutButton = new QPushButton(text("Logout", "注销"), this);
    m_logoutButton->setObjectName(QStringLiteral("logout"));
    m_logoutButton->setToolTip(text("LogoutYouTube", "退出当前登录的YouTube账号"));
    m_logoutButton->setFixedSize(60, 24);
    // Login and Logout take turns in the row: the panel starts signed out, and onLoginStatus and
    // logout swap the two.
    m_logoutButton->hide();
    auto *accountRow = row();
    accountRow->addWidget(caption(this, text("Account_", "账号：")));
    accountRow->addWidget(m_accountLine, 2);
    accountRow->addWidget(m_loginButton);
    accountRow->addWidget(m_logoutButton);

    auto *chatLayout = new QVBoxLayout;
    m_chatSection = section(this, chatLayout);
    m_chatSection->setObjectName(QStringLiteral("chatSection"));
    m_messageEditor = new QTextEdit(m_chatSection);
    m_messageEditor->setObjectName(QStringLiteral("chatMessage"));
    // Pasted text loses its formatting, so the editor shows just what toPlainText hands on.
    m_messageEditor->setAcceptRichText(false);
    m_messageEditor->setPlaceholderText(text("YouTubeMessagePlaceholderText", "在此输入 YouTube 聊天消息。"));
    m_messageEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messageEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_counter = new QLabel(QStringLiteral("0/%1").arg(kMaxChatMessageLength), m_chatSection);
    m_counter->setObjectName(QStringLiteral("chatCounter"));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_counter->setFixedHeight(24);
    m_counter->setFocusPolicy(Qt::NoFocus);
    auto *editorRow = row();
    editorRow->addWidget(caption(m_chatSection, text("Message_", "消息：")));
    editorRow->addWidget(m_messageEditor);
    chatLayout->addLayout(editorRow);
    chatLayout->addWidget(m_counter);

    auto *viewersRow = row();
    m_viewersSection = section(this, viewersRow);
    m_viewersSection->setObjectName(QStringLiteral("viewersSection"));
    m_viewersLine = new QLabel(m_viewersSection);
    m_viewersLine->setObjectName(QStringLiteral("viewers"));
    m_viewersLine->setFixedHeight(24);
    m_viewersLine->setToolTip(text("ViewersCountsTips", "在此显示观众人数"));
    viewersRow->addWidget(caption(m_viewersSection, text("ViewersCounts_", "观众人数：")));
    viewersRow->addWidget(m_viewersLine);

    auto *chatOutcomeRow = row();
    m_chatOutcomeSection = section(this, chatOutcomeRow);
    m_chatOutcome = outcomeLine(m_chatOutcomeSection, "chatOutcome");
    QLabel *chatOutcomeCaption = caption(m_chatOutcomeSection, text("OperationResult_", "操作结果："));
    chatOutcomeCaption->setToolTip(
        text("ChatMessageOperationResultToolTips", "最后一次执行“聊天消息”操作返回的结果。"));
    chatOutcomeRow->addWidget(chatOutcomeCaption);
    chatOutcomeRow->addWidget(m_chatOutcome);

    auto *viewersOutcomeRow = row();
    m_viewersOutcomeSection = section(this, viewersOutcomeRow);
    m_viewersOutcome = outcomeLine(m_viewersOutcomeSection, "viewersOutcome");
    QLabel *viewersOutcomeCaption = caption(m_viewersOutcomeSection, text("OperationResult_", "操作结果："));
    viewersOutcomeCaption->setToolTip(text("ViewCountOperationResultToolTips", "最后一次执行“观众”操作返回的结果。"));
    viewersOutcomeRow->addWidget(viewersOutcomeCaption);
    viewersOutcomeRow->addWidget(m_viewersOutcome);

    // The ordinary result slots set the idle texts too. Their other effects, clearing a flag that
    // is already false and stopping a timer that is not running, change nothing here.
    updateChatMessageRequestResult(text("NonExecutionChatMessageOperation", "未执行“聊天消息”操作。"));
    updateViewersCountsRequestResult(text("NonExecutionViewCountOperation", "未执行“观众”操作。"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(accountRow);
    layout->addWidget(m_chatSection);
    layout->addWidget(m_viewersSection);
    layout->addWidget(m_chatOutcomeSection);
    layout->addWidget(m_viewersOutcomeSection);

    // A timeout is handled as a result like any other, so the next key press is accepted again.
    connect(m_chatWatchdog, &QTimer::timeout, this,
            [this] { updateChatMessageRequestResult(QString::fromLatin1(kNoAnswer)); });
    connect(m_viewersWatchdog, &QTimer::timeout, this,
            [this] { updateViewersCountsRequestResult(QString::fromLatin1(kNoAnswer)); });

    connect(m_loginButton, &QPushButton::clicked, m_client,
            [this] { m_client->doOAuth(O2::GrantFlowAuthorizationCode); });
    connect(m_logoutButton, &QPushButton::clicked, this, &YouTubePluginWidget::logout);
    connect(m_messageEditor, &QTextEdit::textChanged, this, &YouTubePluginWidget::onMessageEdited);
    connect(m_client, &YouTube::linkingFailed, this, &YouTubePluginWidget::onLinkingFailed);
    connect(m_client, &YouTube::linkingSucceeded, this, &YouTubePluginWidget::onLinkingSucceeded);
    connect(m_client, &YouTube::updateLoginStatus, this, &YouTubePluginWidget::onLoginStatus);
    connect(m_client, &YouTube::updateViewersCounts, this, &YouTubePluginWidget::updateViewersCounts);
    connect(m_client, &YouTube::updateGetViewersCountsRequestResult, this,
            &YouTubePluginWidget::updateViewersCountsRequestResult);
    connect(m_client, &YouTube::updateSendChatMessageRequestResult, this,
            &YouTubePluginWidget::updateChatMessageRequestResult);

    setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(255, 255, 255); border: none; }QPushButton { color: rgb(255, 255, 255); background-color: "
        "rgb(50, 50, 50); border: 1px solid rgb(71, 71, 71); border-radius: 5px 5px 0px 0px; }QPushButton:hover { "
        "background-color: rgb(60, 60, 60); }QTextEdit { color: rgb(255, 255, 255); border: 1px solid rgb(122, 122, "
        "122); }"));
}

// Nothing is deleted by hand: the client, the timers and the child widgets have this widget as
// parent or ancestor, and QObject deletes children with their parent.
YouTubePluginWidget::~YouTubePluginWidget() = default;

// Starts a login only when the client reports a linked account but has no e-mail address for it.
// Otherwise the call does nothing; the Login button starts the same flow without this test.
void YouTubePluginWidget::doOAuth()
{
    if (m_client->getLinkedStatus() && m_client->getEmail().isEmpty())
        m_client->doOAuth(O2::GrantFlowAuthorizationCode);
}

// Sets the signed-out look itself instead of waiting for a signal. The tool tip is cleared because
// an earlier notice may have left its full text there.
void YouTubePluginWidget::logout()
{
    m_client->logoutCurrentAccount();
    m_accountLine->setText(text("PleaseLogin", "请登录"));
    m_accountLine->setToolTip(QString());
    m_logoutButton->hide();
    m_loginButton->show();
}

// One signal carries both notices and the text for a signed-in account, so they are told apart by
// how the text begins. A notice only changes the account line; other text is taken as a login and
// swaps the buttons. The waiting notice is compared in its translated form, so this key and the
// client's text have to stay the same.
void YouTubePluginWidget::onLoginStatus(const QString &status)
{
    const bool notice = status.startsWith(QLatin1String("Unable to get google user information!"))
                        || status.startsWith(QLatin1String("Account response is undefined or null."))
                        || status.startsWith(text("LoggingInPleaseWait", "正在登录，请稍候..."));
    if (notice) {
        updateAccountOAuthRequestResult(status);
        return;
    }
    m_loginButton->hide();
    m_logoutButton->show();
    m_accountLine->setText(status);
    m_accountLine->setToolTip(QString());
}

// Only the text changes; the buttons stay as they are, so a Login button on show can be pressed
// again.
void YouTubePluginWidget::onLinkingFailed()
{
    updateAccountOAuthRequestResult(QStringLiteral("User login failure!"));
}

// Nothing to do here: the account text and the buttons change in onLoginStatus.
void YouTubePluginWidget::onLinkingSucceeded() {}

// The limit applies to the copy that is counted and emitted, not to the editor: with 250
// characters typed, the counter reads 200/200, the signal carries the first 200 and the editor
// still shows all 250. Lengths are UTF-16 units, so most emoji count as two.
void YouTubePluginWidget::onMessageEdited()
{
    const QString kept = m_messageEditor->toPlainText().left(kMaxChatMessageLength);
    m_counter->setText(QStringLiteral("%1/%2").arg(kept.size()).arg(kMaxChatMessageLength));
    emit chatMessageChanged(kept);
}

void YouTubePluginWidget::setChatMessage(const QString &message, int count)
{
    m_messageEditor->setPlainText(message);
    // setPlainText has already run onMessageEdited through textChanged, which emitted
    // chatMessageChanged and wrote its own count. Set after it, the caller's count wins; set
    // before, it would be overwritten.
    m_counter->setText(QStringLiteral("%1/%2").arg(count).arg(kMaxChatMessageLength));
}

// Until this or showViewersCountsWidget is called, both pairs of sections are in the panel, as the
// constructor hides neither. Hiding a section does not stop its operation: a result still reaches
// the hidden line.
void YouTubePluginWidget::showChatMessageWidget()
{
    m_viewersSection->hide();
    m_viewersOutcomeSection->hide();
    m_chatSection->show();
    m_chatOutcomeSection->show();
}

void YouTubePluginWidget::showViewersCountsWidget()
{
    m_chatSection->hide();
    m_chatOutcomeSection->hide();
    m_viewersSection->show();
    m_viewersOutcomeSection->show();
}

void YouTubePluginWidget::sendChatMessage(const QString &message)
{
    if (m_chatBusy)
        return;
    // The flag and the timer are set before the client is called. Were it to answer within the
    // call, the result slot would clear them; set afterwards, they would mark a finished operation
    // as running until the timeout.
    m_chatBusy = true;
    m_chatWatchdog->start();
    showElided(m_chatOutcome, text("ExecutingChatMessageOperationToolTips", "正在执行“聊天消息”操作，请稍候..."));
    // An empty message stands for the text now in the editor.
    m_client->sendChatMessage(message.isEmpty() ? m_messageEditor->toPlainText() : message);
}

// Has a flag and a timer of its own, so the count can be fetched while a chat message is still
// being sent.
void YouTubePluginWidget::showViewersCounts()
{
    if (m_viewersBusy)
        return;
    m_viewersBusy = true;
    m_viewersWatchdog->start();
    m_viewersOutcome->setText(text("ExecutingViewCountOperationToolTips", "正在执行“观众”操作，请稍候..."));
    m_client->getViewersCounts();
}

// Cuts the text to the width the line has now and keeps it whole in the tool tip. A later resize
// does not cut it again.
void YouTubePluginWidget::showElided(QLabel *line, const QString &text)
{
    line->setText(line->fontMetrics().elidedText(text, Qt::ElideRight, line->width()));
    line->setToolTip(text);
}

// Ends the chat operation whatever the text says: success, error and timeout are not told apart,
// so any call to this slot lets the next press through.
void YouTubePluginWidget::updateChatMessageRequestResult(const QString &text)
{
    showElided(m_chatOutcome, text);
    m_chatBusy = false;
    m_chatWatchdog->stop();
}

void YouTubePluginWidget::updateViewersCountsRequestResult(const QString &text)
{
    showElided(m_viewersOutcome, text);
    m_viewersBusy = false;
    m_viewersWatchdog->stop();
}

void YouTubePluginWidget::updateAccountOAuthRequestResult(const QString &text)
{
    showElided(m_accountLine, text);
}

// Only the number arrives here. The busy flag and the timer are left alone, since
// updateViewersCountsRequestResult is what ends the operation.
void YouTubePluginWidget::updateViewersCounts(const QString &text)
{
    m_viewersLine->setText(text);
    emit viewersCountsChanged(text);
}
