#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class KXUser;
class KXDownloadButton;
class KXNotificationButton;
class KXUserButton;
class QHBoxLayout;
class QPushButton;
class QWebSocket;

// The two small bars of the main window's top row. The left bar opens the store, the forum,
// the tutorials and the settings; the right bar carries the download indicator, the Plavud link
// and the account button. Buttons whose window or web address does not exist stay hidden, so
// no button does nothing; further windows get their button through addOpener.
class KXToolbarWidget : public QWidget
{
    Q_OBJECT
public:
    enum class Side { Left, Right };

    KXToolbarWidget(QPointer<KXUser> user, QWidget *parent = nullptr);

    void setForumButtonHidden(bool hidden);
    void setTutorialsButtonHidden(bool hidden);
    void setStoreButtonHidden(bool hidden);
    void updateStoreButtonHidden(const QString &deviceType, const QString &editionKey);

    // Adds a button before the Setting button that calls `open` when clicked.
    QPushButton *addOpener(const QString &objectName, const QString &text, const QString &toolTip,
                           std::function<void()> open);
    // Places a ready-made opener before the Setting button.
    void insertOpener(QPushButton *button);

    QPushButton *storeButton() const { return m_store; }
    QPushButton *forumButton() const { return m_forum; }
    QPushButton *tutorialsButton() const { return m_tutorials; }
    QPushButton *settingButton() const { return m_setting; }

    // Rules of the bar, without widgets.
    // The store page a click on Store opens for an edition.
    static QString storePageFor(const QString &editionKey);
    // The first-row visibility of Store, Forum and Tutorials for an edition: a value hides
    // (true) or shows (false) the button, none leaves it as built.
    struct Visibility
    {
        std::optional<bool> storeHidden, forumHidden, tutorialsHidden;
    };
    static Visibility initialVisibility(const QString &editionKey);
    // "lang" of the forum address for a stored language index.
    static QString forumLanguage(int languageIndex, const QString &editionKey);
    // Setting keys of the web addresses the bars open (empty: not configured, button hidden).
    static QString forumAddressKey() { return QStringLiteral("ForumService/BaseUrl"); }
    // The edition's own social-media profile page, which one edition shows as its forum.
    static QString socialProfileKey() { return QStringLiteral("EditionSupport/SocialProfile"); }
    // The page the Forum button opens for an edition: the maker's forum in the user's
    // language, or the edition's profile page; empty when it is not configured.
    static QString forumAddress(const QString &editionKey);
    // The edition's own web site, which one edition shows as its tutorials.
    static QString editionSiteKey() { return QStringLiteral("EditionSupport/WebSite"); }
    // The web page the Tutorials button opens for an edition: its own site, or the video
    // tutorials of its Plavud site; empty when the store's tutorials page is shown instead (also
    // while that web page is not configured).
    static QString tutorialsAddress(const QString &editionKey);

public slots:
    void updateNotificationButtonState(bool) {}
    void onGetUserToken(QPointer<QWebSocket>, const QString &) {}

signals:
    void sigShowKexoraStoreInterface(const QString &defaultDisplay);
    void sigShowKexoraSettingInterface();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPushButton *makeButton(const QString &objectName, const QString &picture, const QString &key,
                            const QString &defaultText);
    void openForum();
    void openTutorials();

    QHBoxLayout *m_row = nullptr;
    QPushButton *m_store = nullptr;
    QPushButton *m_forum = nullptr;
    QPushButton *m_tutorials = nullptr;
    QPushButton *m_setting = nullptr;
    bool m_forumHidden = false;
};

class KXToolbarRightWidget : public QWidget
{
    Q_OBJECT
public:
    KXToolbarRightWidget(QPointer<KXUser> user, QWidget *parent = nullptr);

    void setForumButtonHidden(bool) {}
    void setTutorialsButtonHidden(bool) {}
    void setStoreButtonHidden(bool) {}

    // Adds a button after the download indicator that calls `open` when clicked.
    QPushButton *addOpener(const QString &objectName, const QString &text, const QString &toolTip,
                           std::function<void()> open);

    KXDownloadButton *downloadButton() const { return m_download; }
    QPushButton *plavudButton() const { return m_plavud; }
    KXNotificationButton *notificationButton() const { return m_bell; }
    KXUserButton *userButton() const { return m_user; }

public slots:
    void updateNotificationButtonState(bool unread);
    void onGetUserToken(QPointer<QWebSocket> socket, const QString &token);

signals:
    void sigShowNotificationWidget();
    void sigShowdownloadprogressWidget(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QHBoxLayout *m_row = nullptr;
    KXDownloadButton *m_download = nullptr;
    KXNotificationButton *m_bell = nullptr;
    QPushButton *m_plavud = nullptr;
    KXUserButton *m_user = nullptr;
};
