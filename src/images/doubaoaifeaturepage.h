#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class volcenginePaintingCommon2L_T2I;
class volcenginePaintingCommonXLProI2I;
class volcenginePaintingSeedEdit;

// The AI drawing page: the user's own keys of the visual API, one of three models with its
// parameters, a signed request, a preview and "confirm", which hands the picture to the key.
// The service's address is a setting; without it the page says the service is not configured.
class douBaoAIFeaturePage : public QWidget
{
    Q_OBJECT
public:
    explicit douBaoAIFeaturePage(QWidget *parent = nullptr);

    // The settings key of the service's base address (for example "https://visual.example").
    static QString serviceUrlKey() { return QStringLiteral("AIImage/VisualApiBaseUrl"); }
    static constexpr int RequestTimeoutMs = 60000;
    static constexpr qint64 MaxPictureBytes = qint64(32) << 20;

    struct Signature
    {
        QString xDate;
        QString payloadHash;
        QString canonicalRequest;
        QString stringToSign;
        QString authorization;
    };
    static Signature signRequest(const QString &accessKeyId, const QString &secretAccessKey, const QString &action,
                                 const QString &host, const QByteArray &body, const QDateTime &nowUtc);
    static QByteArray hmacSha256(const QByteArray &key, const QByteArray &data);
    static QString hashSha256(const QString &text);
    static QJsonObject parseJsonFromResponse(const QString &text);

    // The request body for the current model and panel values.
    QByteArray buildBody() const;
    QPixmap &getDoubaoImageData();
    void showInLabel(const QPixmap &picture);
    int progressCount() const { return progress; }
    QString modelKey() const { return reqKey; }
    QString actionName() const { return action; }
    QWidget *currentPanel() const;
    QPushButton *generateButton() const { return generate; }
    QPushButton *confirmButton() const { return confirm; }
    QProgressBar *progressBar() const { return bar; }
    QStackedWidget *panels() const { return stack; }

signals:
    void confirmBtnClicked(QPixmap &picture);

public slots:
    void onGenerateClicked();
    void loadImage();
    void getPictureFromUrl();
    void onConfirmBtnClicked();
    void modelWidgetChanged();
    void updateProgressBar();
    void hideProgressBar();

private:
    void readPanel();
    void stopWaiting();
    bool isAllowedAddress(const QUrl &url) const;

    QJsonArray replyPictures;
    QJsonArray replyUrls;
    QPixmap resultPicture;
    QString prompt;
    int seed = 0;
    float scale = 0;
    int steps = 0;
    QString scheduleConf;
    QString controlnetType;
    float controlnetStrength = 0;
    int controlnetIndex = 0;
    float idWeight = 0;
    float styleWeight = 0;
    int styleIndex = 0;
    bool controlnetOn = false;
    bool styleReferenceOn = false;
    bool returnUrl = false;
    QString reqKey;
    QString action;
    QStringList requestPictures;
    int progress = 0;

    QLineEdit *accessKeyInput = nullptr;
    QLineEdit *secretKeyInput = nullptr;
    QTimer progressTimer;
    QProgressBar *bar = nullptr;
    QStackedWidget *stack = nullptr;
    volcenginePaintingCommonXLProI2I *imageToImage = nullptr;
    volcenginePaintingCommon2L_T2I *textToImage = nullptr;
    volcenginePaintingSeedEdit *imageEditing = nullptr;
    QPushButton *generate = nullptr;
    QPushButton *confirm = nullptr;
    QLabel *preview = nullptr;
    QPointer<QNetworkReply> currentReply;
};
