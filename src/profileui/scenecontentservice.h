#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class QObject;

// What publishing a scene needs of the account and the content service; the window provides it
// (KXServices).
class SceneContentService
{
public:
    virtual ~SceneContentService() = default;
    // The content service has an address.
    virtual bool isConfigured() const = 0;
    virtual bool isSignedIn() const = 0;
    virtual QString userName() const = 0;
    virtual QString userAvatar() const = 0;
    // A POST to a path of the content service; `done` gets whether an answer came and its body.
    virtual void post(QObject *context, const QString &path, const QByteArray &body, bool chinese,
                      std::function<void(bool, const QByteArray &)> done) = 0;
    // Puts a file at an upload address the service handed out; `done` gets whether it is stored.
    virtual void putFile(QObject *context, const QString &url, const QString &file, std::function<void(bool)> done) = 0;
    // Opens a page of the content service in the browser.
    virtual void openServicePage(const QString &path) = 0;
    // The current device view as a picture (empty when none is shown).
    virtual QImage currentDeviceImage() const = 0;
};
