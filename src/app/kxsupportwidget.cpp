/*
 * Builds a strip of contact buttons whose services, pictures and visibility depend on the edition
 * and the language. For each channel, address() finds the configured target and lookOf() the
 * picture. buildRow() creates the buttons, lets applyVisibility() choose the set for the edition,
 * and then hides those that have no target. Link buttons open their page through openLink(), which
 * lets web addresses through; the e-mail style buttons show a pop-up with a copy button instead,
 * and the two share a short hide timer. One edition gets a single clickable picture in place of
 * the row.
 */
#include "app/kxsupportwidget.h"

#include "app/kxtoolbarwidget.h"
#include "app/kxwechatbutton.h"
#include "common/languageutilities.h"
#include "common/serviceaddress.h"
#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "controls/clickablelabel.h"
#include "edition/kxcoreconfiguration.h"
#include "common/kxsettings.h"

#include <QClipboard>
#include <QDebug>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Compares whole ids and minds case, so an id that merely begins with a listed key does not match.
bool isEdition(const QString &edition, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (edition == QLatin1String(key))
            return true;
    }
    return false;
}

// A plain setting (an e-mail address, a number, a contact), without blanks at either end.
QString plainSetting(const QString &key)
{
    KXSettings &settings = KXSettings::instance();
    // A value made of blanks alone comes out empty, and buildRow() hides a contact button whose
    // value is empty.
    return settings.value(key).toString().trimmed();
}

// Only web pages are opened: an address without a scheme is taken as https, any scheme other
// than http and https (a file, a program's own scheme) is refused.
bool isWebAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    const QString scheme = QUrl(address, QUrl::TolerantMode).scheme().toLower();
    // A bare host name with a path has no scheme and passes; a mailto: or file: address has one
    // and fails. buildRow() uses this same test, so an address that would be refused on a click
    // gets no visible button.
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void openLink(const QString &address)
{
    if (!isWebAddress(address)) {
        // An empty address means that nothing is configured and is passed over in silence; the
        // warning is kept for an address with a refused scheme, and does not print it.
        if (!address.isEmpty())
            qWarning() << "Support strip: refused to open an address that is no web page";
        return;
    }
    Utilities::openWebUrl(address);
}

// How one button looks: the side of its square in pixels and the resource paths of its picture at
// rest and under the pointer. An empty normal path stands for no picture.
struct Look
{
    int size = 24;
    QString normal;
    QString hover;
};

