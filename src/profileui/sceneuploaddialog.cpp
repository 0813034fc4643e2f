#include "profileui/sceneuploaddialog.h"

#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/serviceaddress.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_settings.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "profileui/scenecontentservice.h"

#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString deviceListPath = QStringLiteral("/user/productInfo/productDeviceList");
const QString typeListPath = QStringLiteral("/user/productInfo/productTypeList");
const QString savePath = QStringLiteral("/user/productInfo/save");
// The service signs one upload of one object key for the signed-in user.
const QString uploadAddressPath = QStringLiteral("/user/productInfo/uploadAddress");

QString translated(const char *key, const char *text)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(text));
}

QJsonObject replyObject(bool ok, const QByteArray &body)
{
    if (!ok)
        return QJsonObject();
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    return object.value(QLatin1String("code")).toInt() == 200 ? object : QJsonObject();
}

QString stringOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

QString SceneUploadDialog::productTypeName(int family)
{
    static const QStringList names{QStringLiteral("Xustor338"), QStringLiteral("Xustor338S"),
                                   QStringLiteral("Vipel107"),  QStringLiteral("Krezek7"),
                                   QStringLiteral("Mequal71"),  QStringLiteral("Zatrek77"),
                                   QStringLiteral("Kvegev534"), QStringLiteral("Zatrek77Pro"),
                                   QStringLiteral("Yiflan8"),   QStringLiteral("Bajem90"),
                                   QStringLiteral("Feflev961"), QStringLiteral("Bajem90Mini"),
                                   QStringLiteral("Kepov373")};
    return family >= 1 && family <= names.size() ? names.at(family - 1) : QString();
}

SceneUploadDialog::SceneUploadDialog(QWidget *parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(translated("SceneUpload", "Scene Upload") + QLatin1Char(':'));
    setFixedSize(420, 350);
    const int family = int(DeviceDatasheet::getOriginType(Utilities::getCurrentDevice()));
    m_productTypeName = productTypeName(family);

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setPlaceholderText(translated("SceneNameTips", "(No more than 20 characters)"));
    m_typeBox = new QComboBox(this);
    m_avatarPreview = new QLabel(this);
    m_avatarPreview->setFixedSize(64, 64);
    auto *selectFile = new QPushButton(translated("SelectFile", "Select file"), this);
    connect(selectFile, &QPushButton::clicked, this, &SceneUploadDialog::selectAvatarFile);
    m_versionEdit = new QLineEdit(this);
    m_versionEdit->setPlaceholderText(translated("VersionNumberTips", "(Example: 1.0.0)"));
    m_versionEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d+\\.\\d+\\.\\d+")), m_versionEdit));
    m_versionEdit->setText(QStringLiteral("1.0.0"));
    m_introductionEdit = new QTextEdit(this);

    auto *avatarRow = new QHBoxLayout;
    avatarRow->addWidget(m_avatarPreview);
    avatarRow->addWidget(selectFile);
    avatarRow->addStretch();
    auto *form = new QFormLayout;
    form->addRow(translated("SceneName", "Scene Name") + QLatin1Char(':'), m_nameEdit);
    form->addRow(translated("SceneType", "Scene Type") + QLatin1Char(':'), m_typeBox);
    form->addRow(translated("SceneAvatar", "Scene Avatar") + QLatin1Char(':'), avatarRow);
    form->addRow(translated("VersionNumber", "Version Number") + QLatin1Char(':'), m_versionEdit);
    form->addRow(translated("SceneIntroduction", "Scene Introduction") + QLatin1Char(':'), m_introductionEdit);
    m_submitButton = new QPushButton(translated("Submit", "Submit"), this);
    connect(m_submitButton, &QPushButton::clicked, this, &SceneUploadDialog::submit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_submitButton);

    m_chinese = Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()) == QLatin1String("zh_CN");
    m_typeQuery = family == 9 ? QStringLiteral("8") : QStringLiteral("5");
    m_productType = family == 9 ? 8 : 5;

    // Until the catalogue is in, nothing can be submitted without a type anyway.
    if (SceneContentService &service = KXServices::get<SceneContentService>(); service.isConfigured()) {
        service.post(this, deviceListPath + QStringLiteral("?type=") + m_typeQuery, QByteArray(), false,
                     [this](bool ok, const QByteArray &body) { onDeviceList(ok, body); });
    }
    QTimer::singleShot(500, this, &SceneUploadDialog::makeDefaultAvatar);
}

SceneUploadDialog::~SceneUploadDialog() = default;

void SceneUploadDialog::setSceneName(const QString &name)
{
    m_sceneName = name;
    m_nameEdit->setText(name.section(QLatin1Char('.'), 0, 0));
}

void SceneUploadDialog::setSceneAllName(const QString &path)
{
    m_packagePath = QDir::toNativeSeparators(path);
}

qint64 SceneUploadDialog::getFileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.size() : -1;
}

