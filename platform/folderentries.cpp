#include "folderentries.h"

#include "codepage932.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The well-formed UTF-8 sequences beyond ASCII: the lead bytes, the length
// of the sequence they begin and the range of its second byte, narrower
// where a wider one would write a character shorter or a surrogate.
constexpr struct
{
    uchar first, last;
    int length;
    uchar low, high;
} kLeads[] = {{0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
              {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
              {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F}};

// The length of the UTF-8 sequence that begins at bytes[i]; 0 when the byte
// there begins none, or the sequence is cut short or ill-formed.
int utf8Length(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&bytes](qsizetype k) { return uchar(bytes.at(k)); };
    const uchar lead = at(i);
    if (lead < 0x80)
        return 1;
    for (const auto &form : kLeads) {
        if (lead < form.first || lead > form.last)
            continue;
        if (i + form.length > bytes.size() || at(i + 1) < form.low || at(i + 1) > form.high)
            return 0;
        for (int k = 2; k < form.length; ++k)
            if (at(i + k) < 0x80 || at(i + k) > 0xBF)
                return 0;
        return form.length;
    }
    return 0;
}

bool isUtf8(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8Length(bytes, i);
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
        const int length = utf8Length(bytes, i);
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
