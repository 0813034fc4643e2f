#pragma once

#include <QLabel>
#include <QPointer>

class KXDevice;
class KXUploadDialog;
class QListWidget;

// Four screensaver slots of an origin-type-13 device: slot 0 holds an animation (GIF or MP4),
// slots 1 to 3 still pictures of 320 x 480. Each row sends its file or chooses / forgets one;
// the chosen paths live in the settings file ("screensaver/<slot>").
class KXGifOrPictureLabel : public QLabel
{
    Q_OBJECT
public:
    KXGifOrPictureLabel(QWidget *parent, KXDevice *device);
    ~KXGifOrPictureLabel() override;

    void initializeListView();
    // Sends a slot's file to the device; true when an upload was started.
    bool startUpload(const QString &path, int slot);

    QListWidget *slotList() const { return list; }
    KXUploadDialog *uploadDialog() const { return dialog; }
    // The file a slot holds ("" when empty).
    QString slotPath(int slot) const;
    // What the row buttons do.
    void sendSlot(int slot);
    void chooseOrForgetSlot(int slot);

private:
    class QLabel *nameLabel(int slot) const;
    void showPath(int slot, const QString &path);

    QListWidget *list = nullptr;
    QPointer<KXDevice> device;
    KXUploadDialog *dialog = nullptr;
};
