#pragma once

#include <QList>
#include <QString>

// The model facts of the device input dispatch: which models take which handling route, and
// where each model's knobs sit with the codes they send. Model keys compare exactly.
namespace InputModels {

// The handling route of a model. The model key is tested exactly (case and blanks count).
enum class Route {
    KeyMap,          // keypads found through the model's key map
    Feflev961,       // three knobs; honours the screen lock
    OneShotLocation, // one complete press per event, cell by its location
    OneShotKrezek7,  // three knobs and three buttons, one action per event
    Krezek7,         // three knobs and three buttons, press and release apart; keyboards
    Zatrek77,        // four knobs and a strip
    TouchStrip,      // four knobs and a strip with its own items (family 8)
    Drijom52,        // four knobs
    Vubril233,
    Vralo88, // six knobs
    Nuvram142,
    Mequal71, // one knob and display modes
    Tonfov62, // everything else: firmware-dependent keypads and screen keyboards
};
Route routeFor(const QString &modelKey);

// Keypads found through the model's key map (family 10 takes this route too).
bool isKeyMapModel(const QString &modelKey);
// Keypads that send one complete press per event, cell by its location.
bool isOneShotLocationModel(const QString &modelKey);
// Three knobs and three buttons, one action per event.
bool isOneShotKrezek7Model(const QString &modelKey);
// Three knobs and three buttons with press and release apart, and the keyboards.
bool isKrezek7RouteModel(const QString &modelKey);
// On the Krezek7 route, the keypad whose key events each run the whole action.
bool isWholePressKeyModel(const QString &modelKey);
// Keypads that send one event per press: each event is a whole press.
bool isSingleEventModel(const QString &modelKey);
// Keypads whose key events each run a key's whole action (one event per press, no release):
// their keys show no pressed look.
bool takesKeyEventsWhole(const QString &modelKey);
// The models whose six side buttons report the codes 33 to 38: the 32-key models, every model of
// family 10 and "Bajem90Mini".
bool isBajem90ButtonModel(const QString &modelKey);

// One knob: its cell (by location, or by column and row on the model's grid), its codes and
// the log texts of each.
struct Knob
{
    int location; // -1: by grid position
    int column, row;
    int pressCode, decreaseCode, increaseCode;
    const char16_t *pressLog;
    const char16_t *decreaseLog;
    const char16_t *increaseLog;
};

const QList<Knob> &feflev961Knobs();
const QList<Knob> &krezek7Knobs();
const QList<Knob> &drijom52Knobs();
const QList<Knob> &vralo88Knobs();
// The four knobs under a strip, left to right, and the tap under each.
const QList<Knob> &stripKnobs();

} // namespace InputModels
