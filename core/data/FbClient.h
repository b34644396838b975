#pragma once
// Access to the Firebird client library (OO API). Internal to the data layer: no header outside
// core/data includes this one, and the other layers reach the engine through the layer's classes.
#include <firebird/Interface.h>

#include <QString>

#include <utility>

namespace FbClient {
Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();
// True when the client library answers (it is linked, so this checks that it initialises).
bool available();
// After a close of an attachment had to be abandoned (a server that no longer answers), the
// engine's shutdown at exit would wait for it: it is left out.
void skipShutdownAtExit();
// The folder the client library takes as its root (configuration, plugins, messages).
QString rootDirectory();

// Status holder that raises EDatabaseError with the engine's code and text.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    // Raises when the last call failed.
    void check();
    bool failed() const;
    void clear() { m_wrapper.clearException(); }

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// Maps a connection character set name to Firebird's id (WIN1252 53, UTF8 4, NONE 0, ISO8859_1 21).
unsigned charsetId(const QString& name);

// ---- Owners of the engine's interfaces ----
//
// One class per interface. Each owns one reference and ends its object the way the interface asks
// (a statement is freed, a cursor or blob closed, an attachment detached, a builder disposed); when
// the engine refuses that (a lost connection), the reference is released all the same, so nothing
// leaks on any way out. Ending is quiet: a destructor never raises. Moving hands the object over.

// The status type the engine's calls take here; `&IStatement::free<Wrapper>` names such a call.
using Wrapper = Firebird::CheckStatusWrapper;

namespace detail {
using W = Wrapper;

// How an object ends: `Call` with a status; done quietly, a refused end releases the reference.
template <class T, void (T::*Call)(W*)> struct EndsWith {
    static void quietly(T* p) {
        Status st;
        (p->*Call)(st.get());
        if (st.failed()) {
            st.clear();
            p->release();
        }
    }
};
struct Released {
    static void quietly(Firebird::IReferenceCounted* p) { p->release(); }
};
struct Disposed {
    static void quietly(Firebird::IDisposable* p) { p->dispose(); }
};

// What the holders share: the pointer, its hand-over and the quiet end on destruction.
template <class T, class End> class Owner {
public:
    Owner() = default;
    explicit Owner(T* p) : m_p(p) {}
    ~Owner() { reset(); }
    Owner(Owner&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    Owner& operator=(Owner&& o) noexcept {
        if (this != &o)
            reset(std::exchange(o.m_p, nullptr));
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // Gives the object up without ending it.
    T* release() { return std::exchange(m_p, nullptr); }
    // Ends the object now, quietly, and takes `p`.
    void reset(T* p = nullptr) {
        if (T* old = std::exchange(m_p, p))
            End::quietly(old);
    }
    // Ends the object with `Call` (close, commit, free...) and raises the engine's error when that
    // fails; the object then stays here, to be ended quietly.
    template <void (T::*Call)(W*)> void endWith() {
        Status st;
        (m_p->*Call)(st.get());
        st.check();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

template <class T, void (T::*Call)(W*)> using Ending = Owner<T, EndsWith<T, Call>>;
} // namespace detail

// A reference-counted interface whose object needs no end of its own (metadata, builders).
template <class T> class Ref : public detail::Owner<T, detail::Released> {
public:
    using detail::Owner<T, detail::Released>::Owner;
    // A reference of our own to an object someone else holds.
    static Ref share(T* p) {
        p->addRef();
        return Ref(p);
    }
};
using MessageMetadata = Ref<Firebird::IMessageMetadata>;
using MetadataBuilder = Ref<Firebird::IMetadataBuilder>;

// A parameter block builder (database attach, service attach or start).
using Xpb = detail::Owner<Firebird::IXpbBuilder, detail::Disposed>;
using Attachment = detail::Ending<Firebird::IAttachment, &Firebird::IAttachment::detach<detail::W>>;
using Service = detail::Ending<Firebird::IService, &Firebird::IService::detach<detail::W>>;
using Statement = detail::Ending<Firebird::IStatement, &Firebird::IStatement::free<detail::W>>;
using ResultSet = detail::Ending<Firebird::IResultSet, &Firebird::IResultSet::close<detail::W>>;
// A blob left open (an error while reading or writing it) is cancelled: a new one is not kept.
using Blob = detail::Ending<Firebird::IBlob, &Firebird::IBlob::cancel<detail::W>>;
// A transaction left open is rolled back.
using Transaction = detail::Ending<Firebird::ITransaction, &Firebird::ITransaction::rollback<detail::W>>;

} // namespace FbClient
