#pragma once

#include "kxlibrary/imagestruct.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class KXDevice;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;

// The popup that gives one F key of a Vubril233 keyboard its function. A row of F-key buttons
// (genFButton) opens it under the key clicked; a choice is stored at once, and the keyboard gets
// the whole table when the popup closes (Escape or a click outside it).
class KXReplaceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXReplaceWidget(KXDevice *device, QWidget *parent = nullptr);

    // The row of the twelve F-key buttons, a child of `parent`.
    QWidget *genFButton(QWidget *parent);
    // Resets the option list and sends every key's stored function to the keyboard.
    void vubril233SendData();

    void setDevice(KXDevice *device);
    int currentKey() const { return m_currentKey; }
    QAbstractButton *optionButton(int index) const;
    QPushButton *keyButton(int key) const;
    QString titleText() const;
    int scrollValue() const;
    // The packet of the last send.
    QByteArray lastPacket() const { return m_record.data; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void initButtonGroups();
    void onKeyClicked(QPushButton *button);
    void onOptionClicked(QAbstractButton *button);

    QButtonGroup *m_group = nullptr;
    ImageStruct m_record;
    QMap<int, QByteArray> m_codes;
    int m_currentKey = 0;
    QPointer<QPushButton> m_currentKeyButton;
    QPointer<KXDevice> m_device;
    QStringList m_names;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<QPointer<QPushButton>> m_keyButtons;
    bool m_open = false;
};
