#pragma once

#include "kxlibrary/imagestruct.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class KXDevice;
class KXUploadDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The frame of the small windows that upload media into a device's memory (boot logo,
// screensaver): a path row, a location row, a progress row and the upload button, following
// the bound device's upload signals while shown. Subclasses say what goes out.
class DeviceMediaUploadWindow : public QWidget
{
    Q_OBJECT
public:
    // Binds the device the next upload goes to (null allowed); a device bound before is let go.
    void setCurrentDevice(KXDevice *device);
    KXDevice *currentDevice() const;

    QLineEdit *pathField() const { return pathEdit; }
    QProgressBar *progressBar() const { return progress; }
    QLabel *statusLabel() const { return status; }
    QPushButton *updateButton() const { return uploadButton; }

    // Follows the bound device's upload signals without being shown (for uploads started by
    // another window); showing does the same.
    void followUploads();
    // While set, refusals write their text here instead of showing a box.
    void setRefusalSink(QString *sink) { refusalSink = sink; }

    // The slot selector of the screensaver windows: the entries, the shared combo-box style.
    static class QComboBox *makeSlotSelector(const QStringList &entries);

    // A text in the user's language.
    static QString text(const char *key, const char *fallback);

    // What a device last confirmed to have received: the file behind its boot logo ("logo") or a
    // screensaver slot ("screensaver<slot>"). Written only when the device reports the upload
    // complete, so a failed or cut-off upload leaves the previous entry.
    static QString uploadedMedia(const QString &model, const QString &serial, const QString &what);

    // Sends the 1024-byte interrupt command for a movie transfer to the bound device.
    void interruptVideoUpload();

signals:
    // The device confirmed an upload: what it was ("logo", "screensaver<slot>") and its file.
    void sigMediaUploaded(const QString &what, const QString &path);

public slots:
    void exceededLogoSizeLimit();
    void setMaxProgressSize(int maximum);
    void updateUploadProgress(int value);
    virtual void uploadFinished();
    void uploadError(const QString &text);

protected:
    struct Texts
    {
        const char *title;
        const char *titleDefault;
        const char *placeholder;
        const char *placeholderDefault;
        const char *selectTip;
        const char *selectTipDefault;
        const char *locationLabel;
        const char *locationLabelDefault;
        const char *button;
        const char *buttonDefault;
    };
    DeviceMediaUploadWindow(const Texts &texts, QWidget *locationWidget, QWidget *parent);

    // The box every refusal shows: no parent, one OK button (or, with a sink set, the text
    // handed to the caller instead).
    void showError(const char *titleKey, const char *titleDefault, const QString &message);
    void showInformation(const QString &message);

    // Enables or disables what the user can change while an upload runs.
    virtual void setInputsEnabled(bool enabled);
    // Whether closing during a transfer also interrupts the device's movie reception.
    virtual bool interruptsOnClose(const QString &modelKey) const = 0;
    virtual void selectFile() = 0;
    virtual void startFromButton() = 0;

    // A movie: the start record is queued now; `afterStart` ms later `beforeData` runs (shows a
    // dialog), and `dataDelay` ms after that the movie record goes to the device that received
    // the start record: sent at once (`sendNow`) or queued with the follow-up record. A device
    // gone or replaced meanwhile gets nothing. The mutex guards every hand-over.
    struct MovieSend
    {
        QByteArray movie;
        ImageStruct::Timeouts timeouts = ImageStruct::defaultTimeouts();
        bool sendNow = true;
        int afterStart = 1000;
        int dataDelay = 1000;
        std::function<void()> beforeData;
    };
    void startMovie(const MovieSend &send, class QRecursiveMutex *mutex);
    // The entry uploadedMedia() gets once the running upload is confirmed.
    void recordOnSuccess(const QString &what, const QString &path);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectDevice();
    void disconnectDevice();

    QPointer<KXDevice> device;
    QList<QMetaObject::Connection> connections;
    bool signalsConnected = false;
    QLineEdit *pathEdit = nullptr;
    QProgressBar *progress = nullptr;
    QLabel *status = nullptr;
    QPushButton *uploadButton = nullptr;
    QString *refusalSink = nullptr;
    QString pendingWhat;
    QString pendingPath;
};
