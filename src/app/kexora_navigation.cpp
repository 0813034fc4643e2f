/*
 * Adds the tool bar button for the navigation window, which is built on first use and afterwards
 * brought back to the front.
 */
#include "app/kexora.h"

#include "app/kxtoolbarwidget.h"
#include "common/languageutilities.h"
#include "navigation/zetolnavigation.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

void Kexora::createNavigationOpener()
{
    const QString text = LanguageUtilities::instance()->getTranslation(QStringLiteral("NavigationWindowButton"),
                                                                       QStringLiteral("Discover"));
    const QString tip = LanguageUtilities::instance()->getTranslation(QStringLiteral("NavigationWindowTip"),
                                                                      QStringLiteral("Tutorials and discoveries"));
    kxToolbarWidget->addOpener(QStringLiteral("navigationButton"), text, tip, [this] { showNavigationWindow(); });
}

void Kexora::showNavigationWindow()
{
    if (!m_navigation) {
        // Centred over this window, kept on its screen.
        const QSize size(1100, 720);
        QRect area = geometry();
        // A window wholly off its screen's usable area counts as that area; a partial overlap
        // keeps the window's own rectangle.
        if (const QScreen *screen = this->screen())
            area = area.intersected(screen->availableGeometry()).isEmpty() ? screen->availableGeometry() : area;
        const QPoint at = area.center() - QPoint(size.width() / 2, size.height() / 2);
        // A window at 100,100 sized 1400x900 has its centre at 799,549, giving 249,189. Negative
        // results become 0 first, since the unsigned conversion would turn them into huge
        // positions.
        m_navigation = new ZETOLNavigation(unsigned(qMax(0, at.x())), unsigned(qMax(0, at.y())), unsigned(size.width()),
                                           unsigned(size.height()), this);
    }
    m_navigation->show();
    m_navigation->raise();
    m_navigation->activateWindow();
}

QWidget *Kexora::navigationWindow() const
{
    return m_navigation.data();
}
