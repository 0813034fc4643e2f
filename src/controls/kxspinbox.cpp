#include "controls/kxspinbox.h"

#include <QLineEdit>

KXSpinBox::KXSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    m_lineEdit = lineEdit();
}

void KXSpinBox::enableDeselect(bool enable)
{
    disconnect(m_lineEdit, &QLineEdit::selectionChanged, this, &KXSpinBox::onSelectionChanged);
    if (enable)
        connect(m_lineEdit, &QLineEdit::selectionChanged, this, &KXSpinBox::onSelectionChanged);
}

void KXSpinBox::onSelectionChanged()
{
    if (m_lineEdit->hasSelectedText())
        m_lineEdit->deselect();
}

void KXSpinBox::setValidator(const QValidator *validator)
{
    m_lineEdit->setValidator(validator);
}

const QValidator *KXSpinBox::validator() const
{
    return m_lineEdit->validator();
}
