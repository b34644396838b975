#include "core/text/XmlBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
constexpr qsizetype kMinBytes = 64 * 1024;

std::uintptr_t roundUp(std::uintptr_t n, std::uintptr_t to) {
    return (n + to - 1) & ~(to - 1);
}

// A fresh mapping of n bytes; from two huge pages on, aligned to a huge page and advised to use them.
char* map(qsizetype n) {
    const bool huge = std::uintptr_t(n) >= 2 * kHugePage;
    const std::size_t slack = huge ? kHugePage : 0;
    void* raw =
        ::mmap(nullptr, std::size_t(n) + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    if (!huge)
        return static_cast<char*>(raw);
    // Give back the parts before the first boundary and after the buffer.
    const auto from = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t at = roundUp(from, kHugePage);
    if (at > from)
        ::munmap(raw, at - from);
    const std::uintptr_t end = from + std::size_t(n) + slack;
    if (end > at + std::size_t(n))
        ::munmap(reinterpret_cast<void*>(at + std::size_t(n)), end - (at + std::size_t(n)));
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(at), std::size_t(n), MADV_HUGEPAGE); // advice only
#endif
    return reinterpret_cast<char*>(at);
}

} // namespace

XmlBuffer::~XmlBuffer() {
    if (m_data)
        ::munmap(m_data, std::size_t(m_capacity));
}

XmlBuffer::XmlBuffer(XmlBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_capacity(std::exchange(other.m_capacity, 0)) {}

XmlBuffer& XmlBuffer::operator=(XmlBuffer&& other) noexcept {
    if (this != &other) {
        XmlBuffer old(std::move(*this));
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void XmlBuffer::grow(qsizetype needed, qsizetype used) {
    if (needed <= m_capacity)
        return;
    qsizetype n = std::max({needed, m_capacity * 2, kMinBytes});
    n = qsizetype(
        roundUp(std::uintptr_t(n), std::uintptr_t(n) >= 2 * kHugePage ? kHugePage : ::getpagesize()));
    char* fresh = map(n);
    if (used > 0)
        std::memcpy(fresh, m_data, std::size_t(used));
    XmlBuffer old(std::move(*this));
    m_data = fresh;
    m_capacity = n;
}
