/*
 * Reads a file into an anonymous mapping sized from what is left of it, and falls back to an
 * ordinary array when the size is unknown or zero, or when mapping fails. At most one of the two
 * holds data, and bytes() picks by whether pages exist.
 */
#include "platform/FileBytes.h"

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

namespace korvel {

FileBytes::~FileBytes()
{
    release();
}

void FileBytes::release()
{
#ifdef Q_OS_UNIX
    // Unmaps the full mapped length, since m_size is smaller when the file ended early.
    if (m_pages)
        munmap(m_pages, size_t(m_pageBytes));
#endif
    m_pages = nullptr;
    m_pageBytes = 0;
    m_size = 0;
    m_array.clear();
}

bool FileBytes::read(QFile& file)
{
    release();
    const qint64 expected = file.isSequential() ? 0 : file.size() - file.pos();
#ifdef Q_OS_UNIX
    if (expected > 0) {
        void* pages = mmap(nullptr, size_t(expected), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages != MAP_FAILED) {
            m_pages = static_cast<char*>(pages);
            m_pageBytes = qsizetype(expected);
            while (m_size < m_pageBytes) {
                const qint64 got = file.read(m_pages + m_size, m_pageBytes - m_size);
                if (got < 0) {
                    release();
                    return false;
                }
                // The file turned out shorter than its reported size; m_size keeps what really
                // came.
                if (got == 0)
                    break;
                m_size += qsizetype(got);
            }
            if (file.atEnd())
                return true;
            // The file grew while it was read: the rest joins what came.
            const QByteArray rest = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                release();
                return false;
            }
            // Copies the pages before release() unmaps them and clears m_array, hence the local
            // variable.
            QByteArray whole = QByteArray(m_pages, m_size) + rest;
            release();
            m_array = std::move(whole);
            return true;
        }
    }
#endif
    m_array = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        release();
        return false;
    }
    return true;
}

QByteArray FileBytes::bytes() const
{
    if (m_pages)
        return QByteArray::fromRawData(m_pages, m_size);
    return m_array;
}

} // namespace korvel
