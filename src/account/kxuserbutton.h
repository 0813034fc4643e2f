#pragma once

#include <QJsonObject>
#include <QLabel>
#include <QPointer>

class KXUser;
class QMenu;
class QWebSocket;

// The account control of the tool bar: a picture of the sign-in state (or the account's own
// picture) that opens the account menu. It applies every sign-in state to the account and
// keeps a class-wide summary of the signed-in account for the plugins.
class KXUserButton : public QLabel
{
    Q_OBJECT
public:
    KXUserButton(QPointer<KXUser> user, QWidget *parent = nullptr);
    ~KXUserButton() override;

    void setToken(QPointer<QWebSocket> connection, const QString &token);
    static void addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius);

    // The three symbol pictures: 0 signed out, 1 hover, 2 signed in (96 x 96).
    static QPixmap symbolPicture(int kind);

    QMenu *menu() const { return m_menu; }
    // Sets the menu's width and returns where it opens (below the button, left edges aligned).
    QPoint prepareMenu();
    bool webPageFlag() const { return m_fromWebPage; }

    static bool isLoginState;
    static QString loginImageUrl;
    static QString loginName;
    static QString loginID;

public slots:
    void updateLoginState(bool isLogin, const QJsonObject &accountInfo);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenu(bool signedIn, const QString &nickName);
    void sayAccountSiteMissing();
    void showPicture(const QPixmap &pixmap);
    void fetchAvatar(const QString &address);

    QMenu *m_menu;
    QPointer<KXUser> m_user;
    bool m_fromWebPage = false;
};
