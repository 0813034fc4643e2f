#include "app/kexora.h"

#include "account/kxhttprequest.h"
#include "common/kxservicepolicy.h"
#include "account/kxuserbutton.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/kxservices.h"
#include "common/networkclient.h"
#include "common/serviceaddress.h"
#include "common/utilities_account.h"
#include "common/utilities_files.h"
#include "profileui/scenecontentservice.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

// Publishing profiles talks to the content service through the account's web client.

namespace {

class ContentServiceAccess final : public SceneContentService
{
public:
    void follow(KXActionCanvasWidget *canvas) { m_canvas = canvas; }

    bool isConfigured() const override { return KXHttpRequest::isAccountServiceConfigured(); }
    bool isSignedIn() const override { return KXUserButton::isLoginState; }
    QString userName() const override { return KXUserButton::loginName; }
    QString userAvatar() const override { return KXUserButton::loginImageUrl; }

    void post(QObject *context, const QString &path, const QByteArray &body, bool chinese,
              std::function<void(bool, const QByteArray &)> done) override
    {
        auto *request = new KXHttpRequest(context);
        auto failed = std::make_shared<bool>(false);
        QObject::connect(request, &KXHttpRequest::onHttpRequestReturnError, request,
                         [failed](QString, QNetworkReply::NetworkError, QString) { *failed = true; });
        QObject::connect(request, &KXHttpRequest::onHttpRequestReturn, request,
                         [request, failed, done](QString, QString, QString, QString data) {
                             request->deleteLater();
                             done(!*failed, data.toUtf8());
                         });
        request->postHttpRequest2(Utilities::getUserTokenDecryptECB(), path, path, QString(), body, chinese);
    }

    void putFile(QObject *context, const QString &url, const QString &file, std::function<void(bool)> done) override
    {
        // Only addresses the service policy allows (HTTPS, or plain HTTP to this machine).
        auto *source = new QFile(file);
        if (!KXServicePolicy::isAllowed(QUrl(url)) || !source->open(QIODevice::ReadOnly)) {
            delete source;
            done(false);
            return;
        }
        QNetworkRequest request = KXNetworkClient::request(QUrl(url));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
        // A context that goes takes the upload with it.
        QNetworkReply *reply = KXNetworkClient::put(request, source, context);
        source->setParent(reply);
        QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool stored = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
            reply->deleteLater();
            done(stored);
        });
    }

    void openServicePage(const QString &path) override
    {
        const QString address = KXServiceAddress::resolve(KXServicePolicy::accountServiceKey(), path);
        if (!address.isEmpty())
            Utilities::openWebUrl(address);
    }

    QImage currentDeviceImage() const override { return m_canvas ? m_canvas->getCurrShowImage().toImage() : QImage(); }

private:
    QPointer<KXActionCanvasWidget> m_canvas;
};

} // namespace

void Kexora::installSceneUploadServices(KXActionCanvasWidget *canvas)
{
    static ContentServiceAccess access;
    access.follow(canvas);
    KXServices::provide<SceneContentService>(&access);
}
