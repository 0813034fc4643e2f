/*
 * Finds an installed program for a kind of tool and starts it. find first tries a fixed list of
 * desktop-file ids, then falls back to the shown applications whose categories fit, and in both
 * passes accepts an entry only if its program can be resolved. start launches the path that find
 * returns and, on failure, builds its message from the same category sets the search used. Nothing
 * is cached, so each call searches the application folders again.
 */
#include "system/desktoptools.h"

#include "system/desktopentry.h"
#include "system/platformlauncher.h"

namespace DesktopTools {

namespace {

// The ids the common desktops give their own tool, in the order they are tried; whatever the
// desktop, an entry of the tool's categories is found afterwards.
QStringList knownIds(Tool tool)
{
    // The running desktop is not consulted: with both the GNOME and the KDE calculator installed,
    // the GNOME one wins because its id stands first.
    switch (tool) {
    case Tool::Calculator:
        return {QStringLiteral("org.gnome.Calculator.desktop"), QStringLiteral("gnome-calculator.desktop"),
                QStringLiteral("org.kde.kcalc.desktop"),        QStringLiteral("mate-calc.desktop"),
                QStringLiteral("galculator.desktop"),           QStringLiteral("qalculate-gtk.desktop")};
    case Tool::Settings:
        return {QStringLiteral("org.gnome.Settings.desktop"),    QStringLiteral("gnome-control-center.desktop"),
                QStringLiteral("systemsettings.desktop"),        QStringLiteral("org.kde.systemsettings.desktop"),
                QStringLiteral("xfce-settings-manager.desktop"), QStringLiteral("mate-control-center.desktop"),
                QStringLiteral("cinnamon-settings.desktop"),     QStringLiteral("lxqt-config.desktop")};
    case Tool::SystemMonitor:
        return {QStringLiteral("org.gnome.SystemMonitor.desktop"),
                QStringLiteral("gnome-system-monitor.desktop"),
                QStringLiteral("org.kde.plasma-systemmonitor.desktop"),
                QStringLiteral("org.kde.ksysguard.desktop"),
                QStringLiteral("xfce4-taskmanager.desktop"),
                QStringLiteral("mate-system-monitor.desktop"),
                QStringLiteral("lxtask.desktop")};
    case Tool::Mail:
        return {QStringLiteral("thunderbird.desktop"), QStringLiteral("org.gnome.Evolution.desktop"),
                QStringLiteral("org.kde.kmail2.desktop"), QStringLiteral("claws-mail.desktop"),
                QStringLiteral("org.gnome.Geary.desktop")};
    case Tool::MusicPlayer:
        return {QStringLiteral("org.gnome.Rhythmbox3.desktop"), QStringLiteral("rhythmbox.desktop"),
                QStringLiteral("org.gnome.Music.desktop"), QStringLiteral("org.kde.elisa.desktop"),
                QStringLiteral("audacious.desktop")};
    }
    return {};
}

// An entry that can be started: an application whose program is installed.
bool startable(const DesktopEntry &entry)
{
    // NoDisplay is not tested, so a known id may name an entry that shownApplications leaves out.
    // executablePath() skips a leading "env" and its assignments, so "env A=1 prog" passes only
    // when prog itself is found.
    return entry.isValid() && !entry.hidden() && entry.type() == QLatin1String("Application")
           && !entry.executablePath().isEmpty();
}

// Extra categories in the entry do no harm. An empty wanted list would match every entry, so
// categorySets must not contain one.
bool namesAll(const DesktopEntry &entry, const QStringList &wanted)
{
    for (const QString &category : wanted) {
        if (!entry.categories().contains(category, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool namesAllOfOne(const DesktopEntry &entry, const QList<QStringList> &sets)
{
    for (const QStringList &wanted : sets) {
        if (namesAll(entry, wanted))
            return true;
    }
    // Also the result when there are no sets at all, so a tool without a case in categorySets
    // matches nothing.
    return false;
}

} // namespace

// The outer list holds alternatives, each inner list categories that are required together. An
// entry with "AudioVideo;Player" fails the first music player set and matches the second.
QList<QStringList> categorySets(Tool tool)
{
    switch (tool) {
    case Tool::Calculator: return {{QStringLiteral("Calculator")}};
    case Tool::Settings: return {{QStringLiteral("Settings")}};
    case Tool::SystemMonitor: return {{QStringLiteral("System"), QStringLiteral("Monitor")}};
    case Tool::Mail: return {{QStringLiteral("Email")}};
    case Tool::MusicPlayer:
        // Most players name the main category of sound and video alone.
        return {{QStringLiteral("Audio"), QStringLiteral("Player")},
                {QStringLiteral("AudioVideo"), QStringLiteral("Player")}};
    }
    return {};
}

QString describe(Tool tool)
{
    // The article belongs to the text because start puts it at the head of its message, as in "a
    // calculator is not installed".
    switch (tool) {
    case Tool::Calculator: return QStringLiteral("a calculator");
    case Tool::Settings: return QStringLiteral("a settings program");
    case Tool::SystemMonitor: return QStringLiteral("a system monitor");
    case Tool::Mail: return QStringLiteral("a mail program");
    case Tool::MusicPlayer: return QStringLiteral("a music player");
    }
    return QString();
}

QString find(Tool tool)
{
    // findById gives only the file in the first folder that has the id. If that entry is hidden or
    // its program is missing, the next id is tried, not the same id in a later folder.
    for (const QString &id : knownIds(tool)) {
        const QString path = DesktopEntry::findById(id);
        if (!path.isEmpty() && startable(DesktopEntry::fromFile(path)))
            return path;
    }
    const QList<QStringList> sets = categorySets(tool);
    // Entries come in folder precedence and then name order, so the first match is the one taken.
    // The category test runs first because startable has to look for the program on disk.
    for (const DesktopEntry &entry : DesktopEntry::shownApplications()) {
        if (namesAllOfOne(entry, sets) && startable(entry))
            return entry.path();
    }
    return QString();
}

bool start(Tool tool, QString *reason)
{
    const QString path = find(tool);
    if (path.isEmpty()) {
        // The reason may be null and is written only on failure; after a success the caller's text
        // is unchanged.
        if (reason) {
            // For the music player the joined sets read "Audio;Player or AudioVideo;Player".
            QStringList sets;
            for (const QStringList &wanted : categorySets(tool))
                sets << wanted.join(QLatin1Char(';'));
            *reason = QStringLiteral("%1 is not installed (no desktop entry with the categories %2)")
                          .arg(describe(tool), sets.join(QLatin1String(" or ")));
        }
        return false;
    }
    if (!PlatformLauncher::startApplication(path, {})) {
        // The program was found a moment ago, so here the launch itself failed; the path tells
        // which entry had been chosen.
        if (reason)
            *reason = QStringLiteral("%1 could not be started (%2)").arg(describe(tool), path);
        return false;
    }
    return true;
}

} // namespace DesktopTools
