/*
 * Reads registry keys and values from the text file registry.ini in the program's settings folder
 * and never writes to it. For every query, readKey decodes the whole file as UTF-8 and walks it
 * line by line. It collects the name and raw text of each entry under every section whose path
 * matches the root's name plus the key path, in any letter case. keyExists asks only whether such
 * a section was seen. queryValue takes the first entry whose name matches and turns its raw text
 * into a typed Value.
 */
#include "registry.h"

#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {

// found tells a present but empty key from an absent one. entries keep file order, so with
// duplicate names or a repeated section the earliest entry wins in queryValue.
struct Key
{
    bool found = false;
    QList<QPair<QString, QString>> entries; // name, raw value text
};

// Strips one pair of surrounding quotes and keeps each character after a backslash as written:
// "C:\\dir" with its quotes gives C:\dir. A backslash at the very end stays. Text that is not
// quoted comes back unchanged with *wasQuoted false.
QString unquote(const QString &s, bool *wasQuoted = nullptr)
{
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) {
        if (wasQuoted)
            *wasQuoted = true;
        QString out;
        const QString inner = s.mid(1, s.size() - 2);
        for (int i = 0; i < inner.size(); ++i) {
            if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
                ++i;
            out += inner[i];
        }
        return out;
    }
    if (wasQuoted)
        *wasQuoted = false;
    return s;
}

// The value name ends at the first "=" outside quotes.
int nameEnd(const QString &line)
{
    // Example: for "a=b"="x" the first = lies inside quotes, so 5 is returned and the name
    // unquotes to a=b. A backslash inside quotes skips the next character, so \" does not end the
    // quoted part.
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\') && quoted)
            ++i;
        else if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char('=') && !quoted)
            return i;
    }
    return -1;
}

QString normalPath(QString path)
{
    path = path.trimmed();
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

Key readKey(const QString &program, quint32 root, const QString &keyPath)
{
    Key key;
    const QString rootText = Registry::rootName(root);
    // An unknown root has no section name, so the key is reported missing without opening the
    // file.
    if (rootText.isEmpty())
        return key;
    const QString wanted = normalPath(rootText + QLatin1Char('\\') + keyPath);

    // Opened for reading only: the program never writes the registry.
    QFile file(Registry::filePath(program));
    if (!file.open(QIODevice::ReadOnly))
        return key;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    bool inKey = false;
    // Splitting on \n and then trimming also drops a trailing \r, so a file with CRLF line ends
    // reads the same.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Each section header sets inKey anew, so entries are taken only up to the next
            // header, while found stays true once any header has matched.
            inKey = normalPath(line.mid(1, line.size() - 2)).compare(wanted, Qt::CaseInsensitive) == 0;
            key.found = key.found || inKey;
            continue;
        }
        if (!inKey)
            continue;
        const int eq = nameEnd(line);
        if (eq < 0)
            continue;
        key.entries.append({unquote(line.left(eq).trimmed()), line.mid(eq + 1).trimmed()});
    }
    return key;
}

}

QString Registry::rootName(quint32 root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    default: return QString();
    }
}

QString Registry::filePath(const QString &program)
{
    return QDir(SettingsStore::folder(program)).filePath(QStringLiteral("registry.ini"));
}

bool Registry::keyExists(const QString &program, quint32 root, const QString &keyPath)
{
    return readKey(program, root, keyPath).found;
}

std::optional<Registry::Value> Registry::queryValue(const QString &program, quint32 root,
                                                    const QString &keyPath, const QString &valueName)
{
    const Key key = readKey(program, root, keyPath);
    if (!key.found)
        return std::nullopt;
    // The default value of a key is written "@".
    const QString name = valueName.isEmpty() ? QStringLiteral("@") : valueName;
    for (const auto &[entryName, raw] : key.entries) {
        if (entryName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        Value v;
        bool quoted = false;
        const QString text = unquote(raw, &quoted);
        if (quoted) {
            v.type = REG_SZ;
            v.text = text;
        } else if (raw.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            bool ok = false;
            // dword:0000001f reads as hexadecimal 31. Data that is not hexadecimal makes the query
            // fail rather than give 0.
            v.dword = raw.mid(6).trimmed().toUInt(&ok, 16);
            if (!ok)
                return std::nullopt; // unreadable data: the query fails
            v.type = REG_DWORD;
        } else if (raw.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            // Only hex: counts as binary; hex(n): and other hex forms become REG_OTHER, and their
            // bytes are not kept.
            v.type = raw.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive) ? REG_BINARY : REG_OTHER;
        } else {
            v.type = REG_SZ;
            v.text = raw;
        }
        return v;
    }
    return std::nullopt;
}
