#include "wholefile.h"

#include "quotedexcerpt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The new file's name beside the target: hidden, and ending in neither the
// target's extension nor ".BAK", so that nothing takes a file left by a
// crash for one of the program's own.
QString tempName(const QString &folder, const QString &name)
{
    QString base = QLatin1Char('.') + name;
    // A name near the file system's limit would be too long with the suffix.
    if (QFile::encodeName(base).size() > 200)
        base = QStringLiteral(".kabrelo");
    return QDir(folder).filePath(base + QLatin1Char('.')
                                 + QString::number(QRandomGenerator::global()->generate() | 0x80000000u, 36)
                                 + QStringLiteral(".part"));
}

// A path as a message quotes it: long enough for any ordinary path, and a
// longer one shortened in its middle, so that the file's name and the reason
// after it stay in sight.
QString shownPath(const QString &path)
{
    return quotedPath(QDir::toNativeSeparators(path), 260);
}

QString reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EFBIG:
        return QStringLiteral("ファイルの大きさが上限を超えます。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("書き込みのできない場所です。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("フォルダがありません。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    default:
        return QStringLiteral("書き込みに失敗しました（%1）。").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace

WholeFile::WholeFile(const QString &path) : m_path(path)
{
    // The file a link leads to is the one replaced; the link stays.
    const QFileInfo info(path);
    if (info.isSymLink())
        m_path = info.symLinkTarget();
}

WholeFile::~WholeFile()
{
    discard();
}

bool WholeFile::fail(int error)
{
    if (!m_error)
        m_error = error ? error : EIO;
    discard();
    return false;
}

bool WholeFile::open()
{
    if (m_path.isEmpty())
        return fail(ENOENT);
    const QByteArray target = QFile::encodeName(m_path);
    struct stat st;
    m_targetExisted = ::stat(target.constData(), &st) == 0;
    if (m_targetExisted) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        // A file the user may not change is not replaced behind his back.
        if (::access(target.constData(), W_OK) != 0)
            return fail(errno);
    }
    const QFileInfo info(m_path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_temp = tempName(info.absolutePath(), info.fileName());
        m_fd = ::open(QFile::encodeName(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int error = errno;
        m_temp.clear();
        m_folderRefused = true;
        return fail(error);
    }
    if (m_targetExisted)
        ::fchmod(m_fd, st.st_mode & 07777);
    return true;
}

bool WholeFile::write(const char *data, qsizetype size)
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    // Unbuffered: every failure is seen here, where it happens. A write that
    // stops short goes on with the rest, which then fails with the reason.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            return fail(ENOSPC);
        data += n;
        size -= n;
    }
    return true;
}

bool WholeFile::commit()
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    // The new file's bytes are on the disk before it takes the old one's
    // place: a power cut soon after the rename would otherwise find the name
    // on a file whose bytes were never written, empty or cut. A failed flush
    // (an I/O error, a disk found full only now) fails the save.
    if (syncDescriptor(m_fd) != 0)
        return fail(errno);
    // Some file systems (network ones) report a full disk only at the close.
    const int closed = ::close(m_fd);
    const int closeError = errno;
    m_fd = -1;
    if (closed != 0 && closeError != EINTR)
        return fail(closeError);
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(errno);
    m_temp.clear();
    // The rename itself is on the disk once the folder is: until then a
    // power cut may bring back the old file, or no file where there was none.
    const int folderError = syncFolder(QFileInfo(m_path).absolutePath());
    if (folderError != 0) {
        m_error = folderError;
        m_replaced = true;
        return false;
    }
    return true;
}

int WholeFile::syncDescriptor(int fd)
{
    int done;
    do
        done = ::fsync(fd);
    while (done != 0 && errno == EINTR);
    return done;
}

int WholeFile::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened for reading (no read permission on it)
    // cannot be flushed by us; the file's own bytes are on the disk.
    if (fd < 0)
        return 0;
    int error = 0;
    if (syncDescriptor(fd) != 0) {
        error = errno;
        // File systems that keep no folder on a disk of their own refuse the
        // call itself: nothing is left unflushed there.
        if (error == EINVAL || error == EROFS || error == ENOTSUP || error == EBADF)
            error = 0;
    }
    ::close(fd);
    return error;
}

void WholeFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

QString WholeFile::reasonText() const
{
    return m_error ? reason(m_error) : QString();
}

bool WholeFile::placeFault() const
{
    if (!m_error || m_replaced)
        return false;
    switch (m_error) {
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case EROFS:
        return true;
    default:
        // The target's own refusals (a folder of its name, a file the user
        // may not change, one beyond the size limit) are the file's.
        return m_folderRefused;
    }
}

QString WholeFile::placeErrorText() const
{
    if (!m_error)
        return QString();
    return QStringLiteral("「%1」に書き込めません。").arg(shownPath(QFileInfo(m_path).absolutePath())) + reason(m_error);
}

QString WholeFile::errorText() const
{
    if (!m_error)
        return QString();
    if (m_replaced)
        return QStringLiteral("「%1」を書きましたが、ディスクへの記録を確かめられません。").arg(shownPath(m_path))
               + reason(m_error);
    QString text = QStringLiteral("「%1」に書き込めません。").arg(shownPath(m_path)) + reason(m_error);
    if (m_targetExisted)
        text += QStringLiteral("元のファイルはそのままです。");
    return text;
}

bool WholeFile::save(const QString &path, const QByteArray &bytes, QString *error)
{
    WholeFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorText();
    return false;
}

QString WholeFile::refusal(const QString &path, const QString &why)
{
    return QStringLiteral("「%1」に書けません。").arg(shownPath(path)) + why
           + QStringLiteral("ファイルには何も書いていません。");
}