// Editions reuse a button for another service, so the picture has to follow the choice made in
// address(). For "zikit" the Forum channel shows the YouTube picture here and takes the YouTube
// key there. A change to one of the two functions usually needs the same change in the other.
Look lookOf(KXSupportWidget::Channel channel, const QString &e)
{
    using C = KXSupportWidget::Channel;
    // For editions with a single picture: hovering changes nothing.
    auto both = [](int size, const char *picture) {
        return Look{size, QLatin1String(picture), QLatin1String(picture)};
    };
    switch (channel) {
    case C::Web:
        if (e == QLatin1String("zikit"))
            return both(30, ":/images/Zikit/zikit_Web.png");
        if (e == QLatin1String("Dolvon"))
            return both(24, ":/images/Official Website 1.png");
        return {24, QStringLiteral(":/images/reddit1.png"), QStringLiteral(":/images/reddit_hover.png")};
    case C::Discord:
        if (e == QLatin1String("TABAVDeck"))
            return both(35, ":/images/TABAVDeck/dis.png");
        if (e == QLatin1String("Krezi-Gelzal807"))
            return both(24, ":/images/Brabrox_Quapak/facebook_Message_24.png");
        if (e == QLatin1String("zikit"))
            return both(22, ":/images/Zikit/tuite.png");
        return {24, QStringLiteral(":/images/discord.png"), QStringLiteral(":/images/discord_hover.png")};
    case C::Facebook:
        if (e == QLatin1String("TABAVDeck"))
            return both(35, ":/images/TABAVDeck/X.png");
        if (e == QLatin1String("Krezi-Gelzal807"))
            return both(24, ":/images/Brabrox_Quapak/FaceBook_24.png");
        if (e == QLatin1String("zikit"))
            return both(30, ":/images/Zikit/facebook.png");
        return {24, QStringLiteral(":/images/facebook.png"), QStringLiteral(":/images/facebook_hover.png")};
    case C::Forum:
        if (e == QLatin1String("Bopuv401"))
            return {24, QStringLiteral(":/images/Official Website 1.png"),
                    QStringLiteral(":/images/Official Website 2.png")};
        if (e == QLatin1String("TABAVDeck"))
            return both(24, ":/images/TABAVDeck/website.png");
        if (e == QLatin1String("zikit"))
            return both(30, ":/images/Zikit/youtube.png");
        return {24, QStringLiteral(":/images/forum_.png"), QStringLiteral(":/images/forum_hover.png")};
    case C::Email:
        if (e == QLatin1String("Bopuv401"))
            return {24, QStringLiteral(":/images/Official Support 1.png"),
                    QStringLiteral(":/images/Official Support 2.png")};
        if (e == QLatin1String("TABAVDeck"))
            return both(35, ":/images/TABAVDeck/X.png");
        return {24, QStringLiteral(":/images/emily.png"), QStringLiteral(":/images/emily_hover.png")};
    case C::QQ:
        if (e == QLatin1String("Krezi-Gelzal807"))
            return both(24, ":/images/Brabrox_Quapak/whatsApp_24.png");
        return {24, QStringLiteral(":/images/QQ.png"), QStringLiteral(":/images/QQ_hover.png")};
    case C::WeChat: return {24, QStringLiteral(":/images/WeChat.png"), QStringLiteral(":/images/WeChat_hover.png")};
    case C::Instagram:
        if (e == QLatin1String("TABAVDeck"))
            return both(35, ":/images/TABAVDeck/ins.png");
        if (e == QLatin1String("zikit"))
            return both(30, ":/images/Zikit/instagram-line.png");
        if (e == QLatin1String("Dolvon"))
            return {30, QStringLiteral(":/images/Dolvon/instagram.png"),
                    QStringLiteral(":/images/Dolvon/instagram_hover.png")};
        return {24, QStringLiteral(":/images/instagram 1.png"), QStringLiteral(":/images/instagram2.png")};
    case C::TikTok:
        if (e == QLatin1String("zikit"))
            return both(24, ":/images/Zikit/tiktok.png");
        // address() returns an empty string for these same editions, so the button without a
        // picture stays hidden.
        return {24, QString(), QString()};
    case C::Messenger:
        return {24, QStringLiteral(":/images/Messenger.png"), QStringLiteral(":/images/Messenger _hover.png")};
    case C::WhatsApp:
        return {24, QStringLiteral(":/images/facebook.png"), QStringLiteral(":/images/facebook_hover.png")};
    }
    // Reached only with a value outside the enumeration; it gives a button 24 pixels wide without
    // a picture.
    return {};
}

// Quoted, because several picture names hold blanks.
QString pictureSheet(const Look &look)
{
    // An empty sheet leaves the button with its inherited look, instead of a rule that points at
    // an empty picture path.
    if (look.normal.isEmpty())
        return QString();
    return QStringLiteral("QPushButton { border-image: url(\"%1\"); background-color: rgb(45, 45, 45);  }"
                          "QPushButton:hover { border-image: url(\"%2\"); }")
        .arg(look.normal, look.hover);
}

// Sets the button's whole style sheet, so a special look has to be applied after this call, as
// buildRow() does for one device.
void applyLook(QPushButton *button, const Look &look)
{
    button->setFixedSize(look.size, look.size);
    button->setStyleSheet(pictureSheet(look));
    button->setCursor(Qt::PointingHandCursor);
}

QString translated(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText);
}

} // namespace

// ---- Address pop-up ---------------------------------------------------------------------------

