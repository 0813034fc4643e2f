#pragma once

#include "kxlibrary/profileinformation.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class KXProfileListWidget;
class QComboBox;
class QListWidgetItem;
class QPushButton;

// The profile page: the profiles of one device in the user's order, with buttons to create,
// remove and rename them and menus to import and export profile packages. It binds profiles to
// applications so that an application, and the default mark "*", belong to one profile of the
// list at a time. It creates and deletes no folder itself: it announces what the user did, and
// the main window changes the store and calls it back.
//
// kxprofileeditor.cpp: the page and its list; kxprofileeditor_transfer.cpp: import and export.
class KXProfileEditor : public QWidget
{
    Q_OBJECT
public:
    explicit KXProfileEditor(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~KXProfileEditor() override;

    static KXProfileEditor *getInstance();

    KXProfileListWidget *listWidget() const { return profileListWidget; }
    QComboBox *importMenu() const { return importComboBox; }
    QComboBox *exportMenu() const { return exportComboBox; }
    ProfileInformation profileOf(QListWidgetItem *item) const { return profileItems.value(item); }

    // The package suffix of the edition (".KXProfile", ".skegrovdeckProfile").
    static QString exportSuffix();
    // A profile name made safe to be a file name in a chosen folder: separators and characters
    // that file systems refuse become "_", leading dots go, and an empty result is "Scene".
    static QString packageFileName(const QString &profileName);

    // The user's answer to the removal question (the panel's remove button).
    void removeProfileAsked(const ProfileInformation &profileInformation);

signals:
    void sigSelectItem(const QString &AppIdentifierString);
    void sigSelectItemList(const QList<QString> &AppIdentifierStringList);
    void sigDeselectItem();
    void sigConflictReminder(const QString &conflictContext);
    void sigProfileItemPositionChanged(int oldIndex, int newIndex);
    void sigCreateProfile();
    void sigProfileAppIdentifierChanged(const ProfileInformation &profileInformation);
    void sigRenameProfile(const ProfileInformation &newProfileInformation);
    void sigRemoveProfile(const ProfileInformation &profileInformation, bool isLastProfile);
    void sigSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, QString serialNumber);

public slots:
    // The current device when the model key is empty.
    void initProfileListWidget(const QString &device = QString(), QString currentDisplaySerialNumber = QString());
    void updateProfileListWidget(const ProfileInformation &profileInformation, bool isRemove);
    QListWidgetItem *addProfile(const ProfileInformation &profileInformation);
    void addProfile(const QList<ProfileInformation> &profileInformationList);
    void renameProfile(const ProfileInformation &profileInformation);
    // Selects the row of the scene the current keypad shows (and only it), so the editor opens
    // on that scene; nothing is selected when the list does not hold it.
    void selectCurrentProfile();
    void onAppIdentifierChanged(const QString &appIdentifier, int i = 0);
    QListWidgetItem *getSelectedProfileItem();
    void onSelectedProfileItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onProfileNameChanged(QListWidgetItem *item, const QString &newProfileName);
    void onRemoveProfile();
    void removeProfile(const ProfileInformation &profileInformation);
    void onRenameProfile();
    void onImportProfile(const QString &profileName = QString());
    void onImportProfileComboBox(const QString &profileName = QString());
    void onExportProfile();
    void onExportProfileComboBox();
    void clearProfileCache();
    // Publishes the current row's profile: a package without secrets and local paths goes to
    // the upload dialog once it is complete.
    void shareSelectedScene();

private:
    void connectList();
    void disconnectList();
    void removeRows(const QList<QListWidgetItem *> &rows);
    void importFolder();
    void importFiles();
    void exportWithDialog(const ProfileInformation &profile);
    void exportIntoFolder(const ProfileInformation &profile, const QString &folder, QStringList *usedNames);
    void exportAll();
    void exportSelected();
    // Exports a profile the user asked for; once the last of a run is written the user is told.
    void exportForUser(const QString &profilePath, const QString &target);
    void exportFinished(bool ok, const QString &target);
    QString importFilter(bool menuForm) const;
    QString exportFilter() const;

    KXProfileListWidget *profileListWidget = nullptr;
    QHash<QListWidgetItem *, ProfileInformation> profileItems;
    QWidget *bottomBar = nullptr;
    QPushButton *createButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *renameButton = nullptr;
    QComboBox *importComboBox = nullptr;
    QComboBox *exportComboBox = nullptr;
    QList<QString> currentAppIdentifiers;
    QList<QString> shownAppIdentifiers;
    QList<QMetaObject::Connection> m_listConnections;
    QStringList m_exporting; // the packages the user asked for that are still being written
    QStringList m_exported;  // those of the run written so far

    static QPointer<KXProfileEditor> instancePointer;
};
