#pragma once

// The roads by which the checks of the assembled window open its parts as a user does (choice
// menus, drop-down lists, the settings dialog's tabs, a scene's menu), and read every text they
// show against its own background.

#include "assembledwindow.h"
#include "lowcontrast.h"
#include "settingssupport.h"

#include "app/kxsystemtrayicon.h"
#include "common/uiprompts.h"
#include "profileui/kxprofileeditor.h"
#include "settings/kxsetting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>

namespace WindowTour {

// The texts of a window that stand too close to their background, each line led by `where`.
inline QStringList unreadable(const QString &where, const QStringList &found)
{
    QStringList lines;
    for (const QString &line : found)
        lines << where + QStringLiteral(": ") + line;
    return lines;
}

// While it lives, every menu the window runs is measured as it would open and then dismissed
// (or answered with `choose`, an entry's text).
struct MenuReader
{
    MenuReader()
    {
        UiPrompts::setResponder([this](const UiPrompts::Request &request) {
            if (request.kind != UiPrompts::Kind::Menu || !request.menu)
                return UiPrompts::Answer::dismiss();
            ++menus;
            faults << unreadable(QStringLiteral("menu of ") + where, LowContrast::inMenu(request.menu));
            return choose.isEmpty() ? UiPrompts::Answer::dismiss() : UiPrompts::Answer::choose(choose);
        });
    }
    ~MenuReader() { UiPrompts::setResponder({}); }
    QString where;
    QString choose;
    QStringList faults;
    int menus = 0;
};

inline QString translated(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

// Opens the menu of every choice button the window shows (its text says the current choice, a
// click lists the others); the reader measures each menu. Returns how many opened.
inline int openChoiceMenus(QWidget *window, MenuReader &menus, const QString &where)
{
    QList<QPointer<QPushButton>> buttons;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->isWindow() && button->isVisibleTo(window) && button->isEnabled()
            && QByteArray(button->metaObject()->className()).endsWith("SelectButton"))
            buttons << button;
    }
    const int before = menus.menus;
    for (const QPointer<QPushButton> &button : std::as_const(buttons)) {
        if (!button || !button->isVisibleTo(window))
            continue;
        menus.where = where + QLatin1Char(' ') + QString::fromLatin1(button->metaObject()->className());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return menus.menus - before;
}

// The list of every drop-down the window shows, opened in turn.
inline QStringList dropDownsUnreadable(QWidget *window, const QString &where)
{
    QStringList faults;
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (!box->isVisibleTo(window) || !box->isEnabled() || box->count() == 0)
            continue;
        box->showPopup();
        QWidget *popup = box->view()->window();
        if (KXTest::waitForExposed(popup))
            faults << unreadable(where + QLatin1Char(' ') + box->objectName() + QStringLiteral(" list"),
                                 LowContrast::inWindow(popup));
        else
            faults << where + QStringLiteral(": the list of %1 did not open").arg(box->objectName());
        box->hidePopup();
    }
    return faults;
}

// The push buttons the view shows now.
inline QList<QPushButton *> shownButtons(QWidget *view)
{
    QList<QPushButton *> shown;
    for (QPushButton *button : view->findChildren<QPushButton *>()) {
        if (button->isVisible())
            shown << button;
    }
    return shown;
}

// The settings dialog's every tab with its choice menus and drop-down lists (the Scene tab's
// import and export menus among them), and a scene's menu.
inline QStringList settingsUnreadable(KXSetting *dialog, MenuReader &menus)
{
    QStringList faults;
    for (const char *tab :
         {"General", "ScreenSettingButton", "Device", "Scene", "Plugins", "DeviceAddress", "Style", "KeyCap Skin"}) {
        if (!SettingsDialog::showTab(dialog, QString::fromLatin1(tab)) || !KXTest::settle())
            continue;
        const QString where = QStringLiteral("settings ") + QString::fromLatin1(tab);
        if (qstrcmp(tab, "Scene") == 0 && dialog->profileEditor()) {
            // A scene chosen, so that its menu and the export menu have something to act on.
            auto *scenes = dialog->profileEditor()->findChild<QAbstractItemView *>(QStringLiteral("profileListWidget"));
            if (scenes && scenes->model() && scenes->model()->rowCount() > 0) {
                const QRect row = scenes->visualRect(scenes->model()->index(0, 0));
                QTest::mouseClick(scenes->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
                menus.where = QStringLiteral("a scene");
                const int before = menus.menus;
                QTest::mouseClick(scenes->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
                if (menus.menus == before)
                    faults << QStringLiteral("a scene's menu did not open");
            } else {
                faults << QStringLiteral("the Scene tab lists no scene");
            }
            for (const char *name : {"importComboBox", "exportComboBox"}) {
                auto *menu = dialog->profileEditor()->findChild<QComboBox *>(QString::fromLatin1(name));
                if (!menu || !menu->isEnabled())
                    faults << QStringLiteral("the Scene tab offers no %1").arg(QString::fromLatin1(name));
            }
        }
        faults << unreadable(where, LowContrast::inWindow(dialog));
        openChoiceMenus(dialog, menus, where);
        faults << dropDownsUnreadable(dialog, where);
    }
    return faults;
}

// The AI tool server's window, opened from the tray's menu as a user opens it.
inline QWidget *openAiToolServer(Kexora *window)
{
    // The tray comes a moment after the window.
    if (!QTest::qWaitFor([window] { return window->systemTrayIcon() && window->systemTrayIcon()->contextMenu(); },
                         10000))
        return nullptr;
    const QString entry = translated("McpServerMenu", "AI 工具服务…");
    for (QAction *action : window->systemTrayIcon()->contextMenu()->actions()) {
        if (action->text() == entry)
            action->trigger();
    }
    QWidget *shown = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->inherits("KXMcpServerDialog") && widget->isVisible())
                    shown = widget;
            }
            return shown != nullptr;
        },
        5000);
    return shown && QTest::qWaitForWindowExposed(shown) ? shown : nullptr;
}

} // namespace WindowTour
