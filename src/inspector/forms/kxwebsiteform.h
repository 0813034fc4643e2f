#pragma once

#include "inspector/kxinspectorform.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The website action: the address a key opens, the browser that opens it, and whether the key
// only sends a request in the background instead. Typing an address asks for the site's icon.
class KXWebsiteForm : public KXInspectorForm
{
    Q_OBJECT
public:
    explicit KXWebsiteForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    QLineEdit *addressField() const { return m_address; }
    QComboBox *browserList() const { return m_browsers; }
    QCheckBox *requestBox() const { return m_request; }

private:
    void webUrlChanged(const QString &text);
    void webCheckStateChanged(int state);
    void browserChosen(int index);

    QLineEdit *m_address = nullptr;
    QComboBox *m_browsers = nullptr;
    QCheckBox *m_request = nullptr;
};
