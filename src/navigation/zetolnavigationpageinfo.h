#pragma once

#include <QList>
#include <QString>

// One built-in picture of the navigation window.
struct NavigationImageEntry
{
    QString imagePath;
    QString text; // caption (menu table) or link text (discovery table)
};

struct NavigationMenuItem
{
    QString title;
    QList<NavigationImageEntry> entries;
};

struct NavigationMenuGroup
{
    QString title;
    QList<NavigationMenuItem> items;
};

// Built-in tables shaped like the fetched tutorial and discovery content.
class ZETOLNavigationPageInfo
{
public:
    static QList<NavigationMenuGroup> getMenuData();
    static QList<NavigationImageEntry> getDiscoveryData();
};