KXEmilyWidget::KXEmilyWidget(QWidget *parent)
    : QWidget(parent)
    , m_icon(this)
    , m_text(this)
    , m_copy(this)
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // This edition also uses the pop-up for its Messenger and WhatsApp contacts, so it is wider
    // and its copy button sits further right.
    const bool contacts = edition == QLatin1String("Quoflit");
    // No window type is among the flags, so with a parent the pop-up stays a child widget, placed
    // in that parent's coordinates and clipped to it.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    int popupWidth = 150;
    if (edition == QLatin1String("Bopuv401"))
        popupWidth = 200;
    else if (contacts)
        popupWidth = 180;
    setFixedSize(popupWidth, 60);
    m_background.load(QStringLiteral(":/images/Emily_background/background_email.png"));

    m_icon.move(7, 0);
    m_icon.setFixedSize(52, 20);
    QPixmap icon(QStringLiteral(":/images/Emily_background/E-mail.png"));
    if (!icon.isNull())
        m_icon.setPixmap(icon.scaled(52, 20, Qt::IgnoreAspectRatio));

    // The button is 18 pixels wide: from x 155 it ends at 173 in the 180 pixel pop-up, from x 125
    // at 143 in the 150 pixel one.
    m_copy.setFixedSize(18, 18);
    m_copy.move(contacts ? 155 : 125, 2);
    m_copy.setStyleSheet(QStringLiteral(
        "QPushButton {background-color : rgb(61,61,61) ;    border-image: url(:/images/Emily_background/copy1.png);}"
        "QPushButton:hover {    border-image: url(:/images/Emily_background/copy2.png);}"));
    m_copy.setToolTip(QStringLiteral("copy Email"));
    m_copy.setCursor(Qt::PointingHandCursor);
    // The text is read at the moment of the click, so a later setText() is what gets copied.
    connect(&m_copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(m_text.text()); });

    // Under the icon, across the pop-up less its rounded edge.
    m_text.setGeometry(5, 32, popupWidth - 10, 22);
    m_text.setStyleSheet(QStringLiteral("color: white;"));
    QFont font = m_text.font();
    font.setPointSize(10);
    m_text.setFont(font);
    m_text.setAlignment(Qt::AlignCenter);

    setStyleSheet(QStringLiteral("QLabel  {background-color : rgb(61,61,61)}"));
    m_hideTimer.setSingleShot(true);
    // Time for the pointer to cross between the button and the pop-up. Leaving either one starts
    // this timer and entering either one stops it; without the delay the pop-up would close before
    // its copy button could be reached.
    m_hideTimer.setInterval(100);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    // Hidden explicitly, so that showing the parent does not bring the pop-up up with it;
    // KXEmilyButton::enterEvent() shows it.
    hide();
}

void KXEmilyWidget::setText(const QString &text)
{
    m_text.setText(text);
}

void KXEmilyWidget::setIcon(const QString &picture)
{
    m_iconPicture.load(picture);
    // A picture that cannot be loaded leaves the e-mail icon from the constructor in place.
    if (m_iconPicture.isNull())
        return;
    // Keeps the picture's proportions inside 52 by 20 pixels, unlike the e-mail icon, which is
    // stretched to that size.
    m_icon.setPixmap(m_iconPicture.scaled(52, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void KXEmilyWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // The pointer has arrived from the button, whose leaveEvent() started the timer; stopping it
    // keeps the pop-up open.
    m_hideTimer.stop();
    show();
}

void KXEmilyWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hideTimer.start();
}

void KXEmilyWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background is stretched to the widget, so one picture serves the different pop-up
    // widths.
    painter.drawPixmap(QRect(0, 0, width(), height()), m_background);
}

// The pop-up is made in the parent's parent where there is one. A child is clipped to its parent,
// and a pop-up 60 pixels high does not fit inside the 50 pixel strip. The pop-up therefore belongs
// to that outer widget and not to the button.
KXEmilyButton::KXEmilyButton(QWidget *parent)
    : QPushButton(parent)
    , m_popup(new KXEmilyWidget(parent && parent->parentWidget() ? parent->parentWidget() : parent))
{
}

void KXEmilyButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    // Right edges lined up and the pop-up's foot 2 pixels below the button's top, in the frame
    // of the pop-up's parent: the pointer moves from the button straight onto the pop-up.
    QWidget *frame = m_popup->parentWidget();
    // mapTo() needs a real ancestor of the button; where the pop-up's parent is not one, the
    // button's own coordinates are used.
    const QPoint topRight = frame && frame->isAncestorOf(this) ? mapTo(frame, QPoint(width(), 0)) : QPoint(width(), 0);
    // With the button's top right corner at (700, 400) and a pop-up of 150 by 60, the pop-up goes
    // to (550, 342). It ends at y 402 and so overlaps the button by 2 pixels.
    m_popup->move(topRight.x() - m_popup->width(), topRight.y() - m_popup->height() + 2);
    // A hide may still be pending from the pointer leaving a moment ago; it would close the pop-up
    // just shown.
    m_popup->hideTimer()->stop();
    m_popup->show();
    // The pop-up shares its parent with other widgets and could otherwise lie beneath them.
    m_popup->raise();
}

void KXEmilyButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_popup->hideTimer()->start();
}

// ---- Strip ------------------------------------------------------------------------------------

QString KXSupportWidget::address(Channel channel, const QString &e)
{
    // Looks the language up on each call; the link buttons use this form when they are clicked.
    return address(channel, e, Utilities::getLanguageString(e));
}

// Finds the setting behind a channel. The channel names the button, not always the service:
// Discord leads to Messenger for "Krezi-Gelzal807" and to X for "zikit". Pages are read through
// KXServiceAddress, while mail addresses and contacts are taken as plain text. An empty result
// means that there is nothing to open or show, and buildRow() hides the button.
QString KXSupportWidget::address(Channel channel, const QString &e, const QString &language)
{
    auto link = [](const QString &key) { return KXServiceAddress::baseUrl(key); };
    switch (channel) {
    case Channel::Web:
        if (e == QLatin1String("ZETOLXostol"))
            return link(editionKey(QStringLiteral("Reddit")));
        if (isEdition(e, {"zikit", "Dolvon"}))
            return link(editionKey(QStringLiteral("WebSite")));
        return link(makerKey(QStringLiteral("Reddit")));
    case Channel::Discord:
        if (isEdition(e, {"ZETOLXostol", "Bopuv401", "TABAVDeck"}))
            return link(editionKey(QStringLiteral("Discord")));
        if (e == QLatin1String("Krezi-Gelzal807"))
            return link(editionKey(QStringLiteral("Messenger")));
        if (e == QLatin1String("zikit"))
            return link(editionKey(QStringLiteral("X")));
        return link(makerKey(QStringLiteral("Discord")));
    case Channel::Facebook:
        if (isEdition(e, {"Bopuv401", "Quoflit", "zikit", "Dolvon", "Krezi-Gelzal807"}))
            return link(editionKey(QStringLiteral("Facebook")));
        if (e == QLatin1String("TABAVDeck"))
            return link(editionKey(QStringLiteral("X")));
        return link(makerKey(QStringLiteral("Facebook")));
    case Channel::Forum:
        if (isEdition(e, {"Bopuv401", "TABAVDeck"}))
            return link(editionKey(QStringLiteral("WebSite")));
        if (e == QLatin1String("zikit"))
            return link(editionKey(QStringLiteral("YouTube")));
        // The tool bar's forum, with its language, or the edition's own profile page.
        return KXToolbarWidget::forumAddress(e);
    case Channel::Instagram:
        if (isEdition(e, {"Bopuv401", "TABAVDeck", "zikit", "Dolvon"}))
            return link(editionKey(QStringLiteral("Instagram")));
        // Editions not listed have no such page, so their button stays hidden whatever
        // applyVisibility() decides.
        return QString();
    case Channel::TikTok:
        if (e == QLatin1String("zikit"))
            return link(editionKey(QStringLiteral("TikTok")));
        return QString();
    case Channel::Email:
        if (isEdition(e, {"ZETOLXostol", "Bopuv401", "XogralHub", "Quoflit", "Dolvon"}))
            return plainSetting(editionKey(QStringLiteral("Email")));
        if (e == QLatin1String("TABAVDeck"))
            return link(editionKey(QStringLiteral("X")));
        return plainSetting(makerKey(QStringLiteral("Email")));
    case Channel::Messenger: return link(editionKey(QStringLiteral("Messenger")));
    case Channel::WhatsApp: return plainSetting(editionKey(QStringLiteral("WhatsApp")));
    case Channel::QQ:
        if (e == QLatin1String("Krezi-Gelzal807"))
            return plainSetting(contactKey(QStringLiteral("WhatsApp")));
        return plainSetting(contactKey(QStringLiteral("QQ")));
    case Channel::WeChat:
        // Outside Chinese the same button carries the WhatsApp contact.
        if (language == QLatin1String("zh_CN"))
            return plainSetting(contactKey(QStringLiteral("WeChat")));
        return plainSetting(contactKey(QStringLiteral("WhatsApp")));
    }
    return QString();
}

