/*
 * Implements the two halves of the tool bar: the left one with store, forum, tutorials and
 * settings, the right one with downloads, notifications, the Plavud link and the account. Both get
 * their layout and style sheet from the same helpers and keep the returned row, into which later
 * buttons are inserted next to a fixed neighbour. Clicks either open a web address or emit a
 * signal for the owner to act on. Which buttons show, and where they lead, is decided by static
 * functions keyed on the edition's identifier, compared exactly and with case.
 */
#include "app/kxtoolbarwidget.h"

#include "account/kxdownloadbutton.h"
#include "account/kxuserbutton.h"
#include "app/kxnotificationwidget.h"
#include "common/languageutilities.h"
#include "common/serviceaddress.h"
#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/providers/customsoftwareinfofetcher.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleOption>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Two editions have a sheet of their own and the rest share the default. A resource that cannot be
// opened gives an empty string, which leaves the bar without a sheet instead of failing.
QString styleSheetFor(const QString &edition)
{
    QString resource = QStringLiteral(":/qss/ToolbarWidget.qss");
    if (edition == QLatin1String("SKEGROV_DECK"))
        resource = QStringLiteral(":/qss/ToolbarWidget_SKEGROV_DECK.qss");
    else if (edition == QLatin1String("Kvotot"))
        resource = QStringLiteral(":/qss/ToolbarWidget_Kvotot.qss");
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The column is created on the bar and becomes its layout; the row is nested in it and returned
// for the caller to fill. Widgets put into the row become children of the bar. Call it once for a
// bar, since a widget can hold one layout.
QHBoxLayout *buildRows(QWidget *bar)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->setAlignment(Qt::AlignCenter);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);
    column->addLayout(row);
    bar->setFixedHeight(50);
    bar->setStyleSheet(styleSheetFor(KXCoreConfiguration::getSoftwareUUID()));
    return row;
}

QString translated(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText);
}

// A custom QWidget subclass does not draw its style sheet's background by itself; painting
// PE_Widget from paintEvent does that. The painter needs an active paint event, so do not call
// this from elsewhere.
void paintStyled(QWidget *bar)
{
    QStyleOption option;
    option.initFrom(bar);
    QPainter painter(bar);
    bar->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, bar);
}

// The minimum width is the larger of 32 and the size hint: a hint of 20 gives 32, a hint of 90
// gives 90. The button may still grow beyond it. Its height is at least 32 as well.
QPushButton *textButton(QWidget *parent, const QString &objectName, const QString &text, const QString &toolTip)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    // As wide as its text needs: a narrow window takes room elsewhere, never from the words.
    button->setMinimumSize(qMax(32, button->sizeHint().width()), 32);
    // Focus comes by clicking and not by the Tab key.
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

// An icon-only button; its tip also names it for screen readers.
QPushButton *pictureButton(QWidget *parent, const QString &objectName, const QString &picture, const QString &toolTip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setFixedSize(32, 32);
    // The bar's padding is meant for text buttons; a picture fills the button.
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

} // namespace