void SceneUploadDialog::onDeviceList(bool ok, const QByteArray &body)
{
    const QJsonObject reply = replyObject(ok, body);
    if (reply.isEmpty()) {
        emit sigCatalogueLoaded(false);
        return;
    }
    for (const QJsonValue &value : reply.value(QLatin1String("data")).toArray()) {
        const QJsonObject device = value.toObject();
        if (stringOf(device, "deviceUuid") == m_productTypeName)
            m_deviceId = stringOf(device, "id");
    }
    KXServices::get<SceneContentService>().post(this, typeListPath + QStringLiteral("?type=") + m_typeQuery,
                                                QByteArray(), false, [this](bool typesOk, const QByteArray &types) {
                                                    onTypeList(typesOk, types);
                                                });
}

void SceneUploadDialog::onTypeList(bool ok, const QByteArray &body)
{
    const QJsonObject reply = replyObject(ok, body);
    if (reply.isEmpty()) {
        emit sigCatalogueLoaded(false);
        return;
    }
    for (const QJsonValue &value : reply.value(QLatin1String("data")).toArray()) {
        const QJsonObject type = value.toObject();
        m_typeIds.append(stringOf(type, "id"));
        m_typeNames.append(stringOf(type, m_chinese ? "namezh" : "nameen"));
    }
    m_typeBox->addItems(m_typeNames);
    emit sigCatalogueLoaded(true);
}

