#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class YouTube;

// The YouTube actions' panel: the Google account line with Login and Logout, the chat message
// editor (200 characters are sent) or the viewer count, and the outcome of the last operation.
// It also runs the key presses of the two actions; a press while the same operation is still
// running is ignored.
class YouTubePluginWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxChatMessageLength = 200;
    // A reply that never comes must not keep the keys of an operation ignored for good.
    static constexpr int kBusyWatchdogMs = 15000;

    explicit YouTubePluginWidget(QWidget *parent = nullptr);
    ~YouTubePluginWidget() override;

    YouTube *client() const { return m_client; }
    bool isChatBusy() const { return m_chatBusy; }
    bool isViewersBusy() const { return m_viewersBusy; }

public slots:
    void doOAuth();
    void setChatMessage(const QString &message, int count);
    void showChatMessageWidget();
    void showViewersCountsWidget();
    void sendChatMessage(const QString &message);
    void showViewersCounts();
    void updateChatMessageRequestResult(const QString &text);
    void updateViewersCountsRequestResult(const QString &text);
    void updateAccountOAuthRequestResult(const QString &text);
    void updateViewersCounts(const QString &text);
    void onLinkingFailed();
    void onLinkingSucceeded();

signals:
    void chatMessageChanged(const QString &message);
    void viewersCountsChanged(const QString &viewersCounts);

private:
    void onMessageEdited();
    void onLoginStatus(const QString &status);
    void logout();
    static void showElided(QLabel *line, const QString &text);

    YouTube *m_client = nullptr;
    QLabel *m_accountLine = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_logoutButton = nullptr;
    QWidget *m_chatSection = nullptr;
    QTextEdit *m_messageEditor = nullptr;
    QLabel *m_counter = nullptr;
    QWidget *m_chatOutcomeSection = nullptr;
    QLabel *m_chatOutcome = nullptr;
    QWidget *m_viewersSection = nullptr;
    QLabel *m_viewersLine = nullptr;
    QWidget *m_viewersOutcomeSection = nullptr;
    QLabel *m_viewersOutcome = nullptr;
    bool m_chatBusy = false;
    bool m_viewersBusy = false;
    QTimer *m_chatWatchdog = nullptr;
    QTimer *m_viewersWatchdog = nullptr;
};
