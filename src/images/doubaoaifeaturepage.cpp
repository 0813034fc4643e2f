/*
 * Collects keys, a model choice and its parameters, sends a signed drawing request and shows the
 * picture that comes back. Choosing a model sets the request key and action and enables Generate.
 * A click then copies the panel's inputs into members, builds the JSON body, signs exactly those
 * bytes and posts them. The answer holds either the picture itself or an address, which takes a
 * second download. currentReply marks whichever of the two transfers is running and keeps another
 * from starting. Confirm hands resultPicture on and disposes of the page.
 */
#include "images/doubaoaifeaturepage.h"

#include "images/aiparameterpanels.h"

#include "common/languageutilities.h"
#include "common/networkclient.h"
#include "common/serviceaddress.h"
#include "common/uiprompts.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <iterator>

namespace {

const QString kService = QStringLiteral("cv");
const QString kVersion = QStringLiteral("2022-08-31");
const QString kRegion = QStringLiteral("cn-north-1");
const QString kContentType = QStringLiteral("application/json");
// Lists the signed headers in the same order as the header lines of the canonical request in
// signRequest; the two must change together or the signature no longer describes the request.
const QString kSignedHeaders = QStringLiteral("content-type;host;x-content-sha256;x-date");

// Ties a button's text to the model key and action it selects.
struct Model
{
    const char *button;
    const char *reqKey;
    const char *action;
};
// The row number doubles as the page number in the stack, so rows and addWidget calls must keep
// the same order.
const Model kModels[] = {
    {"commonXLpro", "i2i_xl_sft", "Img2ImgXLSft"},
    {"common2L", "high_aes_general_v20_L", "CVProcess"},
    {"seedEdit", "byteedit_v2.0", "CVProcess"},
};

// Lets Qt do the escaping by wrapping the text in a one-element array and cutting off the
// brackets. The text a"b becomes ["a\"b"] and then "a\"b", with its outer quotes included, so
// callers add none.
QString jsonString(const QString &text)
{
    QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Hides float noise, as 0.4f widened to double is slightly above 0.4 but still prints as 0.4.
// QString::number uses a decimal point whatever the locale, which JSON needs.
QString oneDecimal(float value)
{
    return QString::number(double(value), 'f', 1);
}

// Searches the panel's descendants at every depth and gives null for a missing panel, an unknown
// name or an input of another type. The readers below turn that null into empty text, zero or
// false.
template <typename T>
T *input(QWidget *panel, const char *name)
{
    return panel ? panel->findChild<T *>(QLatin1String(name)) : nullptr;
}

QString textOf(QWidget *panel, const char *name)
{
    auto *edit = input<QLineEdit>(panel, name);
    return edit ? edit->text() : QString();
}

int intOf(QWidget *panel, const char *name)
{
    auto *spin = input<QSpinBox>(panel, name);
    return spin ? spin->value() : 0;
}

float floatOf(QWidget *panel, const char *name)
{
    auto *spin = input<QDoubleSpinBox>(panel, name);
    return spin ? float(spin->value()) : 0.0f;
}

bool checkedOf(QWidget *panel, const char *name)
{
    auto *box = input<QCheckBox>(panel, name);
    return box && box->isChecked();
}

} // namespace

douBaoAIFeaturePage::douBaoAIFeaturePage(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Doubao AI Painting"));
    setWindowModality(Qt::ApplicationModal);
    resize(800, 600);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->addWidget(new QLabel(QStringLiteral("Access Key ID:"), content));
    accessKeyInput = new QLineEdit(content);
    accessKeyInput->setObjectName(QStringLiteral("AKInputObj"));
    column->addWidget(accessKeyInput);
    column->addWidget(new QLabel(QStringLiteral("Secret Access Key:"), content));
    secretKeyInput = new QLineEdit(content);
    secretKeyInput->setObjectName(QStringLiteral("SKInputObj"));
    secretKeyInput->setEchoMode(QLineEdit::Password);
    column->addWidget(secretKeyInput);

    auto *models = new QHBoxLayout;
    for (const Model &model : kModels) {
        auto *button = new QPushButton(QString::fromLatin1(model.button), content);
        button->setFixedSize(100, 40);
        // All model buttons share one slot, which tells them apart by their text.
        connect(button, &QPushButton::clicked, this, &douBaoAIFeaturePage::modelWidgetChanged);
        models->addWidget(button);
    }
    column->addLayout(models);

    stack = new QStackedWidget(content);
    imageToImage = new volcenginePaintingCommonXLProI2I(this);
    imageToImage->setObjectName(QStringLiteral("commonI2IWidgetObj"));
    textToImage = new volcenginePaintingCommon2L_T2I(this);
    textToImage->setObjectName(QStringLiteral("commonT2IWidgetObj"));
    imageEditing = new volcenginePaintingSeedEdit(this);
    imageEditing->setObjectName(QStringLiteral("seedEditWidgetObj"));
    // The order of these three calls must follow kModels, because the chosen row number is used as
    // the stack index.
    stack->addWidget(imageToImage);
    stack->addWidget(textToImage);
    stack->addWidget(imageEditing);
    // A hidden stack still has a current widget, its first page, so currentPanel() alone does not
    // show that a model was chosen; reqKey does.
    stack->hide();
    column->addWidget(stack);

    bar = new QProgressBar(content);
    bar->setRange(0, 100);
    bar->hide();
    column->addWidget(bar);

    auto *buttons = new QHBoxLayout;
    generate = new QPushButton(QStringLiteral("Generate"), content);
    // A request needs a model: its action and model key name what is asked for.
    generate->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("Close"), content);
    confirm = new QPushButton(QStringLiteral("confirm"), content);
    buttons->addWidget(generate);
    buttons->addWidget(close);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(generate, &QPushButton::clicked, this, &douBaoAIFeaturePage::onGenerateClicked);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(confirm, &QPushButton::clicked, this, &douBaoAIFeaturePage::onConfirmBtnClicked);

