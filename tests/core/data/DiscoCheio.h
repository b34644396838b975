#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs mounted in a mount namespace of the calling thread only, then filled up, so a
// test meets a real full disk. Needs the right to mount (root); ok() is false where it is missing.
class DiscoCheio {
public:
    explicit DiscoCheio(const char* tamanho = "64k") {
        if (!m_dir.isValid() || ::unshare(CLONE_NEWNS) != 0)
            return;
        // Nothing mounted here may reach the rest of the system.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        const QByteArray opcoes = QByteArray("size=") + tamanho;
        m_montado = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            opcoes.constData()) == 0;
    }
    ~DiscoCheio() {
        if (m_montado)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    bool ok() const { return m_montado; }
    QString pasta() const { return m_dir.path(); }

    // Takes every free byte left.
    void enche() const {
        const int fd = ::open(QFile::encodeName(m_dir.filePath(".enchimento")).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        const QByteArray bloco(4096, 'x');
        while (::write(fd, bloco.constData(), size_t(bloco.size())) > 0) {
        }
        // The last partial page too.
        while (::write(fd, bloco.constData(), 1) > 0) {
        }
        ::close(fd);
    }

private:
    QTemporaryDir m_dir;
    bool m_montado = false;
};
