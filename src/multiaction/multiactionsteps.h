#pragma once


#include "common/actionkindnames.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The rules of the multi-action editor that need no widget: the kinds it tells apart, the
// settings a step starts with, where a dragged row lands, and how a kind keeps its "Index"
// setting in range while steps come and go. The editor widgets call these; tests call them
// directly.
namespace MultiActionSteps {

using ActionKinds::kCarousel;
using ActionKinds::kKnobGroup;
using ActionKinds::kOpen;
using ActionKinds::kOpenApps;
using ActionKinds::kRandom;
using ActionKinds::kRoutine;
using ActionKinds::kToggle;
using ActionKinds::kTrigger;
using ActionKinds::kWheel;
inline constexpr const char *kOpenPluginFolder = "com.brenwick.kexora.system.open.kxPlugin";

// The editor's kind index of a multi-action kind (0 routine and random, 1 knob operating group,
// 2 carousel, 3 toggle, 4 action wheel, 5 action trigger); -1 for anything else.
int kindIndex(const QString &multiActionUUID);

// The settings a step dropped from the catalogue starts with; an empty object for kinds the
// table does not name (plugin actions included). The open-applications kind is built by the
// list itself, since it needs the installed applications.
QJsonObject defaultStepSettings(const QString &stepUUID);

// The knob picture a hotkey step gets inside a knob operating group of this model; empty for
// models whose knobs show no such picture.
QString knobHotkeyPicture(const QString &modelKey);

// Where a row dragged from `source` lands when dropped on row `target` (-1: below the last
// row) at `offset` pixels below the target's top edge, in a list of `rowCount` rows of
// `rowHeight` pixels. -1 when nothing moves.
int droppedRowIndex(int source, int target, int offset, int rowCount, int rowHeight = 40);

// The steps with the one at `from` moved so that it stands at `to`; unchanged when either
// index is outside.
QJsonArray movedStep(const QJsonArray &steps, int from, int to);

// The kinds whose own "Index" setting names one of their steps.
bool keepsIndexInRange(const QString &multiActionUUID);
// "Index" after a step was added: the toggle counts from 1, the others from 0.
int indexAfterAdd(const QString &multiActionUUID, int index);
// "Index" after step `removedRow` was deleted: it follows the step it named, never below 0.
int indexAfterDelete(int index, int removedRow);

// The +500 / -500 buttons of a step's delay; text that is no number counts as 0, and neither leaves 0..INT_MAX.
int raisedDelay(const QString &text);
int loweredDelay(const QString &text);

// The path a dragged "file:///" text names, every percent escape decoded; empty for anything
// that is not a local file address.
QString droppedFilePath(const QString &text);

} // namespace MultiActionSteps