    preview = new QLabel(content);
    preview->setObjectName(QStringLiteral("imageLabelObj"));
    column->addWidget(preview);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);

    // With 5 points a tick, the bar takes 20 ticks, or 30 seconds, to fill. It shows elapsed time,
    // not real transfer progress.
    progressTimer.setInterval(1500);
    connect(&progressTimer, &QTimer::timeout, this, &douBaoAIFeaturePage::updateProgressBar);
}

QWidget *douBaoAIFeaturePage::currentPanel() const
{
    return stack->currentWidget();
}

// The reference points into this page and is valid only as long as the page exists. The picture is
// null before the first result and from each new request until its picture has loaded.
QPixmap &douBaoAIFeaturePage::getDoubaoImageData()
{
    return resultPicture;
}

// Works only as a slot of a button, since sender() supplies the choice. A text that matches no row
// leaves the earlier choice in place.
void douBaoAIFeaturePage::modelWidgetChanged()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    for (int i = 0; i < int(std::size(kModels)); ++i) {
        if (button->text() == QLatin1String(kModels[i].button)) {
            reqKey = QString::fromLatin1(kModels[i].reqKey);
            action = QString::fromLatin1(kModels[i].action);
            stack->show();
            stack->setCurrentIndex(i);
            // Switching models during a transfer must not re-enable Generate; the reply handlers
            // do that when the transfer ends.
            generate->setEnabled(!currentReply);
            return;
        }
    }
}

