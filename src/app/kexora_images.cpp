/*
 * Routes a picture picked in the icon library to the current icon well. setIconWell() makes a well
 * current and ties it to this window and to a library that is already open, while iconWell() falls
 * back to a hidden well when none is set, so showIconLibraryWindow() has a receiver to connect.
 * The library window is made on demand, raised if it is already open, and freed through its own
 * release signal.
 */
#include "app/kexora.h"

#include "common/languageutilities.h"
#include "common/windowplacement.h"
#include "images/iconpackinstaller.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "images/kxiconlibrary.h"
#include "settings/kxsetting.h"

#include <QIcon>
#include <QPushButton>

// Key pictures: the icon library window, opened from the icon well and from the top bar, and the
// well that takes the icons picked in it.

void Kexora::setIconWell(KXActionPropertyInspectorLabel *well)
{
    // A repeat call with the current well stops here, so it cannot add a second library connection
    // below, which is not a unique one.
    if (m_iconWell == well)
        return;
    // Null clears the well; the next iconWell() call then puts the hidden one in its place.
    m_iconWell = well;
    if (!well)
        return;
    well->setKexoraWidget(this);
    connect(well, &KXActionPropertyInspectorLabel::sigShowKexoraIconLibrary, this, &Kexora::showIconLibraryWindow,
            Qt::UniqueConnection);
    connect(well, &KXActionPropertyInspectorLabel::sigScreenshotCompleted, this, &Kexora::showKexora,
            Qt::UniqueConnection);
    if (m_iconLibrary)
        connect(m_iconLibrary, &KXIconLibrary::sigUpdateActionIcon, well,
                qOverload<const QString &, bool>(&KXActionPropertyInspectorLabel::loadCustomImage));
}

KXActionPropertyInspectorLabel *Kexora::iconWell()
{
    if (!m_iconWell) {
        // Made once as a child of this window, then reused.
        if (!m_ownIconWell) {
            m_ownIconWell = new KXActionPropertyInspectorLabel(this);
            m_ownIconWell->hide();
        }
        setIconWell(m_ownIconWell);
    }
    return m_iconWell;
}

void Kexora::onCellChosenForImages(KXActionCanvasLabel *cell)
{
    // Only the hidden well is given the cell here; the inspector's well is bound by the panel's
    // sigEditedCellChanged.
    if (cell && iconWell() == m_ownIconWell)
        m_ownIconWell->setActionCanvasLabel(cell);
}

KXIconLibrary *Kexora::iconLibraryWindow() const
{
    return m_iconLibrary.data();
}

void Kexora::showIconLibraryWindow()
{
    if (m_iconLibrary) {
        m_iconLibrary->raise();
        m_iconLibrary->activateWindow();
        return;
    }
    m_iconLibrary = new KXIconLibrary;
    // The library is the sender, so its deletion waits for the event loop. Clearing the pointer at
    // once makes a request in between build a new window instead of raising the dying one.
    connect(m_iconLibrary, &KXIconLibrary::sigReleaseIconLibrary, this, [this] {
        if (m_iconLibrary)
            m_iconLibrary->deleteLater();
        m_iconLibrary = nullptr;
    });
    connect(m_iconLibrary, &KXIconLibrary::sigUpdateActionIcon, iconWell(),
            qOverload<const QString &, bool>(&KXActionPropertyInspectorLabel::loadCustomImage));
    // A pack the user removes here is no longer installed for the store either.
    connect(m_iconLibrary, &KXIconLibrary::sigUninstallIconLibrary, this,
            &Kexora::onUninstallUpdateKexoraStoreDownloadedData);
    WindowPlacement::centreOn(m_iconLibrary, this);
    m_iconLibrary->show();
}

QPushButton *Kexora::createIconLibraryOpener()
{
    // A picture like its neighbours in the tool bar; the tip names it.
    const QString tip = LanguageUtilities::instance()->getTranslation(QStringLiteral("IconLibrary"),
                                                                      QStringLiteral("图标库"));
    auto *button = new QPushButton(this);
    button->setObjectName(QStringLiteral("iconLibraryOpener"));
    button->setIcon(QIcon(QStringLiteral(":/images/iconLibrary.png")));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    // The button shows no text, so assistive tools need this name.
    button->setAccessibleName(tip);
    button->setFixedSize(32, 32);
    // Without padding, the 22-pixel icon keeps (32 - 22) / 2 = 5 pixels on each side.
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    connect(button, &QPushButton::clicked, this, &Kexora::showIconLibraryWindow);
    return button;
}