// The row has to exist before makeButton is called, and the order of those calls is the order on
// screen. Settings goes last because addOpener and insertOpener use it as the anchor to insert
// before.
KXToolbarWidget::KXToolbarWidget(QPointer<KXUser>, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KXToolbarWidget"));
    m_row = buildRows(this);
    const bool zetol = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("ZETOLXostol");
    m_store = makeButton(QStringLiteral("storeButton"),
                         zetol ? QStringLiteral(":/images/Store/zetol_2.png")
                               : QStringLiteral(":/images/Store/store.png"),
                         QStringLiteral("Store"), QStringLiteral("商店"));
    m_forum = makeButton(QStringLiteral("forumButton"), QStringLiteral(":/images/forum.png"), QStringLiteral("Forum"),
                         QStringLiteral("论坛"));
    m_tutorials = makeButton(QStringLiteral("tutorialsButton"), QStringLiteral(":/images/question_icon.png"),
                             QStringLiteral("Tutorials"), QStringLiteral("教程"));
    m_setting = makeButton(QStringLiteral("settingsButton"), QStringLiteral(":/images/setting.png"),
                           QStringLiteral("Setting"), QStringLiteral("设置"));

    // The store page is worked out at the click, from the edition; the signal needs a page name,
    // which clicked does not supply.
    connect(m_store, &QPushButton::clicked, this,
            [this] { emit sigShowKexoraStoreInterface(storePageFor(KXCoreConfiguration::getSoftwareUUID())); });
    connect(m_forum, &QPushButton::clicked, this, &KXToolbarWidget::openForum);
    connect(m_tutorials, &QPushButton::clicked, this, &KXToolbarWidget::openTutorials);
    connect(m_setting, &QPushButton::clicked, this, &KXToolbarWidget::sigShowKexoraSettingInterface);
    // Without a forum address the button would lead nowhere.
    setForumButtonHidden(false);
}

QPushButton *KXToolbarWidget::makeButton(const QString &objectName, const QString &picture, const QString &key,
                                         const QString &defaultText)
{
    QPushButton *button = pictureButton(this, objectName, picture, translated(key, defaultText));
    m_row->addWidget(button);
    return button;
}

// Inserting at the index of the settings button keeps that button last. With store, forum,
// tutorials and settings in the row the index is 3, so the first opener takes place 3 and the next
// one place 4: openers stand in the order they were added.
QPushButton *KXToolbarWidget::addOpener(const QString &objectName, const QString &text, const QString &toolTip,
                                        std::function<void()> open)
{
    QPushButton *button = textButton(this, objectName, text, toolTip);
    m_row->insertWidget(m_row->indexOf(m_setting), button);
    // Added to a bar already on screen, it shows at once.
    button->show();
    // The callback is moved into the connection and lives as long as it does. The test matters
    // because calling an empty std::function throws.
    connect(button, &QPushButton::clicked, this, [open = std::move(open)] {
        if (open)
            open();
    });
    return button;
}

// Takes in a button made elsewhere and places it as addOpener does. No click handler is connected
// here, so the button keeps whatever its maker connected. A null button is ignored.
void KXToolbarWidget::insertOpener(QPushButton *button)
{
    if (!button)
        return;
    button->setParent(this);
    m_row->insertWidget(m_row->indexOf(m_setting), button);
    // Changing the parent hides a widget, so it must be shown again explicitly.
    button->show();
}

// The flag stores what the caller asked for, not the result: with hidden false and no forum
// address, m_forumHidden is false and the button is still hidden. Calling this again evaluates the
// address anew.
void KXToolbarWidget::setForumButtonHidden(bool hidden)
{
    m_forumHidden = hidden;
    m_forum->setHidden(hidden || forumAddress(KXCoreConfiguration::getSoftwareUUID()).isEmpty());
}

void KXToolbarWidget::setTutorialsButtonHidden(bool hidden)
{
    m_tutorials->setHidden(hidden);
}

void KXToolbarWidget::setStoreButtonHidden(bool hidden)
{
    m_store->setHidden(hidden);
}