// Returns the raw 32-byte digest, not hex, because each result serves as the key of the next step.
// An empty key or empty data gives an empty result, which then carries through the steps that
// follow.
QByteArray douBaoAIFeaturePage::hmacSha256(const QByteArray &key, const QByteArray &data)
{
    if (key.isEmpty() || data.isEmpty())
        return QByteArray();
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

// Gives 64 lower-case hex digits for the UTF-8 bytes of the text, but an empty string, not the
// digest of nothing, for empty text.
QString douBaoAIFeaturePage::hashSha256(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Skips whatever precedes the first brace. Text without a brace, or with invalid JSON after it,
// gives an empty object, so the caller only has to check for the fields it needs.
QJsonObject douBaoAIFeaturePage::parseJsonFromResponse(const QString &text)
{
    const int start = int(text.indexOf(QLatin1Char('{')));
    if (start < 0)
        return QJsonObject();
    return QJsonDocument::fromJson(text.mid(start).toUtf8()).object();
}

// Computes the signature in three stages: a canonical text of the request, a string to sign that
// contains its hash, and an HMAC under a key derived from the secret. The result depends only on
// the arguments and the constants above, so the same input gives the same signature.
douBaoAIFeaturePage::Signature douBaoAIFeaturePage::signRequest(const QString &accessKeyId,
                                                                const QString &secretAccessKey, const QString &action,
                                                                const QString &host, const QByteArray &body,
                                                                const QDateTime &nowUtc)
{
    Signature signature;
    signature.xDate = nowUtc.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString shortDate = signature.xDate.left(8);
    // buildBody returns UTF-8, so converting to QString and back inside hashSha256 yields the same
    // bytes that are posted.
    signature.payloadHash = hashSha256(QString::fromUtf8(body));
    // The values are filled in by one arg call, so a percent sign inside a value is not mistaken
    // for a place marker. The empty line after x-date closes the header block and belongs to the
    // signed text.
    signature.canonicalRequest = QStringLiteral("%1\n/\nAction=%2&Version=%3\ncontent-type:%4\nhost:%5\n"
                                                "x-content-sha256:%6\nx-date:%7\n\n%8\n%9")
                                     .arg(QStringLiteral("POST"), action, kVersion, kContentType, host,
                                          signature.payloadHash, signature.xDate, kSignedHeaders,
                                          signature.payloadHash);
    // The same scope goes into the string to sign and into the Credential part of the header, so
    // both must come from one value.
    const QString scope = QStringLiteral("%1/%2/%3/request").arg(shortDate, kRegion, kService);
    signature.stringToSign =
        QStringLiteral("HMAC-SHA256\n%1\n%2\n%3").arg(signature.xDate, scope, hashSha256(signature.canonicalRequest));
    // The key narrows from the secret to the day, region, service and a fixed word. The order
    // matters: each step is keyed with the result before it.
    QByteArray key = hmacSha256(secretAccessKey.toUtf8(), shortDate.toUtf8());
    key = hmacSha256(key, kRegion.toUtf8());
    key = hmacSha256(key, kService.toUtf8());
    key = hmacSha256(key, QByteArrayLiteral("request"));
    const QString hex = QString::fromLatin1(hmacSha256(key, signature.stringToSign.toUtf8()).toHex());
    signature.authorization = QStringLiteral("HMAC-SHA256 Credential=%1/%2, SignedHeaders=%3, Signature=%4")
                                  .arg(accessKeyId, scope, kSignedHeaders, hex);
    return signature;
}

// Copies the visible panel into members so that buildBody works from one snapshot. Members for
// which a panel has no input keep their earlier values; buildBody leaves those fields out for that
// panel.
void douBaoAIFeaturePage::readPanel()
{
    QWidget *panel = currentPanel();
    requestPictures.clear();
    prompt = textOf(panel, "promptInputObj");
    seed = intOf(panel, "seedInputObj");
    scale = floatOf(panel, "scaleInputObj");
    returnUrl = checkedOf(panel, "returnUrlCheckBoxObj");
    // Reset for every panel, so switches read from an earlier image-to-image request do not
    // linger.
    controlnetOn = styleReferenceOn = false;
    if (panel == imageToImage) {
        // The picture is optional for this model, whereas image editing is stopped in
        // onGenerateClicked when it has none.
        if (!imageToImage->encodedPicture.isEmpty())
            requestPictures << imageToImage->encodedPicture;
        steps = intOf(panel, "ddim_stepsInputObj");
        QWidget *controlnet = input<QWidget>(panel, "controlnetArgsWidgetPageObj");
        QWidget *style = input<QWidget>(panel, "styleReferenceArgsWidgetPageObj");
        controlnetOn = checkedOf(controlnet, "controlnetArgsCheckboxObj");
        styleReferenceOn = checkedOf(style, "styleReferenceArgsCheckboxObj");
        if (controlnetOn) {
            controlnetType = textOf(controlnet, "typeLabelInputObj");
            controlnetStrength = floatOf(controlnet, "strengthLabelInputObj");
            controlnetIndex = intOf(controlnet, "binary_data_indexInputObj");
        }
        if (styleReferenceOn) {
            idWeight = floatOf(style, "id_weightInputObj");
            styleWeight = floatOf(style, "style_weightInputObj");
            styleIndex = intOf(style, "binary_data_indexSRInputObj");
        }
    } else if (panel == textToImage) {
        steps = intOf(panel, "ddim_stepsInputObj");
        scheduleConf = textOf(panel, "req_schedule_conf_InputObj");
    } else if (panel == imageEditing) {
        requestPictures << imageEditing->encodedPicture;
    }
}

// Assembles the JSON by hand in a fixed order. Each field before return_url brings its own
// trailing comma, so return_url has to stay last, and optional fields can drop out without leaving
// a stray comma. Texts pass through jsonString, which supplies their quotes.
QByteArray douBaoAIFeaturePage::buildBody() const
{
    QWidget *panel = currentPanel();
    QString body = QStringLiteral("{");
    body += QStringLiteral("\"req_key\": %1, ").arg(jsonString(reqKey));
    if (!requestPictures.isEmpty()) {
        QStringList quoted;
        for (const QString &picture : requestPictures)
            quoted << jsonString(picture);
        body += QStringLiteral("\"binary_data_base64\":[%1],").arg(quoted.join(QLatin1Char(',')));
    }
    body += QStringLiteral("\"prompt\": %1, ").arg(jsonString(prompt));
    if (action == QLatin1String("CVProcess") && reqKey == QLatin1String("high_aes_general_v20_L"))
        body += QStringLiteral("\"req_schedule_conf\": %1, ").arg(jsonString(scheduleConf));
    body += QStringLiteral("\"seed\":%1,").arg(seed);
    if (panel == textToImage || panel == imageToImage)
        body += QStringLiteral("\"ddim_steps\":%1,").arg(steps);
    body += QStringLiteral("\"scale\":%1,").arg(oneDecimal(scale));
    if (controlnetOn && panel == imageToImage)
        body += QStringLiteral("\"controlnet_args\":[{\"type\":%1,\"strength\":%2,\"binary_data_index\":%3}],")
                    .arg(jsonString(controlnetType), oneDecimal(controlnetStrength))
                    .arg(controlnetIndex);
    if (styleReferenceOn && panel == imageToImage)
        body += QStringLiteral(
                    "\"style_reference_args\":{\"id_weight\":%1,\"style_weight\":%2,\"binary_data_index\":%3}, ")
                    .arg(oneDecimal(idWeight), oneDecimal(styleWeight))
                    .arg(styleIndex);
    body += QStringLiteral("\"return_url\": %1").arg(returnUrl ? QStringLiteral("true") : QStringLiteral("false"));
    body += QLatin1Char('}');
    return body.toUtf8();
}

// Judges both the service address and the picture address found in a reply. A host name other than
// localhost does not parse as an IP address, so over plain HTTP it is refused even if it would
// resolve to this machine.
bool douBaoAIFeaturePage::isAllowedAddress(const QUrl &url) const
{
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    // Plain HTTP only to a service on this machine (a local gateway or a test stand-in).
    return url.scheme() == QLatin1String("http")
           && (url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback());
}

// Ends a wait that produced no answer to show. Generate comes back only if a model has been
// chosen.
void douBaoAIFeaturePage::stopWaiting()
{
    bar->hide();
    progressTimer.stop();
    generate->setEnabled(!reqKey.isEmpty());
}

void douBaoAIFeaturePage::onGenerateClicked()
{
    if (currentReply)
        return;
    const QUrl base(KXServiceAddress::baseUrl(serviceUrlKey()));
    if (base.isEmpty() || !isAllowedAddress(base)) {
        UiPrompts::information(this, QStringLiteral("Error"),
                               KXServiceAddress::notSetUpText(LanguageUtilities::instance()->getTranslation(
                                   QStringLiteral("AIServiceNotConfigured"), QStringLiteral("AI 绘图服务未配置。"))));
        return;
    }
    bar->setValue(0);
    bar->show();
    progress = 0;
    progressTimer.start();
    // Dropping the old result before anything can fail keeps Confirm from passing on the previous
    // picture as the outcome of this request.
    resultPicture = QPixmap();
    requestPictures.clear();
    replyPictures = QJsonArray();
    replyUrls = QJsonArray();
    const QString accessKeyId = accessKeyInput->text();
    const QString secretAccessKey = secretKeyInput->text();
    // The bar and timer are already running here, so this early exit has to go through
    // stopWaiting.
    if (currentPanel() == imageEditing && imageEditing->encodedPicture.isEmpty()) {
        UiPrompts::warning(this, QStringLiteral("Error"), QStringLiteral("Please select an image first!"));
        stopWaiting();
        return;
    }
    readPanel();
    const QByteArray body = buildBody();
    // authority() keeps an explicit port, for example localhost:8080, so the port becomes part of
    // the signed host value.
    const QString host = base.authority();
    const Signature signature = signRequest(accessKeyId, secretAccessKey, action, host, body,
                                            QDateTime::currentDateTimeUtc());
    QUrl url(base);
    // Action and Version are added in the order used in the canonical request; another order would
    // no longer match the signed text.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Action"), action);
    query.addQueryItem(QStringLiteral("Version"), kVersion);
    url.setQuery(query);
    QNetworkRequest request = KXNetworkClient::request(url, RequestTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, kContentType);
    // These headers repeat the very values that were signed. Reading the clock again for X-Date
    // could give another second and invalidate the signature.
    request.setRawHeader("X-Date", signature.xDate.toUtf8());
    request.setRawHeader("X-Content-Sha256", signature.payloadHash.toUtf8());
    request.setRawHeader("Authorization", signature.authorization.toUtf8());
    // One request at a time: a later answer must not be overwritten by an earlier one.
    generate->setEnabled(false);
    currentReply = KXNetworkClient::post(request, body, this);
    connect(currentReply, &QNetworkReply::finished, this, &douBaoAIFeaturePage::loadImage);
}

// Handles the answer to the drawing request, then either decodes an embedded picture or starts the
// download of a linked one.
void douBaoAIFeaturePage::loadImage()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Deletion waits for the event loop, so the reply can still be read for the rest of this slot.
    reply->deleteLater();
    currentReply = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        stopWaiting();
        UiPrompts::information(this, QStringLiteral("错误"), reply->errorString());
        return;
    }
    bar->setValue(100);
    progressTimer.stop();
    generate->setEnabled(true);
    // Leaves the full bar visible for half a second. With the page as receiver, the call is
    // dropped if the page is destroyed first.
    QTimer::singleShot(500, this, &douBaoAIFeaturePage::hideProgressBar);
    const QJsonObject object = parseJsonFromResponse(QString::fromUtf8(reply->readAll()));
    if (!object.contains(QLatin1String("data")))
        return;
    const QJsonObject data = object.value(QLatin1String("data")).toObject();
    replyUrls = data.value(QLatin1String("image_urls")).toArray();
    replyPictures = data.value(QLatin1String("binary_data_base64")).toArray();
    // Addresses take precedence over embedded pictures, and only the first entry of either list is
    // used.
    if (replyUrls.isEmpty()) {
        if (!replyPictures.isEmpty())
            resultPicture.loadFromData(QByteArray::fromBase64(replyPictures.first().toString().toLatin1()));
        if (resultPicture.isNull())
            UiPrompts::information(this, QStringLiteral("错误提示"), QStringLiteral("Can not show picture"));
        else
            showInLabel(resultPicture);
        return;
    }
    const QUrl pictureUrl(replyUrls.first().toString());
    if (!isAllowedAddress(pictureUrl)) {
        UiPrompts::information(this, QStringLiteral("错误提示"), QStringLiteral("Can not show picture"));
        return;
    }
    // The download takes over currentReply, so Generate stays blocked until getPictureFromUrl has
    // run.
    generate->setEnabled(false);
    currentReply = KXNetworkClient::get(KXNetworkClient::request(pictureUrl, RequestTimeoutMs), this);
    // Stops a download once it exceeds the size limit. abort() makes the reply finish with an
    // error, so getPictureFromUrl still cleans up. The reply is also the connection's context, so
    // the lambda cannot run after the reply is gone.
    connect(currentReply, &QNetworkReply::downloadProgress, currentReply.data(),
            [reply = currentReply.data()](qint64 received, qint64) {
                if (received > MaxPictureBytes)
                    reply->abort();
            });
    connect(currentReply, &QNetworkReply::finished, this, &douBaoAIFeaturePage::getPictureFromUrl);
}

