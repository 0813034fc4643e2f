#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

// One icon button of the main window's tool bars, named by its single-bit mask.
enum CustomIconBtn {
    IconBtnStore = 0x01,
    IconBtnForum = 0x02,
    IconBtnTutorials = 0x04,
    IconBtnPlavud = 0x08,
    IconBtnAccount = 0x10,
};

// The icon-button flags of an edition: bits 0 to 4, all set unless the edition hides buttons.
class CustomIconBtnInfo
{
public:
    // Sets (on) or clears the bits of the mask; only its low 8 bits take part.
    void setBtnState(int mask, bool on);
    // True when the button's bit is set.
    bool getBtnState(CustomIconBtn button) const;
    // Kept for callers that trace the flags; it prints nothing.
    void printStates() const;

    quint8 btnStates = 0x1F;
};

// The facts of an edition that are compiled in as code. A value: every lookup builds a new one.
struct CustomSoftwareInfo
{
    // Paths of the registration and sign-in pages, appended to siteUrl.
    QString registerPath = QStringLiteral("register");
    QString loginPath = QStringLiteral("login");
    // Base address of the Plavud site, ending in "/"; empty when the site is not configured.
    QString siteUrl;
    // Minimum size of the main window.
    QSize mainWindowSize = QSize(1120, 800);
    CustomIconBtnInfo iconBtnInfo;
};
