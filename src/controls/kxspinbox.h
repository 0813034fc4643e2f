#pragma once

#include <QSpinBox>

class QLineEdit;
class QValidator;

// A spin box without context menu whose text selection can be suppressed.
class KXSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit KXSpinBox(QWidget *parent = nullptr);

    // While on, every selection in the number is undone at once; typing still inserts.
    void enableDeselect(bool enable);
    void setValidator(const QValidator *validator);
    const QValidator *validator() const;

public slots:
    void onSelectionChanged();

private:
    QLineEdit *m_lineEdit = nullptr;
};
