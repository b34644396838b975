#pragma once
#include <QtGlobal>

// The growing byte buffer of an XML document, in a memory mapping of its own. A large document is
// placed on 2 MiB boundaries with transparent huge pages advised: the first touch of fresh memory
// then costs one page fault per 2 MiB instead of one per 4 KiB, and those faults were most of the
// time a large file took to build.
class XmlBuffer {
public:
    XmlBuffer() = default;
    ~XmlBuffer();
    XmlBuffer(XmlBuffer&& other) noexcept;
    XmlBuffer& operator=(XmlBuffer&& other) noexcept;
    XmlBuffer(const XmlBuffer&) = delete;
    XmlBuffer& operator=(const XmlBuffer&) = delete;

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    // Bytes allocated (the mapping's length).
    qsizetype capacity() const { return m_capacity; }
    // Makes room for at least `needed` bytes, keeping the first `used` ones; grows geometrically.
    // Raises std::bad_alloc when the memory cannot be had.
    void grow(qsizetype needed, qsizetype used);

private:
    char* m_data = nullptr;
    qsizetype m_capacity = 0;
};
