#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <malloc.h>

namespace korvel::bench {

// The peak of this process's resident memory, as the kernel counts it.
class PeakMemory {
public:
    // The peak since the last reset, in megabytes; -1 where the kernel does
    // not tell.
    static double megabytes() { return field("VmHWM:"); }

    // Lets the next peak be measured from the memory in use now, which it
    // returns in megabytes. Memory freed earlier is handed back first: kept
    // by the allocator it would count as in use, and what reuses it would
    // not raise the peak.
    static double reset()
    {
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        return field("VmRSS:");
    }

private:
    static double field(const QByteArray& name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(name))
                return line.mid(name.size()).trimmed().split(' ').first().toDouble() / 1024;
        return -1;
    }
};

} // namespace korvel::bench
