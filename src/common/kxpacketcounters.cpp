/*
 * Defines the two shared counters; the rate reads 0 until the first tick.
 */
#include "common/kxpacketcounters.h"

std::atomic<quint32> packetsNumber{0};
std::atomic<quint32> packetsPerSecond{0};

void tickPacketRate()
{
    packetsPerSecond.store(packetsNumber.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
}
