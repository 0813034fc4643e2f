#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

class ClickableLabel;
class KXWeChatButton;

// The pop-up of an address button: an icon, the address and a button that copies it. It lives
// in the strip's parent so that it can reach beyond the strip.
class KXEmilyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXEmilyWidget(QWidget *parent);

    void setText(const QString &text);
    QString text() const { return m_text.text(); }
    // Another icon, fitted into the icon's place with its proportions kept.
    void setIcon(const QString &picture);

    const QLabel &iconLabel() const { return m_icon; }
    const QLabel &textLabel() const { return m_text; }
    QPushButton *copyButton() { return &m_copy; }
    QTimer *hideTimer() { return &m_hideTimer; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel m_icon;
    QLabel m_text;
    QPushButton m_copy;
    QPixmap m_background;
    QPixmap m_iconPicture;
    QTimer m_hideTimer;
};

// A button that shows its address pop-up while the pointer rests on it or on the pop-up.
class KXEmilyButton : public QPushButton
{
    Q_OBJECT
public:
    // The pop-up goes to the parent's parent (the parent itself when it has none).
    explicit KXEmilyButton(QWidget *parent);

    KXEmilyWidget *popup() const { return m_popup; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    KXEmilyWidget *m_popup = nullptr;
};

// The strip of the edition's contact channels: a title and small picture buttons for the web
// site, the chat and social pages, the forum, e-mail and the messenger QR codes. Which buttons
// show, and what they open, follows the edition and the user's language. Every address is a
// setting (empty by default); a button without its address stays hidden.
class KXSupportWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXSupportWidget(QWidget *parent);

    enum class Channel { Web, Discord, Facebook, Forum, Email, QQ, WeChat, Instagram, TikTok, Messenger, WhatsApp };

    ClickableLabel *title() const { return m_title; }
    // Shown in place of the buttons while no contact is set up.
    QLabel *emptyHint() const { return m_emptyHint; }
    QPushButton *button(Channel channel) const;
    KXEmilyButton *emailButton() const { return m_email; }
    KXEmilyButton *messengerButton() const { return m_messenger; }
    KXEmilyButton *whatsAppButton() const { return m_whatsApp; }
    KXWeChatButton *qqButton() const { return m_qq; }
    KXWeChatButton *weChatButton() const { return m_weChat; }

    // What a channel's button opens (link buttons) or shows (the e-mail and contact pop-ups,
    // the QR codes) for an edition, read from the settings; empty when it is not configured.
    static QString address(Channel channel, const QString &edition);
    // The same for a language code (the WeChat button's contact follows the language).
    static QString address(Channel channel, const QString &edition, const QString &language);
    // The page the edition's support picture opens (the edition without a row of buttons).
    static QString driverSupportAddress();

    // The settings groups of the addresses: the maker's and the edition's own.
    static QString makerKey(const QString &name) { return QStringLiteral("SupportService/") + name; }
    static QString editionKey(const QString &name) { return QStringLiteral("EditionSupport/") + name; }
    static QString contactKey(const QString &name) { return QStringLiteral("SupportContacts/") + name; }

private:
    void buildPictureOnly();
    void buildRow(const QString &edition, bool chinese);
    QPushButton *linkButton(Channel channel, const QString &objectName);
    void applyVisibility(const QString &edition, bool chinese);

    QWidget *m_panel = nullptr;
    ClickableLabel *m_title = nullptr;
    QLabel *m_emptyHint = nullptr;
    QPushButton *m_web = nullptr;
    QPushButton *m_discord = nullptr;
    QPushButton *m_facebook = nullptr;
    QPushButton *m_forum = nullptr;
    KXEmilyButton *m_email = nullptr;
    KXWeChatButton *m_qq = nullptr;
    KXWeChatButton *m_weChat = nullptr;
    QPushButton *m_instagram = nullptr;
    QPushButton *m_tikTok = nullptr;
    KXEmilyButton *m_messenger = nullptr;
    KXEmilyButton *m_whatsApp = nullptr;
};
