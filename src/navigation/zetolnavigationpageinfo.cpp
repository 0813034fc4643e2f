/*
 * Supplies fixed tables of captions and link texts that all share one built-in picture. Both
 * functions build their lists anew on each call, so a caller may change the result freely.
 */
#include "navigation/zetolnavigationpageinfo.h"

namespace {

const QString picture = QStringLiteral(":/images/test_zetol.png");

// Numbers the pictures from 1 and joins title, separator and number into the caption. The default
// gives "Weather 1" to "Weather 3"; an empty separator turns "Set up auto-start at l" into "Set up
// auto-start at l1" and so on. A count of 0 gives an item without entries.
NavigationMenuItem item(const QString &title, int pictures = 3, const QString &separator = QStringLiteral(" "))
{
    NavigationMenuItem result{title, {}};
    for (int k = 1; k <= pictures; ++k)
        result.entries.append({picture, title + separator + QString::number(k)});
    return result;
}

} // namespace

QList<NavigationMenuGroup> ZETOLNavigationPageInfo::getMenuData()
{
    return {
        {QStringLiteral("Basic Function"),
         {item(QStringLiteral("Quick Start for Mac")), item(QStringLiteral("Change custom icon")),
          item(QStringLiteral("Language switching")), item(QStringLiteral("Replace the boot log")),
          item(QStringLiteral("Set up auto-start at l"), 3, QString()), item(QStringLiteral("Set automatic screen")),
          item(QStringLiteral("Create secondary me"), 2)}},
        {QStringLiteral("Scene Setting"),
         {item(QStringLiteral("Scene managment")), item(QStringLiteral("Scene shift")),
          item(QStringLiteral("Scene smart followin")), item(QStringLiteral("Scene sequencing")),
          item(QStringLiteral("Scene import/export"))}},
        {QStringLiteral("Toolbox"),
         {item(QStringLiteral("Open website")), item(QStringLiteral("Hotkey input")),
          item(QStringLiteral("Text input")), item(QStringLiteral("Mouse input")),
          item(QStringLiteral("One click to open")), item(QStringLiteral("Password input")),
          item(QStringLiteral("Multimedia"))}},
        {QStringLiteral("Plugins"),
         {item(QStringLiteral("Weather")), item(QStringLiteral("Memo note")),
          item(QStringLiteral("System Performance")), item(QStringLiteral("Time option")),
          item(QStringLiteral("Photoshop")), item(QStringLiteral("Windows Cockpit")),
          item(QStringLiteral("Euro Track Simulation"))}},
    };
}

QList<NavigationImageEntry> ZETOLNavigationPageInfo::getDiscoveryData()
{
    QList<NavigationImageEntry> entries;
    // The text is the digit k repeated nine times, so k = 3 gives "333333333". The digit is made
    // by adding k to '0', which works only up to 9.
    for (int k = 1; k <= 9; ++k)
        entries.append({picture, QString(9, QChar(QLatin1Char('0' + k)))});
    return entries;
}
