#pragma once

#include "upload/devicemediauploadwindow.h"
#include "upload/kxkepov373screensaverupdatewindow.h"

class QComboBox;

// The still-picture screensaver window of the video-logo models and their smaller siblings:
// three slots, one picture each, sent as device pixels (or, on current firmware of the
// video-logo models, as a JPEG turned a quarter turn). Progress shows in the window itself.
class KXScreensaverUpdateWindow : public DeviceMediaUploadWindow
{
    Q_OBJECT
public:
    explicit KXScreensaverUpdateWindow(QWidget *parent = nullptr);

    QComboBox *slotSelector() const { return selector; }
    // The picture size the bound device takes; invalid when it takes no still screensaver.
    QSize requiredSize() const;

signals:
    void sigUpdateScreensaver(int slot, const QString &path);

public slots:
    void selectScreensaver();
    bool startUpload();

protected:
    void selectFile() override { selectScreensaver(); }
    void startFromButton() override { startUpload(); }
    bool interruptsOnClose(const QString &) const override { return false; }
    void setInputsEnabled(bool enabled) override;
    void showEvent(QShowEvent *event) override;

private:
    bool firmwareFlag() const;
    QComboBox *selector = nullptr;
};

// The framed information label beside the still-screensaver button.
class KXScreensaverLabel : public KXKepov373ScreensaverLabel
{
    Q_OBJECT
public:
    using KXKepov373ScreensaverLabel::KXKepov373ScreensaverLabel;
};
