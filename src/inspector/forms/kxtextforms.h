#pragma once

#include "inspector/kxinspectorform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The form of the text actions: the text typed or pasted when the key is pressed (at most 5000
// UTF-16 units are stored), whether Return follows, and whether it goes through the clipboard.
class KXTextForm : public KXInspectorForm
{
    Q_OBJECT

public:
    static constexpr int textLengthLimit = 5000;

    explicit KXTextForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    // The stored part of a typed text: at most `limit` UTF-16 units, never half of a pair.
    static QString limitedText(const QString &text, int limit = textLengthLimit);

    QPlainTextEdit *textEdit() const { return m_text; }
    QLabel *counter() const { return m_counter; }
    QCheckBox *enterBox() const { return m_enter; }
    QCheckBox *copyAndPasteBox() const { return m_copyAndPaste; }

private:
    void textEdited();
    void showCount(int length);

    QPlainTextEdit *m_text = nullptr;
    QLabel *m_counter = nullptr;
    QCheckBox *m_enter = nullptr;
    QCheckBox *m_copyAndPaste = nullptr;
};

// The form of the password actions: the password is shown masked (in clear while the pointer is
// over the eye), up to 32 characters and no CJK ideographs.
class KXPasswordForm : public KXInspectorForm
{
    Q_OBJECT

public:
    explicit KXPasswordForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    QLineEdit *passwordEdit() const { return m_password; }
    QLabel *eyeIcon() const { return m_eye; }
    QCheckBox *enterBox() const { return m_enter; }
    QCheckBox *copyAndPasteBox() const { return m_copyAndPaste; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_password = nullptr;
    QLabel *m_eye = nullptr;
    QCheckBox *m_enter = nullptr;
    QCheckBox *m_copyAndPaste = nullptr;
};
