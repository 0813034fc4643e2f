#include "app/kexora.h"

#include "app/kxsupportwidget.h"

#include <QVBoxLayout>

// The support strip: the edition's contact channels. Its pop-ups live in this window.

void Kexora::createSupportStrip(QVBoxLayout *column)
{
    m_supportWidget = new KXSupportWidget(this);
    column->addWidget(m_supportWidget, 0);
}
