#include "folderentries.h"

#include "codepage932.h"
#include "filetext.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

const QString &shiftJisNote()
{
    static const QString note = QStringLiteral("シフトJIS");
    return note;
}

// A name written otherwise than in the composed form of what it reads as: with
// combining marks (a Mac's copy writes デ as テ and U+3099), or with other
// characters that compose to the same text (a compatibility ideograph).
const QString &combiningNote()
{
    static const QString note = QStringLiteral("結合文字");
    return note;
}

const QString &compatibilityNote()
{
    static const QString note = QStringLiteral("互換文字");
    return note;
}

bool isFormatCharacter(char32_t c)
{
    return QChar::category(c) == QChar::Other_Format;
}

// Whether a name is written as its one composed form (Unicode NFC) reads.
bool isComposed(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C) == text;
}

bool holdsMark(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar::Category category = text.at(i).category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            return true;
    }
    return false;
}

// Whether text that follows a "<" of a name would read as what the program
// adds between "<" and ">": a byte's value, a character's, or a twin's note.
// Only the characters that make such a thing are looked at, and none of
// them is shown by its value, so the text as shown begins alike.
bool readsAsAddition(QStringView rest)
{
    static const QRegularExpression addition(QStringLiteral("^(?:[0-9A-F]{2}>|U\\+[0-9A-F]{4,6}>|%1|%2|%3)")
                                                 .arg(shiftJisNote(), combiningNote(), compatibilityNote()));
    return addition.match(rest.left(16)).hasMatch();
}

// A character that would not show as itself on one line of a list or a box:
// a control character, a line or paragraph separator, a format character (a
// mark that turns the direction of what follows, a zero-width space or
// joiner), which shows as nothing and would make a name look like another.
bool shownByValue(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    if (c == 0x2028 || c == 0x2029)
        return true;
    return isFormatCharacter(c);
}

QString valueOf(char32_t c)
{
    if (c < 0x80)
        return QStringLiteral("<%1>").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("<U+%1>").arg(QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
}

// Appends the characters of `text` as a name shows them; `after` is what
// follows in the name, for a "<" at its end.
void appendShown(QString &shown, QStringView text, QStringView after)
{
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : char32_t(text.at(i).unicode());
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        if (shownByValue(c)) {
            shown += valueOf(c);
        } else if (c == u'<') {
            const QString rest = text.mid(i + 1, 16).toString() + after.left(16).toString();
            shown += readsAsAddition(rest) ? valueOf(c) : QStringLiteral("<");
        } else {
            shown += text.mid(i, width);
        }
        i += width;
    }
}

FolderEntries::Stamp stampOf(const struct stat &st)
{
    FolderEntries::Stamp s;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modifiedSec = qint64(st.st_mtim.tv_sec);
    s.modifiedNsec = qint64(st.st_mtim.tv_nsec);
    s.changedSec = qint64(st.st_ctim.tv_sec);
    s.changedNsec = qint64(st.st_ctim.tv_nsec);
    return s;
}

} // namespace

QString FolderEntries::Stamp::file() const
{
    return QStringLiteral("%1:%2").arg(device).arg(inode);
}

QString FolderEntries::Stamp::state() const
{
    return QStringLiteral("%1:%2.%3:%4.%5")
        .arg(size)
        .arg(modifiedSec)
        .arg(modifiedNsec, 9, 10, QLatin1Char('0'))
        .arg(changedSec)
        .arg(changedNsec, 9, 10, QLatin1Char('0'));
}