void douBaoAIFeaturePage::getPictureFromUrl()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    currentReply = nullptr;
    generate->setEnabled(!reqKey.isEmpty());
    // A failed or aborted download ends without a message and leaves resultPicture null, as the
    // click had set it.
    if (reply->error() != QNetworkReply::NoError)
        return;
    resultPicture.loadFromData(reply->readAll());
    if (resultPicture.isNull())
        UiPrompts::information(this, QStringLiteral("错误提示"), QStringLiteral("Can not show picture"));
    else
        showInLabel(resultPicture);
}

// Climbs 5 points a tick from 0 to 100; the tick after that finds progress above 99 and stops the
// timer. The bar then stays full until an answer arrives.
void douBaoAIFeaturePage::updateProgressBar()
{
    if (progress > 99) {
        progressTimer.stop();
        return;
    }
    progress += 5;
    bar->setValue(progress);
}

void douBaoAIFeaturePage::hideProgressBar()
{
    bar->hide();
}

// Fits a copy into 200 x 200, enlarging small pictures as well: 800 x 600 becomes 200 x 150, and
// 100 x 50 becomes 200 x 100. resultPicture keeps its full size for Confirm.
void douBaoAIFeaturePage::showInLabel(const QPixmap &picture)
{
    const QPixmap scaled = picture.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    preview->setPixmap(scaled);
    preview->setFixedSize(scaled.size());
}

// Emits even when no picture was made, so receivers must expect a null pixmap. Deletion is
// deferred, which keeps the page and its picture alive while directly connected slots run.
void douBaoAIFeaturePage::onConfirmBtnClicked()
{
    emit confirmBtnClicked(resultPicture);
    deleteLater();
}
