#include "device/pagenavigation.h"

#include "device/kxdevicedisplaywidget.h"
#include "profile/kxprofilemanager.h"

#include <QJsonObject>

namespace PageNavigation {

int steppedIndex(const QJsonArray &pages, const QString &current, int step)
{
    const int count = int(pages.size());
    if (count == 0)
        return -1;
    int index = 0;
    for (int i = 0; i < count; ++i) {
        if (pages.at(i).toString() == current) {
            index = i;
            break;
        }
    }
    return ((index + step) % count + count) % count;
}

int numberedIndex(const QJsonArray &pages, int page)
{
    return page >= 1 && page <= pages.size() ? page - 1 : -1;
}

namespace {

void show(KXDeviceDisplayWidget *view, int index)
{
    if (index < 0)
        return;
    const KXDeviceDisplayWidget::PagePosition position = view->pagePosition();
    QString name = position.mainProfileName;
    QString path = position.mainProfilePath;
    const ProfileData profile = KXProfileManager::instance()->switchProfile(
        view->getCurrentDeviceUUID(), name, path, view->getCurrentDeviceSerialNumber(), index + 1);
    if (profile.isValid())
        view->showProfile(profile);
}

QJsonArray pagesOf(KXDeviceDisplayWidget *view, QString *current)
{
    const KXDeviceDisplayWidget::PagePosition position = view->pagePosition();
    const QJsonObject pages =
        KXProfileManager::instance()->getProfilePages(position.mainProfileName, position.mainProfilePath);
    if (current)
        *current = pages.value(QLatin1String("Current")).toString();
    return pages.value(QLatin1String("Pages")).toArray();
}

} // namespace

void step(KXDeviceDisplayWidget *view, int step)
{
    if (!view)
        return;
    QString current;
    const QJsonArray pages = pagesOf(view, &current);
    show(view, steppedIndex(pages, current, step));
}

void go(KXDeviceDisplayWidget *view, int page)
{
    if (!view)
        return;
    show(view, numberedIndex(pagesOf(view, nullptr), page));
}

} // namespace PageNavigation
