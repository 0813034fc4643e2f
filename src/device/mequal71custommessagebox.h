#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

// The question asked before a key-cap pack replaces one of the five skin styles of a Mequal71
// keypad: confirm or cancel, with a box that stops the question for the model from then on.
// Ticking or unticking the box is stored at once in the skin settings file (even when the
// question is then cancelled), under the do-not-ask-again key of the keypad's model.
class Mequal71CustomMessageBox : public QDialog
{
    Q_OBJECT
public:
    // `modelKey` is the keypad whose flag the box writes; empty means the current device of the
    // settings file.
    explicit Mequal71CustomMessageBox(const QString &skinSettingsFile, QWidget *parent = nullptr,
                                      const QString &modelKey = QString());

    QCheckBox *dontShowAgainBox() const { return m_checkBox; }
    QPushButton *confirmButton() const { return m_confirmButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // The style sheet of the question; the success dialog uses its first part.
    static QString styleSheetText();
    static QString baseStyleSheetText();

private:
    void onCheckBoxChanged(int state);

    QCheckBox *m_checkBox = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QString m_settingsFile;
    QString m_modelKey;
};

// Tells that a key-cap pack has replaced a skin style.
class OkDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OkDialog(QWidget *parent = nullptr);

    QPushButton *okButton() const { return m_okButton; }

private:
    QPushButton *m_okButton = nullptr;
};
