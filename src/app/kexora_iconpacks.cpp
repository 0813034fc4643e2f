#include "app/kexora.h"

#include "account/kxuser.h"
#include "images/kxiconlibrary.h"
#include "images/kxiconlistwidget.h"
#include "store/kxstore.h"

#include <QDir>

// Icon packs and bundles that arrive from the store or the account: an open icon library lists
// a new pack at once (a closed one reads every pack when it opens), and a downloaded bundle is
// installed as if it had been opened with the application.

void Kexora::wireIconPacks()
{
    if (!m_kxUser)
        return;
    connect(m_kxUser, &KXUser::sigLoadIconPack, this, &Kexora::loadIconPack);
    connect(m_kxUser, &KXUser::sigUpdateIconPack, this, &Kexora::loadIconPack);
    // The request takes the file with it: it may wait for what is being asked, and the file
    // goes once the request has been opened.
    connect(m_kxUser, &KXUser::sigInstallBundle, this, &Kexora::installBoughtBundle);
}

namespace {

bool libraryLists(const KXIconLibrary *library, const QString &name, const QString &folder)
{
    const QString nativeFolder = QDir::toNativeSeparators(folder);
    for (const KXIconListWidget *grid : library->grids()) {
        if (grid->getIconPackFileName() == name
            && QDir::toNativeSeparators(grid->getIconPackFilePath()) == nativeFolder)
            return true;
    }
    return false;
}

} // namespace

void Kexora::loadIconPack(const QString &iconPackName, const QString &iconPackPath)
{
    if (!m_iconLibrary)
        return;
    // A pack downloaded again replaces its section rather than listing it twice.
    if (libraryLists(m_iconLibrary, iconPackName, iconPackPath))
        m_iconLibrary->requestUpadteIconPack(iconPackName, iconPackPath);
    else
        m_iconLibrary->loadIconPack(iconPackName, iconPackPath, false);
}
