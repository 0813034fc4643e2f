#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QPointer>

class KXDevice;
class QLabel;
class QProgressBar;
class QPushButton;

// The small modal dialog that follows one upload into a device's memory (a profile, a boot
// logo, a screensaver): status text, progress bar, and a Close button enabled when the upload
// has ended. Closing it earlier abandons the rest of the upload.
class KXUploadDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KXUploadDialog(QWidget *parent = nullptr);

    // Binds the dialog to a device (null allowed), letting go of the one bound before. The
    // device's upload signals are connected when the dialog is shown.
    void setCurrentDevice(KXDevice *device);
    KXDevice *getCurrentDevice() const;
    // Shows (true) or hides the Close button; hidden while a movie upload waits for its data.
    void setWindowStyleByProcess(bool showClose);
    // Set at shutdown: closing then touches no device.
    void setSoftwareRelease(bool release);

    // True while the running upload is one stage of a two-stage boot logo; the next stage
    // starts (BootLogoStages) once this one has finished.
    bool isPlezel513Upload = false;

    QString statusText() const;
    QProgressBar *progressBar() const { return bar; }
    QPushButton *closeButtonWidget() const { return closeButton; }

public slots:
    void exceededLogoSizeLimit();
    void setMaxProgressSize(int maximum);
    void updateUploadProgress(int value);
    void uploadFinished();
    void uploadError(const QString &text);

signals:
    void sigUploadFinihed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectDevice();
    void disconnectDevice();
    QString tr_(const char *key, const char *fallback) const;

    QPointer<KXDevice> currentDevice;
    QList<QMetaObject::Connection> connections;
    bool softwareRelease = false;
    QLabel *statusLabel = nullptr;
    QProgressBar *bar = nullptr;
    QPushButton *closeButton = nullptr;
};