// Adjusts both buttons to the connected device for the governed editions; for others it returns
// early and leaves the buttons as they were. Gukvon with Yiflan8Pro hides the store and shows the
// tutorials, while Brenwick with the same device hides both. Quastim has no store with whatever
// device. ZETOLXostol has no tutorials, and loses the store only with a listed keyboard.
void KXToolbarWidget::updateStoreButtonHidden(const QString &deviceType, const QString &editionKey)
{
    static const QStringList keyboards{QStringLiteral("Yiflan8Pro"), QStringLiteral("Yiflan8ProUS"),
                                       QStringLiteral("Yiflan8ProEU"), QStringLiteral("ZETOLYiflan8Pro")};
    static const QStringList governed{QStringLiteral("Quastim"),   QStringLiteral("Q-Vreplal"),
                                      QStringLiteral("JITEM-ONE"), QStringLiteral("ZETOLXostol"),
                                      QStringLiteral("Stazuk"),    QStringLiteral("Gukvon"),
                                      QStringLiteral("Brenwick")};
    static const QStringList withoutStore{QStringLiteral("Quastim"), QStringLiteral("Q-Vreplal")};
    static const QStringList withoutTutorials{QStringLiteral("Q-Vreplal"), QStringLiteral("JITEM-ONE"),
                                              QStringLiteral("ZETOLXostol")};
    if (!governed.contains(editionKey))
        return;
    const bool keyboard = keyboards.contains(deviceType);
    setStoreButtonHidden(keyboard || withoutStore.contains(editionKey));
    setTutorialsButtonHidden(withoutTutorials.contains(editionKey)
                             || (editionKey == QLatin1String("Brenwick") && keyboard));
}

QString KXToolbarWidget::storePageFor(const QString &editionKey)
{
    static const QStringList pluginsFirst{QStringLiteral("TABAVDeck"), QStringLiteral("XogralHub"),
                                          QStringLiteral("DEZOR"), QStringLiteral("ZETOLXostol")};
    if (pluginsFirst.contains(editionKey))
        return QStringLiteral("plugins");
    if (editionKey == QLatin1String("Quastim"))
        return QStringLiteral("tutorials");
    return QStringLiteral("discover");
}

// Looks the edition up in fixed groups and returns three settings in the order Visibility declares
// them. No key stands in two groups, so the order of the tests does not affect the result; keep it
// that way when adding one. An edition in no group gets no value, false, false.
KXToolbarWidget::Visibility KXToolbarWidget::initialVisibility(const QString &e)
{
    // Keys are compared whole, so a variant such as DUSTUV_ru needs its own entry beside DUSTUV.
    auto in = [&e](std::initializer_list<const char *> keys) {
        for (const char *key : keys) {
            if (e == QLatin1String(key))
                return true;
        }
        return false;
    };
    // An empty optional, which is different from false: ZETOLXostol returns an explicit false
    // first, then no value, then true.
    const std::optional<bool> keep;
    if (in({"Krezi-Xonen814", "Krezi-Gelzal807", "Krezi-Quotrem", "Krezi-VikhonVibim", "DUSTUV", "DUSTUV_zh_CN",
            "DUSTUV_ru", "FAVAM", "JITEM-ONE", "Kvotot"}))
        return {keep, true, true};
    if (in({"SKEGROV_DECK", "DAZAT", "PLEMVET", "Quoflit", "BRIGAV"}))
        return {keep, true, false};
    if (in({"KEXORA_Vavral471"}))
        return {true, keep, true};
    if (in({"VRIHO"}))
        return {keep, keep, true};
    if (in({"Q-Vreplal", "kexoraNuvram142"}))
        return {true, true, true};
    if (in({"Kvetrot_Fovker", "Quastim"}))
        return {true, keep, keep};
    if (in({"Bopuv401"}))
        return {true, true, keep};
    if (in({"ZETOLXostol"}))
        return {false, keep, true};
    if (in({"DEZOR", "Stazuk"}))
        return {keep, true, false};
    if (in({"Gukvon"}))
        return {keep, true, keep};
    return {keep, false, false};
}

// Index 0 is the one case that looks at the edition: DAZAT gives "en", Bralvi "ar", an unlisted
// edition "zh". Index 5 gives "de" for every edition, and indexes without a case, such as 1 or 3,
// end at "en".
QString KXToolbarWidget::forumLanguage(int languageIndex, const QString &editionKey)
{
    switch (languageIndex) {
    case 0:
        if (editionKey == QLatin1String("DAZAT") || editionKey == QLatin1String("JITEM-ONE"))
            return QStringLiteral("en");
        if (editionKey == QLatin1String("Bralvi"))
            return QStringLiteral("ar");
        if (editionKey == QLatin1String("SKEGROV_DECK"))
            return QStringLiteral("ko");
        return QStringLiteral("zh");
    case 2: return QStringLiteral("pt");
    case 5: return QStringLiteral("de");
    case 6: return QStringLiteral("fr");
    case 7: return QStringLiteral("ja");
    default: return QStringLiteral("en");
    }
}