QString KXSupportWidget::driverSupportAddress()
{
    return KXServiceAddress::baseUrl(editionKey(QStringLiteral("DriverSupport")));
}

KXSupportWidget::KXSupportWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KXSupportWidget"));
    setFixedHeight(50);
    setMaximumWidth(260);
    // The panel is in no layout. Being created first, it lies beneath the title and buttons made
    // later and gives the strip its background.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("supportBackground"));
    m_panel->setFixedSize(260, 50);
    m_panel->setStyleSheet(QStringLiteral("background-color: rgb(45, 45, 45); "));

    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    m_title = new ClickableLabel(this);
    m_title->setObjectName(QStringLiteral("supportTitle"));
    if (edition == QLatin1String("Kvetrot_Fovker"))
        m_title->setText(translated(QStringLiteral("SUPPORT_Likye12"), QStringLiteral("技术支持")));
    else
        m_title->setText(translated(QStringLiteral("SUPPORT"), QStringLiteral("技术支持")));
    QFont font = m_title->font();
    font.setWeight(QFont::Bold);
    font.setPointSize(edition == QLatin1String("Bopuv401") ? 10 : 14);
    m_title->setFont(font);
    // Tall enough for the bold title's whole line, descenders included.
    m_title->setFixedSize(130, qMax(24, QFontMetrics(font).height()));
    m_title->setStyleSheet(
        QStringLiteral("QLabel { background-color: palette(window); color: palette(window-text); }"));

    // This edition gets no channel buttons, as buildRow() is not run for it.
    if (edition == QLatin1String("Quastim")) {
        buildPictureOnly();
        return;
    }
    // The language is judged once, when the strip is built; the set of visible buttons does not
    // follow a later change.
    buildRow(edition, Utilities::getLanguageString(edition) == QLatin1String("zh_CN"));
}

// Messenger and WhatsApp buttons are created for "Quoflit" alone, so buildRow() tests those two
// for null before using them.
QPushButton *KXSupportWidget::button(Channel channel) const
{
    switch (channel) {
    case Channel::Web: return m_web;
    case Channel::Discord: return m_discord;
    case Channel::Facebook: return m_facebook;
    case Channel::Forum: return m_forum;
    case Channel::Email: return m_email;
    case Channel::QQ: return m_qq;
    case Channel::WeChat: return m_weChat;
    case Channel::Instagram: return m_instagram;
    case Channel::TikTok: return m_tikTok;
    case Channel::Messenger: return m_messenger;
    case Channel::WhatsApp: return m_whatsApp;
    }
    return nullptr;
}

void KXSupportWidget::buildPictureOnly()
{
    QPixmap picture(QStringLiteral(":/images/DAQUO_support.png"));
    // If the picture is missing, the translated title set in the constructor remains, and the
    // smaller font below applies to it.
    if (!picture.isNull())
        m_title->setPixmap(picture.scaledToHeight(m_title->height(), Qt::SmoothTransformation));
    QFont font = m_title->font();
    font.setPointSize(12);
    m_title->setFont(font);
    m_title->setStyleSheet(
        QStringLiteral("QLabel { background-color: palette(window); color: palette(window-text); }"));
    m_title->setAlignment(Qt::AlignCenter);
    // Without its page the picture stays a picture.
    if (!driverSupportAddress().isEmpty())
        m_title->setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title, 0, Qt::AlignCenter);
    // The address is looked up again on the click; if it is empty, openLink() does nothing.
    connect(m_title, &ClickableLabel::clicked, this, [] { openLink(driverSupportAddress()); });
}

