#pragma once

#include "devicemodel/utilities_lightbackground.h"

#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QPointF>
#include <QString>

// The backgrounds one device keeps between runs. Screen-behind-keys models of the single-screen
// and 32-key kinds keep them in their selected profile (members of its manifest, files in its
// "Images" folder: the background travels with the profile); every other model keeps them in
// the settings file under its model key and serial number, files in the images folder. Top and
// Bottom videos always live in the settings file.
//
// Files are only ever deleted inside the folder they belong to: a manifest value naming
// anything but a plain file name is ignored.
class BackgroundStore
{
public:
    enum Area { Bottom = 0, Top = 1, Full = 2 };

    BackgroundStore(const QString &model, const QString &serial);

    static bool usesProfileStorage(const QString &model);
    static bool isFeflev961Family(const QString &model);
    bool profileStorage() const { return usesProfileStorage(m_model); }

    // ---- storing (the background editors) ------------------------------------------------
    // The whole-screen video: copied in and its placement stored; returns the copy's path ("" when
    // source or name is empty: the placement alone is stored).
    QString saveFullScreenVideo(const VedioFloatPair &pair, const QString &source, const QString &name);
    // A Top or Bottom video (settings file for every model).
    QString saveAreaVideo(const VedioFloatPair &pair, const QString &source, const QString &name, bool top);
    // The still pictures of the areas whose UI picture is not null; `device` is the device
    // picture of both. With `isVideo` the profile storage keeps no device picture.
    void saveImages(const VedioFloatPair_IMAGE &position, const QPixmap &uiTop, const QPixmap &uiBottom,
                    const QImage &device, const QString &name, bool isVideo);

    // ---- clearing ----------------------------------------------------------------------------
    // The pictures and video of one area in the settings file (placements stay).
    void clearArea(bool top);
    // Top and Bottom UI pictures and the whole-screen video in the settings file.
    void clearFullData();
    // The whole-screen video, in the model's storage (placement stays).
    void clearFullVideo();

    // ---- reading (applying to the device) ----------------------------------------------------
    struct Stored
    {
        QString ui[3];       // UI picture path by area
        QString device[3];   // device picture path by area
        QPointF position[3]; // picture position by area
        QString video[3];    // video path by area
        VedioFloatPair placement[3];
    };
    // What is stored. The profile storage reads the given profile (the one the device shows);
    // empty name and path take the device's selected profile.
    Stored read(const QString &profileName = QString(), const QString &profilePath = QString()) const;

    // The settings-file group of the device: model key followed by serial number.
    QString group() const;

private:
    struct Profile
    {
        QString name;
        QString path;
        QJsonObject manifest;
        bool valid = false;
    };
    Profile selectedProfile() const;
    Profile profile(const QString &name, const QString &path) const;
    void saveProfile(const Profile &profile) const;
    QString profileImagesFolder(const Profile &profile) const;
    // A manifest file value as a path inside the profile's "Images" folder; "" when it is not a
    // plain file name.
    QString profileFile(const Profile &profile, const QString &value) const;
    void removeProfileFile(const Profile &profile, const QString &value) const;

    QString m_model;
    QString m_serial;
};
