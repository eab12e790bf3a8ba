#pragma once

#include <QByteArray>
#include <QFile>

namespace korvel {

// A file's bytes read whole into pages of their own, handed back to the
// system the moment this goes. A buffer the size of a drawing freed to the
// allocator would stay with the process: glibc serves big blocks from its
// heap once one such block has been freed, keeps what is freed there, and
// lets no other thread's arena reuse it, so the memory a drawing's shapes
// are then built in on other threads would come on top.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    // Reads the open `file` from where it stands to its end; false when a
    // read fails (the file's error string says why).
    bool read(QFile& file);

    // The bytes, valid for as long as this lives and is not read into again.
    QByteArray bytes() const;

private:
    void release();

    // Pages of our own where the system has them, else an ordinary array.
    char* m_pages = nullptr;
    qsizetype m_pageBytes = 0;
    qsizetype m_size = 0;
    QByteArray m_array;
};

} // namespace korvel
