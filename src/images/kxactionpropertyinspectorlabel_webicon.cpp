/*
 * Fetches a web site's icon for the bound cell as a chain of single requests, each started by
 * webIconRequest and judged by onWebIconReply. A page reply leads to its declared icon; a failure
 * leads to the other scheme and then to the site's favicon. Follow-up steps are queued on the
 * event loop and counted, and each checks that the cell is still the one the chain began with. The
 * chain ends in applyWebIcon, which decodes the bytes and hands them to loadPixmap, or with the
 * old picture kept.
 */
#include "images/kxactionpropertyinspectorlabel.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/networkclient.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImageReader>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QLatin1String kHttps("https://");
const QLatin1String kHttp("http://");

// Icons are fetched over HTTPS; plain HTTP only from this machine (local servers and tests).
bool isAllowedAddress(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    if (url.scheme() == QLatin1String("http")) {
        const QString host = url.host();
        return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
    }
    return false;
}

// One value shared by all labels; zero or less makes webIconRequest use WebIconTimeoutMs.
int &timeoutOverride()
{
    static int milliseconds = 0;
    return milliseconds;
}

} // namespace

void KXActionPropertyInspectorLabel::setWebIconTimeout(int milliseconds)
{
    timeoutOverride() = milliseconds;
}

QString KXActionPropertyInspectorLabel::schemeOf(const QString &replyText)
{
    if (replyText.startsWith(kHttp))
        return kHttp;
    if (replyText.startsWith(kHttps))
        return kHttps;
    return QString();
}

QString KXActionPropertyInspectorLabel::iconLinkOf(const QString &page, const QUrl &pageUrl)
{
    // Attributes in any order, either quote, any letter case.
    static const QRegularExpression linkTag(QStringLiteral("<link\\b([^>]*)>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(
        QStringLiteral("([a-zA-Z-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"));
    QRegularExpressionMatchIterator links = linkTag.globalMatch(page);
    while (links.hasNext()) {
        const QString attributes = links.next().captured(1);
        QString rel;
        QString href;
        QRegularExpressionMatchIterator values = attribute.globalMatch(attributes);
        while (values.hasNext()) {
            const QRegularExpressionMatch value = values.next();
            const QString name = value.captured(1).toLower();
            // The value sits in group 2, 3 or 4, depending on double, single or no quotes; the
            // groups that did not match are empty.
            QString content = value.captured(2);
            if (content.isEmpty())
                content = value.captured(3);
            if (content.isEmpty())
                content = value.captured(4);
            if (name == QLatin1String("rel"))
                rel = content.toLower();
            else if (name == QLatin1String("href"))
                href = content.trimmed();
        }
        // rel may hold several words and is compared word by word: "shortcut icon" counts as an
        // icon, "mask-icon" does not.
        const QStringList kinds = rel.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool isIcon = kinds.contains(QLatin1String("icon")) || kinds.contains(QLatin1String("apple-touch-icon"));
        if (!isIcon || href.isEmpty())
            continue;
        // Relative addresses need the page's own: on a page under "/shop/", "img/i.png" becomes
        // "/shop/img/i.png" on the same host. The first valid one in page order wins.
        const QUrl resolved = pageUrl.resolved(QUrl(href));
        if (resolved.isValid())
            return resolved.toString();
    }
    return QString();
}

void KXActionPropertyInspectorLabel::tryToGetWebUrlIcon(const QString &url, QString previousScheme, bool appendFavicon)
{
    const QString text = appendFavicon ? url + QStringLiteral("/favicon.ico") : url;
    // Must be set before the request, because webIconRequest gives up when the two cells differ.
    webIconCell = boundCell;
    webIconRequest(text, false, previousScheme, 0);
}

// The reply pointer clears itself when the reply is deleted, which can happen before the next step
// has run; the counter covers that gap.
bool KXActionPropertyInspectorLabel::isFetchingWebIcon() const
{
    return webIconReply || webIconStepsPending > 0;
}

// Asks for the address as a page, so the reply is searched for an icon link; tryToGetWebUrlIcon
// expects the picture itself.
void KXActionPropertyInspectorLabel::tryToGetWebUrlIconUseLink(const QString &url, QString previousScheme)
{
    webIconCell = boundCell;
    webIconRequest(url, true, previousScheme, 0);
}

void KXActionPropertyInspectorLabel::webIconRequest(const QString &text, bool pageRequest,
                                                    const QString &previousScheme, int hops)
{
    if (!boundCell || !boundCell->record().isSupportGetWebIcon())
        return;
    // A chain belongs to the cell it was started for.
    if (webIconCell != boundCell)
        return;
    // Taken when the request starts, so a page's picture still goes to this step if another one is
    // selected before the reply arrives.
    const int itemIndex = boundCell->record().getMultiActionItemIndex();

    // One request at a time: deleting the former reply also removes its connections, so it cannot
    // report any more. Deleting a null pointer does nothing.
    delete webIconReply;
    const QUrl url(text, QUrl::TolerantMode);
    if (!isAllowedAddress(url)) {
        // Not fetched at all: handled like a failed request for that address.
        ++webIconStepsPending;
        QTimer::singleShot(0, this, [=] {
            // Counted down before any return, or isFetchingWebIcon would stay true for good.
            --webIconStepsPending;
            if (!boundCell || boundCell != webIconCell)
                return;
            if (pageRequest)
                boundCell->record().setPendingImageItemIndex(itemIndex);
            const QString scheme = schemeOf(text);
            if (scheme.isEmpty()) {
                // The previous scheme is left empty, so plain HTTP can still be tried after HTTPS.
                webIconRequest(kHttps + text, pageRequest, QString(), hops);
            } else if (scheme == kHttps && previousScheme != kHttps) {
                QString next = text;
                // Passing kHttps as the previous scheme records that HTTPS was tried, which keeps
                // the two schemes from taking turns endlessly.
                webIconRequest(next.replace(0, kHttps.size(), kHttp), pageRequest, kHttps, hops);
            } else if (pageRequest) {
                webIconRequest(QUrl(text).authority() + QStringLiteral("/favicon.ico"), false, scheme, hops);
            } else {
                // Every attempt failed: the key keeps the picture it has.
                boundCell->record().setPendingImageItemIndex(-1);
            }
        });
        return;
    }
    QNetworkRequest request = KXNetworkClient::request(url,
                                                       timeoutOverride() > 0 ? timeoutOverride() : WebIconTimeoutMs);
    // Redirects are followed, but not from HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = KXNetworkClient::get(request, this);
    webIconReply = reply;
    // total is -1 when the server gives no length, so the bytes received are checked as well.
    // abort() makes the reply finish with an error, and the chain goes on as after any failure.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > WebIconMaxBytes || total > WebIconMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [=] {
        // Scheduled first, so the reply is released whichever way onWebIconReply returns; it stays
        // usable until control is back in the event loop.
        reply->deleteLater();
        onWebIconReply(reply, pageRequest, previousScheme, itemIndex, hops);
    });
}