QList<FolderEntries::Entry> FolderEntries::listAt(const QByteArray &folder, bool withFolders, int *error)
{
    QList<FolderEntries::Entry> entries;
    int failure = 0;
    const auto done = [&error, &failure](QList<FolderEntries::Entry> listed) {
        if (error)
            *error = failure;
        return listed;
    };
    DIR *dir = folder.isEmpty() ? nullptr : ::opendir(folder.constData());
    if (!dir) {
        failure = folder.isEmpty() ? ENOENT : errno;
        return done(entries);
    }
    const int fd = ::dirfd(dir);
    for (;;) {
        // The end of the folder and a disk that fails to read it both give
        // no entry: only the error number tells them apart.
        errno = 0;
        const dirent *e = ::readdir(dir);
        if (!e) {
            failure = errno;
            break;
        }
        const QByteArray bytes(e->d_name);
        // Hidden names (".profile") are not listed, nor the folder itself
        // (".") and its parent.
        if (bytes.startsWith('.'))
            continue;
        // A link is listed as what it leads to.
        struct stat st{};
        if (::fstatat(fd, e->d_name, &st, 0) != 0) {
            const int cause = errno;
            // A disk that fails is a listing that failed.
            if (cause != ENOENT && cause != ENOTDIR && cause != ELOOP && cause != EACCES) {
                failure = cause;
                break;
            }
            // Gone since it was read is no entry. A link that leads nowhere,
            // round in a circle or where the user may not go, or an entry
            // the user may not look at, is one whose kind cannot be told:
            // listed with why, never passed over in silence.
            struct stat own{};
            if (::fstatat(fd, e->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
                continue;
            FolderEntries::Entry entry{bytes, FolderEntries::readName(bytes), false, {}};
            entry.untold = cause;
            entry.link = S_ISLNK(own.st_mode);
            entries.append(entry);
            continue;
        }
        // Folders are kept for now when they are not asked for, so that a
        // file is shown alike whether its folders are listed beside it or not.
        const bool isFolder = S_ISDIR(st.st_mode);
        if (!S_ISREG(st.st_mode) && !isFolder)
            continue;
        FolderEntries::Entry entry{bytes, FolderEntries::readName(bytes), isFolder, {}};
        entry.stamp = stampOf(st);
        entries.append(entry);
    }
    ::closedir(dir);

    // Names that read alike: the UTF-8 one written as it reads as it is, the
    // others with a note that says how they are written. A format character
    // needs none: it is shown by its value.
    std::vector<QString> readsAs;
    readsAs.reserve(size_t(entries.size()));
    QHash<QString, QList<qsizetype>> byName;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        readsAs.push_back(entries.at(i).readsAs());
        if (entries.at(i).read())
            byName[readsAs.back()].append(i);
    }
    for (auto it = byName.begin(); it != byName.end(); ++it) {
        if (it->size() < 2)
            continue;
        QHash<QString, QList<qsizetype>> byNote;
        for (qsizetype i : *it) {
            const FolderEntries::Entry &entry = entries.at(i);
            if (!isUtf8(entry.bytes))
                byNote[shiftJisNote()].append(i);
            else if (!isComposed(entry.name))
                byNote[holdsMark(entry.name) ? combiningNote() : compatibilityNote()].append(i);
        }
        for (auto note = byNote.begin(); note != byNote.end(); ++note) {
            QList<qsizetype> &others = *note;
            std::sort(others.begin(), others.end(),
                      [&entries](qsizetype a, qsizetype b) { return entries.at(a).bytes < entries.at(b).bytes; });
            for (qsizetype k = 0; k < others.size(); ++k)
                entries[others.at(k)].twinNote =
                    others.size() == 1 ? note.key() : QStringLiteral("%1 %2").arg(note.key()).arg(k + 1);
        }
    }

    // Each name shown once, not once a comparison: by what it reads as, the
    // twin written as it reads first, then as shown.
    struct Shown
    {
        QString readsAs;
        QString text;
        bool plain;
        qsizetype at;
    };
    std::vector<Shown> order;
    order.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FolderEntries::Entry &entry = entries.at(i);
        if (!withFolders && entry.folder)
            continue;
        const QString text = entry.shown();
        if (!entry.read()) {
            order.push_back({text, text, true, i});
            continue;
        }
        const QString &reads = readsAs.at(size_t(i));
        const bool plain = entry.twinNote.isEmpty() && reads == entry.name;
        order.push_back({plain ? text : FolderEntries::shownName(reads), text, plain, i});
    }
    std::sort(order.begin(), order.end(), [&entries](const Shown &a, const Shown &b) {
        const FolderEntries::Entry &x = entries.at(a.at);
        const FolderEntries::Entry &y = entries.at(b.at);
        if (x.folder != y.folder)
            return x.folder;
        if (const int byReading = a.readsAs.compare(b.readsAs); byReading != 0)
            return byReading < 0;
        if (a.plain != b.plain)
            return a.plain;
        const int byText = a.text.compare(b.text);
        return byText != 0 ? byText < 0 : x.bytes < y.bytes;
    });
    QList<FolderEntries::Entry> sorted;
    sorted.reserve(qsizetype(order.size()));
    for (const Shown &s : order)
        sorted.append(std::move(entries[s.at]));
    return done(sorted);
}

namespace {

bool exists(const QByteArray &path)
{
    struct stat st{};
    return ::stat(path.constData(), &st) == 0;
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

QString FolderEntries::Entry::shown() const
{
    if (!read())
        return shownBytes(bytes);
    const QString shown = shownName(name);
    return twinNote.isEmpty() ? shown : shown + QStringLiteral(" <%1>").arg(twinNote);
}

QString FolderEntries::Entry::readsAs() const
{
    if (!read())
        return QString();
    QString text = name.normalized(QString::NormalizationForm_C);
    for (qsizetype i = text.size(); i-- > 0;) {
        const bool pair = text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i - 1), text.at(i)) : char32_t(text.at(i).unicode());
        if (pair)
            --i;
        if (isFormatCharacter(c))
            text.remove(i, pair ? 2 : 1);
    }
    return text;
}

QString FolderEntries::readName(const QByteArray &bytes)
{
    if (isUtf8(bytes))
        return QString::fromUtf8(bytes);
    if (CodePage932::wellFormed(bytes))
        return CodePage932::decode(bytes);
    return QString();
}

QString FolderEntries::shownName(const QString &name)
{
    QString shown;
    appendShown(shown, name, {});
    return shown;
}

