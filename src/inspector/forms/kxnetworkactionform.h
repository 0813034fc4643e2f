#pragma once

#include "inspector/kxinspectorform.h"

class KXTextEdit;
class QLabel;
class QLineEdit;

// The UDP packet action: target address, port and the bytes to send, written as hexadecimal
// pairs. The action's plugin sends the packet; this form only stores what it needs.
class KXNetworkActionForm : public KXInspectorForm
{
    Q_OBJECT
public:
    static constexpr int kMaxDataLength = 256;

    explicit KXNetworkActionForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    QLineEdit *addressField() const { return m_address; }
    QLineEdit *portField() const { return m_port; }
    KXTextEdit *dataField() const { return m_data; }
    QLabel *counter() const { return m_counter; }

private:
    void networkIPChanged(const QString &text);
    void networkPortChanged(const QString &text);
    void networkPacketChanged();

    QLineEdit *m_address = nullptr;
    QLineEdit *m_port = nullptr;
    KXTextEdit *m_data = nullptr;
    QLabel *m_counter = nullptr;
};
