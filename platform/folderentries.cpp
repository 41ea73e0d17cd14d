#include "folderentries.h"

#include "codepage932.h"
#include "filetext.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isUtf8(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = FileText::utf8Length(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace

QString FolderEntries::Entry::shown() const
{
    return read() ? name : shownBytes(bytes);
}

QString FolderEntries::readName(const QByteArray &bytes)
{
    if (isUtf8(bytes))
        return QString::fromUtf8(bytes);
    if (CodePage932::wellFormed(bytes))
        return CodePage932::decode(bytes);
    return QString();
}

QString FolderEntries::shownBytes(const QByteArray &bytes)
{
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = FileText::utf8Length(bytes, i);
        const uchar byte = uchar(bytes.at(i));
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            shown += QStringLiteral("<%1>").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
            ++i;
            continue;
        }
        shown += QString::fromUtf8(bytes.constData() + i, length);
        i += length;
    }
    return shown;
}

QList<FolderEntries::Entry> FolderEntries::list(const QString &folder, bool withFolders)
{
    QList<Entry> entries;
    DIR *dir = folder.isEmpty() ? nullptr : ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return entries;
    const int fd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray bytes(e->d_name);
        // Hidden names (".profile") are not listed, nor the folder itself
        // (".") and its parent.
        if (bytes.startsWith('.'))
            continue;
        // A link is listed as what it leads to.
        struct stat st{};
        if (::fstatat(fd, e->d_name, &st, 0) != 0)
            continue;
        const bool isFolder = S_ISDIR(st.st_mode);
        if (!S_ISREG(st.st_mode) && !(withFolders && isFolder))
            continue;
        entries.append(Entry{bytes, readName(bytes), isFolder});
    }
    ::closedir(dir);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.folder != b.folder)
            return a.folder;
        const int order = a.shown().compare(b.shown());
        return order != 0 ? order < 0 : a.bytes < b.bytes;
    });
    return entries;
}

QByteArray FolderEntries::path(const QString &folder, const Entry &entry)
{
    QByteArray path = QFile::encodeName(folder);
    if (!path.endsWith('/'))
        path += '/';
    return path + entry.bytes;
}

bool FolderEntries::openForReading(QFile &file, const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}
