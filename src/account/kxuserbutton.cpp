#include "account/kxuserbutton.h"

#include "common/downloader.h"
#include "account/kxuser.h"
#include "account/pluginaccountnotice.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "common/utilities_safewrite.h"

#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWebSocket>
#include <QWidgetAction>

bool KXUserButton::isLoginState = false;
QString KXUserButton::loginImageUrl;
QString KXUserButton::loginName;
QString KXUserButton::loginID;

QPixmap KXUserButton::symbolPicture(int kind)
{
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(45, 45, 45));
    painter.drawRoundedRect(QRectF(0, 0, 96, 96), 20, 20);

    QBrush symbol;
    if (kind == 2) {
        QLinearGradient gradient(0, 30, 0, 66);
        gradient.setColorAt(0, QColor(75, 178, 255));
        gradient.setColorAt(1, QColor(7, 133, 255));
        symbol = QBrush(gradient);
    } else {
        symbol = QBrush(kind == 1 ? QColor(Qt::white) : QColor(139, 139, 139));
    }
    painter.setBrush(symbol);
    // Within the centre 36 x 36: a head about 20 across above the shoulders.
    painter.drawEllipse(QRectF(38, 30, 20, 20));
    QPainterPath shoulders;
    shoulders.moveTo(30, 66);
    shoulders.cubicTo(30, 54, 38, 52, 48, 52);
    shoulders.cubicTo(58, 52, 66, 54, 66, 66);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    return pixmap;
}

KXUserButton::KXUserButton(QPointer<KXUser> user, QWidget *parent)
    : QLabel(parent)
    , m_menu(new QMenu(this))
    , m_user(user)
{
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px 8px 4px 8px; }"
        "QMenu::separator { height: 2px; }"
        "QMenu::item { color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 6px 3px 6px 3px; "
        "text-align: center; }"
        "QMenu::item:selected { background-color: rgb(0, 120, 255); }"
        "QMenu::item QLabel { color: palette(window-text); background-color: palette(window); padding: 6px 3px 6px 3px; }"));
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
    buildMenu(false, QString());
    showPicture(symbolPicture(0));

    if (m_user) {
        connect(m_user, &KXUser::sigUpdateLoginState, this, &KXUserButton::updateLoginState);
        // Said in the window, once the menu that asked has closed.
        connect(m_user, &KXUser::sigAccountSiteMissing, this, &KXUserButton::sayAccountSiteMissing,
                Qt::QueuedConnection);
        // A token from the sign-in page comes back as if the web page had handed it over.
        connect(m_user, &KXUser::sigWebPageToken, this,
                [this](const QString &token) { setToken(QPointer<QWebSocket>(), token); });
        m_user->initUser();
    }
}

KXUserButton::~KXUserButton()
{
    m_menu->clear();
}

void KXUserButton::sayAccountSiteMissing()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    UiPrompts::Request request;
    request.kind = UiPrompts::Kind::Information;
    request.parent = window();
    request.title = language->getTranslation(QStringLiteral("Account"), QStringLiteral("账户"));
    request.text = language->getTranslation(QStringLiteral("AccountSiteNotConfigured"),
                                            QStringLiteral("此程序没有配置账户网站，因此无法登录或创建账户。"));
    // Readable on the window's dark message boxes.
    request.styleSheet = QStringLiteral("QLabel { color: white;}");
    request.buttons = QMessageBox::Ok;
    UiPrompts::message(request);
}

void KXUserButton::showPicture(const QPixmap &pixmap)
{
    setPixmap(pixmap);
}

