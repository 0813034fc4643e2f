#pragma once

#include "upload/devicemediauploadwindow.h"
#include "upload/mediaconvert.h"

#include <QCursor>
#include <QLabel>

class QComboBox;

// The screensaver window of the origin-type-13 devices: a still picture of 320 x 480 goes to
// one of four slots as a JPEG record; a GIF or an MP4 goes as a movie (start record, then the
// MJPEG MOV about two seconds later). Its own upload dialog shows the device's progress.
class KXKepov373ScreensaverUpdateWindow : public DeviceMediaUploadWindow
{
    Q_OBJECT
public:
    explicit KXKepov373ScreensaverUpdateWindow(QWidget *parent = nullptr);
    ~KXKepov373ScreensaverUpdateWindow() override;

    QComboBox *slotSelector() const { return selector; }
    KXUploadDialog *uploadDialog() const { return dialog; }

    // The still picture's bytes: JPEG quality 100, mirrored both ways (a half turn).
    static QByteArray stillBytes(const QImage &image);
    // A GIF's frames as the device plays them: turned by half a turn, 320 x 480.
    static QList<GifFrame> screensaverFramesFromGif(const QString &path);

signals:
    void sigUpdateScreensaver(int slot, const QString &path);

public slots:
    void selectScreensaver();
    void ClickStartUpload();
    bool startUpload(const QString &path, int slot);

protected:
    void selectFile() override { selectScreensaver(); }
    void startFromButton() override { ClickStartUpload(); }
    bool interruptsOnClose(const QString &modelKey) const override;
    void setInputsEnabled(bool enabled) override;
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *selector = nullptr;
    KXUploadDialog *dialog = nullptr;
};

// The information label beside the screensaver button; its menu's action changes nothing.
class KXKepov373ScreensaverLabel : public QLabel
{
    Q_OBJECT
public:
    KXKepov373ScreensaverLabel(QWidget *parent, bool canUpdateImage);
    void setCanUpdateImage(bool can) { canUpdate = can; }

public slots:
    void updateImage() {}

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showMenu();
    QCursor savedCursor;
    bool canUpdate = false;
};
