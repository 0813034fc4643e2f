#pragma once

#include "kxtestwait.h"

#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

namespace KXTest {

// The command record that marks a point in what a connection sent its virtual keypad; the
// test's lists of packets (which read "CRT" packets and operations) leave it out.
inline bool isArrivalMarker(const KXVirtualLogEntry &entry)
{
    return entry.record.kind == ImageStruct::CommandPacket && entry.record.data.startsWith("KXTEST-ARRIVED ");
}

namespace Detail {

inline bool markArrival(const QPointer<KXDevice> &device, const KXVirtualDevice &pad, bool serveEvents)
{
    if (!device || !device->isHidDeviceOpen())
        return true;
    static QAtomicInt markers;
    const QByteArray marker = "KXTEST-ARRIVED " + QByteArray::number(markers.fetchAndAddRelaxed(1));
    if (!device->queueRecords({ImageStruct::command(marker)}))
        return !device->isHidDeviceOpen();
    const auto arrived = [&] {
        for (const KXVirtualLogEntry &entry : pad.log()) {
            if (entry.record.data == marker)
                return true;
        }
        return !device || !device->isHidDeviceOpen();
    };
    if (serveEvents)
        return waitFor(arrived);
    // The writer is a thread of its own: the marker comes in without this thread's events.
    QElapsedTimer clock;
    clock.start();
    while (!arrived()) {
        if (clock.elapsed() > waitLimitMs)
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

} // namespace Detail

// Returns once everything handed to the connection so far (and whatever the test thread's
// events posted until now) has reached the virtual keypad: a marker queued behind it comes in
// after it, for the queue keeps its order and what is sent at once overtakes the queue. What
// the connection's writer told before it wrote the marker has been heard as well. Over a
// connection that is not open nothing is on its way.
inline bool recordsArrived(const QPointer<KXDevice> &device, const KXVirtualDevice &pad)
{
    return drainPostedEvents() && Detail::markArrival(device, pad, true) && drainPostedEvents();
}

// The same for what has been handed to the connection until this call, with none of the test
// thread's events served meanwhile: for a test that proves something goes out only later.
inline bool recordsArrivedBeforeEvents(const QPointer<KXDevice> &device, const KXVirtualDevice &pad)
{
    return Detail::markArrival(device, pad, false);
}

} // namespace KXTest
