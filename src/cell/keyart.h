#pragma once

#include <QJsonArray>
#include <QString>

#include <functional>

// The built-in art of a key: which picture of a built-in plugin folder a cell shows for its
// model, its kind of control and its action's settings. Pure rules over the names the plugin
// folders carry; the cell supplies the facts and loads the pictures.
namespace KeyArt {

// What the rules look at.
struct Context
{
    QString modelKey; // empty when the device is gone: no group, family 0
    int family = 0;   // device family of the model key
    bool knob = false;
    bool grey = false; // the greyed look of a page other than the main profile's
};

// Makes the context of a model key (the family is looked up).
Context context(const QString &modelKey, bool knob, bool grey);

// Art by kind; an empty text where the kind has none.
QString multimediaImage(const Context &cell, int mediaIndex);
QString brightnessImage(const Context &cell, int brightnessIndex);
QString pageChangeImage(const Context &cell, int pagePosition);
QString systemVolumeImage(const Context &cell);
QString switchProfileImage(const Context &cell, const QString &profileUUID);

// The art of an empty state picture for an action kind (empty for kinds without such art).
struct KindInputs
{
    int mediaIndex = 0;
    int brightnessIndex = 0;
    int pagePosition = -1;
    QString profileUUID;
};
QString kindImage(const Context &cell, const QString &uuid, const KindInputs &inputs);

// The suffix of a model's picture variants ("_yiflan8Pro", "_png", "_Zatrek77pro"), empty when
// the model has none.
QString familySuffix(const QString &modelKey, int family);

// The knob pictures two model families show whatever the state names; micMuted is asked only
// for the microphone kind.
QString knobImage(const Context &cell, const QString &uuid, const QString &image,
                  const std::function<bool()> &micMuted);

// The 1-based position of a profile in a main profile's page list, -1 when it is not there.
int pagePosition(const QJsonArray &pages, const QString &profileName);

} // namespace KeyArt