// Makes a button that opens its channel's page. The address is looked up on each click, so a
// changed setting counts at once for opening, while whether the button is visible was settled in
// buildRow().
QPushButton *KXSupportWidget::linkButton(Channel channel, const QString &objectName)
{
    auto *button = new QPushButton(this);
    button->setObjectName(objectName);
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    applyLook(button, lookOf(channel, edition));
    connect(button, &QPushButton::clicked, this, [channel, edition] { openLink(address(channel, edition)); });
    return button;
}

// The order matters: the buttons are created and placed, applyVisibility() picks the edition's
// set, buttons without a target are hidden, and last comes the check whether one is left. The
// texts of the pop-ups and the QR contacts are read here once and not refreshed by the strip.
void KXSupportWidget::buildRow(const QString &edition, bool chinese)
{
    const QString language = Utilities::getLanguageString(edition);
    m_web = linkButton(Channel::Web, QStringLiteral("supportWebButton"));
    m_web->hide();
    m_discord = linkButton(Channel::Discord, QStringLiteral("supportDiscordButton"));
    m_facebook = linkButton(Channel::Facebook, QStringLiteral("supportFacebookButton"));
    m_forum = linkButton(Channel::Forum, QStringLiteral("supportForumButton"));
    m_forum->setToolTip(translated(QStringLiteral("Forum"), QStringLiteral("论坛")));

    m_email = new KXEmilyButton(this);
    m_email->setObjectName(QStringLiteral("supportEmailButton"));
    applyLook(m_email, lookOf(Channel::Email, edition));
    m_email->popup()->setText(address(Channel::Email, edition, language));

    // The QR buttons are made in the background panel so that their pop-ups land in this
    // strip's parent; the row then takes them over. Their codes are those of the configured
    // contacts.
    const QString background = QStringLiteral(":/images/background_wechat_QR.png");
    // For this edition the QQ button carries the WhatsApp contact; picture, address and caption
    // each switch over separately.
    const bool gelzal = edition == QLatin1String("Krezi-Gelzal807");
    const QString qq = address(Channel::QQ, edition, language);
    m_qq = new KXWeChatButton(m_panel, background, qq,
                              gelzal ? QStringLiteral("WhatsApp") : QStringLiteral("QQ小助手"));
    m_qq->setObjectName(QStringLiteral("supportQQButton"));
    applyLook(m_qq, lookOf(Channel::QQ, edition));

    // One model has a contact of its own, in Chinese and for the rest of the world.
    const bool likye = Utilities::getCurrentDevice() == QLatin1String("FovkerLikye12");
    QString weChat = address(Channel::WeChat, edition, language);
    if (likye) {
        // In Chinese the key is "Likye12", otherwise "Likye12Global". When that setting is empty,
        // the edition's general contact stays in use.
        const QString own = plainSetting(
            contactKey(chinese ? QStringLiteral("Likye12") : QStringLiteral("Likye12Global")));
        if (!own.isEmpty())
            weChat = own;
    }
    m_weChat = new KXWeChatButton(m_panel, background, weChat,
                                  chinese ? QStringLiteral("微信小助手") : QStringLiteral("WhatsApp"));
    m_weChat->setObjectName(QStringLiteral("supportWeChatButton"));
    applyLook(m_weChat, lookOf(Channel::WeChat, edition));
    if (likye && !chinese) {
        // Replaces the sheet from applyLook(); the size and cursor set there remain.
        m_weChat->setStyleSheet(QStringLiteral(
            "QPushButton { border: none; background: transparent; border-image: url(:/images/WeChatE.png); }"
            "QPushButton:hover { border-image: url(:/images/WeChatE_hover.png); }"));
    }

    m_instagram = linkButton(Channel::Instagram, QStringLiteral("supportInstagramButton"));
    // Hidden from the start because the language part of applyVisibility() does not touch it; the
    // editions that use it reveal it by name.
    m_instagram->hide();
    m_tikTok = linkButton(Channel::TikTok, QStringLiteral("supportTikTokButton"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    const bool zikit = edition == QLatin1String("zikit");
    // This edition shows buttons alone, so the title and the stretch that pushes the buttons to
    // the right are left out.
    if (!zikit) {
        row->addWidget(m_title);
        row->addStretch();
    }
    // These two stand before the other buttons. They open nothing on a click: their pop-ups show
    // the contact as text to copy.
    if (edition == QLatin1String("Quoflit")) {
        m_messenger = new KXEmilyButton(this);
        m_messenger->setObjectName(QStringLiteral("supportMessengerButton"));
        applyLook(m_messenger, lookOf(Channel::Messenger, edition));
        m_messenger->popup()->setIcon(QStringLiteral(":/images/Emily_background/FB MESSAGE.png"));
        m_messenger->popup()->setText(address(Channel::Messenger, edition, language));
        m_whatsApp = new KXEmilyButton(this);
        m_whatsApp->setObjectName(QStringLiteral("supportWhatsAppButton"));
        applyLook(m_whatsApp, lookOf(Channel::WhatsApp, edition));
        m_whatsApp->popup()->setIcon(QStringLiteral(":/images/Emily_background/Whatsapp.png"));
        m_whatsApp->popup()->setText(address(Channel::WhatsApp, edition, language));
        row->addWidget(m_messenger);
        row->addWidget(m_whatsApp);
    }
    for (QWidget *button :
         {static_cast<QWidget *>(m_web), static_cast<QWidget *>(m_discord), static_cast<QWidget *>(m_facebook),
          static_cast<QWidget *>(m_forum), static_cast<QWidget *>(m_email), static_cast<QWidget *>(m_qq),
          static_cast<QWidget *>(m_weChat), static_cast<QWidget *>(m_instagram), static_cast<QWidget *>(m_tikTok)})
        row->addWidget(button);
    // Only "zikit" reveals this button again in applyVisibility().
    m_tikTok->hide();
    if (zikit)
        m_title->hide();

    // Has to run before the checks below. It reveals buttons by edition without looking at their
    // addresses, while the checks only hide; the other way round, buttons without a target would
    // reappear.
    applyVisibility(edition, chinese);

    // A button with nothing to open or show would do nothing: it stays hidden.
    for (Channel channel :
         {Channel::Web, Channel::Discord, Channel::Facebook, Channel::Forum, Channel::Instagram, Channel::TikTok}) {
        if (!isWebAddress(address(channel, edition, language)))
            button(channel)->hide();
    }
    if (m_email->popup()->text().isEmpty())
        m_email->hide();
    // Tests the values handed to the QR buttons, so a device's own contact keeps the WeChat button
    // visible even when the general one is empty.
    if (qq.isEmpty())
        m_qq->hide();
    if (weChat.isEmpty())
        m_weChat->hide();
    for (KXEmilyButton *contact : {m_messenger, m_whatsApp}) {
        if (contact && contact->popup()->text().isEmpty())
            contact->hide();
    }

    // A strip with no contact at all says so, and where contacts are set up.
    bool anyShown = false;
    // isHidden() is asked because the strip itself is not on screen yet during construction:
    // isVisible() would be false for each button, and the hint would appear every time.
    for (QWidget *contact :
         {static_cast<QWidget *>(m_web), static_cast<QWidget *>(m_discord), static_cast<QWidget *>(m_facebook),
          static_cast<QWidget *>(m_forum), static_cast<QWidget *>(m_email), static_cast<QWidget *>(m_qq),
          static_cast<QWidget *>(m_weChat), static_cast<QWidget *>(m_instagram), static_cast<QWidget *>(m_tikTok),
          static_cast<QWidget *>(m_messenger), static_cast<QWidget *>(m_whatsApp)})
        anyShown = anyShown || (contact && !contact->isHidden());
    // Without a title there is no strip heading for the hint to explain, so "zikit" gets none.
    if (!anyShown && !zikit) {
        m_emptyHint = new QLabel(translated(QStringLiteral("SupportNoChannels"), QStringLiteral("尚未设置联系方式。")),
                                 this);
        m_emptyHint->setObjectName(QStringLiteral("supportEmptyHint"));
        m_emptyHint->setWordWrap(true);
        m_emptyHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_emptyHint->setStyleSheet(QStringLiteral("QLabel { color: rgb(111, 111, 111); font-size: 11px; }"));
        m_emptyHint->setToolTip(KXServiceAddress::notSetUpText(m_emptyHint->text()));
        row->addWidget(m_emptyHint, 1);
    }
}

// Works in layers where the later call wins: first a set for the language, then the changes for
// the edition. A button that an edition's branch does not name keeps its state from the language
// part, so the result can differ between languages. Widgets are switched by an explicit hidden
// flag, which holds even while the strip is not shown.
void KXSupportWidget::applyVisibility(const QString &e, bool chinese)
{
    auto reveal = [](std::initializer_list<QWidget *> widgets) {
        for (QWidget *widget : widgets)
            widget->setHidden(false);
    };
    auto conceal = [](std::initializer_list<QWidget *> widgets) {
        for (QWidget *widget : widgets)
            widget->setHidden(true);
    };
    // Chinese starts with QQ, WeChat and the forum; other languages start with Discord, the web
    // page, e-mail and the forum.
    if (chinese) {
        conceal({m_discord, m_facebook, m_web, m_email});
        reveal({m_qq, m_weChat});
    } else {
        reveal({m_discord, m_web, m_email});
        conceal({m_facebook, m_qq, m_weChat});
    }
    reveal({m_forum});

    if (e == QLatin1String("ZETOLXostol")) {
        reveal({m_web, m_discord, m_forum});
        conceal({m_email, m_facebook, m_qq, m_weChat});
    }
    if (e == QLatin1String("Kvetrot_Fovker")) {
        // Outside Chinese this leaves the web page, WeChat and the forum, since the web button is
        // not named; in Chinese it leaves WeChat and the forum.
        conceal({m_qq, m_discord, m_facebook, m_email});
        reveal({m_weChat});
    }
    if (e == QLatin1String("Bopuv401")) {
        conceal({m_qq, m_weChat});
        reveal({m_discord, m_facebook, m_email, m_forum, m_instagram});
    }
    if (e == QLatin1String("TABAVDeck")) {
        // The Facebook button is this edition's way to its X page, as address() and lookOf() have
        // it.
        conceal({m_qq, m_weChat, m_email});
        reveal({m_discord, m_facebook, m_forum, m_instagram});
    } else if (e == QLatin1String("XogralHub")) {
        // E-mail remains, joined outside Chinese by the web page from the language part.
        conceal({m_qq, m_discord, m_facebook, m_weChat});
        reveal({m_email});
        conceal({m_forum, m_instagram});
    } else if (e == QLatin1String("PLEMVET")) {
        conceal({m_discord, m_facebook, m_email});
        reveal({m_qq, m_weChat});
        conceal({m_forum});
    } else if (e == QLatin1String("Quoflit")) {
        // The Messenger and WhatsApp buttons made for this edition are not touched here and stay
        // visible unless their texts are empty.
        reveal({m_facebook, m_email});
        conceal({m_web, m_qq, m_discord, m_weChat});
        conceal({m_forum});
    } else if (e == QLatin1String("zikit")) {
        // All nine buttons of the common row are named in this branch, so the result is the same
        // in each language.
        reveal({m_discord, m_facebook, m_forum, m_web, m_instagram, m_tikTok});
        conceal({m_email, m_qq, m_weChat});
        m_title->hide();
    } else if (e == QLatin1String("Krezi-Gelzal807")) {
        // QQ and Discord stand for WhatsApp and Messenger in this edition, which is why they are
        // revealed outside Chinese too.
        reveal({m_qq, m_discord, m_facebook});
        conceal({m_weChat, m_email});
        conceal({m_forum, m_instagram});
    }

    // A separate chain, but its two ids do not occur in the branches above, so it adds to the
    // language part alone.
    if (e == QLatin1String("Stazuk")) {
        conceal({m_qq, m_discord, m_facebook, m_weChat, m_forum, m_instagram});
        reveal({m_email});
    } else if (e == QLatin1String("Dolvon")) {
        // The eight buttons named here get a fixed state, so language makes no difference; the
        // TikTok button stays hidden from buildRow().
        conceal({m_discord, m_qq, m_weChat});
        reveal({m_facebook, m_instagram, m_web, m_email});
        conceal({m_forum});
    }
}
