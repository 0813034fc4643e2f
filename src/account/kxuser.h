#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class KXContentInstaller;
class KXHttpRequest;
class KXSignInReceiver;
class QWebSocket;
class QWidget;

// The user's account on the maker's content service: the sign-in token and account data, the
// sign-in paths (browser with a loopback redirect, the application's address scheme, a token
// handed over by a web page), the owned products and the requests for single products.
//
// The token is kept in its one store (Utilities::saveUserToken) and never logged. Downloads and
// installation of purchased content belong to the installer set with setContentInstaller;
// without one, the account only decides what would be fetched.
class KXUser : public QObject
{
    Q_OBJECT
public:
    explicit KXUser(QObject *parent = nullptr);
    ~KXUser() override;

    void initUser();
    // The secrets store could not be read when the account started (it waited for the desktop
    // keyring) and now can: the kept sign-in comes back, unless the user signed in meanwhile.
    void takeKeptSignIn();
    QPointer<KXHttpRequest> createHttpRequest();
    bool isLogin() const { return m_isLogin; }
    // The account's requests that wait for their answers.
    int requestsUnderWay() const { return int(m_requests.size()); }
    QJsonObject getInfo() const { return m_accountInfo; }
    QPointer<QWebSocket> getMarketplaceWebSocket() const { return m_webSocket; }
    void createUser();
    void login();
    void loginWidthToken(const QString &token);
    void setToken(QPointer<QWebSocket> connection, const QString &token);
    void viewUserInfo();
    void logout();
    void updateLoginState(bool isLogin, const QJsonObject &accountInfo);

    // Downloads, as updates under the download tag, the bought products installed in the folder
    // whose installed version is older than the offered one (or unknown).
    void tryToUpdate(const QJsonArray &products, const QString &installFolder, const QString &tag);
    void startDownload(const QString &tag, const QString &productId, QString name, const QString &downloadAddress,
                       bool isUpdate);
    void cancelAllDownloads();

    void setContentInstaller(KXContentInstaller *installer) { m_installer = installer; }
    KXContentInstaller *contentInstaller() const { return m_installer; }
    KXSignInReceiver *signInReceiver() const { return m_receiver; }

    // The stored token as the site handed it over, and the form requests carry.
    QString storedToken() const { return m_token; }
    QString requestToken() const;
    // The address of the account page (token percent-encoded; empty when the site is not set).
    QString accountPageUrl() const;
    // The folder a product of the tag is looked up in, by the account's own rule.
    static QString installedFolderFor(const QString &tag, const QString &fileName);

    // Something else that secrets the store could not read take with them, told in the same box:
    // the secret's name, the sentence, and the button that leads to where it is made anew.
    struct LostSecretNote
    {
        QString secret;
        bool toldWhenUnknown = false; // also when the names of what was lost are not known
        QString text;
        QString buttonText;
        std::function<void()> open;
    };
    // When the secrets store lost what it could not read (this start, or one that ended before
    // telling it), says so in a box over the parent, once: that the user is signed out when a
    // sign-in was kept, the note's sentence when its secret was among the lost, and where the
    // unreadable files went. It counts as told once the box is drawn on the screen or answered.
    // Returns the box; null when there is nothing to tell.
    QWidget *tellLostSignIn(QWidget *parent, const LostSecretNote &also);

public slots:
    void onGetPlugin(const QString &token, const QString &productId);
    void onGetTakivPlugin(const QString &token, const QString &productId);
    void onGetIconPack(const QString &token, const QString &productId);
    void onGetTakivIconPack(const QString &token, const QString &productId);
    void onGetScene(const QString &token, const QString &productId);
    void onGetTakivScene(const QString &token, const QString &productId);
    void onGetNumberKeycap(const QString &token, const QString &productId);
    void onGetYiflan8Keycap(const QString &token, const QString &productId);
    void onGetAnimatedBackground(const QString &token, const QString &productId);
    void onGetKXbundle(const QString &token, const QString &productId);
    void onCancelDownload(const QString &productID, const QString &downloadFile);

signals:
    void sigUpdateLoginState(bool isLogin, QJsonObject accountInfo);
    void sigLoadPlugin(QString pluginName, QString pluginPath);
    void sigUpdatePlugin(QString pluginName, QString pluginPath);
    void sigLoadIconPack(QString iconName, QString iconPath);
    void sigUpdateIconPack(QString iconName, QString iconPath);
    void sigUpdateNotificationButtonState(bool haveNotification);
    void sigCreateNotification(QString productID, QString itemName, QPixmap infoTypePixmap, int showTimeValue);
    void sigCreateTmpNotification(QString title, QString message, QPixmap infoTypePixmap, int showTimeValue);
    void sigCreateDownloadItem(QString productID, QString itemName, QString downloadFile);
    void sigUpdateDownloadProgress(QString productID, int currentProgress, int maxValue);
    void sigDownloadFinished(QString productID);
    void sigAddKeyPadPack(QString keypad, QString name);
    void sigAddKeycapSkin(QString skinDirName, QString skinName);
    void sigLoadingMessageNotification(QJsonObject notificationObject);
    void sigPrintLog(QString a);
    // A bought bundle is downloaded into KXPurchasedContent::bundlesFolder(): from now on the file
    // is the receiver's, to remove once it has opened it.
    void sigInstallBundle(QString tmpPath);
    // The content service answered a product request (whatever it said), and the account has
    // acted on the answer: a download it asked for has begun. A request that got no answer (the
    // service silent, the connection failed) is not told.
    void sigProductAnswered(QString productID);
    // A token came back from the sign-in page in the browser.
    void sigWebPageToken(QString token);
    // Signing in or creating an account was asked for, but no account site is configured.
    void sigAccountSiteMissing();

private:
    void sendRequestPair(const QString &token);
    void requestProduct(const QString &tag, const QString &logLine, const QString &token, const QString &productId);
    void onReply(const QString &key, const QString &interfaceAddress, const QString &requestType,
                 const QString &protuctID, const QString &requestData);
    void dropRequest(const QString &key);
    void signOutLocally();
    // An account request that carried the token failed; `refused` when the service refused the
    // token itself, which then goes from the store too.
    void signOutAfterFailure(const QString &carried, bool refused);
    void handleSingleProduct(const QString &tag, const QString &requestedId, const QJsonObject &data);
    QString installedFolder(const QString &tag, const QString &downloadAddress) const;
    void saveToken();
    void notifyInstalled(QString title, const QString &message, const QString &name);

    bool m_isLogin = false;
    QString m_token;
    QJsonObject m_accountInfo;
    QPointer<QWebSocket> m_webSocket;
    QHash<QString, QPointer<KXHttpRequest>> m_requests;
    // The token each account request carried, by its key.
    QHash<QString, QString> m_carriedTokens;
    KXContentInstaller *m_installer = nullptr;
    KXSignInReceiver *m_receiver;
};
