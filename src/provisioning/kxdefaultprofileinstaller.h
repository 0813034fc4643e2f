#pragma once

#include <QFileInfo>
#include <QObject>
#include <QSet>
#include <QString>

// Turns the default profile packages shipped in the resources folder into profiles of the
// profile store: everything of the edition on a first start, and one model's set when a device
// without profiles connects. Runs on the main thread; each package is unpacked while a nested
// event loop keeps the window responsive.
class KXDefaultProfileInstaller : public QObject
{
    Q_OBJECT
public:
    enum class Variant { FirstStart, PerDevice };

    static KXDefaultProfileInstaller *instance();

    // "<resources>/defaultData/defaultProfiles/", native separators.
    static QString defaultProfileRoot();

    // The first-start install, or on a later start the supplementary set, each once.
    void importDefaultProfile();
    // A model's default profiles. An empty model key stands for the current device; with install
    // false the work is done only while a reset of the current device's data is pending.
    void importCurrentDefaultProfile(QString modelKey, const QString &serialNumber, bool install);

    // Installs one package as a new profile; true when it was registered. A package that fails
    // leaves nothing behind in the profile root. A device's install takes only packages made
    // for its own model (modelKey); another model's pages would not fit its keys.
    bool installPackage(const QFileInfo &package, Variant variant, const QString &serialNumber,
                        const QString &modelKey = QString());

    // The longest wait for one package's unpacking. Not for the product: tests shorten it.
    static void setWaitLimitForTesting(int milliseconds);

    static QString supplementaryFlagKey() { return QStringLiteral("DefaultKrezek7ProfileCopyState/copyState"); }

    // Whether the first start's defaults were installed: the settings say so, or the record kept
    // beside the profiles does (the settings can be lost while the profiles stay).
    static bool firstStartDone();
    // The record beside the profiles: which of the edition's sets were installed.
    static QString installedRecordPath();

private:
    explicit KXDefaultProfileInstaller(QObject *parent = nullptr);
    void installFolders(const QList<QString> &folderPaths, const QStringList &packages, bool probeKrezek7);
    bool registerUnpacked(const QString &destination, Variant variant, const QString &serialNumber,
                          const QString &modelKey);

    // Devices whose install runs now: a second connection during the wait must not install again.
    QSet<QString> m_running;
};
