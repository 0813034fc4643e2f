#pragma once

#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QWidget>

class Downloader;
class QFileInfo;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;

// The application update window: asks the configured update service whether a newer version
// is offered, shows the offer with its release notes, downloads the package and hands it to the
// desktop once its SHA-256 and signature check out. Nothing is run by the application itself.
class Updater : public QWidget
{
    Q_OBJECT
public:
    // Settings keys: the update service's base address (empty: not configured) and the Ed25519
    // public key (PEM) that update packages must be signed with.
    static QString serviceKey() { return QStringLiteral("UpdateService/BaseUrl"); }
    static QString publicKeySetting() { return QStringLiteral("UpdateService/PublicKey"); }

    explicit Updater(QWidget *parent = nullptr);
    ~Updater() override;

    // Starts one check, answered in the background. Silent checks show nothing unless an update
    // is offered; mode 1 compares all four parts, mode 2 the edition's background rule (with the
    // skip record). A check asked while one waits is dropped.
    void checkForUpdates(bool silent, int mode);
    bool isChecking() const { return m_busy; }
    void isShowUpdateWidget(bool offer, const QString &version, const QString &notesHtml);
    bool isDownloading() const;
    // Local target of a package address: the update folder and the address's file name; empty
    // when the address names no file.
    static QString getFileName(const QString &url);
    // Unpacks an archive into a folder (created when missing) and returns once it is done; false,
    // with the folder as it was, when the archive was refused or could not be read.
    bool unpackZIP(const QFileInfo &archive, const QString &destination);
    // The address of the update document; empty when the service is not configured.
    static QString informationAddress();

    // What the window shows, for tests and the window's owner.
    QString messageText() const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *skipButton() const { return m_skip; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *redownloadButton() const { return m_redownload; }
    QPushButton *cancelButton() const { return m_cancel; }
    QString offeredVersion() const { return m_offeredVersion; }

signals:
    // The package was handed to the desktop: the application may quit for the installer.
    void sigStartInstallNewVersion();
    // The package was refused or could not be opened (the reason is in the window).
    void sigInstallRefused(const QString &reason);

public slots:
    void startUpdate();
    void skipThisVersion();
    void cancelUpdate();
    void doNotUpdate();
    void downloadCompleted(QString fileName);
    void updateTotalLength(qint64 length);
    void updateDownloadProgress(int value);
    void downloadError(QNetworkReply::NetworkError error, const QString &errorString);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Downloader *downloader();
    void setMessage(const QString &text);
    void showButtons(bool ok, bool skip, bool start, bool notNow, bool redownload, bool cancel);
    void handOver(const QString &path);
    void onDocument(bool silent, int mode, const QByteArray &reply);
    void offer(const QString &notesHtml);
    // Shows the window, centred on its owner when it was not up yet.
    void present();

    bool m_busy = false;
    // The rule of a check the user asked for while a quiet one ran (0: nobody asked).
    int m_userJoined = 0;
    // The running download (on a thread of its own), null between downloads.
    QPointer<Downloader> m_downloader;
    QJsonObject m_document;
    QString m_offeredVersion;
    QString m_localPath;
    QLabel *m_message = nullptr;
    QProgressBar *m_progress = nullptr;
    QTextBrowser *m_notes = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_skip = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_notNow = nullptr;
    QPushButton *m_redownload = nullptr;
    QPushButton *m_cancel = nullptr;
};
