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

void adviseHuge(char* at, qsizetype n) {
#ifdef MADV_HUGEPAGE
    ::madvise(at, std::size_t(n), MADV_HUGEPAGE); // advice only: without it the pages are small
#else
    (void)at;
    (void)n;
#endif
}

bool isHuge(qsizetype n) {
    return std::uintptr_t(n) >= 2 * kHugePage;
}

// A fresh mapping of n bytes; from two huge pages on, aligned to a huge page and advised to use them.
// With PROT_NONE it only reserves the addresses, for a mapping moved there.
char* map(qsizetype n, int prot) {
    const bool huge = isHuge(n);
    const std::size_t slack = huge ? kHugePage : 0;
    void* raw = ::mmap(nullptr, std::size_t(n) + slack, prot, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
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
    if (prot != PROT_NONE)
        adviseHuge(reinterpret_cast<char*>(at), n);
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
    n = qsizetype(roundUp(std::uintptr_t(n), isHuge(n) ? kHugePage : std::uintptr_t(::getpagesize())));
    if (m_data && isHuge(n)) {
        // Move the pages to an aligned place of the new size instead of copying them: a copy would
        // touch (and have the system zero) fresh memory again for everything written so far.
        char* target = map(n, PROT_NONE);
        void* moved =
            ::mremap(m_data, std::size_t(m_capacity), std::size_t(n), MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (moved != MAP_FAILED) {
            m_data = static_cast<char*>(moved);
            m_capacity = n;
            adviseHuge(m_data, n);
            return;
        }
        ::munmap(target, std::size_t(n));
    }
    char* fresh = map(n, PROT_READ | PROT_WRITE);
    if (used > 0)
        std::memcpy(fresh, m_data, std::size_t(used));
    XmlBuffer old(std::move(*this));
    m_data = fresh;
    m_capacity = n;
}