void KXUserButton::buildMenu(bool signedIn, const QString &nickName)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    m_menu->clear();
    auto addHeader = [this](const QString &title) {
        auto *action = new QWidgetAction(m_menu);
        auto *label = new QLabel(title, m_menu);
        action->setDefaultWidget(label);
        action->setEnabled(false);
        m_menu->addAction(action);
    };
    auto addEntry = [this](const QString &title, void (KXUser::*call)()) {
        QAction *action = m_menu->addAction(title);
        connect(action, &QAction::triggered, this, [this, call] {
            if (m_user)
                (m_user.data()->*call)();
        });
    };
    if (signedIn) {
        addHeader(nickName);
        addEntry(language->getTranslation(QStringLiteral("ViewAccount"), QStringLiteral("查看账户")),
                 &KXUser::viewUserInfo);
        m_menu->addSeparator();
        addEntry(language->getTranslation(QStringLiteral("Logout"), QStringLiteral("退出登录")), &KXUser::logout);
    } else {
        addHeader(language->getTranslation(QStringLiteral("Account"), QStringLiteral("账户")));
        addEntry(language->getTranslation(QStringLiteral("CreateAccount"), QStringLiteral("创建账户")),
                 &KXUser::createUser);
        addEntry(language->getTranslation(QStringLiteral("Login"), QStringLiteral("登录")), &KXUser::login);
    }
}

void KXUserButton::setToken(QPointer<QWebSocket> connection, const QString &token)
{
    if (!m_user)
        return;
    m_user->setToken(connection, token);
    m_fromWebPage = true;
}

void KXUserButton::updateLoginState(bool isLogin, const QJsonObject &accountInfo)
{
    isLoginState = isLogin;
    loginImageUrl = accountInfo.value(QStringLiteral("avatar")).toString();
    loginName = accountInfo.value(QStringLiteral("nickName")).toString();
    loginID = accountInfo.value(QStringLiteral("id")).toString();

    if (m_user)
        m_user->updateLoginState(isLogin, accountInfo);
    // Plugins that ask later learn the user too; those running hear of a sign-in at once.
    const bool fromWebPage = m_fromWebPage;
    m_fromWebPage = false;
    KXServices::get<PluginAccountNotice>().accountChanged(fromWebPage);
    buildMenu(isLogin, loginName);
    if (!isLogin) {
        showPicture(symbolPicture(0));
        return;
    }
    showPicture(symbolPicture(2));
    if (!loginImageUrl.isEmpty())
        fetchAvatar(loginImageUrl);
}

void KXUserButton::fetchAvatar(const QString &address)
{
    // The picture travels on a thread of its own; the button shows it once it is there.
    auto *downloader = new Downloader;
    const QString folder = Utilities::getKexoraAccountPath();
    Utilities::makeFoldersSafely(folder);
    const QString path = folder + QStringLiteral("/avatar.png");
    connect(downloader, &Downloader::sigDownloadCompleted, this, [this](const QString &file) {
        QPixmap picture(file);
        addRoundedCorners(picture, picture.width() / 10, picture.height() / 10);
        showPicture(picture);
    });
    downloader->startInBackground(address, path, 4, true);
}

void KXUserButton::addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius)
{
    if (pixmap.isNull())
        return;
    QPixmap rounded(pixmap.size());
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixmap.size())), xRadius, yRadius, Qt::AbsoluteSize);
    painter.setClipPath(clip);
    painter.drawPixmap(rounded.rect(), pixmap);
    painter.end();
    pixmap = rounded;
}

QPoint KXUserButton::prepareMenu()
{
    QString longest;
    for (QAction *action : m_menu->actions()) {
        if (action->text().size() > longest.size())
            longest = action->text();
    }
    m_menu->setMinimumWidth(qMax(width(), m_menu->fontMetrics().horizontalAdvance(longest) + 64));
    m_menu->adjustSize();
    return mapToGlobal(QPoint(0, 0)) + QPoint(0, height());
}

void KXUserButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_menu->actions().isEmpty())
        m_menu->exec(prepareMenu());
    QLabel::mouseReleaseEvent(event);
}

void KXUserButton::enterEvent(QEnterEvent *event)
{
    if (m_user && !m_user->isLogin())
        showPicture(symbolPicture(1));
    QLabel::enterEvent(event);
}

void KXUserButton::leaveEvent(QEvent *event)
{
    if (m_user && !m_user->isLogin())
        showPicture(symbolPicture(0));
    QLabel::leaveEvent(event);
}

void KXUserButton::resizeEvent(QResizeEvent *event)
{
    setStyleSheet(QStringLiteral(
        "QLabel {   background-color: transparent; border-radius: 4px;  border: 1px solid rgb(71,71,71); }"));
    QLabel::resizeEvent(event);
}
