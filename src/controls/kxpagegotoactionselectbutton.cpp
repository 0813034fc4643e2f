#include "controls/kxpagegotoactionselectbutton.h"

#include "cell/kxactioncanvaslabel.h"
#include "controls/interfaces/editedcellsource.h"
#include "profile/kxprofilemanager.h"

#include <QJsonArray>
#include <QJsonObject>

KXPageGotoActionSelectButton::KXPageGotoActionSelectButton(EditedCellSource *propertyInspector, QWidget *parent)
    : KXBaseSelectButton(parent)
    , m_propertyInspector(propertyInspector)
{
}

void KXPageGotoActionSelectButton::refreshEntries()
{
    KXActionCanvasLabel *cell = m_propertyInspector ? m_propertyInspector->editedActionCanvasLabel() : nullptr;
    if (!cell)
        return;
    KXProfileManager *store = KXProfileManager::instance();
    const QString name = store->getCurrentMainKXProfileName();
    const QString path = store->getCurrentMainKXProfilePath();
    const QJsonObject pages = store->getProfilePages(name, path);
    const int pageCount = qMax(1, int(pages.value(QStringLiteral("Pages")).toArray().size()));
    // The settings of what the inspector edits: the key's action, or the chosen step of it.
    const int target = qMax(1, cell->record().getSettings().value(QStringLiteral("PageIndex")).toInt(0));
    if (getItems().size() == pageCount)
        return;
    clearItems();
    for (int page = 1; page <= pageCount; ++page)
        addItem(QString::number(page), QString());
    setDefaultItem(target <= pageCount ? target - 1 : 0);
}

void KXPageGotoActionSelectButton::paintEvent(QPaintEvent *event)
{
    refreshEntries();
    KXBaseSelectButton::paintEvent(event);
}