void SceneUploadDialog::makeDefaultAvatar()
{
    // A picture the user picked stays.
    if (m_avatarChosen)
        return;
    QImage view = KXServices::get<SceneContentService>().currentDeviceImage();
    QImage square;
    if (!view.isNull()) {
        const int side = qMin(view.width(), view.height());
        const int family = int(DeviceDatasheet::getOriginType(Utilities::getCurrentDevice()));
        const int x = family == 9 ? view.width() - side : (view.width() - side) / 2;
        square = view.copy(x, (view.height() - side) / 2, side, side);
    } else {
        // No device view to show: a plain picture rather than none.
        square = QImage(200, 200, QImage::Format_RGB32);
        square.fill(QColor(45, 45, 45));
    }
    square = square.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_avatarFile = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/avatar_XXXXXX.png"));
    if (!m_avatarFile->open() || !square.save(m_avatarFile.get(), "PNG")) {
        m_avatarFile.reset();
        return;
    }
    m_avatarFile->close();
    m_avatarPath = m_avatarFile->fileName();
    m_avatarPreview->setPixmap(
        QPixmap::fromImage(square.scaled(m_avatarPreview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void SceneUploadDialog::selectAvatarFile()
{
    const QString file = UiPrompts::getOpenFileName(nullptr, translated("SelectSceneSvatar", "Select Scene Avatar"),
                                                    QString(), QStringLiteral("Images (*.png *.jpg *.bmp)"));
    if (file.isEmpty())
        return;
    const QImage image(file);
    if (image.isNull())
        return;
    m_avatarChosen = true;
    m_avatarPath = file;
    m_avatarPreview->setPixmap(QPixmap::fromImage(image.scaled(m_avatarPreview->size(), Qt::KeepAspectRatio)));
}

QJsonObject SceneUploadDialog::entry(const QString &download, const QString &headUrl) const
{
    const int index = m_typeBox->currentIndex();
    QJsonObject object{
        {QStringLiteral("name"), m_nameEdit->text()},
        {QStringLiteral("overview"), m_introductionEdit->toPlainText()},
        {QStringLiteral("version"), m_versionEdit->text()},
        {QStringLiteral("type"), index >= 0 && index < m_typeIds.size() ? m_typeIds.at(index) : QString()},
        {QStringLiteral("device"), m_deviceId},
        {QStringLiteral("productType"), m_productType},
        {QStringLiteral("size"), double(m_packageSize)},
        {QStringLiteral("download"), download},
        {QStringLiteral("headUrl"), headUrl},
        {QStringLiteral("author"), KXServices::get<SceneContentService>().userName()},
        {QStringLiteral("avatar"), KXServices::get<SceneContentService>().userAvatar()},
        {QStringLiteral("state"), QStringLiteral("0")},
        {QStringLiteral("win"), 0},
        {QStringLiteral("mac"), 1},
    };
    for (const char *key :
         {"cartId", "collection", "dialSupport", "discountPrice", "discountPriceRmb", "frequency", "isAudio", "price",
          "priceRmb", "reply", "seniorFrequency", "superFrequency", "thumbUp", "userId", "vipFrequency"})
        object.insert(QLatin1String(key), 0);
    for (const char *key : {"additionalLinks", "language", "freeMembership", "frontPlugin", "gallery", "isCollection",
                            "isRecommend", "isThumbUp", "news", "owned", "profiles", "reason"})
        object.insert(QLatin1String(key), QString());
    return object;
}

void SceneUploadDialog::upload(const QString &objectKey, const QString &file, std::function<void(const QString &)> done)
{
    if (file.isEmpty() || getFileSize(file) < 0) {
        done(QString());
        return;
    }
    const QByteArray request = QJsonDocument(QJsonObject{{QStringLiteral("objectKey"), objectKey},
                                                         {QStringLiteral("size"), double(getFileSize(file))}})
                                   .toJson(QJsonDocument::Compact);
    const QPointer<SceneUploadDialog> self(this);
    KXServices::get<SceneContentService>().post(
        this, uploadAddressPath, request, false, [self, file, done](bool ok, const QByteArray &body) {
            if (!self)
                return;
            const QJsonObject data = replyObject(ok, body).value(QLatin1String("data")).toObject();
            const QString uploadUrl = stringOf(data, "uploadUrl");
            const QString publicUrl = stringOf(data, "publicUrl");
            if (uploadUrl.isEmpty() || publicUrl.isEmpty()) {
                done(QString());
                return;
            }
            KXServices::get<SceneContentService>().putFile(self, uploadUrl, file, [self, publicUrl, done](bool stored) {
                if (self)
                    done(stored ? publicUrl : QString());
            });
        });
}

void SceneUploadDialog::failSubmit(bool uploadFailed)
{
    m_submitting = false;
    m_submitButton->setEnabled(true);
    if (uploadFailed)
        errorTips2();
}

void SceneUploadDialog::submit()
{
    if (m_submitting)
        return;
    if (!KXServices::get<SceneContentService>().isConfigured()) {
        UiPrompts::warning(nullptr, translated("Tips", "Tips"),
                           KXServiceAddress::notSetUpText(
                               translated("ContentServiceNotConfigured", "内容服务未配置：无法发布场景。")));
        return;
    }
    const int index = m_typeBox->currentIndex();
    const QString type = index >= 0 && index < m_typeIds.size() ? m_typeIds.at(index) : QString();
    if (m_nameEdit->text().isEmpty() || m_versionEdit->text().isEmpty() || m_introductionEdit->toPlainText().isEmpty()
        || type.isEmpty()) {
        errorTips();
        return;
    }
    m_submitting = true;
    m_submitButton->setEnabled(false);
    m_packageSize = getFileSize(m_packagePath);
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('/')
                          + QString::number(now.toMSecsSinceEpoch()) + QLatin1Char('/');
    const QString packageKey = QStringLiteral("marketplace/kexora/scene/product/") + stamp + m_sceneName;
    const QString avatarKey = QStringLiteral("marketplace/kexora/scene/avatar/") + stamp
                              + QFileInfo(m_avatarPath).fileName();
    const QPointer<SceneUploadDialog> self(this);
    upload(packageKey, m_packagePath, [self, avatarKey](const QString &download) {
        if (!self)
            return;
        if (download.isEmpty()) {
            self->failSubmit(true);
            return;
        }
        self->upload(avatarKey, self->m_avatarPath, [self, download](const QString &headUrl) {
            if (!self)
                return;
            if (headUrl.isEmpty()) {
                self->failSubmit(true);
                return;
            }
            const QByteArray body = QJsonDocument(self->entry(download, headUrl)).toJson(QJsonDocument::Compact);
            KXServices::get<SceneContentService>().post(self, savePath, body, self->m_chinese,
                                                        [self](bool ok, const QByteArray &reply) {
                                                            if (self)
                                                                self->onSaved(ok, reply);
                                                        });
        });
    });
}

void SceneUploadDialog::onSaved(bool ok, const QByteArray &body)
{
    qInfo().noquote() << "onHttpRequestReturn:" << savePath << (ok ? "answered" : "no answer");
    if (replyObject(ok, body).isEmpty()) {
        // A refusal is said and the form stays, so nothing the user typed is lost.
        m_submitting = false;
        m_submitButton->setEnabled(true);
        UiPrompts::warning(nullptr, translated("Tips", "Tips"), translated("UploadFileError", "Upload File Error"));
        return;
    }
    showTips();
    accept();
}

void SceneUploadDialog::errorTips()
{
    UiPrompts::information(nullptr, translated("Tips", "Tips"),
                           translated("SceneUploadTips", "Some data items are not filled in and cannot be submitted."));
}

void SceneUploadDialog::errorTips2()
{
    UiPrompts::information(nullptr, translated("Tips", "Tips"), translated("UploadFileError", "Upload File Error"));
}

void SceneUploadDialog::showTips()
{
    UiPrompts::Request request;
    request.kind = UiPrompts::Kind::Information;
    request.title = translated("Tips", "Tips");
    request.text = translated("SceneUploadSuccessfulTips",
                              "The scene has been submitted for review. Please wait patiently. Thank you for your "
                              "contribution to the community!");
    request.buttons = QMessageBox::Ok | QMessageBox::Open;
    const QMessageBox::StandardButton answer = UiPrompts::message(request, {{int(QMessageBox::Open),
                                                                             translated("GoAndCheck", "Go to Check")}});
    if (answer == QMessageBox::Open)
        KXServices::get<SceneContentService>().openServicePage(QStringLiteral("/contentUpload"));
}