// VRIHO uses its social profile address unchanged, without a language. For the others a slash and
// the language are added to the base, so index 7 turns a base B into B/?lang=ja.
QString KXToolbarWidget::forumAddress(const QString &editionKey)
{
    if (editionKey == QLatin1String("VRIHO"))
        return KXServiceAddress::baseUrl(socialProfileKey());
    const QString base = KXServiceAddress::baseUrl(forumAddressKey());
    // Must come before the slash is added: an empty base plus a slash would no longer be empty,
    // and setForumButtonHidden would then show a button that has no address.
    if (base.isEmpty())
        return QString();
    QUrl address(base + QLatin1Char('/'));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), forumLanguage(Utilities::getLanguage(editionKey), editionKey));
    address.setQuery(query);
    return address.toString();
}

// The address is built at each click, so it carries the language in force then, and an address
// that has become empty opens nothing.
void KXToolbarWidget::openForum()
{
    const QString address = forumAddress(KXCoreConfiguration::getSoftwareUUID());
    if (!address.isEmpty())
        Utilities::openWebUrl(address);
}

// An empty result means that the edition has no tutorials page on the web, and openTutorials then
// falls back to the store.
QString KXToolbarWidget::tutorialsAddress(const QString &editionKey)
{
    if (editionKey == QLatin1String("DEZOR"))
        return KXServiceAddress::baseUrl(editionSiteKey());
    if (editionKey == QLatin1String("Stazuk")) {
        const QString site = CustomSoftwareInfoFetcher::getInfo(editionKey).siteUrl;
        // The path is appended without a separator, so siteUrl has to end with its own slash.
        return site.isEmpty() ? QString() : site + QStringLiteral("VideoTutorial/");
    }
    return QString();
}

// The fallback also serves DEZOR and Stazuk while their site address is empty, so a click leads
// somewhere in either case.
void KXToolbarWidget::openTutorials()
{
    const QString address = tutorialsAddress(KXCoreConfiguration::getSoftwareUUID());
    if (!address.isEmpty()) {
        Utilities::openWebUrl(address);
        return;
    }
    emit sigShowKexoraStoreInterface(QStringLiteral("tutorials"));
}

void KXToolbarWidget::paintEvent(QPaintEvent *event)
{
    paintStyled(this);
    QWidget::paintEvent(event);
}

// A press on the bar's bare area moves the keyboard focus to the bar, so the widget that had it
// gets a focus-out event.
void KXToolbarWidget::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}