void KXActionPropertyInspectorLabel::onWebIconReply(QNetworkReply *reply, bool pageRequest,
                                                    const QString &previousScheme, int itemIndex, int hops)
{
    if (!boundCell || boundCell != webIconCell)
        return;
    if (pageRequest)
        boundCell->record().setPendingImageItemIndex(itemIndex);
    // After redirects this is the final address, so the scheme, the ".ico" ending and relative
    // icon links are judged by where the data came from.
    const QString replyText = reply->url().toString();
    const QString scheme = schemeOf(replyText);
    const QUrl replyUrl = reply->url();
    const bool failed = reply->error() != QNetworkReply::NoError;
    const QByteArray data = failed ? QByteArray() : reply->readAll().left(WebIconMaxBytes);

    // The next step must not run inside this reply's finished signal, because webIconRequest
    // deletes webIconReply, which may be this very reply. With the label as context, a queued step
    // is dropped when the label goes.
    auto post = [this](std::function<void()> step) {
        ++webIconStepsPending;
        QTimer::singleShot(0, this, [this, step = std::move(step)] {
            --webIconStepsPending;
            step();
        });
    };

    if (!failed && pageRequest) {
        const QString page = QString::fromUtf8(data);
        // Data without a closing html tag is taken to be the picture itself. That is how an icon
        // found on a page arrives, as it is asked for as a page request too.
        if (!page.contains(QLatin1String("</html>"))) {
            applyWebIcon(data, replyText);
            return;
        }
        const QString icon = iconLinkOf(page, replyUrl);
        // An icon address may answer with yet another page. Hops 0 to 4 may follow a link; at 5
        // the chain falls back to the other scheme or the favicon, so pages pointing at each other
        // cannot go on forever.
        if (!icon.isEmpty() && hops < WebIconMaxHops) {
            post([=] { webIconRequest(icon, true, scheme, hops + 1); });
            return;
        }
    } else if (!failed) {
        applyWebIcon(data, replyText);
        return;
    }

    // A failure, or a page without an icon link: the other scheme, then the site's favicon.
    if (scheme.isEmpty()) {
        post([=] { webIconRequest(kHttps + replyText, pageRequest, QString(), hops); });
    } else if (scheme == kHttps && previousScheme != kHttps) {
        QString next = replyText;
        next.replace(0, kHttps.size(), kHttp);
        post([=] { webIconRequest(next, pageRequest, kHttps, hops); });
    } else if (pageRequest) {
        // The port stays: a site may answer on another one.
        const QString host = replyUrl.authority();
        post([=] { webIconRequest(host + QStringLiteral("/favicon.ico"), false, scheme, hops); });
    } else {
        // The last attempt failed; empty data makes applyWebIcon clear the pending step and keep
        // the picture.
        applyWebIcon(QByteArray(), replyText);
    }
}

// Expects a live boundCell, which onWebIconReply has checked.
void KXActionPropertyInspectorLabel::applyWebIcon(const QByteArray &data, const QString &replyText)
{
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image;
    if (!data.isEmpty()) {
        if (replyText.endsWith(QLatin1String(".ico"))) {
            // Icon files list their sizes smallest first; the last one is the largest.
            if (reader.imageCount() > 0) {
                // Indexes start at 0: with three sizes in the file, picture 2 is read.
                reader.jumpToImage(reader.imageCount() - 1);
                image = reader.read();
            }
        } else {
            image = reader.read();
        }
    }
    if (image.isNull()) {
        // Nothing usable came: the key keeps the picture it has (often one the user chose).
        boundCell->record().setPendingImageItemIndex(-1);
        return;
    }
    // The pending step set for a page request is still in the record; tellCell uses it to find the
    // target and clears it.
    loadPixmap(QPixmap::fromImage(image), QStringLiteral("png"), false);
}
