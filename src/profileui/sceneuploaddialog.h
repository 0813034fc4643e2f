#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// Publishes one exported profile ("scene") to the community marketplace of the content service:
// the user fills in name, type, avatar, version and introduction; the dialog has the service
// hand out an upload address for the package and one for the avatar, puts both files there and
// registers the entry for review. The client holds no storage credentials: the service signs
// each upload for the signed-in user.
class SceneUploadDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SceneUploadDialog(QWidget *parent = nullptr);
    ~SceneUploadDialog() override;

    void setSceneName(const QString &name);
    void setSceneAllName(const QString &path);
    static qint64 getFileSize(const QString &path);
    // The content service's name of a hardware family's product; empty outside 1 to 13.
    static QString productTypeName(int family);
    // The entry registered with the service, from the form and the two public addresses.
    QJsonObject entry(const QString &download, const QString &headUrl) const;

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QComboBox *typeBox() const { return m_typeBox; }
    QLineEdit *versionEdit() const { return m_versionEdit; }
    QTextEdit *introductionEdit() const { return m_introductionEdit; }
    QPushButton *submitButton() const { return m_submitButton; }
    QString avatarPath() const { return m_avatarPath; }
    QString deviceId() const { return m_deviceId; }
    QStringList typeIds() const { return m_typeIds; }

    // Box texts come through UiPrompts, so tests answer them.
    static void errorTips();
    static void errorTips2();
    static void showTips();

public slots:
    void selectAvatarFile();
    void submit();

signals:
    // The catalogue of scene types has been received (or refused).
    void sigCatalogueLoaded(bool ok);

private:
    void onDeviceList(bool ok, const QByteArray &body);
    void onTypeList(bool ok, const QByteArray &body);
    void makeDefaultAvatar();
    // Asks the service for an upload address for the object key, then puts the file there;
    // `done` gets the public address, empty on failure.
    void upload(const QString &objectKey, const QString &file, std::function<void(const QString &)> done);
    void onSaved(bool ok, const QByteArray &body);
    void failSubmit(bool uploadFailed);

    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_typeBox = nullptr;
    QLabel *m_avatarPreview = nullptr;
    QLineEdit *m_versionEdit = nullptr;
    QTextEdit *m_introductionEdit = nullptr;
    QPushButton *m_submitButton = nullptr;
    QString m_sceneName;
    QString m_packagePath;
    QStringList m_typeNames;
    QStringList m_typeIds;
    bool m_chinese = false;
    QString m_deviceId;
    QString m_productTypeName;
    qint64 m_packageSize = -1;
    QString m_typeQuery;
    int m_productType = 5;
    std::unique_ptr<QTemporaryFile> m_avatarFile;
    QString m_avatarPath;
    bool m_avatarChosen = false;
    bool m_submitting = false;
};