KXToolbarRightWidget::KXToolbarRightWidget(QPointer<KXUser> user, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KXToolbarRightWidget"));
    m_row = buildRows(this);
    // This stretch of 4 and the closing one of 1 share the spare width: of 100 spare pixels, 80 go
    // left of the buttons and 20 right.
    m_row->addStretch(4);

    // The static pointer shares one download button. An existing one is moved into this bar, which
    // becomes its parent; a new one is made only when there is none.
    m_download = KXDownloadButton::interfaceDownloadButton;
    if (!m_download)
        m_download = new KXDownloadButton(this);
    else
        m_download->setParent(this);
    m_download->setSize(28, 28);
    m_download->setToolTip(translated(QStringLiteral("DownloadItems"), QStringLiteral("下载项")));
    m_row->addWidget(m_download);
    // Emits the middle of the button's lower edge in the coordinates of the bar's parent, for
    // placing the list under it. With the bar at (600, 0) and a button 28 pixels square at (300,
    // 11) inside it, the point is (914, 39).
    auto showList = [this] {
        m_download->setFocus(Qt::OtherFocusReason);
        emit sigShowdownloadprogressWidget(x() + m_download->x() + m_download->width() / 2,
                                           y() + m_download->y() + m_download->height());
    };
    connect(m_download, &QPushButton::clicked, this, showList);
    // The inner button takes the presses made on it, so the outer button's clicked signal would
    // miss them; both lead to the same handler.
    if (QPushButton *inner = m_download->innerButton())
        connect(inner, &QPushButton::clicked, this, showList);

    m_bell = new KXNotificationButton(this);
    m_bell->setFixedSize(32, 32);
    m_bell->setToolTip(translated(QStringLiteral("Notifications"), QStringLiteral("通知")));
    m_row->addWidget(m_bell);
    connect(m_bell, &QPushButton::clicked, this, [this] {
        m_bell->setFocus(Qt::OtherFocusReason);
        emit sigShowNotificationWidget();
    });
    // The bell starts with its dot when notices arrived since the centre was last closed.
    QFile cache(KXNotificationWidget::cacheFilePath());
    // Malformed JSON, or a missing or non-array "notifications" value, ends as an empty array and
    // switches the dot off. A file that cannot be opened leaves the bell in its initial state.
    if (cache.open(QIODevice::ReadOnly))
        updateNotificationButtonState(!QJsonDocument::fromJson(cache.readAll())
                                           .object()
                                           .value(QStringLiteral("notifications"))
                                           .toArray()
                                           .isEmpty());

    m_plavud = pictureButton(this, QStringLiteral("plavudButton"), QStringLiteral(":/images/plavud.png"),
                             translated(QStringLiteral("GoToSpace"), QStringLiteral("前往Plavud，获取更多内容。")));
    m_row->addWidget(m_plavud);
    // The user's home page on the edition's Plavud site, built anew at each click so that it
    // carries the language and the sign-in token of that moment (the address is never logged).
    connect(m_plavud, &QPushButton::clicked, this, [] {
        const QString home = CustomSoftwareInfoFetcher::buildPlavudHomeUrl(KXCoreConfiguration::getSoftwareUUID());
        if (!home.isEmpty())
            Utilities::openWebUrl(home);
    });
    // Checked once, while the bar is built: an edition without a site address gets no Plavud
    // button.
    m_plavud->setHidden(CustomSoftwareInfoFetcher::getInfo(KXCoreConfiguration::getSoftwareUUID()).siteUrl.isEmpty());

    m_user = new KXUserButton(user, this);
    m_user->setFixedSize(32, 32);
    m_user->setToolTip(translated(QStringLiteral("Account"), QStringLiteral("账户")));
    m_row->addWidget(m_user);
    m_row->addStretch(1);
}

// New buttons go directly after the bell, so they stand in reverse order of adding: A and then B
// gives bell, B, A. This differs from the left bar, where later ones follow earlier ones.
QPushButton *KXToolbarRightWidget::addOpener(const QString &objectName, const QString &text, const QString &toolTip,
                                             std::function<void()> open)
{
    QPushButton *button = textButton(this, objectName, text, toolTip);
    m_row->insertWidget(m_row->indexOf(m_bell) + 1, button);
    button->show();
    connect(button, &QPushButton::clicked, this, [open = std::move(open)] {
        if (open)
            open();
    });
    return button;
}

void KXToolbarRightWidget::updateNotificationButtonState(bool unread)
{
    m_bell->updateNotificationButtonState(unread);
}

// Hands the socket and token on to the account button and does nothing when there is no such
// button.
void KXToolbarRightWidget::onGetUserToken(QPointer<QWebSocket> socket, const QString &token)
{
    if (m_user)
        m_user->setToken(socket, token);
}

void KXToolbarRightWidget::paintEvent(QPaintEvent *event)
{
    paintStyled(this);
    QWidget::paintEvent(event);
}

// As on the left bar, pressing the bare area takes the focus away from the widget that had it.
void KXToolbarRightWidget::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}
