#pragma once

#include <QtGlobal>

#include <atomic>

// Device traffic counters shared by the image senders and the animation pacing. Senders run on
// several threads, so both are atomic; relaxed order is enough for a rate.
//
// packetsNumber: an estimate of the device packets queued since the last tick; every sender of
// image data adds its estimate when it queues.
// packetsPerSecond: the count of the last full second.
extern std::atomic<quint32> packetsNumber;
extern std::atomic<quint32> packetsPerSecond;

// Once a second: the count of the passing second becomes packetsPerSecond and a new count
// starts, in one exchange so that no packet is counted twice or lost.
void tickPacketRate();