QString FolderEntries::shownBytes(const QByteArray &bytes)
{
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = FileText::utf8Length(bytes, i);
        if (length == 0) {
            shown += QStringLiteral("<%1>").arg(uchar(bytes.at(i)), 2, 16, QLatin1Char('0')).toUpper();
            ++i;
            continue;
        }
        // What follows a "<" is ASCII or UTF-8 where it could read as an addition.
        const QString character = QString::fromUtf8(bytes.constData() + i, length);
        appendShown(shown, character, character == QLatin1String("<") ? QString::fromUtf8(bytes.mid(i + 1, 16)) : QString());
        i += length;
    }
    return shown;
}

QList<FolderEntries::Entry> FolderEntries::list(const QString &folder, bool withFolders, int *error)
{
    return listAt(folder.isEmpty() ? QByteArray() : diskPath(folder), withFolders, error);
}

QByteArray FolderEntries::diskPath(const QString &path)
{
    // Only what the program adds to a name makes a shown text that is not
    // the name itself, and all it adds begins with "<": a path without one
    // that the disk holds is the disk's own.
    const QByteArray plain = QFile::encodeName(path);
    if (path.isEmpty() || (!path.contains(u'<') && exists(plain)))
        return plain;
    const QString clean = QDir::cleanPath(path);
    QByteArray disk = clean.startsWith(u'/') ? QByteArrayLiteral("/") : QByteArrayLiteral(".");
    for (const QString &part : clean.split(u'/', Qt::SkipEmptyParts)) {
        const QByteArray utf8 = joined(disk, QFile::encodeName(part));
        const bool added = part.contains(u'<');
        if (!added && exists(utf8)) {
            disk = utf8;
            continue;
        }
        // A shown text names one entry, whatever name another entry bears:
        // the folder named F and the byte FF is 「F<FF>」, the one named so
        // is shown 「F<3C>FF>」.
        const QList<Entry> entries = listAt(disk, true);
        const auto shownAs = std::find_if(entries.cbegin(), entries.cend(), [&part](const Entry &e) { return e.shown() == part; });
        if (shownAs != entries.cend()) {
            disk = joined(disk, shownAs->bytes);
            continue;
        }
        // A name typed as the disk holds it, where no entry shows so.
        if (added && exists(utf8)) {
            disk = utf8;
            continue;
        }
        // Qt's own reading (U+FFFD for each byte it could not read), as a
        // path that went through Qt holds it: taken only when it is one
        // entry's.
        const Entry *lossy = nullptr;
        for (const Entry &e : entries) {
            if (QFile::decodeName(e.bytes) != part)
                continue;
            if (lossy)
                return plain;
            lossy = &e;
        }
        if (!lossy)
            return plain;
        disk = joined(disk, lossy->bytes);
    }
    return disk;
}

QString FolderEntries::shownPath(const QByteArray &path)
{
    if (isUtf8(path)) {
        const QString text = QString::fromUtf8(path);
        if (shownName(text) == text && isComposed(text))
            return text;
    }
    QByteArray disk = path.startsWith('/') ? QByteArrayLiteral("/") : QByteArrayLiteral(".");
    QString shown = path.startsWith('/') ? QStringLiteral("/") : QString();
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty())
            continue;
        QString name = QString::fromUtf8(part);
        // A name the list shows otherwise (bytes, a value, a "<" by its own,
        // a twin's note) is shown as its entry is, so that diskPath() finds
        // that entry.
        if (!isUtf8(part) || shownName(name) != name || !isComposed(name)) {
            const QList<Entry> entries = listAt(disk, true);
            const auto entry = std::find_if(entries.cbegin(), entries.cend(), [&part](const Entry &e) { return e.bytes == part; });
            name = entry != entries.cend() ? entry->shown() : isUtf8(part) ? shownName(name) : shownBytes(part);
        }
        if (!shown.isEmpty() && !shown.endsWith(u'/'))
            shown += u'/';
        shown += name;
        disk = joined(disk, part);
    }
    return shown;
}

bool FolderEntries::isFolder(const QString &path)
{
    struct stat st{};
    return !path.isEmpty() && ::stat(diskPath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QByteArray FolderEntries::path(const QByteArray &diskFolder, const Entry &entry)
{
    return joined(diskFolder, entry.bytes);
}

int FolderEntries::readFile(const QByteArray &path, QByteArray *bytes, Stamp *stamp)
{
    bytes->clear();
    if (stamp)
        *stamp = Stamp();
    // Not blocking: a pipe put in the file's place is refused, never waited on.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    const auto fail = [fd, bytes](int error) {
        ::close(fd);
        bytes->clear();
        return error;
    };
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        return fail(errno);
    bytes->reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        bytes->append(buffer, qsizetype(n));
    }
    // A file cut short or rewritten meanwhile, even at a line end, would read
    // as a whole one of fewer rows: it is read whole or not at all.
    struct stat after{};
    if (::fstat(fd, &after) != 0)
        return fail(errno);
    // A rewrite of the same size whose write time was put back still moves
    // the status-change time, which no program can set.
    if (bytes->size() != qsizetype(st.st_size) || stampOf(after) != stampOf(st))
        return fail(ChangedWhileRead);
    ::close(fd);
    if (stamp)
        *stamp = stampOf(st);
    return 0;
}
