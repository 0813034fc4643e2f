#pragma once

#include <QTextEdit>

// The field of bytes written as hexadecimal pairs ("01 0a 0F"): only hex digits go in, grouped in
// pairs as they are typed; anything else shows an error box and changes nothing. Pasted and
// dropped text follows the same rule.
class KXTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    // Only stored: no behaviour depends on it.
    enum TextFormatting { PlainText = 0, Hexadecimal = 1, HexadecimalPairs = 2 };

    explicit KXTextEdit(QWidget *parent = nullptr);

    void setTextFormatting(TextFormatting mode);
    TextFormatting textFormatting() const { return m_formatting; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void insertDigit(QChar digit);
    void showFormatError();

    TextFormatting m_formatting = HexadecimalPairs;
};
