#include "app/kexora.h"

#include "streaming/obspropertyinspector.h"

// The streaming integrations of the window: the one OBS Studio connection, whose status row
// sits under the profile panel and opens the connection window. It connects by itself at start
// when a server once worked.

QWidget *Kexora::createStreaming()
{
    m_obsInspector = new OBSPropertyInspector(this);
    m_obsInspector->setObjectName(QStringLiteral("obsPropertyInspector"));
    m_obsInspector->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 255, 255); }"
                                                 "QPushButton { color: rgb(255, 255, 255); background-color: rgb(50, 50, 50);"
                                                 " border: 1px solid rgb(71, 71, 71); border-radius: 5px; padding: 3px; }"));
    return m_obsInspector;
}
